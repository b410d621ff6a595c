// The dial TEF client against the test manager, stepped from the client's own waits: what
// lands in the managers' folders and in the base folder, the reply fields, the operator's
// messages (strict script), the pauses, and what the manager recorded.
#include "TefDiscadoTeste.h"

#include "core/config/classParamEcf.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

using tefsim::Cenario;

namespace {

// Requests that follow count on from this number: the confirmation and the cancellation tests both
// expect 0000000042 in field 001-000.
const QString kId = QStringLiteral("0000000041");

// The last line keeps its outer blanks on purpose: the receipt is compared exactly, so a client
// that trimmed the lines would fail.
QStringList Comprovante4()
{
    return {QStringLiteral("COMPROVANTE TEF"), QStringLiteral("CARTÃO DE CRÉDITO"),
            QStringLiteral("VALOR APROVADO R$ 12,34"), QStringLiteral("  AUT 123456  ")};
}

// A file that cannot be opened reads as empty, the same as an empty one. A comparison of two files
// therefore needs an existence check beside it, as Backup(1) gives before the backup is compared
// with the reply.
QByteArray ConteudoArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Follows one purchase through its whole life: reply fields, pauses, result window, then the files
// that stay until the confirmation and are gone after it. The empty script means that an approval
// with a receipt opens no modal box.
TEST(TefDiscado, CartaoAprovadoDepoisConfirmado)
{
    TefDiscadoTeste t;
    MessageScript script;
    ASSERT_TRUE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("000123"), 12.34));

    TTef& r = *t.tef;
    EXPECT_EQ(r.Identificacao, kId);
    EXPECT_EQ(r.Cupom, QStringLiteral("000123"));
    EXPECT_DOUBLE_EQ(r.Valor, 12.34);
    EXPECT_EQ(r.StatusTransacao, 0);
    EXPECT_EQ(r.NomeRede, QStringLiteral("REDECARD"));
    EXPECT_EQ(r.TipoTransacao, QStringLiteral("10"));
    EXPECT_EQ(r.NumeroDocumento, QStringLiteral("000123456"));
    EXPECT_EQ(r.Data, QDate(2026, 3, 10));
    EXPECT_EQ(r.Hora, QStringLiteral("10:20:30"));
    EXPECT_EQ(r.Finalizacao, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(r.Comprovante, Comprovante4());
    EXPECT_EQ(r.MensagemOperador, QStringLiteral("TRANSACAO APROVADA"));
    // ATV's status, CRT's status, the second before reading.
    EXPECT_EQ(t.Pausas(), (std::vector<int>{1000, 1000, 1000}));

    // The receipts print while the result stays in the window until its timer runs out.
    ASSERT_EQ(t.janelas.size(), 1u);
    // The window gets four labels, with the message on the first behind four blanks;
    // MensagemOperador holds the same text without the padding.
    EXPECT_EQ(t.janelas[0], (QStringList{QStringLiteral("    TRANSACAO APROVADA"), {}, {}, {}}));
    EXPECT_EQ(t.intervalos[0], 5000);
    // MensagemAberta follows the window's timer and not the transaction: the purchase has already
    // returned true while it is still set.
    EXPECT_TRUE(r.MensagemAberta);
    t.ExpiraJanela();
    EXPECT_FALSE(r.MensagemAberta);

    EXPECT_TRUE(t.Marcador());
    EXPECT_TRUE(t.Backup(1));
    // The backup has to be a byte for byte copy of the reply, since it is what TransacaoPendente
    // puts back in the reply folder after a restart.
    EXPECT_EQ(ConteudoArquivo(t.base.Path(QStringLiteral("BKPTEF/INTPOS_BACKUP.1"))),
              ConteudoArquivo(t.Dial("RESP/INTPOS.001")));
    EXPECT_FALSE(t.Existe(t.base.Path(QStringLiteral("INTPOS.001")))) << "staging copy removed";

    ASSERT_TRUE(t.tef->ConfirmaTransacaoTef(1));
    // The confirmation returns with its CNF still lying in the request folder. Without this extra
    // step the manager would not have taken it, and the record read below would end at ATV.
    t.PassoDosGerenciadores();
    // Each operation asks for the manager's status first, so the purchase adds ATV and CRT and the
    // confirmation adds ATV and CNF.
    EXPECT_EQ(t.dial.Operacoes(), (QStringList{"ATV", "CRT", "ATV", "CNF"}));
    const tefsim::Requisicao cnf = t.dial.Requisicoes().back();
    // The confirmation carries its own number, the purchase's 0000000041 plus one, but repeats the
    // receipt number 000123 of the sale.
    EXPECT_EQ(cnf.campos.value("001-000"), QStringLiteral("0000000042"));
    EXPECT_EQ(cnf.campos.value("002-000"), QStringLiteral("000123"));
    EXPECT_TRUE(t.dial.Falhas().isEmpty()) << t.dial.Falhas().join(u'|').toStdString();
    // Marker, backup and reply must all go on confirmation; a marker left behind would make the
    // next TransacaoPendente look for a transaction already settled.
    EXPECT_FALSE(t.Marcador());
    EXPECT_FALSE(t.Backup(1));
    EXPECT_FALSE(t.Existe(t.Dial("RESP/INTPOS.001")));
    const QString log = t.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Início da função de Realização de Transação."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Lendo linha TEF: 009-000 = 0")));
    EXPECT_TRUE(log.contains(QStringLiteral("Transação foi aprovada.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Retorno da função Delete File = 0")));
}

