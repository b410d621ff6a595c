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
#include "closing/operador/forms/FunEcf.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/ArquivoImutavel.h"
#include "harness/FindControl.h"
#include "harness/Mnemonico.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace e2e;

namespace {

// Typed into the closing screen: what a note must carry whole, accents and separators too.
const QString kObservacao = QStringLiteral("Entrega às 10h & troca=ok; 50%");
// The cut told at once, with what becomes of it.
const QString kCortado =
    QStringLiteral("^O cupom 000001 foi encerrado na impressora, mas não foi gravado no banco de dados.\r"
                   "O caixa o gravará sozinho assim que o banco de dados voltar, sem que nada "
                   "precise ser teclado; até lá nada pode ser vendido.\rMotivo: ");

// The text after `prefixo` on the first paper line that starts with it, as an amount in
// cents; 0 when no line does.
qint64 ValorNoPapel(const simecf::Documento& d, const QString& prefixo)
{
    for (const QString& l : d.linhas)
        if (l.startsWith(prefixo))
            return qRound64(l.mid(prefixo.size()).trimmed().replace(u',', u'.').toDouble() * 100);
    return 0;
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

// While the file refuses writes: an item is refused, naming the one way the closing gets
// recorded, and Esc asks whether to leave; the operator stays (`sai` false) or leaves.
void RecusaEnquantoSemEscrita(CaixaTeclas& caixa, bool sai)
{
    caixa.mensagens.ExpectMatching(QStringLiteral("^O cupom 000001 foi encerrado na impressora e ainda não foi "
                                                  "gravado no banco de dados; nada pode ser vendido antes disso.\r"
                                                  "O caixa o gravará sozinho assim que o banco de dados voltar, sem "
                                                  "que nada precise ser teclado\\."),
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
        // These tests follow the keys that record the closing; the till's own watch, which
        // records it unasked once the file takes writes, is the server tests' concern.
        caixa.pdv->TimerPendencias()->stop();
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
        ConfereTelaLivre();
    }

    // The coupon left the screen as after any closing: no item, no total, no coupon number;
    // the status says that nothing sells until its closing is recorded.
    void ConfereTelaLivre() const
    {
        EXPECT_EQ(caixa.Informacao().toStdString(), "Cupom 000001 aguardando gravação!");
        EXPECT_EQ(FindControl<QListView>(caixa.pdv.get(), QStringLiteral("GridVendas"))->model()->rowCount(), 0);
        EXPECT_EQ(FindControl<QLabel>(caixa.pdv.get(), QStringLiteral("LbTotalVenda"))->text().toStdString(), "0,00");
        EXPECT_FALSE(FindControl<QLabel>(caixa.pdv.get(), QStringLiteral("LbNumCupom"))->isVisible());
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

namespace {

// The coupons of the paper with what became of each, "000001 fechado cancelado": closed when
// the printer took its payment, cancelled while open or by a cancellation of its own after;
// and the cancellations that were documents of their own, "NC 000002".
QStringList CuponsNoPapel(const simecf::Estado& e)
{
    QStringList cancelamentos;
    for (const simecf::Documento& d : e.documentos)
        for (const QString& l : d.linhas)
            if (l.startsWith(QStringLiteral("CANCELAMENTO DO CUPOM COO:")))
                cancelamentos << l.section(u':', 1).trimmed();
    QStringList cupons;
    for (const simecf::Documento& d : e.documentos) {
        const QString coo = QString::number(d.coo).rightJustified(6, u'0');
        if (d.tipo == QLatin1String("CANC"))
            cupons << QStringLiteral("NC ") + coo;
        if (d.tipo != QLatin1String("CF"))
            continue;
        const bool abertoCancelado = d.linhas.contains(QStringLiteral("CUPOM FISCAL CANCELADO"));
        cupons << coo + (abertoCancelado ? QStringLiteral(" aberto") : QStringLiteral(" fechado"))
                      + (abertoCancelado || cancelamentos.contains(coo) ? QStringLiteral(" cancelado")
                                                                        : QStringLiteral(" valido"));
    }
    cupons.sort();
    return cupons;
}

// The same from the database: the closing rows by their Flag and Cancelado, and the
// cancellations recorded as documents of their own.
QStringList CuponsNoBanco(const CaixaTeclas& caixa)
{
    QStringList cupons;
    for (const Linha& e : caixa.Consulta(QStringLiteral("select Cupom, Flag, Cancelado from Encerra")))
        cupons << e.value(QStringLiteral("CUPOM"))
                      + (e.value(QStringLiteral("FLAG")) == u"S" ? QStringLiteral(" fechado")
                                                                 : QStringLiteral(" aberto"))
                      + (e.value(QStringLiteral("CANCELADO")) == u"S" ? QStringLiteral(" cancelado")
                                                                      : QStringLiteral(" valido"));
    for (const Linha& d :
         caixa.Consulta(QStringLiteral("select COO from DemaisDocumentosEcf where Denominacao = 'NC'")))
        cupons << QStringLiteral("NC ") + d.value(QStringLiteral("COO")).rightJustified(6, u'0');
    cupons.sort();
    return cupons;
}

// Paper and books alike: each coupon as the paper ends it, and the cash book's postings adding
// up to the cash the printer's day holds (what its Z reports).
void ConfereCuponsECaixa(const CaixaTeclas& caixa)
{
    const simecf::Estado e = caixa.Impressora();
    EXPECT_EQ(CuponsNoBanco(caixa).join(u',').toStdString(), CuponsNoPapel(e).join(u',').toStdString());
    qint64 livro = 0;
    for (const Linha& l : caixa.Consulta(QStringLiteral("select ValorMov from Movimen")))
        livro += Centavos(l.value(QStringLiteral("VALORMOV")));
    EXPECT_EQ(livro, e.dia.formas.value(e.formas.indexOf(u"Dinheiro"))) << "the cash book is the Z's cash";
    EXPECT_FALSE(plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
                     .ValueExists(QStringLiteral("LOCALCONFIG"), QStringLiteral("FECHAMENTOCUPOM")))
        << "no closing's note is left to be recorded";
}

const QString kConfirma = QStringLiteral("Confirma Cancelamento do Último Cupom?");

// F12: the functions menu as it opens (the Z's and last item's buttons, the reason shown for
// what is greyed), then "Ultimo Cupom" pressed by keys, the confirmation answered yes.
struct MenuVisto {
    bool ultimoItem = false;
    bool reducaoZ = false;
    bool sangria = false;
    QString motivo;
    // The sale screen took the activation while the menu was still open: once the menu
    // closes, the window system then leaves no window of the till active, and no key typed
    // reaches the code box.
    bool telaAtivadaSobOMenu = false;
};

MenuVisto CancelaPeloMenuVendo(CaixaTeclas& caixa, const QString& status = QStringLiteral("Caixa Livre!"))
{
    MenuVisto visto;
    const QMetaObject::Connection ativacao =
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&visto, &caixa](QWindow* janela) {
            if (janela && janela == caixa.pdv->windowHandle() && QApplication::activeModalWidget())
                visto.telaAtivadaSobOMenu = true;
        });
    const auto desliga = qScopeGuard([&ativacao] { QObject::disconnect(ativacao); });
    ModalDriver driver;
    QString aberto;
    driver.Expect<TFFunEcf>([&visto, &aberto](TFFunEcf* menu) {
        visto.ultimoItem = FindControl<QPushButton>(menu, QStringLiteral("BtCancUltItem"))->isEnabled();
        visto.reducaoZ = FindControl<QPushButton>(menu, QStringLiteral("BtReducaoZ"))->isEnabled();
        visto.sangria = FindControl<QPushButton>(menu, QStringLiteral("BtSangria"))->isEnabled();
        const auto* motivo = FindControl<QLabel>(menu, QStringLiteral("LbMotivo"));
        visto.motivo = motivo->isVisible() ? motivo->text() : QString();
        Mnemonico(menu, Qt::Key_C); // "Ultimo &Cupom"
        if (menu->isVisible()) {
            aberto = QStringLiteral("functions menu still open");
            menu->reject();
        }
    });
    EXPECT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(AgiuELiberou(driver, aberto, caixa.pdv.get(), status)) << caixa.Diagnostico();
    return visto;
}

struct AposCancelar {
    const char* nome;
    bool reinicia; // the till started again; otherwise items are typed into it
};

void PrintTo(const AposCancelar& a, std::ostream* os)
{
    *os << a.nome;
}

const AposCancelar kAposCancelar[] = {{"NoInicioSeguinte", true}, {"VendendoEmSeguida", false}};

class FechamentoCortadoCancelado : public FechamentoCortado, public ::testing::WithParamInterface<AposCancelar> {};

} // namespace

// The file takes writes again and the operator cancels the coupon the printer closed: its
// closing is recorded first (F12 does it, and the menu then offers what a closed coupon
// allows), and the coupon is cancelled as a closed one, so the books hold its closing and its
// cancellation in the paper's order. Nothing is left for the next start to record over it,
// and the till sells on.
TEST_P(FechamentoCortadoCancelado, EncerramentoGravadoAntesDoCancelamento)
{
    imutavel->Libera();
    caixa.mensagens.Expect(QStringLiteral("O encerramento do cupom 000001 foi gravado no banco de dados."),
                           mtInformacao);
    caixa.mensagens.Expect(kConfirma, mtConfirmacao, mbSimNao, mrSim);
    const MenuVisto visto = CancelaPeloMenuVendo(caixa);
    caixa.mensagens.VerifyAndClear();
    EXPECT_FALSE(visto.ultimoItem) << "no item is cancelled of a coupon the printer closed";
    EXPECT_TRUE(visto.reducaoZ);
    EXPECT_FALSE(visto.telaAtivadaSobOMenu);
    EXPECT_EQ(visto.motivo.toStdString(), "");
    EXPECT_EQ(caixa.Impressora().Papel().filter(QStringLiteral("VALOR CANCELADO")),
              QStringList{QStringLiteral("VALOR CANCELADO R$ 26,39")});
    ConfereCuponsECaixa(caixa);

    if (GetParam().reinicia) {
        caixa.Fecha(kAgora);
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        caixa.mensagens.VerifyAndClear();
    } else {
        for (const char* codigo : {"000010", "7891000000021"})
            ASSERT_NO_FATAL_FAILURE(caixa.Vende(QLatin1String(codigo)));
        ASSERT_TRUE(caixa.EsperaItens(2)) << caixa.Diagnostico();
        ASSERT_TRUE(caixa.Encerra(QStringLiteral("50")));
    }
    ConfereCuponsECaixa(caixa);
}

INSTANTIATE_TEST_SUITE_P(Casos, FechamentoCortadoCancelado, ::testing::ValuesIn(kAposCancelar),
                         [](const ::testing::TestParamInfo<AposCancelar>& info) { return info.param.nome; });

// While the file refuses writes the menu greys the Z, the cash documents and the items'
// cancellation, and says why; the coupon's cancellation is refused with the reason, and the
// printer cancels nothing. Once the file takes writes the next item records the closing and
// is sold.
TEST_F(FechamentoCortado, CancelamentoRecusadoEnquantoOEncerramentoNaoForGravado)
{
    const int coo = caixa.Impressora().coo;
    caixa.mensagens.Expect(kConfirma, mtConfirmacao, mbSimNao, mrSim);
    caixa.mensagens.ExpectMatching(QStringLiteral("^O cupom 000001 foi encerrado na impressora e ainda não foi gravado "
                                                  "no banco de dados; ele só pode ser cancelado depois dessa "
                                                  "gravação, e nada foi cancelado\\."),
                                   mtErro);
    // The closing still waits: the status line says so, not "Caixa Livre!".
    const MenuVisto visto = CancelaPeloMenuVendo(caixa, QStringLiteral("Cupom 000001 aguardando gravação!"));
    caixa.mensagens.VerifyAndClear();
    EXPECT_FALSE(visto.ultimoItem);
    EXPECT_FALSE(visto.reducaoZ);
    EXPECT_FALSE(visto.sangria);
    EXPECT_TRUE(visto.motivo.startsWith(QStringLiteral("O cupom 000001 foi encerrado na impressora e ainda não foi "
                                                       "gravado no banco de dados: a Redução Z e os documentos de "
                                                       "caixa aguardam essa gravação")))
        << visto.motivo.toStdString();
    EXPECT_EQ(caixa.Impressora().coo, coo) << "the printer cancelled nothing";

    imutavel->Libera();
    EXPECT_EQ(CaixaTeclas::VendeComAviso(QStringLiteral("000010")).toStdString(),
              "O encerramento do cupom 000001 foi gravado no banco de dados.");
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("20")));
    ConfereCuponsECaixa(caixa);
}

// A coupon cancelled while its closing's note waited (as a till that cancelled it as an open
// coupon left it): the next start records no closing over it, and drops the note.
TEST_F(FechamentoCortado, InicioNaoGravaEncerramentoSobreCupomCancelado)
{
    imutavel->Libera();
    ASSERT_TRUE(ImpressoraFiscal()->CancelaCupom());
    caixa.Fecha(kAgora);
    ConexaoEm(caixa.pasta)->ExecutaDireto(QStringLiteral("update Encerra set Cancelado = 'S' where Cupom = '000001'"));

    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select Cupom, Flag, Cancelado from Encerra")),
                      {"CUPOM", "FLAG", "CANCELADO"}),
              QStringList{"000001 N S"});
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from Movimen")).isEmpty());
    EXPECT_FALSE(plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
                     .ValueExists(QStringLiteral("LOCALCONFIG"), QStringLiteral("FECHAMENTOCUPOM")));
}
