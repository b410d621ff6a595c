// The closing's commit cut after the printer closed the coupon, on the embedded database: the
// database file is made unwritable (immutable) while the printer holds its answer to the
// close, so the paper shows the coupon paid and the commit fails; the engine keeps nothing of
// the prepared closing. While the file refuses writes, an item and Esc say what is left to do
// (retry, or leave and let the next start record it) and the till stays usable. Once the file
// takes writes again, the closing is recorded: by the next item typed, which is then sold
// into the next coupon, or at the next start of a till that was left meanwhile. Either way
// paper and database tell the same sales: each closed coupon finalised with the cash and
// change on its paper, its items, its sale order, its cash posting and its sales export.
#include "CaixaTeclas.h"

#include "closing/encerramento/forms/PdvEnc.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/ArquivoImutavel.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace e2e;

namespace {

// Typed into the closing screen: what a note must carry whole, accents and separators too.
const QString kObservacao = QStringLiteral("Entrega às 10h & troca=ok; 50%");
// The cut told at once, with what becomes of it.
const QString kCortado = QStringLiteral("^O cupom foi encerrado na impressora, mas não foi gravado no banco de dados.*"
                                        "ao digitar o próximo item, ou no próximo início do sistema");

// The text after `prefixo` on the first paper line that starts with it, as an amount in
// cents; 0 when no line does.
qint64 ValorNoPapel(const simecf::Documento& d, const QString& prefixo)
{
    for (const QString& l : d.linhas)
        if (l.startsWith(prefixo))
            return qRound64(l.mid(prefixo.size()).trimmed().replace(u',', u'.').toDouble() * 100);
    return 0;
}

qint64 Centavos(const QString& valor)
{
    return qRound64(QString(valor).replace(u',', u'.').toDouble() * 100);
}

// What the paper tells of each coupon the printer closed: its items, its total, its cash and
// its change, one text a coupon.
QStringList FechadosNoPapel(const simecf::Estado& e)
{
    QStringList cupons;
    for (const simecf::Documento& d : e.documentos) {
        if (d.tipo != QLatin1String("CF") || d.linhas.contains(QStringLiteral("CUPOM FISCAL CANCELADO")))
            continue;
        QStringList itens;
        for (const simecf::ItemVendido& i : d.itens)
            itens << QString::number(i.numero);
        cupons << QStringLiteral("%1 itens %2 total %3 dinheiro %4 troco %5")
                      .arg(QString::number(d.coo).rightJustified(6, u'0'), itens.join(u','))
                      .arg(ValorNoPapel(d, QStringLiteral("TOTAL R$ ")))
                      .arg(ValorNoPapel(d, QStringLiteral("Dinheiro")))
                      .arg(ValorNoPapel(d, QStringLiteral("TROCO R$ ")));
    }
    return cupons;
}

// The same from the database: the finalised closing rows with their items, the sale order's
// total, the cash and change of the closing row; and the cash posting of each, apart.
QStringList FechadosNoBanco(const CaixaTeclas& caixa)
{
    QStringList cupons;
    for (const Linha& e : caixa.Consulta(
             QStringLiteral("select e.Cupom, e.VlrDinheiro, e.VlrTroco, p.TotalPedido from Encerra e left join PedidoC "
                            "p on p.CodPedido = '01' || e.Cupom and p.TipoPedido = '56' where e.Flag = 'S' and "
                            "coalesce(e.Cancelado, 'N') <> 'S' order by e.Cupom"))) {
        const QString cupom = e.value(QStringLiteral("CUPOM"));
        QStringList itens;
        for (const Linha& i : caixa.Consulta(QStringLiteral("select Item from VendPdv where Cancelado = 'N' and "
                                                            "Cupom = '%1' order by Item")
                                                 .arg(cupom)))
            itens << QString::number(i.value(QStringLiteral("ITEM")).toInt());
        cupons << QStringLiteral("%1 itens %2 total %3 dinheiro %4 troco %5")
                      .arg(cupom, itens.join(u','))
                      .arg(Centavos(e.value(QStringLiteral("TOTALPEDIDO"))))
                      .arg(Centavos(e.value(QStringLiteral("VLRDINHEIRO"))))
                      .arg(Centavos(e.value(QStringLiteral("VLRTROCO"))));
    }
    return cupons;
}

// The first coupon's observation, as typed, in its closing row and its sale order.
void ConfereObservacao(const CaixaTeclas& caixa)
{
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select e.Observacao, p.Observacao1 from Encerra e join PedidoC p "
                                                    "on p.CodPedido = '01' || e.Cupom where e.Cupom = '000001'")),
                      {"OBSERVACAO", "OBSERVACAO1"})
                  .join(u',')
                  .toStdString(),
              (kObservacao + u' ' + kObservacao).toStdString());
}

