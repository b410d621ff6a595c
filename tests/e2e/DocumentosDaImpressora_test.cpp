// What each maker's printer does outside the coupon, on the whole till over the README's
// switch of that maker on a demo folder: a withdrawal, a supply and a settlement by keys whose
// paper and books agree; a document the printer was left holding open (a stop in the middle
// of a voucher, a report or a receipt) ended at the start, and one a refused step would
// leave, so that the next item sells; and a cash document whose amount the printer refused,
// recorded as the empty document it issued.
#include "CaixaTeclas.h"
#include "LiquidacaoNoCartao.h"

#include "core/config/Mensagem.h"
#include "harness/Espera.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

void Ini(CaixaTeclas& caixa, const char* secao, const char* chave, const char* valor)
{
    plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .WriteString(QLatin1String(secao), QLatin1String(chave), QLatin1String(valor));
}

// The demo customer 00000002 owes document 21/1 of 20,00, due next month (no interest).
void SemeiaDocumento(const CaixaTeclas& caixa)
{
    SemeiaDocumentoReceber(*ConexaoEm(caixa.pasta), QStringLiteral("21/1"));
}

// Each operation from the functions menu by keys.
void OperaCaixa(CaixaTeclas& caixa, const QList<OperacaoCaixa>& operacoes)
{
    QStringList abertos;
    ModalDriver driver;
    EsperaOperacoesCaixa(driver, operacoes, abertos);
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
    EXPECT_TRUE(abertos.isEmpty()) << abertos.join(u',').toStdString();
}

// A row's name, for the test's.
template <class Linha> std::string Nome(const ::testing::TestParamInfo<Linha>& i)
{
    return i.param.nome;
}

// The settlement of document 21/1 in cash by keys, from the functions menu; the dialogs
// that stayed open are named.
void LiquidaDocumento(CaixaTeclas& caixa)
{
    ModalDriver driver;
    QString aberto;
    EsperaBotaoMenu(driver, QStringLiteral("BtReceber"), aberto);
    EsperaLiquidacao(driver, QStringLiteral("2"), QStringLiteral("20"));
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
    EXPECT_TRUE(aberto.isEmpty()) << aberto.toStdString();
}

// An item sold and the coupon closed in cash: the till sells.
void VendeEEncerra(CaixaTeclas& caixa)
{
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50"))) << caixa.Diagnostico();
}

qint64 SomaNaoFiscais(const simecf::Estado& e)
{
    qint64 soma = 0;
    for (const qint64 v : e.dia.naoFiscais)
        soma += v;
    return soma;
}

class DocumentosDoLeiame : public ::testing::TestWithParam<Leiame> {};

} // namespace

// After a sale, a supply of 10,00 and a withdrawal of 5,00, then the settlement of document
// 21/1 in cash: the printer's day holds them (its Z will), and the books hold the same.
TEST_P(DocumentosDoLeiame, SangriaSuprimentoELiquidacaoComOPapelIgualAoBanco)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, GetParam().opcao));
    ASSERT_NO_FATAL_FAILURE(SemeiaDocumento(caixa));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(VendeEEncerra(caixa));
    const simecf::Estado antes = caixa.Impressora();

    ASSERT_NO_FATAL_FAILURE(OperaCaixa(caixa, {{"BtSuprimento", "10,00"}, {"BtSangria", "5,00"}}));
    const int cooSangria = caixa.Impressora().coo;
    ASSERT_NO_FATAL_FAILURE(LiquidaDocumento(caixa));
    caixa.mensagens.VerifyAndClear();

    const simecf::Estado e = caixa.Impressora();
    EXPECT_TRUE(e.docAberto.isEmpty()) << e.docAberto.toStdString();
    EXPECT_EQ(e.dia.suprimentos - antes.dia.suprimentos, 1000);
    EXPECT_EQ(e.dia.sangrias - antes.dia.sangrias, 500);
    EXPECT_EQ(SomaNaoFiscais(e) - SomaNaoFiscais(antes), 2000) << "the receipt of the settlement";
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Sangria order by DC")), {"DC", "VALOR"}),
              (QStringList{QStringLiteral("C 10"), QStringLiteral("D 5")}));
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from DocuRec where CodDocto = '21/1'")), {"VALORPAGO"}),
              QStringList{QStringLiteral("20")});
    // One row per non-fiscal document the printer issued: the supply, the withdrawal, the
    // receipt and, where the printer has it apart, the receipt's voucher.
    int documentos = 0;
    for (const simecf::Documento& d : e.documentos)
        documentos += d.coo > antes.coo && (d.tipo == u"CNF" || d.tipo == u"CDC") ? 1 : 0;
    EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from demaisdocumentosecf")).size(), documentos);
    // The settlement's cash posting names its receipt, the document after the withdrawal: the
    // back office joins the posting to the printer's document by it.
    const auto recibo = std::find_if(e.documentos.cbegin(), e.documentos.cend(),
                                     [cooSangria](const simecf::Documento& d) { return d.coo > cooSangria; });
    ASSERT_NE(recibo, e.documentos.cend());
    EXPECT_EQ(recibo->tipo, QStringLiteral("CNF")) << e.Papel().join(u'\n').toStdString();
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Movimen where Historico starting with "
                                                    "'Recebimento'")),
                      {"NUMDOCORIG", "VALORMOV"})
                  .join(u'|')
                  .toStdString(),
              QStringLiteral("5601%1 20").arg(recibo->coo, 6, 10, QLatin1Char('0')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Trocas, DocumentosDoLeiame, ::testing::ValuesIn(kLeiame), Nome<Leiame>);

