// A receivable settled by keys from the functions menu, the till killed between the
// non-fiscal receipt and its linked voucher: with the receipt's answer held (the printer
// printed it, the till never heard), or with the voucher's command held before it ran. A
// child process runs the real program and is killed there; the program then starts again on
// the same folder. The receipt on the paper is recorded at that start, with the amount the
// printer took, the operator is told that and that the settlement itself was cut, and the
// document stays open; a further start has nothing left to say.
#include "CaixaTeclas.h"

#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "harness/DemoBaseFolder.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <cstdio>

using namespace e2e;

namespace {

const char* const kModo = "VORPANE_LIQUIDACAO_INTERROMPIDA";
const QString kRetoma = QStringLiteral("retoma");
constexpr int kFilhoMs = 90000;

// Where the child is killed: the printer holds `comando`, before it runs ("segura") or after
// it ran with its answer held ("seguraDepois").
struct Ponto {
    const char* nome;
    const char* comando;
    const char* efeito;
};

const Ponto kPontos[] = {
    {"ReciboSemResposta", "Bematech_FI_RecebimentoNaoFiscal", "seguraDepois"},
    {"VinculadoNaoImpresso", "Bematech_FI_AbreComprovanteNaoFiscalVinculado", "segura"},
};

void PrintTo(const Ponto& p, std::ostream* os)
{
    *os << p.nome;
}

// The demo customer's document 21/1 of 20,00 settled in cash from the functions menu. The
// printer holds the point's command on the way, where the parent kills the program.
void Liquida(TFPdvFisc* pdv, const Ponto& ponto)
{
    simecf::AlteraEstado([&](simecf::Estado& e) {
        e.falhas.append({QLatin1String(ponto.comando), 0, 1, QLatin1String(ponto.efeito), -1});
    });
    ModalDriver driver;
    QString aberto;
    EsperaBotaoMenu(driver, QStringLiteral("BtReceber"), aberto);
    EsperaLiquidacao(driver, QStringLiteral("2"), QStringLiteral("20"));
    ASSERT_TRUE(AbreMenuFuncoes(pdv));
    EXPECT_TRUE(driver.Finish());
}

} // namespace

// The child: the program whole, every message printed and answered Ok.
TEST(LiquidacaoInterrompidaFilho, Programa)
{
    const QString modo = qEnvironmentVariable(kModo);
    if (modo.isEmpty())
        GTEST_SKIP() << "run as the child of the LiquidacaoInterrompida tests";
    const Ponto* ponto = nullptr;
    for (const Ponto& p : kPontos)
        if (modo == QLatin1String(p.nome))
            ponto = &p;
    ASSERT_TRUE(ponto || modo == kRetoma) << modo.toStdString();
    PresenterGuard mensagens([](const QString& texto, int, int botoes) {
        std::printf("MENSAGEM %s\n", qPrintable(QString(texto).replace(u'\r', u'|')));
        std::fflush(stdout);
        return botoes == mbSimNao ? int(mrNao) : int(mrOk);
    });
    ExecutaProgramaFilho(true, [&](TFPdvFisc* pdv) {
        if (ponto)
            Liquida(pdv, *ponto);
        std::printf("LIVRE\n");
        std::fflush(stdout);
    });
}

