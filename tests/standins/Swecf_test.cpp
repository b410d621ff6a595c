// The SWECF stand-in: command frames, the printer's replies and texts, the query positions,
// the readings sent to the computer and the injected faults.
#include "SwecfTeste.h"

#include "standins/swecf/RespostasSwecf.h"

namespace teste_swecf {
namespace {

using SwecfTest = SwecfTeste;

TEST_F(SwecfTest, VendaCompletaNoPapelENosContadores)
{
    CupomComUmItem();
    // The value is twelve digits in cents: 000000000150 takes 1,50 off the item of 10,00, leaving
    // 8,50.
    EXPECT_EQ(Troca(".02          000000000150}"), QStringLiteral(".+}"));
    // Form 01, then 10,00 in cents. The coupon is now worth 8,50, so the paper must show 1,50 of
    // change.
    EXPECT_EQ(Troca(".1001000000001000}"), QStringLiteral(".+}"));
    EXPECT_EQ(Troca(".12NN0OBRIGADO                                }"), QStringLiteral(".+}"));
    const simecf::Estado e = Estado();
    // Closing moves the coupon from cupom to ultimoCupom, so the checks on its total and payments
    // read the latter.
    EXPECT_FALSE(e.cupom.has_value());
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_EQ(e.ultimoCupom->Total(), 850);
    EXPECT_EQ(e.ultimoCupom->pagamentos.at(0).forma, QStringLiteral("Dinheiro"));
    const QString papel = e.Papel().join(u'\n');
    EXPECT_TRUE(papel.contains(QStringLiteral("001 1 PRODUTO"))) << qPrintable(papel);
    EXPECT_TRUE(papel.contains(QStringLiteral("desconto item 1 -1,50")));
    EXPECT_TRUE(papel.contains(QStringLiteral("TROCO R$ 1,50")));
    EXPECT_TRUE(papel.contains(QStringLiteral("OBRIGADO")));
    EXPECT_EQ(Comandos(), (QStringList{".17", ".01", ".02", ".10", ".12"}));
}

TEST_F(SwecfTest, ConsultasNasPosicoesFixas)
{
    // The coupon opened below takes the next number, so 122 here makes the totals query answer
    // 0123.
    Altera([](simecf::Estado& e) {
        e.identidade.serie = QStringLiteral("SW123456");
        e.identidade.cro = 3;
        e.identidade.numeroEcf = QStringLiteral("007");
        e.coo = 122;
    });
    EXPECT_EQ(Posicao(Troca(".28}"), 34, 45), QStringLiteral("000000000000")) << "sem cupom aberto";
    CupomComUmItem();
    const QString status = Troca(".28}");
    EXPECT_EQ(Posicao(status, 34, 45), QStringLiteral("000000001000"));
    EXPECT_EQ(Posicao(status, 47, 56), QStringLiteral("1003261000"));
    EXPECT_EQ(Posicao(status, 93, 95), QStringLiteral("007"));
    EXPECT_TRUE(status.startsWith(QStringLiteral(".+")) && status.endsWith(u'}'));
    const QString totais = Troca(".271}");
    EXPECT_EQ(Posicao(totais, 8, 13), QStringLiteral("100326"));
    EXPECT_EQ(Posicao(totais, 14, 17), QStringLiteral("0123"));
    EXPECT_EQ(Posicao(Troca(".273}"), 13, 20), QStringLiteral("SW123456"));
    EXPECT_EQ(Posicao(Troca(".27G}"), 20, 23), QStringLiteral("0003"));
}

TEST_F(SwecfTest, CaixaDoDiaNaConsultaDeTotais)
{
    CupomComUmItem();
    // Pays 20,00 for a coupon of 10,00, to tell the money kept from the money handed over.
    ASSERT_EQ(Troca(".1001000000002000}"), QStringLiteral(".+}"));
    ASSERT_EQ(Troca(".12NN}"), QStringLiteral(".+}"));
    const QString totais = Troca(".271}");
    // Twelve digits read in two parts, ten for whole reais and two for cents: 10,00, so the 10,00
    // of change is not counted.
    EXPECT_EQ(Posicao(totais, 105, 114), QStringLiteral("0000000010"));
    EXPECT_EQ(Posicao(totais, 115, 116), QStringLiteral("00"));
}

// Frames the printer does not take, and why.
TEST_F(SwecfTest, QuadrosMalFormados)
{
    struct Caso {
        const char* nome;
        QByteArray enviado; // without the ESC
        const char* texto;
    };
    // A frame that is unterminated, unknown or too long is refused as a command; a known command
    // with a field added, cut short or malformed is refused as a value. The letter sits in the
    // seven digits of the quantity, 000A000; the short payment has eight digits of value after its
    // form where twelve are due.
    const Caso casos[] = {
        {"sem chave final", ".17", "ERRO-COMANDO INVALIDO"},
        {"código desconhecido", ".99}", "ERRO-COMANDO INVALIDO"},
        {"campo a mais", ".17X}", "ERRO-VALOR INVALIDO"},
        {"quantidade com letra", ".010000000000001000A000000001000000000001000^PRODUTO                T01}",
         "ERRO-VALOR INVALIDO"},
        {"item sem o prefixo da descrição", ".0100000000000010001000000001000000000001000 PRODUTO                T01}",
         "ERRO-VALOR INVALIDO"},
        {"pagamento curto", ".100100000100}", "ERRO-VALOR INVALIDO"},
        {"longo demais", ".080" + QByteArray(600, 'A') + "}", "ERRO-COMANDO INVALIDO"},
    };
    for (const Caso& c : casos) {
        const QString resposta = Troca(c.enviado);
        EXPECT_TRUE(resposta.startsWith(QStringLiteral(".-"))) << c.nome;
        // A refusal is ".-", a four-digit code, the text and "}": dropping the first six
        // characters and the last one leaves the text alone.
        EXPECT_EQ(resposta.mid(6).chopped(1), QString::fromUtf8(c.texto)) << c.nome;
    }
    EXPECT_TRUE(Estado().documentos.isEmpty()) << "nada foi impresso";
}

// The simulated printer's refusals as the printer's own texts.
TEST_F(SwecfTest, RecusasComOsTextosDaImpressora)
{
    EXPECT_EQ(Troca(Item()).mid(6), QStringLiteral("ERRO-OPERACAO NAO ABERTA}"));
    EXPECT_EQ(Troca(".05}").mid(6), QStringLiteral("ERRO-CANC: NAO HOUVE LANCAMENTO}"));
    CupomComUmItem();
    EXPECT_EQ(Troca(".17}").mid(6), QStringLiteral("ERRO-OPERACAO NAO ENCERRADA}"));
    EXPECT_EQ(Troca(".12NN}").mid(6), QStringLiteral("ERRO-CUPOM NAO TOTALIZADO}"));
    EXPECT_EQ(Troca(".04000}").mid(6), QStringLiteral("ERRO-SEM OS DADOS DO ITEM NA MEMORIA}"));
    EXPECT_EQ(Troca(".04007}").mid(6), QStringLiteral("ERRO-SEM OS DADOS DO ITEM NA MEMORIA}"));
    EXPECT_EQ(Troca(".02          000000002000}").mid(6), QStringLiteral("ERRO-DESC: VALOR INVALIDO}"));
    EXPECT_EQ(Troca(QByteArray(Item()).replace("T01", "S01")).mid(6), QStringLiteral("ERRO-INDICADOR TRIB. INVALIDO}"));
    EXPECT_EQ(Troca(QByteArray(Item()).replace("T01", "T09")).mid(6), QStringLiteral("ERRO-INDICADOR TRIB. INVALIDO}"));
    EXPECT_EQ(Troca(Item("0000000000002", "000000000990")).mid(6), QStringLiteral("ERRO- QUANT X UNIT. DIFERENTE}"));
    EXPECT_EQ(Troca(".1099000000001000}").mid(6), QStringLiteral("ERRO-CODIGO INVALIDO}"));
    // Half of the 10,00 is paid. From here the coupon takes no more items, yet cannot close
    // either, as 5,00 is still due.
    ASSERT_EQ(Troca(".1001000000000500}"), QStringLiteral(".+}"));
    EXPECT_EQ(Troca(Item()).mid(6), QStringLiteral("ERRO-CUPOM TOTALIZADO}"));
    EXPECT_EQ(Troca(".12NN}").mid(6), QStringLiteral("ERRO-CUPOM NAO TOTALIZADO}")) << "pago pela metade";
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
    EXPECT_EQ(Troca(".05}"), QStringLiteral(".+}"));
    EXPECT_TRUE(Estado().ultimoCupom->cancelado);
}

TEST_F(SwecfTest, DiaEncerradoEReducaoPendente)
{
    // The date must be the clock's, 10/03/26. Only the first 28 characters of the text are
    // compared.
    EXPECT_EQ(Troca(".14N010126}").mid(6).left(28), QStringLiteral("ERRO-DATA INFORMADA NAO CONF"));
    ASSERT_EQ(Troca(".14N100326}"), QStringLiteral(".+}"));
    EXPECT_EQ(Estado().crz, 1);
    EXPECT_EQ(Estado().memoriaFiscal.size(), 1);
    EXPECT_EQ(Troca(".17}").mid(6), QStringLiteral("DIA ENCERRADO !!}"));
    EXPECT_EQ(Troca(".14N100326}").mid(6), QStringLiteral("JA FEZ REDUCAO}"));
    // Undoes the reduction and sets the open day to 9 March while the clock stands at 10 March:
    // the earlier day must be closed before a coupon opens. The counter and the fiscal memory go
    // back together, since the reduction added to both.
    Altera([](simecf::Estado& e) {
        e.memoriaFiscal.clear(), e.crz = 0;
        e.movimento = QDate(2026, 3, 9);
    });
    EXPECT_EQ(Troca(".17}").mid(6), QStringLiteral("ENCERRAR O DIA !}"));
}

TEST_F(SwecfTest, LeituraParaOComputadorAteAResposta41Final)
{
    // Each turn moves the clock to a day and closes it with that same date, which leaves two
    // reductions, numbers 1 and 2, for the reading below.
    for (int dia : {8, 9}) {
        Altera([dia](simecf::Estado& e) { e.relogio.fixo = QDateTime(QDate(2026, 3, dia), QTime(22, 0)); });
        ASSERT_EQ(
            Troca(QStringLiteral(".14N%1}").arg(QDate(2026, 3, dia).toString(QStringLiteral("ddMMyy"))).toLatin1()),
            QStringLiteral(".+}"));
    }
    const int documentos = int(Estado().documentos.size());
    // Asks for reductions 0001 to 0002; the "#" sends the lines to the computer, and the first
    // comes as this reply. Each .41S fetches the next one. The limit of 200 makes a reading that
    // never ends fail the assertion below instead of hanging.
    QStringList linhas{Troca(".1500010002#}")};
    for (int i = 0; i < 200 && linhas.last() != QString::fromLatin1(swecf::kFimLeitura); ++i)
        linhas << Troca(".41S}");
    ASSERT_EQ(linhas.last(), QString::fromLatin1(swecf::kFimLeitura));
    EXPECT_EQ(linhas.first().mid(6), QStringLiteral("LEITURA DA MEMORIA FISCAL}"));
    EXPECT_TRUE(linhas.contains(QStringLiteral(".+0000Registros: 2}")));
    EXPECT_EQ(Troca(".41S}"), QString::fromLatin1(swecf::kFimLeitura)) << "nada mais a ler";
    EXPECT_EQ(Estado().documentos.size(), documentos) << "nada impresso";
    ASSERT_EQ(Troca(".1500010002}"), QStringLiteral(".+}"));
    EXPECT_TRUE(Estado().Papel().contains(QStringLiteral("Registros: 2")));
}

TEST_F(SwecfTest, GavetaVeraoEAutenticacoes)
{
    EXPECT_EQ(Troca(".22}"), QStringLiteral(".+G001}"));
    ASSERT_EQ(Troca(".21}"), QStringLiteral(".+}"));
    EXPECT_EQ(Troca(".43}"), QStringLiteral(".+G000}"));
    EXPECT_EQ(Troca(".36S}"), QStringLiteral(".+}"));
    EXPECT_TRUE(Estado().relogio.horarioVerao);
    EXPECT_EQ(Troca(".36S}").mid(6), QStringLiteral("ERRO-HORA VERAO-}"));
    EXPECT_EQ(Troca(".13N}"), QStringLiteral(".+}"));
    ASSERT_EQ(Troca(".200N               0N                    }"), QStringLiteral(".+}"));
    // With the authentication above these make five; the next repetition is refused.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Troca(".26}"), QStringLiteral(".+}")) << "repetição " << i + 1;
    EXPECT_EQ(Troca(".26}").mid(6), QStringLiteral("ERRO-NUMERO DE AUTENTICACOES EXCEDE O LIMITE}"));
}

TEST_F(SwecfTest, PoucoPapelExecutaEAvisa)
{
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("pouco"); });
    // The warning has the form of a refusal although the coupon was opened, so a driver that sent
    // the command again would find it already open.
    EXPECT_EQ(Troca(".17}"), QStringLiteral(".-P555}"));
    EXPECT_TRUE(Estado().cupom.has_value()) << "executado";
    EXPECT_TRUE(Troca(".28}").startsWith(QStringLiteral(".+"))) << "consultas respondem normalmente";
}

