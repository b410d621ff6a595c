#include "LiquidacaoCortada.h"

#include "core/config/Mensagem.h"
#include "data/firebird/CriadorBanco.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/ServidorPrivado.h"
#include "harness/TestDatabase.h"
#include "platform/WinIniFile.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace e2e {

namespace {

const char* const kModo = "VORPANE_LIQUIDACAO_INTERROMPIDA";
const char* const kHora = "VORPANE_LIQUIDACAO_HORA";
const QString kRetoma = QStringLiteral("retoma");
constexpr int kFilhoMs = 90000;

qint64 CentavosDe(const QString& valor)
{
    return qRound64(QString(valor).replace(u',', u'.').toDouble() * 100);
}

qint64 DinheiroDoDia(const simecf::Estado& e)
{
    return e.dia.formas.value(e.formas.indexOf(u"Dinheiro"));
}

const PontoLiquidacao* PontoChamado(const QString& nome)
{
    for (const PontoLiquidacao& p : kPontosLiquidacao)
        if (nome == QLatin1String(p.nome))
            return &p;
    return nullptr;
}

} // namespace

void PrintTo(const PontoLiquidacao& p, std::ostream* os)
{
    *os << p.nome;
}

void SemeiaDocumentosLiquidacao(TConexaoSql& banco)
{
    for (const char* documento : {"'12/1', 60", "'13/1', 40"})
        banco.ExecutaDireto(QStringLiteral("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodCliente, Dt_Vencimento, "
                                           "Dt_Emissao, ValorPago, Situacao, CodDocto, ValorDocto) VALUES ('01', "
                                           "'FI', '00000002', '%1', '%2', 0, '1', %3)")
                                .arg(kAgora.date().addDays(30).toString(QStringLiteral("dd.MM.yyyy")),
                                     kAgora.date().toString(QStringLiteral("dd.MM.yyyy")), QLatin1String(documento)));
}

void LiquidaPorTeclas(TFPdvFisc* pdv)
{
    ModalDriver driver;
    QString aberto;
    EsperaBotaoMenu(driver, QStringLiteral("BtReceber"), aberto);
    EsperaLiquidacao(driver, QStringLiteral("2"), QStringLiteral("100"));
    ASSERT_TRUE(AbreMenuFuncoes(pdv));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(aberto, QString());
}

void ConfereLiquidacao(TConexaoSql& banco, const simecf::Estado& antes, const simecf::Estado& depois,
                       bool reciboImpresso)
{
    QList<simecf::Documento> recibos;
    for (const simecf::Documento& d : depois.documentos)
        if (d.tipo == u"CNF" && d.coo > antes.coo)
            recibos << d;
    const qint64 recebido = DinheiroDoDia(depois) - DinheiroDoDia(antes);
    qint64 noCaixa = 0;
    for (const Linha& l :
         ConsultaEm(banco, QStringLiteral("select ValorMov from Movimen where Historico starting with 'Recebimento'")))
        noCaixa += CentavosDe(l.value(QStringLiteral("VALORMOV")));
    const QStringList documentos =
        Colunas(ConsultaEm(banco, QStringLiteral("select * from DocuRec where CodCliente = '00000002' and CodDocto in "
                                                 "('12/1', '13/1') order by CodDocto")),
                {"CODDOCTO", "SITUACAO", "VALORPAGO"});
    const QStringList movimentos = Colunas(
        ConsultaEm(banco, QStringLiteral("select * from Movirec where CodCliente = '00000002' order by CodDocto")),
        {"CODDOCTO", "VALORMOV", "TIPOMOV", "DATAHORA"});
    EXPECT_EQ(noCaixa, recebido) << "the cash book holds what the printer's day took in cash";
    if (!reciboImpresso) {
        EXPECT_TRUE(recibos.isEmpty()) << depois.Papel().join(u'\n').toStdString();
        EXPECT_EQ(recebido, 0);
        EXPECT_EQ(documentos.join(u'|').toStdString(), "12/1 1 0|13/1 1 0");
        EXPECT_TRUE(movimentos.isEmpty()) << movimentos.join(u'|').toStdString();
        return;
    }
    ASSERT_EQ(recibos.size(), 1) << depois.Papel().join(u'\n').toStdString();
    EXPECT_EQ(recebido, 10000);
    EXPECT_EQ(documentos.join(u'|').toStdString(), "12/1 2 60|13/1 2 40");
    EXPECT_EQ(movimentos.join(u'|').toStdString(), "12/1 60 04 150324100000|13/1 40 04 150324100000")
        << "filed at the settlement's time";
    // The receipt in the register of other documents once, at the time the printer printed it.
    const simecf::Documento& recibo = recibos.first();
    EXPECT_EQ(
        Colunas(ConsultaEm(banco, QStringLiteral("select * from demaisdocumentosecf where COO = %1").arg(recibo.coo)),
                {"DENOMINACAO", "HORAFINALEMISSAO", "VALORPAGAMENTO"})
            .join(u'|')
            .toStdString(),
        (QStringLiteral("CN ") + recibo.emissao.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" 100"))
            .toStdString());
    EXPECT_TRUE(
        ConsultaEm(banco, QStringLiteral("select COO from demaisdocumentosecf group by COO having count(*) > 1"))
            .isEmpty());
    // The cash posting names the receipt, by which the back office joins it to the document.
    EXPECT_EQ(Colunas(ConsultaEm(banco, QStringLiteral("select NumDocOrig from Movimen where Historico starting with "
                                                       "'Recebimento'")),
                      {"NUMDOCORIG"})
                  .join(u'|')
                  .toStdString(),
              QStringLiteral("5601%1").arg(recibo.coo, 6, 10, QLatin1Char('0')).toStdString());
}