namespace {

class LiquidacaoInterrompida : public ::testing::TestWithParam<Ponto> {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty(kModo))
            GTEST_SKIP() << "the child runs only its own test";
        ASSERT_NO_FATAL_FAILURE(PrepareDemoBaseFolder(pasta));
        estado = pasta.Path(QStringLiteral("simecf.json"));
        TrocaParaBematech(pasta, simecf::LeEstado(estado));
        // Due next month: no interest, the receipt takes the document's 20,00.
        ConexaoEm(pasta)->ExecutaDireto(
            QStringLiteral("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodCliente, Dt_Vencimento, Dt_Emissao, "
                           "ValorPago, Situacao, CodDocto, ValorDocto) VALUES ('01', 'FI', '00000002', '%1', '%2', "
                           "0, '1', '21/1', 20)")
                .arg(Relogio().Hoje().addDays(30).toString(QStringLiteral("dd.MM.yyyy")),
                     Relogio().Hoje().toString(QStringLiteral("dd.MM.yyyy"))));
    }

    void Inicia(QProcess& filho, const QString& modo) const
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.insert(QLatin1String(kModo), modo);
        a.insert(QStringLiteral("VORPANE_HOME"), pasta.Path());
        a.insert(QLatin1String(simecf::kVariavelEstado), estado);
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        filho.setProcessEnvironment(a);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LiquidacaoInterrompidaFilho.Programa")});
    }

    // Settles until the printer holds the point's command, then kills the till there.
    void Derruba(const Ponto& p)
    {
        QProcess filho;
        Inicia(filho, QLatin1String(p.nome));
        ASSERT_TRUE(AteImpressoraSegurar(filho, estado, kFilhoMs)) << "the printer never held " << p.comando << "\n"
                                                                   << filho.readAll().toStdString();
    }

    // The program started again up to "Caixa Livre!", then killed; the messages it showed.
    QStringList Reinicia()
    {
        QProcess filho;
        Inicia(filho, kRetoma);
        QByteArray saida;
        QStringList mensagens;
        EXPECT_TRUE(AteCaixaLivre(filho, kFilhoMs, saida, mensagens)) << saida.toStdString();
        return mensagens;
    }

    TempBaseFolder pasta;
    QString estado;
};

} // namespace

TEST_P(LiquidacaoInterrompida, ReciboRegistradoEAvisadoNoInicio)
{
    const simecf::Estado antes = simecf::LeEstado(estado);
    ASSERT_NO_FATAL_FAILURE(Derruba(GetParam()));
    const QStringList mensagens = Reinicia();

    // The receipt the printer issued, read from its journal and its totals.
    const simecf::Estado e = simecf::LeEstado(estado);
    QList<int> recibos;
    for (const simecf::Documento& d : e.documentos)
        if (d.tipo == u"CNF" && d.coo > antes.coo)
            recibos << d.coo;
    ASSERT_EQ(recibos.size(), 1) << e.Papel().join(u'\n').toStdString();
    qint64 recebido = 0;
    for (qsizetype k = 0; k < e.dia.naoFiscais.size(); ++k)
        recebido += e.dia.naoFiscais.at(k) - antes.dia.naoFiscais.value(k);
    EXPECT_EQ(recebido, 2000);
    const QString coo = QString::number(recibos.first()).rightJustified(6, u'0');

    const QString cliente = QStringLiteral("da liquidação do cliente 00000002 - ");
    EXPECT_EQ(mensagens
                  .filter(QStringLiteral("Documentos já impressos que faltavam no banco de dados foram gravados "
                                         "agora:|- Recibo ")
                          + cliente)
                  .filter(QStringLiteral("(COO ") + coo + u')')
                  .size(),
              1)
        << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(mensagens.filter(QStringLiteral("A liquidação dos documentos 21/1 do cliente 00000002 - ")).size(), 1)
        << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.filter(QStringLiteral("foi interrompida pela queda do caixa")).size() == 1);

    const QList<Linha> documentos = ConsultaEm(pasta, QStringLiteral("select * from demaisdocumentosecf"));
    EXPECT_EQ(Colunas(documentos, {"COO", "DENOMINACAO", "VALORPAGAMENTO"}),
              QStringList{QString::number(recibos.first()) + QStringLiteral(" CN 20")});
    EXPECT_EQ(Colunas(ConsultaEm(pasta, QStringLiteral("select * from DocuRec where CodDocto = '21/1'")),
                      {"SITUACAO", "VALORPAGO"}),
              QStringList{QStringLiteral("1 0")})
        << "the settlement itself was never committed";
    EXPECT_TRUE(plataforma::WinIniFile(pasta.Path(QStringLiteral("VorpaneECF.Ini")))
                    .ReadSection(QStringLiteral("DOCUMENTOS_ANOTADOS"))
                    .isEmpty());

    const QStringList depois = Reinicia();
    EXPECT_TRUE(depois.filter(QStringLiteral("liquidação")).isEmpty()) << depois.join(u'\n').toStdString();
    EXPECT_EQ(ConsultaEm(pasta, QStringLiteral("select * from demaisdocumentosecf")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pontos, LiquidacaoInterrompida, ::testing::ValuesIn(kPontos),
                         [](const ::testing::TestParamInfo<Ponto>& info) { return std::string(info.param.nome); });