void ConferePapelEBanco(const CaixaTeclas& caixa)
{
    const QStringList papel = FechadosNoPapel(caixa.Impressora());
    EXPECT_FALSE(papel.isEmpty());
    EXPECT_EQ(FechadosNoBanco(caixa).join(QStringLiteral(" | ")).toStdString(),
              papel.join(QStringLiteral(" | ")).toStdString());
    // One cash posting a coupon, of what the customer paid (the coupon's total).
    QStringList lancamentos;
    for (const Linha& l :
         caixa.Consulta(QStringLiteral("select NumDocOrig, ValorMov from Movimen order by NumDocOrig")))
        lancamentos << l.value(QStringLiteral("NUMDOCORIG")) + u' '
                           + QString::number(Centavos(l.value(QStringLiteral("VALORMOV"))));
    QStringList esperados;
    QStringList exportados;
    for (const QString& c : papel) {
        esperados << QStringLiteral("5601") + c.section(u' ', 0, 0) + u' ' + c.section(u' ', 4, 4);
        exportados << QStringLiteral("0001") + c.section(u' ', 0, 0) + QStringLiteral(".TXT");
    }
    EXPECT_EQ(lancamentos.join(u',').toStdString(), esperados.join(u',').toStdString());
    // And the sales export of each, for the back office.
    EXPECT_EQ(QDir(caixa.PastaExportacao()).entryList(QDir::Files, QDir::Name).join(u',').toStdString(),
              exportados.join(u',').toStdString());
}

// The database file immutable for the guard's life, when the file system and the user allow it.
bool PodeImobilizar(const QString& arquivo)
{
    ArquivoImutavel prova(arquivo);
    const bool ok = prova.Ok();
    prova.Libera();
    return ok;
}

// While the file refuses writes: an item is refused with the way out, and Esc asks whether
// to leave; the operator stays (`sai` false) or leaves.
void RecusaEnquantoSemEscrita(CaixaTeclas& caixa, bool sai)
{
    caixa.mensagens.ExpectMatching(QStringLiteral("^O cupom 000001 foi encerrado na impressora e ainda não foi "
                                                  "gravado.*Ou saia do sistema: o encerramento será gravado no "
                                                  "próximo início"),
                                   mtErro);
    caixa.pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(caixa.pdv.get(), kEsperaMs));
    CaixaTeclas::Digita(QStringLiteral("000010"));
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(ColProdutos()->NumeroItens(), 2) << "nothing sold into a coupon closed on paper";
    caixa.mensagens.ExpectMatching(QStringLiteral("Se sair agora, o encerramento será gravado no próximo início do "
                                                  "sistema.*Deseja realmente Abandonar o Sistema\\?"),
                                   mtConfirmacao, mbSimNao, sai ? mrSim : mrNao);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(caixa.pdv->isVisible(), !sai);
}

// Two items, then F11, cash 50 and F12 while the printer holds its answer to the close (it
// closed the coupon); the database file is made unwritable meanwhile. The operator is told
// the coupon was not recorded, and the closing screen closes.
class FechamentoCortado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        const QString banco = caixa.pasta.Path(QStringLiteral("VORPANE.FDB"));
        if (!PodeImobilizar(banco))
            GTEST_SKIP() << "this file system or user cannot make a file immutable";
        ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
        ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("7891000000021")));
        ASSERT_TRUE(caixa.EsperaItens(2)) << caixa.Diagnostico();
        caixa.mensagens.ExpectMatching(kCortado, mtErro);
        FechaComImpressoraRetida(
            "seguraDepois", [&] { imutavel.emplace(banco); },
            [](TFPdvEnc* tela) {
                auto* observacao = FindControl<QLineEdit>(tela, QStringLiteral("EdtObservacao"));
                observacao->setFocus();
                TypeText(observacao, kObservacao);
            });
        ASSERT_TRUE(imutavel && imutavel->Ok());
        caixa.mensagens.VerifyAndClear();
        ASSERT_TRUE(QTest::qWaitFor([] { return ProcUnic()->Livre(); }, kEsperaMs));
        EXPECT_FALSE(caixa.Impressora().cupom.has_value()) << "the printer closed the coupon";
    }

    CaixaTeclas caixa;
    std::optional<ArquivoImutavel> imutavel;
};

} // namespace