// A printer that takes its time over each command: its clock moves on as each command
// arrives, refused or not, and a document carries the moment its opening arrived.
TEST_F(SwecfTest, CadaComandoTomaSeuTempo)
{
    Altera([](simecf::Estado& e) { e.relogio.segundosPorComando = 2; });
    ASSERT_EQ(Troca(".13S}"), QStringLiteral(".+}"));
    ASSERT_EQ(Troca(".080" + QByteArray("LINHA").leftJustified(40) + "}"), QStringLiteral(".+}"));
    ASSERT_EQ(Troca(".08}"), QStringLiteral(".+}"));
    ASSERT_NE(Troca(".08}"), QStringLiteral(".+}")) << "no report open any more";
    ASSERT_TRUE(Troca(".271}").startsWith(QStringLiteral(".+")));
    const simecf::Estado e = Estado();
    ASSERT_EQ(e.documentos.last().tipo, QStringLiteral("RG"));
    // The clock moves before the command runs, so the opening, first to arrive, is stamped at 2
    // seconds, and the line and the close that follow do not change it.
    EXPECT_EQ(e.documentos.last().emissao, kAgora.addSecs(2));
    // Five commands were sent, the refused .08 and the query among them, at 2 seconds each.
    EXPECT_EQ(e.relogio.fixo, kAgora.addSecs(5 * 2));
}