// A numeric 009 is kept as the status, so 5 stays 5, while a text in that field reads as 9. Both
// count as a refusal, and a refused purchase leaves no marker because nothing is left to confirm
// or undo.
TEST(TefDiscado, RecusadoApagaOMarcador)
{
    const struct {
        const char* nome;
        Cenario cenario;
        int status;
    } casos[] = {{"009 cinco", Cenario::Recusa, 5}, {"009 texto", Cenario::RecusaTexto, 9}};
    for (const auto& c : casos) {
        TefDiscadoTeste t;
        t.dial.Programa(c.cenario);
        MessageScript script;
        // A refusal has no receipt to print, so its message comes in a modal box that the operator
        // must answer and not in the timed window.
        script.Expect(QStringLiteral("TRANSACAO NEGADA"), mtInformacao);
        EXPECT_FALSE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 5.0)) << c.nome;
        EXPECT_EQ(t.tef->StatusTransacao, c.status) << c.nome;
        EXPECT_FALSE(t.Marcador()) << c.nome;
        EXPECT_TRUE(t.Log().contains(QStringLiteral("Transação não foi aprovada."))) << c.nome;
    }
}

// Asking for the status alone opens no box, even on failure: the script expects none, and the
// caller finds the text in MensagemOperador.
TEST(TefDiscado, GerenciadorParado)
{
    TefDiscadoTeste t;
    t.dial.DefineParado(true);
    MessageScript script;
    EXPECT_FALSE(t.tef->GerenciadorAtivo(1));
    EXPECT_EQ(t.tef->MensagemOperador, QStringLiteral("Gerenciador não está ativo"));
    // The parentheses matter: this is eight entries of 1000, one second for each try, where braces
    // would make a list of the two numbers 8 and 1000.
    EXPECT_EQ(t.Pausas(), std::vector<int>(8, 1000));
    EXPECT_TRUE(t.Log().contains(QStringLiteral("Realizando 8 tentativas para verificar se o arquivo ")));
}