namespace {

// A document a stop left open on the printer, of a kind the maker's printer keeps open.
struct Aberto {
    const char* nome;
    const char* opcao;
    std::function<void(simecf::Estado&)> abre;
};

void PrintTo(const Aberto& a, std::ostream* os)
{
    *os << a.nome;
}

// The settlement's voucher after its receipt, cut in the middle.
void Vinculado(simecf::Estado& e)
{
    simecf::ImpressoraSimulada ecf(e);
    ecf.RecebimentoNaoFiscal(1, 2000, QStringLiteral("Dinheiro"));
    ecf.AbreVinculado(QStringLiteral("Dinheiro"), std::nullopt, std::nullopt);
    ecf.UsaVinculado(QStringLiteral("COMPROVANTE DE RECEBIMENTO"));
}

void Relatorio(simecf::Estado& e)
{
    simecf::ImpressoraSimulada(e).RelatorioGerencial(QStringLiteral("FECHAMENTO DO CAIXA"));
}

void Comprovante(simecf::Estado& e)
{
    simecf::ImpressoraSimulada(e).AbreComprovante();
}

const Aberto kAbertos[] = {
    {"VinculadoBematech", "--bematech", Vinculado},  {"RelatorioDaruma", "--daruma", Relatorio},
    {"ComprovanteSwedaIFS", "--sweda", Comprovante}, {"VinculadoUrano", "--urano", Vinculado},
    {"RelatorioSwedaST", "--sweda-st", Relatorio},   {"VinculadoDigiarte", "--digiarte", Vinculado},
    {"VinculadoElgin", "--elgin", Vinculado},        {"ComprovanteEpson", "--epson", Comprovante},
};

class DocumentoAbertoNoInicio : public ::testing::TestWithParam<Aberto> {};

} // namespace

// The till started on a printer holding a document open ends it, without a word, before
// anything else, and the first item sells.
TEST_P(DocumentoAbertoNoInicio, EncerradoEOCaixaVende)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, GetParam().opcao));
    caixa.AlteraImpressora(GetParam().abre);
    ASSERT_FALSE(caixa.Impressora().docAberto.isEmpty());
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    EXPECT_TRUE(caixa.Impressora().docAberto.isEmpty()) << caixa.Diagnostico();
    ASSERT_NO_FATAL_FAILURE(VendeEEncerra(caixa));
    const simecf::Estado e = caixa.Impressora();
    EXPECT_EQ(e.documentos.last().tipo, QStringLiteral("CF")) << e.Papel().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Impressoras, DocumentoAbertoNoInicio, ::testing::ValuesIn(kAbertos), Nome<Aberto>);