void VinculadoRecusadoGravaALiquidacao(CaixaTeclas& caixa, TConexaoSql& banco)
{
    SemeiaDocumentosLiquidacao(banco);
    const simecf::Estado antes = caixa.Impressora();
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append(
            {QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"), 0, 1, QStringLiteral("recusa"), -1});
    });
    caixa.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("O recibo foi impresso e a liquidação foi gravada, mas o comprovante vinculado ao "
                               "recibo não foi impresso."),
                mtInformacao);
    ASSERT_NO_FATAL_FAILURE(LiquidaPorTeclas(caixa.pdv.get()));
    caixa.mensagens.VerifyAndClear();
    const simecf::Estado depois = caixa.Impressora();
    EXPECT_EQ(depois.cdc, antes.cdc) << "no voucher on the paper";
    ConfereLiquidacao(banco, antes, depois, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!"); }, kEsperaMs))
        << caixa.Diagnostico();
}

// The child: the program whole at the parent's time, every message printed and answered Ok
// (Não to a question).
TEST(LiquidacaoInterrompidaFilho, Programa)
{
    const QString modo = qEnvironmentVariable(kModo);
    if (modo.isEmpty())
        GTEST_SKIP() << "run as the child of the LiquidacaoInterrompida tests";
    const PontoLiquidacao* ponto = PontoChamado(modo);
    ASSERT_TRUE(ponto || modo == kRetoma) << modo.toStdString();
    FixedClockGuard relogio(QDateTime::fromString(qEnvironmentVariable(kHora), Qt::ISODate));
    PresenterGuard mensagens([](const QString& texto, int, int botoes) {
        std::printf("MENSAGEM %s\n", qPrintable(QString(texto).replace(u'\r', u'|')));
        std::fflush(stdout);
        return botoes == mbSimNao ? int(mrNao) : int(mrOk);
    });
    ExecutaProgramaFilho(true, [&](TFPdvFisc* pdv) {
        if (ponto) {
            simecf::AlteraEstado([&](simecf::Estado& e) {
                e.falhas.append({QLatin1String(ponto->comando), 0, 1, QLatin1String(ponto->efeito), -1});
            });
            LiquidaPorTeclas(pdv);
        }
        std::printf("LIVRE\n");
        std::fflush(stdout);
    });
}

void LiquidacaoCortada::Prepara(const sql::teste::ServidorPrivado* servidor)
{
    estado_ = pasta_.Path(QStringLiteral("simecf.json"));
    if (servidor) {
        parametros_ = servidor->Parametros(QStringLiteral("liquidacao"));
        sql::CarregaDadosDemo(*sql::CriaBancoVorpane(parametros_, TestDatabase::PastaSchema(), false),
                              TestDatabase::PastaSchema());
        ASSERT_NO_FATAL_FAILURE(PreparaCaixaServidor(pasta_, QStringLiteral("01"), parametros_));
    } else {
        ASSERT_NO_FATAL_FAILURE(PrepareDemoBaseFolder(pasta_));
        TrocaParaBematech(pasta_, simecf::LeEstado(estado_));
        parametros_.caminho = pasta_.Path(QStringLiteral("VORPANE.FDB"));
        parametros_.usuario = QStringLiteral("SYSDBA");
    }
    agora_ = kAgora;
    simecf::AlteraEstado([this](simecf::Estado& e) { e.relogio.fixo = agora_; }, estado_);
    SemeiaDocumentosLiquidacao(*Banco());
}