// In a purchase, the same silence puts a retry question to the operator. Answering no ends the
// purchase before the CRT is written and leaves no marker, since no transaction can exist yet.
TEST(TefDiscado, GerenciadorParadoNaCompraOperadorDesiste)
{
    TefDiscadoTeste t;
    t.dial.DefineParado(true);
    MessageScript script;
    script.Expect(QStringLiteral("Gerenciador padrão não está ativo\rDeseja tentar novamente?"), mtConfirmacao,
                  mbSimNao, mrNao);
    EXPECT_FALSE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 5.0));
    EXPECT_FALSE(t.Marcador());
    // The stopped manager never takes the status request, so the file is still there to be read; a
    // CRT sent in spite of the answer would show up here.
    const QString requisicao = plataforma::DeCp1252(ConteudoArquivo(t.Dial("REQ/INTPOS.001")));
    EXPECT_TRUE(requisicao.startsWith(QStringLiteral("000-000 = ATV"))) << "no CRT sent";
    EXPECT_TRUE(t.dial.Requisicoes().empty());
}

TEST(TefDiscado, StatusSemRespostaOperadorContinuaAguardando)
{
    TefDiscadoTeste t;
    t.dial.Programa(Cenario::SemResposta);
    // This replaces the fixture's own hook, so it has to step the managers itself; otherwise
    // neither would answer any request.
    t.temporizador().aoAguardar = [&t] {
        t.PassoDosGerenciadores();
        // The question comes after 2 + kEsperasResposta waits, two for the status replies and the
        // rest for the result. The late reply at wait kEsperasResposta + 10 thus falls on the
        // eighth wait after the operator chose to go on. The equality makes it fire once.
        if (t.Pausas().size() == TTefDiscado::kEsperasResposta + 10)
            t.dial.RespondeAtrasada();
    };
    MessageScript script;
    script.Expect(QStringLiteral("O gerenciador TEF não respondeu.\rDeseja continuar aguardando?"), mtConfirmacao,
                  mbSimNao, mrSim);
    EXPECT_TRUE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 12.34));
    EXPECT_TRUE(t.Marcador());
}

// Giving up on the wait is not a refusal: the marker stays, and once the reply turns up
// TransacaoPendente finds it and the transaction can be undone.
TEST(TefDiscado, StatusSemRespostaOperadorDesisteEOPendenteResolve)
{
    TefDiscadoTeste t;
    t.dial.Programa(Cenario::SemResposta);
    {
        // The inner block ends this script before the next one starts, so the question belongs to
        // the purchase and the cancellation notice to the undo.
        MessageScript script;
        script.Expect(QStringLiteral("O gerenciador TEF não respondeu.\rDeseja continuar aguardando?"), mtConfirmacao,
                      mbSimNao, mrNao);
        EXPECT_FALSE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 12.34));
    }
    EXPECT_TRUE(t.Marcador()) << "the transaction may still be approved";
    // One wait for the ATV status, one for the CRT status, then the full count for the result. The
    // extra second before reading is absent because no result came.
    EXPECT_EQ(t.Pausas().size(), 2u + TTefDiscado::kEsperasResposta);

    t.dial.RespondeAtrasada();
    MessageScript script;
    // This call has to come before the getters below it: it reads the reply that arrived late and
    // fills the network and value they return.
    EXPECT_TRUE(t.tef->TransacaoPendente());
    EXPECT_EQ(t.tef->RedePendente(), QStringLiteral("REDECARD"));
    EXPECT_DOUBLE_EQ(t.tef->ValorPendente(), 12.34);
    script.Expect(QStringLiteral("Última transação TEF foi cancelada.\rRede: REDECARD\rDocumento: 000123456\r"
                                 "Valor: 12,34"),
                  mtInformacao);
    // The index -1 names no manager; the undo goes to the one whose pending reply was just found,
    // here Dial, as the NCN in its record shows.
    EXPECT_TRUE(t.tef->NaoConfirmaTransacaoTef(-1));
    t.PassoDosGerenciadores();
    EXPECT_EQ(t.dial.Operacoes().last(), QStringLiteral("NCN"));
    EXPECT_TRUE(t.dial.Falhas().isEmpty()) << t.dial.Falhas().join(u'|').toStdString();
    EXPECT_FALSE(t.Marcador());
    // The undo ends with a pause of three seconds, unlike the one-second waits elsewhere. The
    // direct manager step above does not pass through the timer and so adds no pause of its own.
    EXPECT_EQ(t.Pausas().back(), 3000);
}