namespace {

// A cash document the printer refuses midway, on a maker's printer whose document would stay
// open: the setting that makes it refuse (before the till starts), or the printer's commands
// that refuse once each (after a sale), what the operator is told was not made and what to
// do, the driver's own words after them, and what the till says of a document the printer
// would not end then.
struct Recusa {
    const char* nome;
    const char* opcao;
    OperacaoCaixa operacao;
    std::function<void(CaixaTeclas&)> ajusta;
    QList<const char*> recusados;
    const char* naoFeita;
    const char* acao;
    const char* impressora; // the driver's, as a pattern
    const char* aviso = nullptr;
};

void PrintTo(const Recusa& r, std::ostream* os)
{
    *os << r.nome;
}

void NadaAjusta(CaixaTeclas&) {}

const char kConfiraSangria[] = "Confira se o totalizador \"SA\" de [TOTALIZADORES] SANGRIA nas configurações do caixa "
                               "(VorpaneECF.Ini) é aceito pela impressora e faça a sangria de novo.";

const Recusa kRecusas[] = {
    // The Elgin's settings before its switch wrote the totalizer's number: not a number.
    {"SuprimentoElgin",
     "--elgin",
     {"BtSuprimento", "10,00"},
     [](CaixaTeclas& c) { Ini(c, "TOTALIZADORES", "SUPRIMENTO", "SU"); },
     {},
     "O suprimento de R$ 10,00 não foi feito",
     "Confira se o totalizador \"SU\" de [TOTALIZADORES] SUPRIMENTO nas configurações do caixa (VorpaneECF.Ini) é "
     "aceito pela impressora e faça o suprimento de novo.",
     "Tipo ou formato de parâmetro inválido\\."},
    {"FimDaSangriaDigiarte",
     "--digiarte",
     {"BtSangria", "5,00"},
     NadaAjusta,
     {"EncerraCupomNaoFiscal"},
     "A sangria de R$ 5,00 não foi feita",
     kConfiraSangria,
     "Erro de sintaxe no comando\\."},
    // Neither the end nor the cancellation taken, twice: the document stays open until the
    // next coupon, which ends it first.
    {"FimDaSangriaDigiarteAteOProximoCupom",
     "--digiarte",
     {"BtSangria", "5,00"},
     NadaAjusta,
     {"EncerraCupomNaoFiscal", "EncerraCupomNaoFiscal", "CancelaCupomNaoFiscal", "CancelaCupomNaoFiscal"},
     "A sangria de R$ 5,00 não foi feita",
     kConfiraSangria,
     "Erro de sintaxe no comando\\.",
     "^A impressora está com um documento aberto"},
    {"FimDoSuprimentoUrano",
     "--urano",
     {"BtSuprimento", "10,00"},
     NadaAjusta,
     {"FechaCupom"},
     "O suprimento de R$ 10,00 não foi feito",
     "Confira se o totalizador \"SU\" de [TOTALIZADORES] SUPRIMENTO nas configurações do caixa (VorpaneECF.Ini) é "
     "aceito pela impressora e faça o suprimento de novo.",
     "[^\\r]+"},
};

class PassoRecusado : public ::testing::TestWithParam<Recusa> {};

} // namespace

// The refused document is not recorded, nothing stays open on the printer, the operator reads
// that the operation was not made and what to do before the printer's words, and the next
// item sells.
TEST_P(PassoRecusado, NadaFicaAbertoNemGravadoEOCaixaVende)
{
    const Recusa& r = GetParam();
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, r.opcao));
    r.ajusta(caixa);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(VendeEEncerra(caixa));
    caixa.AlteraImpressora([&r](simecf::Estado& e) {
        for (const char* comando : r.recusados) {
            const int antes = int(std::count_if(e.falhas.cbegin(), e.falhas.cend(), [comando](const simecf::Falha& f) {
                return f.comando == QLatin1String(comando);
            }));
            e.falhas.append({QLatin1String(comando), antes, 1, QStringLiteral("recusa"), -1});
        }
    });
    const simecf::Estado antes = caixa.Impressora();
    // What the till says of the document still open comes as it ends it, before the refusal's
    // account.
    if (r.aviso)
        caixa.mensagens.ExpectMatching(QString::fromUtf8(r.aviso), mtAlerta);
    caixa.mensagens.ExpectMatching(
        u'^'
            + QRegularExpression::escape(QString::fromUtf8(r.naoFeita)
                                         + QStringLiteral(": a impressora recusou o comando, e nada foi impresso nem "
                                                          "gravado.\r")
                                         + QString::fromUtf8(r.acao) + QStringLiteral("\r\rMensagem da impressora:\r"))
            + QString::fromUtf8(r.impressora) + u'$',
        mtAlerta);
    ASSERT_NO_FATAL_FAILURE(OperaCaixa(caixa, {r.operacao}));
    caixa.mensagens.VerifyAndClear();

    const simecf::Estado e = caixa.Impressora();
    EXPECT_TRUE(e.docAberto.isEmpty());
    EXPECT_EQ(e.coo, antes.coo) << "nothing printed";
    EXPECT_EQ(e.dia.sangrias + e.dia.suprimentos, antes.dia.sangrias + antes.dia.suprimentos);
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from Sangria")).isEmpty());
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from demaisdocumentosecf")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(VendeEEncerra(caixa));
}