TEST_F(FechamentoCortado, GravadoPeloItemSeguinteQueSeVendeNoCupomNovo)
{
    ASSERT_NO_FATAL_FAILURE(RecusaEnquantoSemEscrita(caixa, false));
    imutavel->Libera();
    EXPECT_EQ(CaixaTeclas::VendeComAviso(QStringLiteral("000010")).toStdString(),
              "O encerramento do cupom 000001 foi gravado no banco de dados.");
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(caixa.pdv->PrimeiroCampo()));
    ASSERT_TRUE(caixa.Impressora().cupom.has_value());
    EXPECT_EQ(caixa.Impressora().cupom->itens.size(), 1) << "the item that recorded the closing is sold";
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("20")));
    ConferePapelEBanco(caixa);
    ConfereObservacao(caixa);
}

namespace {

struct Reinicio {
    const char* nome;
    bool pelaSaida;
    bool outroDocumento; // an X reading printed before the stop moves the printer's counter
    const char* aviso;
};

void PrintTo(const Reinicio& r, std::ostream* os)
{
    *os << r.nome;
}

// The till gone before the closing was recorded, the next start with another operator logged
// in: left by Esc while the file still refused writes (what the engine holds of the prepared
// closing then never reached the file, which keeps it in limbo), or stopped as by a power cut
// after the file took writes again (the engine's rollback of it reached the file, and only the
// note is left), also after another document moved the printer's counter.
const char* const kAnotado = "seu encerramento foi gravado agora, com os valores anotados antes do encerramento: "
                             "Dinheiro 50,00; Troco 23,61\\.$";
const Reinicio kReinicios[] = {
    {"SaidaComOBancoSemEscrita", true, false, "seu encerramento foi gravado agora\\.$"},
    {"QuedaComOBancoDeVolta", false, false, kAnotado},
    {"QuedaDepoisDeOutroDocumento", false, true, kAnotado},
};

class FechamentoCortadoReinicio : public FechamentoCortado, public ::testing::WithParamInterface<Reinicio> {};

} // namespace

// Either way the start records the closing, under the operator who sold it, and tells what it
// recorded.
TEST_P(FechamentoCortadoReinicio, GravadoNoInicioSeguinte)
{
    if (GetParam().pelaSaida) {
        ASSERT_NO_FATAL_FAILURE(RecusaEnquantoSemEscrita(caixa, true));
    } else {
        imutavel->Libera();
    }
    if (GetParam().outroDocumento) {
        ASSERT_TRUE(ImpressoraFiscal()->LeituraX());
    }
    caixa.Fecha(kAgora);
    imutavel->Libera();
    ConexaoEm(caixa.pasta)
        ->ExecutaDireto(QStringLiteral("insert into CadOper (CodOper, Nome, Senha, Usuario) values "
                                       "('00002', 'OUTRO', '032032032032052051050049', 'OUTRO')"));

    caixa.codigoOperador = QStringLiteral("00002");
    caixa.mensagens.ExpectMatching(QStringLiteral("^O cupom 000001 foi encerrado pela impressora .*")
                                       + QLatin1String(GetParam().aviso),
                                   mtInformacao);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.mensagens.VerifyAndClear();
    ConferePapelEBanco(caixa);
    ConfereObservacao(caixa);
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select e.CodigoOperador, p.Usuario from Encerra e join PedidoC p "
                                                    "on p.CodPedido = '01' || e.Cupom")),
                      {"CODIGOOPERADOR", "USUARIO"})
                  .join(u',')
                  .toStdString(),
              "00001 DEMO");
    EXPECT_FALSE(plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
                     .ValueExists(QStringLiteral("LOCALCONFIG"), QStringLiteral("FECHAMENTOCUPOM")))
        << "the note is gone once recorded";
}

INSTANTIATE_TEST_SUITE_P(Casos, FechamentoCortadoReinicio, ::testing::ValuesIn(kReinicios),
                         [](const ::testing::TestParamInfo<Reinicio>& info) { return info.param.nome; });

// A note that lost its figures cannot be recorded by any start: rather than the note going in
// silence, the operator is told to enter the closing in the back office, and the note goes.
TEST_F(FechamentoCortado, AnotacaoSemValoresMandaLancarNaRetaguarda)
{
    imutavel->Libera();
    caixa.Fecha(kAgora);
    plataforma::WinIniFile ini(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    ASSERT_TRUE(ini.ValueExists(QStringLiteral("LOCALCONFIG"), QStringLiteral("FECHAMENTODADOS")));
    ini.DeleteKey(QStringLiteral("LOCALCONFIG"), QStringLiteral("FECHAMENTODADOS"));

    caixa.mensagens.ExpectMatching(QStringLiteral("^O cupom 000001 foi encerrado pela impressora, mas seu encerramento "
                                                  "não pôde ser gravado: a anotação não traz os seus valores\\. "
                                                  "Lance-o na retaguarda\\.$"),
                                   mtErro);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.mensagens.VerifyAndClear();
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("LOCALCONFIG"), QStringLiteral("FECHAMENTOCUPOM")))
        << "nothing a later start could do better";
}