// A reply whose 001-000 differs from the request, or is missing, must not be taken for this
// purchase's result. The client drops it and keeps waiting, so the call still succeeds with its
// own number.
TEST(TefDiscado, RespostaDeOutraIdentificacaoApagada)
{
    for (const Cenario c : {Cenario::OutraIdentificacao, Cenario::SemIdentificacao}) {
        TefDiscadoTeste t;
        t.dial.Programa(c);
        MessageScript script;
        EXPECT_TRUE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 12.34));
        EXPECT_EQ(t.tef->Identificacao, kId);
        const QString log = t.Log();
        // The log shows the number that was received, so when the field is missing nothing stands
        // between the equals sign and the next word.
        EXPECT_TRUE(log.contains(QStringLiteral("Campos não são idênticos. vIdentificacao = ")
                                 + (c == Cenario::OutraIdentificacao ? QStringLiteral("0000000048") : QString())
                                 + QStringLiteral(" e cIdentificacao = 0000000041")))
            << log.toStdString();
        // read, mismatch, one second, then the right one
        EXPECT_EQ(t.Pausas(), (std::vector<int>{1000, 1000, 1000, 1000, 1000}));
    }
}

// Damage in the reply must not lose an approval: the client logs what it could not read, keeps the
// rest and still decides by 009.
TEST(TefDiscado, RespostasMalFormadasNuncaLevantam)
{
    // Each row gives the damage and what survives it. With 003-000 = 12x the value falls to 0.0
    // but the sale stays approved; with 028 counting 9 lines where the file holds two, those two
    // are kept. A reply cut short is read again until it is whole, so all four lines arrive.
    const struct {
        const char* nome;
        Cenario cenario;
        bool aprovada;
        int linhas;
        double valor;
        const char* mensagem; // a modal box when nothing prints
        const char* log;
    } casos[] = {
        {"001 sem zeros", Cenario::OutrosZeros, true, 4, 12.34, nullptr, "Transação foi aprovada."},
        {"028 zero", Cenario::SemComprovante, true, 0, 12.34, "TRANSACAO APROVADA", "Lendo linha TEF: 028-000 = 0"},
        {"linha sem igual", Cenario::LinhaSemIgual, true, 4, 12.34, nullptr, "Linha TEF ilegível: LINHA SEM SEPARADOR"},
        {"campo nao numerico", Cenario::CampoNaoNumerico, true, 4, 0.0, nullptr,
         "Valor não numérico no campo 003-000: 12x"},
        {"028 alem do fim", Cenario::ContagemAlem, true, 2, 12.34, nullptr,
         "O campo 028 conta além do fim do arquivo: 9"},
        {"cortada", Cenario::Cortada, true, 4, 12.34, nullptr, "Resposta TEF ainda incompleta: "},
        {"009 texto", Cenario::RecusaTexto, false, 0, 12.34, "TRANSACAO NEGADA", "Transação não foi aprovada."},
    };
    for (const auto& c : casos) {
        TefDiscadoTeste t;
        t.dial.Programa(c.cenario);
        MessageScript script;
        // Rows without a message expect no box at all, since the script is strict; this also
        // checks that a logged oddity is not shown to the operator.
        if (c.mensagem)
            script.Expect(QString::fromUtf8(c.mensagem), mtInformacao);
        EXPECT_EQ(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 12.34), c.aprovada) << c.nome;
        EXPECT_EQ(t.tef->Comprovante.size(), c.linhas) << c.nome;
        EXPECT_DOUBLE_EQ(t.tef->Valor, c.valor) << c.nome;
        // The marker follows the approval and not the quality of the reply: even a reply with an
        // unreadable value leaves a transaction to be settled.
        EXPECT_EQ(t.Marcador(), c.aprovada) << c.nome << ": kept until confirmed or undone";
        EXPECT_TRUE(t.Log().contains(QString::fromUtf8(c.log))) << c.nome;
    }
}