TEST_F(SwecfTest, RespostaPerdidaExecutaSemRespostaNao)
{
    ASSERT_EQ(Troca(".17}"), QStringLiteral(".+}"));
    Falha(QStringLiteral(".01"), QStringLiteral("respostaPerdida"));
    // Both faults give this same reply; only the state tells them apart. Here the item count rises
    // to 1, and under semResposta it stays there. Each fault is set for one command, so the second
    // does not meet the first.
    EXPECT_EQ(Troca(Item()), QStringLiteral(".-P006}"));
    EXPECT_EQ(Estado().cupom->itens.size(), 1) << "executado, resposta perdida";
    Falha(QStringLiteral(".01"), QStringLiteral("semResposta"));
    EXPECT_EQ(Troca(Item()), QStringLiteral(".-P006}"));
    EXPECT_EQ(Estado().cupom->itens.size(), 1) << "não executado";
    EXPECT_EQ(Le(), QStringLiteral(".-P006}")) << "uma segunda leitura não acha resposta";
}

TEST_F(SwecfTest, RespostasInjetadas)
{
    struct Caso {
        int codigo;
        const char* resposta;
    };
    // A plain code such as 6 is written in four digits before its text. Two replies break the
    // protocol: one has no frame at all, the other lacks its "}".
    const Caso casos[] = {
        {swecf::kComandoInvalido, ".-0002ERRO-COMANDO INVALIDO}"},
        {swecf::kOffLine, ".-P111}"},
        {swecf::kPoucoPapel, ".-P555}"},
        {swecf::kTampaAberta, ".-P550}"},
        {swecf::kTampaAberta2, ".-P551}"},
        {swecf::kEnergia, ".-P002}"},
        {swecf::kTempoEsgotado, ".-P006}"},
        {swecf::kForaDoProtocolo, "ERRO DE COMUNICACAO"},
        {swecf::kSemChave, ".-0002ERRO-COMANDO INVALIDO"},
        {6, ".-0006ERRO-CUPOM NAO TOTALIZADO}"},
    };
    for (const Caso& c : casos) {
        Falha(QStringLiteral(".17"), QStringLiteral("recusa"), c.codigo);
        EXPECT_EQ(Troca(".17}"), QString::fromLatin1(c.resposta)) << c.codigo;
        EXPECT_FALSE(Estado().cupom.has_value()) << c.codigo << ": não executado";
    }
    // Set on "*" and not on one command's code. Though set for one time, the fault lasts: the
    // query after it fails too.
    Falha(QStringLiteral("*"), QStringLiteral("desliga"));
    EXPECT_EQ(Troca(".17}"), QStringLiteral(".-P002}"));
    EXPECT_EQ(Troca(".28}"), QStringLiteral(".-P002}")) << "continua desligada";
}

TEST_F(SwecfTest, ChamadasRegistramOQuadroEnviado)
{
    ASSERT_EQ(Troca(".17}"), QStringLiteral(".+}"));
    // The log keeps the code alone as the function's name and the whole frame, ESC included, as
    // the argument. In the expected text the period ends the hexadecimal escape, so \x1b is one
    // byte.
    const QList<QJsonObject> chamadas = simecf::LeChamadas(caminho);
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas.at(0).value(QStringLiteral("funcao")).toString(), QStringLiteral(".17"));
    EXPECT_EQ(chamadas.at(0).value(QStringLiteral("argumentos")).toArray().at(0).toString(),
              QStringLiteral("\x1b.17}"));
}

} // namespace
} // namespace teste_swecf