std::unique_ptr<TConexaoSql> LiquidacaoCortada::Banco() const
{
    return TConexaoSql::Conecta(parametros_);
}

simecf::Estado LiquidacaoCortada::Impressora() const
{
    return simecf::LeEstado(estado_);
}

void LiquidacaoCortada::Inicia(QProcess& filho, const QString& modo) const
{
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QLatin1String(kModo), modo);
    a.insert(QLatin1String(kHora), agora_.toString(Qt::ISODate));
    a.insert(QStringLiteral("VORPANE_HOME"), pasta_.Path());
    a.insert(QLatin1String(simecf::kVariavelEstado), estado_);
    a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(a);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LiquidacaoInterrompidaFilho.Programa")});
}

void LiquidacaoCortada::Derruba(const PontoLiquidacao& ponto)
{
    QProcess filho;
    Inicia(filho, QLatin1String(ponto.nome));
    ASSERT_TRUE(AteImpressoraSegurar(filho, estado_, kFilhoMs)) << "the printer never held " << ponto.comando << "\n"
                                                                << filho.readAll().toStdString();
}

QStringList LiquidacaoCortada::Reinicia()
{
    agora_ = agora_.addSecs(600);
    simecf::AlteraEstado([this](simecf::Estado& e) { e.relogio.fixo = agora_; }, estado_);
    QProcess filho;
    Inicia(filho, kRetoma);
    QByteArray saida;
    QStringList mensagens;
    EXPECT_TRUE(AteCaixaLivre(filho, kFilhoMs, saida, mensagens)) << saida.toStdString();
    return mensagens;
}

void LiquidacaoCortadaNoPonto(LiquidacaoCortada& liquidacao, const PontoLiquidacao& ponto)
{
    const simecf::Estado antes = liquidacao.Impressora();
    ASSERT_NO_FATAL_FAILURE(liquidacao.Derruba(ponto));
    const QStringList mensagens = liquidacao.Reinicia();
    const std::string lidas = mensagens.join(u'\n').toStdString();
    ConfereLiquidacao(*liquidacao.Banco(), antes, liquidacao.Impressora(), ponto.reciboImpresso);
    const QStringList liquidacoes = mensagens.filter(QStringLiteral("A liquidação dos documentos 12/1, 13/1 do "
                                                                    "cliente 00000002 - "));
    if (ponto.reciboImpresso) {
        EXPECT_EQ(liquidacoes
                      .filter(QStringLiteral("cujo recibo foi impresso, foi gravada agora com os valores "
                                             "anotados antes da impressão: Dinheiro 100,00. Não a faça de "
                                             "novo."))
                      .size(),
                  1)
            << lidas;
        EXPECT_TRUE(mensagens.filter(QStringLiteral("faça a liquidação de novo")).isEmpty()) << lidas;
    } else {
        EXPECT_EQ(liquidacoes
                      .filter(QStringLiteral("foi interrompida pela queda do caixa antes de o recibo ser "
                                             "impresso: nada dela foi impresso nem gravado."))
                      .size(),
                  1)
            << lidas;
    }
    EXPECT_TRUE(mensagens.filter(QStringLiteral("confira no papel")).isEmpty()) << lidas;
    EXPECT_TRUE(plataforma::WinIniFile(liquidacao.Pasta(QStringLiteral("VorpaneECF.Ini")))
                    .ReadSection(QStringLiteral("DOCUMENTOS_ANOTADOS"))
                    .isEmpty());

    // A further start has nothing left to tell, and records nothing twice.
    const QStringList depois = liquidacao.Reinicia();
    EXPECT_TRUE(depois.filter(QStringLiteral("liquidação")).isEmpty()) << depois.join(u'\n').toStdString();
    EXPECT_TRUE(depois.filter(QStringLiteral("gravados agora")).isEmpty()) << depois.join(u'\n').toStdString();
    ConfereLiquidacao(*liquidacao.Banco(), antes, liquidacao.Impressora(), ponto.reciboImpresso);
}

} // namespace e2e