// A request the manager has not taken yet is never written over: the next one waits for
// it, and after eight seconds gives up without sending.
TEST(TefDiscado, RequisicaoNaoTomadaNuncaSobrescrita)
{
    TefDiscadoTeste t;
    MessageScript script;
    ASSERT_TRUE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 12.34));
    t.ExpiraJanela();
    ASSERT_TRUE(t.tef->ConfirmaTransacaoTef(1));
    // The CNF of the confirmation above is still in the request folder, and the manager now leaves
    // it there for a few steps, so the next purchase finds the folder occupied.
    t.dial.AtrasaTomada(3);
    ASSERT_TRUE(t.tef->ExecutaTransacaoTef(1, QStringLiteral("0000000043"), QStringLiteral("2"), 1.0));
    t.ExpiraJanela();
    // CNF standing before the third ATV proves that the waiting request was taken and not replaced
    // by the new purchase's status request.
    EXPECT_EQ(t.dial.Operacoes(), (QStringList{"ATV", "CRT", "ATV", "CNF", "ATV", "CRT"}));
    EXPECT_TRUE(t.dial.Falhas().isEmpty()) << t.dial.Falhas().join(u'|').toStdString();

    ASSERT_TRUE(t.tef->ConfirmaTransacaoTef(1));
    const QByteArray cnf = ConteudoArquivo(t.Dial("REQ/INTPOS.001"));
    // A delay of 100 steps is far beyond the eight tries, so the purchase has to give up; the
    // bytes saved just before show that the CNF was left untouched.
    t.dial.AtrasaTomada(100);
    script.Expect(QStringLiteral("Gerenciador não está ativo"), mtInformacao);
    EXPECT_FALSE(t.tef->ExecutaTransacaoTef(1, QStringLiteral("0000000045"), QStringLiteral("3"), 1.0));
    EXPECT_EQ(ConteudoArquivo(t.Dial("REQ/INTPOS.001")), cnf);
    // The earlier confirmation removed the marker, and a purchase that never sent its request must
    // not write a new one.
    EXPECT_FALSE(t.Marcador());
}

// Unlike a refused purchase, a refused administrative operation keeps its marker. The next
// TransacaoPendente clears it: it reports nothing pending, deletes the marker and logs that it
// did.
TEST(TefDiscado, AdministrativoRecusadoMantemMarcadorAteOPendente)
{
    TefDiscadoTeste t;
    t.dial.Programa(Cenario::Recusa);
    MessageScript script;
    script.Expect(QStringLiteral("TRANSACAO NEGADA"), mtInformacao);
    EXPECT_FALSE(t.tef->ModuloAdministrativoTef(1, QStringLiteral("0000000050")));
    EXPECT_TRUE(t.Marcador());
    EXPECT_FALSE(t.tef->TransacaoPendente());
    EXPECT_FALSE(t.Marcador());
    EXPECT_TRUE(t.Log().contains(QStringLiteral("o marcador foi apagado")));
}