INSTANTIATE_TEST_SUITE_P(Impressoras, PassoRecusado, ::testing::ValuesIn(kRecusas), Nome<Recusa>);

// The Sweda IFS with the totalizer codes the README gave it before its switch wrote numbers
// ("SA", "SU", "RC"): the printer refuses each amount but issues its document, empty. The
// books hold those documents and nothing of the amounts, and the operator is told; the
// settlement's receipt takes no money into the printer's day and settles nothing.
TEST(DocumentoRecusadoSemValor, SwedaIFSRegistraOsDocumentosVaziosENenhumValor)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, "--sweda"));
    Ini(caixa, "TOTALIZADORES", "SANGRIA", "SA");
    Ini(caixa, "TOTALIZADORES", "SUPRIMENTO", "SU");
    Ini(caixa, "TOTALIZADORES", "RECEBIMENTO", "RC-Recebimento");
    ASSERT_NO_FATAL_FAILURE(SemeiaDocumento(caixa));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(VendeEEncerra(caixa));
    const simecf::Estado antes = caixa.Impressora();
    // One account each, the cause and the setting to check first, the printer's list after.
    const struct {
        const char *naoFeita, *codigo, *chave, *artigo;
    } operacoes[] = {{"A sangria de R\\$ 10,00 não foi feita", "SA", "SANGRIA", "a sangria"},
                     {"O suprimento de R\\$ 10,00 não foi feito", "SU", "SUPRIMENTO", "o suprimento"}};
    for (const auto& o : operacoes)
        caixa.mensagens.ExpectMatching(
            QStringLiteral("^%1: a impressora recusou o valor, mas emitiu o documento COO \\d{6} sem ele, que fica "
                           "registrado assim, vazio\\.\rConfira se o totalizador \"%2\" de \\[TOTALIZADORES\\] %3 nas "
                           "configurações do caixa \\(VorpaneECF\\.Ini\\) é aceito pela impressora e faça %4 de "
                           "novo\\.\r\rMensagem da impressora:\rErro\\. possíveis razões:")
                .arg(QString::fromUtf8(o.naoFeita), QLatin1String(o.codigo), QLatin1String(o.chave),
                     QLatin1String(o.artigo)),
            mtAlerta);
    ASSERT_NO_FATAL_FAILURE(OperaCaixa(caixa, {{"BtSangria", "10,00"}, {"BtSuprimento", "10,00"}}));
    caixa.mensagens.VerifyAndClear();
    caixa.mensagens.ExpectMatching(QStringLiteral("^Erro\\. possíveis razões"), mtAlerta);
    caixa.mensagens.ExpectMatching(QStringLiteral("^A impressora recusou \"Recibo da liquidação [^\"]*\", mas emitiu o "
                                                  "documento COO \\d{6}\\.\rEle saiu sem o valor"),
                                   mtAlerta);
    caixa.mensagens.ExpectMatching(QStringLiteral("^Erro ao Emitir os Recibos"), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(LiquidaDocumento(caixa));
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from DocuRec where CodDocto = '21/1'")), {"VALORPAGO"}),
              QStringList{QStringLiteral("0")})
        << "the empty receipt settles nothing";

    const simecf::Estado e = caixa.Impressora();
    EXPECT_TRUE(e.docAberto.isEmpty());
    EXPECT_EQ(e.dia.sangrias, antes.dia.sangrias);
    EXPECT_EQ(e.dia.suprimentos, antes.dia.suprimentos);
    EXPECT_EQ(e.dia.formas, antes.dia.formas);
    // Each document the printer issued, a non-fiscal one with no amount on it.
    QStringList vazios;
    for (const simecf::Documento& d : e.documentos)
        if (d.coo > antes.coo && d.tipo == u"CNF" && d.linhas.filter(QStringLiteral("10,00")).isEmpty())
            vazios << QStringLiteral("%1 CN").arg(d.coo);
    ASSERT_EQ(vazios.size(), 3) << e.Papel().join(u'\n').toStdString();
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from Sangria")).isEmpty());
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from demaisdocumentosecf order by COO")),
                      {"COO", "DENOMINACAO"}),
              vazios);
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from demaisdocumentosecf where ValorPagamento > 0")).isEmpty());
}