// Models a restart where the marker and two backups survive but the reply folders are empty. The
// search stops at the first manager with a backup, restores its reply and leaves manager 3's
// folder alone.
TEST(TefDiscado, RestauraOBackupDoPrimeiroGerenciador)
{
    TefDiscadoTeste t;
    QDir().mkpath(t.base.Path(QStringLiteral("BKPTEF")));
    // Builds an approved one-line reply that differs only in the network name, which tells which
    // backup was used. Its 003-000 of 500 is in cents, hence the pending value of 5.0 below.
    const auto resposta = [](const char* rede) {
        return QByteArray("000-000 = CRT\r\n001-000 = 0000000041\r\n003-000 = 500\r\n009-000 = 0\r\n010-000 = ") + rede
               + "\r\n012-000 = 77\r\n028-000 = 1\r\n029-001 = \"X\"\r\n999-999 = 0\r\n";
    };
    t.base.WriteBytes(QStringLiteral("BKPTEF/INTPOS_BACKUP.1"), resposta("DIAL"));
    t.base.WriteBytes(QStringLiteral("BKPTEF/INTPOS_BACKUP.3"), resposta("HIPER"));
    // The marker is written empty: its presence alone is enough to start the search.
    t.base.WriteBytes(QStringLiteral("TEF_ZUV.TXT"), {});
    MessageScript script;
    EXPECT_TRUE(t.tef->TransacaoPendente());
    EXPECT_EQ(t.tef->NomeRede, QStringLiteral("DIAL"));
    EXPECT_EQ(t.tef->RedePendente(), QStringLiteral("DIAL"));
    EXPECT_EQ(t.tef->DocumentoPendente(), QStringLiteral("77"));
    EXPECT_DOUBLE_EQ(t.tef->ValorPendente(), 5.0);
    EXPECT_EQ(ConteudoArquivo(t.Dial("RESP/INTPOS.001")), resposta("DIAL"));
    EXPECT_FALSE(t.Existe(t.base.Path(QStringLiteral("drives/c/HIPERTEF/RESP/INTPOS.001"))));
}

// With a marker but neither reply nor backup there is nothing to settle, so the marker is removed
// to stop each later start from searching again.
TEST(TefDiscado, PendenteSemRespostaApagaOMarcador)
{
    TefDiscadoTeste t;
    t.base.WriteBytes(QStringLiteral("TEF_ZUV.TXT"), {});
    MessageScript script;
    EXPECT_FALSE(t.tef->TransacaoPendente());
    EXPECT_FALSE(t.Marcador());
    EXPECT_TRUE(t.Log().contains(QStringLiteral("o marcador foi apagado")));
    // The second call takes the other path: the marker is already gone, so it answers straight
    // away that no transaction is pending.
    EXPECT_FALSE(t.tef->TransacaoPendente());
    EXPECT_EQ(t.tef->MensagemOperador, QStringLiteral("Não Existe Transação Pendente"));
}

// An approval that printed no receipt has nothing to undo at the manager: the call returns false
// and clears the marker without an NCN.
TEST(TefDiscado, DesfazimentoSemComprovanteNaoEnviaNada)
{
    TefDiscadoTeste t;
    t.dial.Programa(Cenario::SemComprovante);
    MessageScript script;
    script.Expect(QStringLiteral("TRANSACAO APROVADA"), mtInformacao);
    ASSERT_TRUE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 12.34));
    EXPECT_FALSE(t.tef->NaoConfirmaTransacaoTef(1));
    t.PassoDosGerenciadores();
    // The last ATV is the undo's own status check, which still goes out; what must be missing is
    // an NCN after it.
    EXPECT_EQ(t.dial.Operacoes(), (QStringList{"ATV", "CRT", "ATV"}));
    EXPECT_FALSE(t.Marcador());
}

// Runs the same cancellation approved and refused, because the request must be identical in both
// while the marker and the backup may exist only after an approval.
TEST(TefDiscado, CancelamentoLevaIdentificacaoSeguinte)
{
    for (const bool aprova : {true, false}) {
        TefDiscadoTeste t;
        if (!aprova)
            t.dial.Programa(Cenario::Recusa);
        MessageScript script;
        if (!aprova)
            script.Expect(QStringLiteral("TRANSACAO NEGADA\rRede: REDECARD\rDocumento: 000123456\rValor: 12,34"),
                          mtInformacao);
        EXPECT_EQ(t.tef->CancelaTransacaoTef(1, kId, 12.34, QStringLiteral("REDECARD"), QStringLiteral("000123456"),
                                             QDate(2026, 3, 10), QStringLiteral("102030")),
                  aprova);
        const tefsim::Requisicao cnc = t.dial.Requisicoes().back();
        EXPECT_EQ(cnc.operacao, QStringLiteral("CNC"));
        // Number and value are converted on the way out: 0000000041 becomes 0000000042, and 12.34
        // becomes 1234 in cents, without a separator. The date goes as day, month, year, so 10
        // March 2026 is 10032026.
        EXPECT_EQ(cnc.campos.value("001-000"), QStringLiteral("0000000042"));
        EXPECT_EQ(cnc.campos.value("003-000"), QStringLiteral("1234"));
        EXPECT_EQ(cnc.campos.value("010-000"), QStringLiteral("REDECARD"));
        EXPECT_EQ(cnc.campos.value("012-000"), QStringLiteral("000123456"));
        EXPECT_EQ(cnc.campos.value("022-000"), QStringLiteral("10032026"));
        EXPECT_EQ(cnc.campos.value("023-000"), QStringLiteral("102030"));
        EXPECT_EQ(t.Marcador(), aprova);
        EXPECT_EQ(t.Backup(1), aprova);
    }
}

TEST(TefDiscado, ConsultaDeChequeSoAutorizada)
{
    TefDiscadoTeste t;
    t.dial.DefineMensagem(QStringLiteral("AUTORIZACAO 998877"));
    MessageScript script;
    EXPECT_TRUE(t.tef->ConsultaChequeTef(1, kId, QStringLiteral("1"), 0.5, QStringLiteral("F"), QStringLiteral("1"),
                                         QDate(2026, 3, 10), QStringLiteral("0237"), QStringLiteral("1"), {}, {}, {},
                                         QStringLiteral("12"), {}));
    t.ExpiraJanela();
    EXPECT_FALSE(t.Marcador()) << "an authorisation awaits no confirmation";
    // The bank code loses its leading zero, 0237 going out as 237, and the value 0.5 goes out as
    // 50 cents.
    EXPECT_EQ(t.dial.Requisicoes().back().campos.value("033-000"), QStringLiteral("237"));
    EXPECT_EQ(t.dial.Requisicoes().back().campos.value("003-000"), QStringLiteral("50"));
}

// Each call has to be turned down before any file is written or any wait begun. Indexes 0 and 4
// lie outside the managers' 1 to 3, and the second call shows that a valid index does not help
// when the identification is CHEQUE.
TEST(TefDiscado, IndiceForaDosGerenciadoresNaoEscreveNada)
{
    TefDiscadoTeste t;
    MessageScript script;
    EXPECT_FALSE(t.tef->CancelaTransacaoTef(0, QStringLiteral("CHEQUE"), 0, {}, {}, {}, {}));
    EXPECT_FALSE(t.tef->CancelaTransacaoTef(1, QStringLiteral("CHEQUE"), 0, {}, {}, {}, {}));
    EXPECT_FALSE(t.tef->ExecutaTransacaoTef(4, kId, QStringLiteral("1"), 1.0));
    EXPECT_FALSE(t.tef->GerenciadorAtivo(0));
    EXPECT_FALSE(t.tef->ConfirmaTransacaoTef(0));
    EXPECT_FALSE(t.tef->RecargaCelularTef());
    // The pattern leaves out the settings file and the log, which may exist. The listing does not
    // go into subfolders, so the Dial request folder is checked on its own below.
    EXPECT_TRUE(
        QDir(t.base.Path()).entryList(QDir::Files).filter(QRegularExpression("^(?!VorpaneECF|VORPANEECF)")).isEmpty());
    EXPECT_FALSE(t.Existe(t.Dial("REQ/INTPOS.001")));
    EXPECT_TRUE(t.Pausas().empty());
}

// Whether a network's card can go to the manager its Bandeira names, asked before a request
// number is taken: only the three managers, and only one switched on for the till, which
// on table files the back office's ParamECF does.
TEST(TefDiscado, CartaoSoParaGerenciadorLigado)
{
    SaleEnvironment ambiente;
    // Held by reference, so the loop can change the database type between calls and the client
    // sees it without being built again.
    TParamsEcf& p = ambiente.params();
    p.Tef.USAGERENCDIAL = true;
    const QString semGerenciador = QStringLiteral("A administradora não indica um gerenciador TEF (Bandeira %1): a "
                                                  "Bandeira 1 é o gerenciador Dial, 2 o Disc e 3 o HiperTEF.");
    // An empty reason means the card can go ahead. The hint depends on where the switch lives: the
    // INI key when the database is FIREBIRD, the ParamECF field on table files, and the lower-case
    // dbf row shows that letter case does not matter.
    const struct {
        int bandeira;
        const char* database;
        QString motivo;
    } casos[] = {
        {1, "FIREBIRD", {}},
        {1, "DBF", {}},
        {0, "DBF", semGerenciador.arg(0)},
        {9, "FIREBIRD", semGerenciador.arg(9)},
        {2, "FIREBIRD",
         QStringLiteral("O gerenciador TEF Disc (Bandeira 2) não está ligado neste caixa. Para ligá-lo: [TEF] "
                        "USAGERENCDISC=S no VorpaneECF.Ini.")},
        {3, "dbf",
         QStringLiteral("O gerenciador TEF HiperTEF (Bandeira 3) não está ligado neste caixa. Para ligá-lo: "
                        "ParamECF.HiperTEF \"S\" nas tabelas da retaguarda.")},
    };
    const TTefDiscado tef;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bandeira);
        p.Conexao.DATABASE = QLatin1String(c.database);
        EXPECT_EQ(tef.MotivoSemGerenciador(c.bandeira), c.motivo);
    }
}

TEST(TefDiscado, SegundaOperacaoDuranteUmaEsperaRecusada)
{
    TefDiscadoTeste t;
    int chamadas = 0;
    // Starts as true so that the test also fails if the hook never runs and the second call is
    // never made.
    bool segunda = true;
    t.temporizador().aoAguardar = [&] {
        // Calls the client again from inside its own wait, as a second click on the till could.
        // Only the first wait does this, so even a second call that was wrongly let in could not
        // nest further.
        if (chamadas++ == 0)
            segunda = t.tef->ExecutaTransacaoTef(1, QStringLiteral("0000000099"), QStringLiteral("9"), 1.0);
        t.PassoDosGerenciadores();
    };
    MessageScript script;
    EXPECT_TRUE(t.tef->ExecutaTransacaoTef(1, kId, QStringLiteral("1"), 12.34));
    EXPECT_FALSE(segunda);
    EXPECT_EQ(t.dial.Operacoes(), (QStringList{"ATV", "CRT"}));
    // The refused call must also leave the running one's number alone: the CRT still carries kId
    // and not 0000000099.
    EXPECT_EQ(t.dial.Requisicoes().back().campos.value("001-000"), kId);
    EXPECT_TRUE(
        t.Log().contains(QStringLiteral("ExecutaTransacaoTef recusada: outra operação TEF está em andamento.")));
}

TEST(TefDiscado, PedidoParaOHiperTefVaiTambemAoHiperLink)
{
    TefDiscadoTeste t;
    MessageScript script;
    EXPECT_TRUE(t.tef->ExecutaTransacaoTef(3, kId, QStringLiteral("1"), 12.34));
    t.ExpiraJanela();
    // Holds the last request written there, the CRT, with the same number that the HiperTEF
    // manager received in its own folder.
    const QString hiperLink = plataforma::DeCp1252(
        ConteudoArquivo(t.base.Path(QStringLiteral("drives/c/HIPERTEF/HiperLink/1/Req/INTPOS.001"))));
    EXPECT_TRUE(hiperLink.startsWith(QStringLiteral("000-000 = CRT\r\n001-000 = 0000000041")))
        << hiperLink.toStdString();
    EXPECT_EQ(t.hiper.Operacoes(), (QStringList{"ATV", "CRT"}));
    EXPECT_TRUE(t.Backup(3));
}
