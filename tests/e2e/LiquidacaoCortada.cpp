/*
 * Stops the till in the middle of a settlement or a card sale and checks what the next start makes
 * of it. The test binary runs itself as a child process: the parent passes the mode, the time and
 * the folders in the environment, the child arms a fault in the simulated printer and works the
 * till by keys, and the parent cuts it there. Reinicia then starts a child without a fault and
 * collects its messages. The checks compare printer, database, card requests and messages, which
 * share the printer's state file and a fixed clock.
 */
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
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <cstdio>

namespace e2e {

namespace {

// Set by Inicia and read by the child test: the name of a cut point, or kRetoma.
const char* const kModo = "VORPANE_LIQUIDACAO_INTERROMPIDA";
const char* const kHora = "VORPANE_LIQUIDACAO_HORA";
// The mode of a plain start: no fault is armed and no key is pressed, so what the child reports
// comes from its start alone.
const QString kRetoma = QStringLiteral("retoma");
// Limit in milliseconds for either kind of child to get where the parent waits for it.
constexpr int kFilhoMs = 90000;

// Amounts sit at the same index as the form's name. If the printer has no "Dinheiro", indexOf
// gives -1 and value() answers 0.
qint64 DinheiroDoDia(const simecf::Estado& e)
{
    return e.dia.formas.value(e.formas.indexOf(u"Dinheiro"));
}

// What the printer's day took in each payment form since `antes`, "Cartao 10000": what its Z
// reports of the settlement.
QStringList FormasDoDia(const simecf::Estado& antes, const simecf::Estado& depois)
{
    QStringList formas;
    // Goes by the later state's names, so a form the printer gained since `antes` is compared with
    // 0.
    for (qsizetype i = 0; i < depois.formas.size(); ++i)
        if (const qint64 v = depois.dia.formas.value(i) - antes.dia.formas.value(i); v != 0)
            formas << depois.formas.at(i) + u' ' + QString::number(v);
    // Sorted, as FormasNosLivros is, because the two lists are compared as joined text.
    formas.sort();
    return formas;
}

// The same from the books: the payments the register of other documents holds for the
// receipts, by form.
QStringList FormasNosLivros(TConexaoSql& banco)
{
    QStringList formas;
    // Payments of zero are left out here as unchanged forms are in FormasDoDia; otherwise the two
    // lists could differ by an entry that moved no money.
    for (const Linha& l :
         ConsultaEm(banco, QStringLiteral("select MeioPagamento, sum(ValorPagamento) as V from demaisdocumentosecf "
                                          "where ValorPagamento > 0 group by MeioPagamento")))
        formas << l.value(QStringLiteral("MEIOPAGAMENTO")).trimmed() + u' '
                      + QString::number(Centavos(l.value(QStringLiteral("V"))));
    formas.sort();
    return formas;
}

// Looks through the settlement points, then the card sale points. Null means neither table has the
// name, which the child accepts only when the mode is kRetoma.
const PontoLiquidacao* PontoChamado(const QString& nome)
{
    for (const PontoLiquidacao& p : kPontosLiquidacao)
        if (nome == QLatin1String(p.nome))
            return &p;
    for (const PontoLiquidacao& p : kPontosVendaCartao)
        if (nome == QLatin1String(p.nome))
            return &p;
    return nullptr;
}

// The beans sold by keys and paid by the demo's card network: the approval closes the sale.
void VendeNoCartaoPorTeclas(TFPdvFisc* pdv)
{
    VendeCodigo(QStringLiteral("7891000000021"));
    ASSERT_TRUE(EsperaItensVendidos(1));
    // The driver is set up before F11 is pressed, so that it is already waiting when the payment
    // opens.
    ModalDriver driver;
    QString aberta;
    EsperaPagamentoCartao(driver, kRede, aberta);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(AgiuELiberou(driver, aberta, pdv));
}

} // namespace

// GoogleTest finds this overload by its argument's namespace and shows a point by name in its
// output.
void PrintTo(const PontoLiquidacao& p, std::ostream* os)
{
    *os << p.nome;
}

// Leaves customer 00000002 with two open documents of 60 and 40, which the settlement pays with
// 100. ConfereLiquidacao relies on these numbers and amounts.
void SemeiaDocumentosLiquidacao(TConexaoSql& banco)
{
    // Each text fills the last two columns at once, the document's number and its value.
    for (const char* documento : {"'12/1', 60", "'13/1', 40"})
        banco.ExecutaDireto(QStringLiteral("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodCliente, Dt_Vencimento, "
                                           "Dt_Emissao, ValorPago, Situacao, CodDocto, ValorDocto) VALUES ('01', "
                                           "'FI', '00000002', '%1', '%2', 0, '1', %3)")
                                .arg(kAgora.date().addDays(30).toString(QStringLiteral("dd.MM.yyyy")),
                                     kAgora.date().toString(QStringLiteral("dd.MM.yyyy")), QLatin1String(documento)));
}

// Queues the answers first, the menu's button and then the card or cash settlement, and only then
// opens the menu that sets them off.
void LiquidaPorTeclas(TFPdvFisc* pdv, bool cartao)
{
    ModalDriver driver;
    QString aberto;
    EsperaBotaoMenu(driver, QStringLiteral("BtReceber"), aberto);
    if (cartao)
        EsperaLiquidacaoCartao(driver, QStringLiteral("2"), kRede);
    else
        EsperaLiquidacao(driver, QStringLiteral("2"), QStringLiteral("100"));
    ASSERT_TRUE(AbreMenuFuncoes(pdv));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(aberto, QString());
}

// Covers three outcomes: no receipt printed, a receipt whose card was undone, and a receipt that
// was paid. `antes` must be the printer's state from before the settlement, as the receipts and
// the cash taken are measured from it.
void ConfereLiquidacao(TConexaoSql& banco, const simecf::Estado& antes, const simecf::Estado& depois,
                       bool reciboImpresso, bool pago)
{
    // The COO grows with the printer's documents, so those above `antes.coo` are the ones printed
    // since.
    QList<simecf::Documento> recibos;
    for (const simecf::Documento& d : depois.documentos)
        if (d.tipo == u"CNF" && d.coo > antes.coo)
            recibos << d;
    // The difference leaves out whatever cash the day already held.
    const qint64 recebido = DinheiroDoDia(depois) - DinheiroDoDia(antes);
    qint64 noCaixa = 0;
    for (const Linha& l :
         ConsultaEm(banco, QStringLiteral("select ValorMov from Movimen where Historico starting with 'Recebimento'")))
        noCaixa += Centavos(l.value(QStringLiteral("VALORMOV")));
    const QStringList documentos =
        Colunas(ConsultaEm(banco, QStringLiteral("select * from DocuRec where CodCliente = '00000002' and CodDocto in "
                                                 "('12/1', '13/1') order by CodDocto")),
                {"CODDOCTO", "SITUACAO", "VALORPAGO"});
    const QStringList movimentos = Colunas(
        ConsultaEm(banco, QStringLiteral("select * from Movirec where CodCliente = '00000002' order by CodDocto")),
        {"CODDOCTO", "VALORMOV", "TIPOMOV", "DATAHORA"});
    // Holds in all three outcomes: 10000 on both sides for a cash settlement of 100,00, and 0 on
    // both when nothing was paid.
    EXPECT_EQ(noCaixa, recebido) << "the cash book holds what the printer's day took in cash";
    EXPECT_EQ(FormasNosLivros(banco).join(u',').toStdString(), FormasDoDia(antes, depois).join(u',').toStdString())
        << "the books' payments of each form are the Z's";
    // Without a receipt or without payment the documents must still be open, in situation 1 with 0
    // paid, and have no movements.
    if (!reciboImpresso || !pago) {
        EXPECT_EQ(recibos.size(), reciboImpresso ? 1 : 0) << depois.Papel().join(u'\n').toStdString();
        EXPECT_EQ(recebido, 0);
        EXPECT_EQ(documentos.join(u'|').toStdString(), "12/1 1 0|13/1 1 0");
        EXPECT_TRUE(movimentos.isEmpty()) << movimentos.join(u'|').toStdString();
        // No receipt means `recibos` should be empty, so the checks from first() onwards do not
        // apply.
        if (!reciboImpresso)
            return;
    } else {
        // An ASSERT, because the code further down takes the first receipt from this list.
        ASSERT_EQ(recibos.size(), 1) << depois.Papel().join(u'\n').toStdString();
        EXPECT_EQ(recebido, 10000);
        EXPECT_EQ(documentos.join(u'|').toStdString(), "12/1 2 60|13/1 2 40");
        // The expected time stays the same after Reinicia has moved the clock on, so a settlement
        // recorded by a later start must carry the time it was made, not that of the start.
        EXPECT_EQ(movimentos.join(u'|').toStdString(), "12/1 60 04 150324100000|13/1 40 04 150324100000")
            << "filed at the settlement's time";
    }
    // The receipt in the register of other documents once, at the time the printer printed it.
    const simecf::Documento& recibo = recibos.first();
    EXPECT_EQ(
        Colunas(ConsultaEm(banco, QStringLiteral("select * from demaisdocumentosecf where COO = %1").arg(recibo.coo)),
                {"DENOMINACAO", "HORAFINALEMISSAO", "VALORPAGAMENTO"})
            .join(u'|')
            .toStdString(),
        (QStringLiteral("CN ") + recibo.emissao.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" 100"))
            .toStdString());
    // Catches a receipt filed twice, once by the interrupted run and again by the start that
    // followed.
    EXPECT_TRUE(
        ConsultaEm(banco, QStringLiteral("select COO from demaisdocumentosecf group by COO having count(*) > 1"))
            .isEmpty());
    // The cash posting names the receipt, by which the back office joins it to the document; a
    // settlement whose card was undone posted nothing.
    if (!pago)
        return;
    // The COO is padded to six digits after the fixed prefix, so COO 123 is expected as
    // "5601000123".
    EXPECT_EQ(Colunas(ConsultaEm(banco, QStringLiteral("select NumDocOrig from Movimen where Historico starting with "
                                                       "'Recebimento'")),
                      {"NUMDOCORIG"})
                  .join(u'|')
                  .toStdString(),
              QStringLiteral("5601%1").arg(recibo.coo, 6, 10, QLatin1Char('0')).toStdString());
}

// Has the printer refuse the voucher linked to the receipt, with the program still running. The
// receipt is already on paper by then, so the settlement has to be recorded in full and the
// operator told that just the voucher is missing.
void VinculadoRecusadoGravaALiquidacao(CaixaTeclas& caixa, TConexaoSql& banco)
{
    SemeiaDocumentosLiquidacao(banco);
    const simecf::Estado antes = caixa.Impressora();
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append(
            {QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"), 0, 1, QStringLiteral("recusa"), -1});
    });
    // The expected messages are set before the keys are sent, since they come up while the
    // settlement runs.
    caixa.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("O recibo foi impresso e a liquidação foi gravada, mas o comprovante vinculado ao "
                               "recibo não foi impresso."),
                mtInformacao);
    ASSERT_NO_FATAL_FAILURE(LiquidaPorTeclas(caixa.pdv.get()));
    caixa.mensagens.VerifyAndClear();
    const simecf::Estado depois = caixa.Impressora();
    // An unchanged voucher counter shows that the refused voucher was not issued, while the check
    // below asks for a settlement complete in everything else.
    EXPECT_EQ(depois.cdc, antes.cdc) << "no voucher on the paper";
    ConfereLiquidacao(banco, antes, depois, true, true);
    // The refusal must not leave the till stuck: it has to return to its idle text within the
    // limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!"); }, kEsperaMs))
        << caixa.Diagnostico();
}

// The child: the program whole at the parent's time, every message printed and answered Ok
// (Não to a question).
TEST(LiquidacaoInterrompidaFilho, Programa)
{
    const QString modo = qEnvironmentVariable(kModo);
    // An ordinary run of the whole test binary also meets this test; without the parent's variable
    // there is nothing for it to do.
    if (modo.isEmpty())
        GTEST_SKIP() << "run as the child of the LiquidacaoInterrompida tests";
    const PontoLiquidacao* ponto = PontoChamado(modo);
    // A mistyped point fails here instead of running as a start without any fault.
    ASSERT_TRUE(ponto || modo == kRetoma) << modo.toStdString();
    // The clock comes from the parent, so the program and the simulated printer agree on the time.
    FixedClockGuard relogio(QDateTime::fromString(qEnvironmentVariable(kHora), Qt::ISODate));
    PresenterGuard mensagens([](const QString& texto, int, int botoes) {
        // Carriage returns become "|", which is why the texts expected by the parent have bars
        // between their lines.
        std::printf("MENSAGEM %s\n", qPrintable(QString(texto).replace(u'\r', u'|')));
        // Output to a pipe is buffered, and a child killed later would take unflushed messages
        // with it.
        std::fflush(stdout);
        return botoes == mbSimNao ? int(mrNao) : int(mrOk);
    });
    ExecutaProgramaFilho(true, [&](TFPdvFisc* pdv) {
        if (ponto) {
            // The fault is armed here, after the program's start, so the start's own printer
            // commands cannot use it up.
            simecf::AlteraEstado([&](simecf::Estado& e) {
                e.falhas.append({QLatin1String(ponto->comando), 0, 1, QLatin1String(ponto->efeito), -1});
            });
            if (ponto->venda)
                VendeNoCartaoPorTeclas(pdv);
            else
                LiquidaPorTeclas(pdv, ponto->cartao);
        }
        std::printf("LIVRE\n");
        std::fflush(stdout);
    });
}

// Builds the till's folder, its database and the printer's state. With `servidor` the database is
// created on that private server and loaded with the demo data; without it the demo folder's own
// file is used. Has to succeed before any other method is called, as they rely on the paths and
// parameters set here.
void LiquidacaoCortada::Prepara(const sql::teste::ServidorPrivado* servidor, bool cartao)
{
    // Set before the branches because the local one already reads the printer's state from this
    // path.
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
    // The printer keeps its own clock in the state file, so it is fixed at the same instant the
    // child will be given.
    simecf::AlteraEstado([this](simecf::Estado& e) { e.relogio.fixo = agora_; }, estado_);
    SemeiaDocumentosLiquidacao(*Banco());
    // A cash settlement needs no card manager, so `gerenciador_` stays null and Requisicoes
    // answers an empty list.
    if (!cartao)
        return;
    TrocaParaTefDiscado(pasta_, Banco().get());
    // Belongs to the parent's object, not to the child, so it outlives the cut and can receive the
    // undo sent by the next start.
    gerenciador_ = std::make_unique<TefsimProcesso>(pasta_.Path(QStringLiteral("drives/c/TEF_DIAL")), QString());
    ASSERT_TRUE(gerenciador_->Pronto());
}

std::vector<tefsim::Requisicao> LiquidacaoCortada::Requisicoes(QStringList* falhas) const
{
    return gerenciador_ ? gerenciador_->Requisicoes(falhas) : std::vector<tefsim::Requisicao>();
}

// Opens a new connection on each call and hands it to the caller. Used as `*Banco()` inside a
// call, it stays open until that full statement ends.
std::unique_ptr<TConexaoSql> LiquidacaoCortada::Banco() const
{
    return TConexaoSql::Conecta(parametros_);
}

simecf::Estado LiquidacaoCortada::Impressora() const
{
    return simecf::LeEstado(estado_);
}

// Starts this same executable with a filter that selects the child test. The caller owns `filho`
// and decides how long it lives.
void LiquidacaoCortada::Inicia(QProcess& filho, const QString& modo) const
{
    // Starts from the parent's environment, so the child keeps the library paths and other
    // settings it needs.
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    a.insert(QLatin1String(kModo), modo);
    a.insert(QLatin1String(kHora), agora_.toString(Qt::ISODate));
    a.insert(QStringLiteral("VORPANE_HOME"), pasta_.Path());
    a.insert(QLatin1String(simecf::kVariavelEstado), estado_);
    a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(a);
    // Merged, so that the child's test failures appear in the same text as its messages when the
    // parent reports a problem.
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LiquidacaoInterrompidaFilho.Programa")});
}

// Returns once the printer holds the point's command. `filho` is local, and QProcess kills a
// process still running when it is destroyed, so no child outlives this call to touch the database
// or the state file during the restart.
void LiquidacaoCortada::Derruba(const PontoLiquidacao& ponto)
{
    QProcess filho;
    Inicia(filho, QLatin1String(ponto.nome));
    ASSERT_TRUE(AteImpressoraSegurar(filho, estado_, kFilhoMs)) << "the printer never held " << ponto.comando << "\n"
                                                                << filho.readAll().toStdString();
}

// Starts the till again after a cut and returns the messages shown until it is free. Each call
// moves the time on, so it may be repeated to see whether a further start still finds something to
// do.
QStringList LiquidacaoCortada::Reinicia()
{
    // Ten minutes later than the last start: a cut at 10:00 is followed by starts at 10:10 and
    // 10:20. A record stamped with the time of the start instead of the settlement's then shows up
    // as a difference.
    agora_ = agora_.addSecs(600);
    // The printer's clock has to move together with the child's, which Inicia takes from `agora_`.
    simecf::AlteraEstado([this](simecf::Estado& e) { e.relogio.fixo = agora_; }, estado_);
    QProcess filho;
    Inicia(filho, kRetoma);
    QByteArray saida;
    QStringList mensagens;
    EXPECT_TRUE(AteCaixaLivre(filho, kFilhoMs, saida, mensagens)) << saida.toStdString();
    return mensagens;
}

namespace {

// The messages of a start about the settlement whose receipt printed and whose card it undid:
// one, the undo's, naming the settlement and its receipt, and what the operator does now.
void ConfereAvisoCartaoDesfeito(const QStringList& mensagens, const QString& recibo, const QString& cliente)
{
    const std::string lidas = mensagens.join(u'\n').toStdString();
    const QStringList sobre = mensagens.filter(QStringLiteral("liquidação"));
    // Stops here if there is not exactly one such message, as the comparison below takes the
    // first.
    ASSERT_EQ(sobre.size(), 1) << lidas;
    EXPECT_EQ(
        sobre.first().toStdString(),
        QStringLiteral("Última transação TEF foi cancelada.|Rede: REDECARD|Documento: 000123456|Valor: 100,00|"
                       "Ela pagava a liquidação dos documentos 12/1, 13/1 do cliente 00000002 - %1 (recibo COO "
                       "%2), que não foi gravada: os documentos continuam em aberto e o cliente ainda os deve. Se "
                       "o recibo e o comprovante do cartão foram impressos, eles não valem: o cartão do cliente "
                       "não foi cobrado.")
            .arg(cliente, recibo)
            .toStdString());
    // These phrases would tell the operator that the settlement was recorded, or send them to do
    // it by other means, against what the undo's message says.
    for (const char* contradiz : {"foi gravada agora", "lance-os na retaguarda", "faça a liquidação de novo"})
        EXPECT_TRUE(mensagens.filter(QLatin1String(contradiz)).isEmpty()) << contradiz << "\n" << lidas;
}

// The manager got the card's request for the receipt's COO, then, from the next start, its
// undo; the card's row is marked cancelled.
void ConfereCartaoDesfeito(LiquidacaoCortada& liquidacao, const QString& recibo)
{
    QStringList falhas;
    const std::vector<tefsim::Requisicao> requisicoes = liquidacao.Requisicoes(&falhas);
    QStringList operacoes;
    QString id;
    // Keeps the identification of the card request, needed below to check both the undo and the
    // database row.
    for (const tefsim::Requisicao& r : requisicoes) {
        operacoes << r.operacao;
        if (r.operacao == u"CRT") {
            id = r.campos.value(QStringLiteral("001-000"));
            EXPECT_EQ(r.campos.value(QStringLiteral("002-000")).toStdString(), recibo.toStdString());
        }
    }
    EXPECT_EQ(operacoes.filter(QStringLiteral("CRT")).size(), 1) << operacoes.join(u' ').toStdString();
    // A confirmation would have made the card's charge final, so there must be none beside the
    // single undo.
    EXPECT_TRUE(operacoes.filter(QStringLiteral("CNF")).isEmpty()) << operacoes.join(u' ').toStdString();
    ASSERT_EQ(operacoes.filter(QStringLiteral("NCN")).size(), 1) << operacoes.join(u' ').toStdString();
    for (const tefsim::Requisicao& r : requisicoes) {
        if (r.operacao == u"NCN") {
            // The undo takes the next identification after the request's, 42 after 41. Compared as
            // numbers, so leading zeros make no difference.
            EXPECT_EQ(r.campos.value(QStringLiteral("001-000")).toLongLong(), id.toLongLong() + 1);
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'|').toStdString();
    // One row, for the receipt's COO and the request's identification, with its value kept and the
    // cancelled mark set.
    EXPECT_EQ(Colunas(ConsultaEm(*liquidacao.Banco(), QStringLiteral("select * from EncCartao")),
                      {"CUPOM", "IDENTIFICACAO", "VALOR", "CANCELADO"})
                  .join(u'|')
                  .toStdString(),
              QStringLiteral("%1 %2 100 S").arg(recibo, id).toStdString());
    EXPECT_FALSE(QFile::exists(liquidacao.Pasta(QStringLiteral("TEF_ZUV.TXT"))));
}

// The receipt's COO on the paper after `antes`.
QString ReciboNoPapel(const simecf::Estado& antes, const simecf::Estado& depois)
{
    // Takes the first receipt above `antes.coo` and pads it to six digits, 57 as "000057", the
    // form used in the card request and the messages. Empty when none was printed.
    for (const simecf::Documento& d : depois.documentos)
        if (d.tipo == u"CNF" && d.coo > antes.coo)
            return QString::number(d.coo).rightJustified(6, u'0');
    return {};
}

} // namespace

// Runs one cut from start to end: state before, cut, restart, checks, then a second restart with
// the books checked again. `liquidacao` must come from Prepara with the card set up if the point
// is a card one.
void LiquidacaoCortadaNoPonto(LiquidacaoCortada& liquidacao, const PontoLiquidacao& ponto)
{
    const simecf::Estado antes = liquidacao.Impressora();
    ASSERT_NO_FATAL_FAILURE(liquidacao.Derruba(ponto));
    const QStringList mensagens = liquidacao.Reinicia();
    const std::string lidas = mensagens.join(u'\n').toStdString();
    // A card settlement is expected to be undone by the start. For cash this is true even when no
    // receipt came out, as ConfereLiquidacao then goes by `reciboImpresso` first.
    const bool pago = !ponto.cartao;
    ConfereLiquidacao(*liquidacao.Banco(), antes, liquidacao.Impressora(), ponto.reciboImpresso, pago);
    const QStringList liquidacoes = mensagens.filter(QStringLiteral("A liquidação dos documentos 12/1, 13/1 do "
                                                                    "cliente 00000002 - "));
    if (ponto.cartao) {
        const QString recibo = ReciboNoPapel(antes, liquidacao.Impressora());
        const QStringList cliente =
            Colunas(ConsultaEm(*liquidacao.Banco(), QStringLiteral("select Nome from Cliente where CodCliente = "
                                                                   "'00000002'")),
                    {"NOME"});
        ConfereAvisoCartaoDesfeito(mensagens, recibo, cliente.value(0));
        ConfereCartaoDesfeito(liquidacao, recibo);
    } else if (ponto.reciboImpresso) {
        // The receipt was on paper when the till fell, so the start must complete the record from
        // the values noted before printing and warn against doing it again.
        EXPECT_EQ(liquidacoes
                      .filter(QStringLiteral("cujo recibo foi impresso, foi gravada agora com os valores "
                                             "anotados antes da impressão: Dinheiro 100,00. Não a faça de "
                                             "novo."))
                      .size(),
                  1)
            << lidas;
        EXPECT_TRUE(mensagens.filter(QStringLiteral("faça a liquidação de novo")).isEmpty()) << lidas;
    } else {
        // Nothing had been printed, so the start reports the settlement as not done and the
        // documents stay open.
        EXPECT_EQ(liquidacoes
                      .filter(QStringLiteral("foi interrompida pela queda do caixa antes de o recibo ser "
                                             "impresso: nada dela foi impresso nem gravado."))
                      .size(),
                  1)
            << lidas;
    }
    EXPECT_TRUE(mensagens.filter(QStringLiteral("confira no papel")).isEmpty()) << lidas;
    // One event, one message: what the start recorded of the settlement and of its prints, or
    // what it undid.
    EXPECT_EQ(mensagens.filter(QStringLiteral("liquidação")).size(), 1) << lidas;
    // Once the start has settled the matter, no noted document may remain in the till's settings.
    EXPECT_TRUE(plataforma::WinIniFile(liquidacao.Pasta(QStringLiteral("VorpaneECF.Ini")))
                    .ReadSection(QStringLiteral("DOCUMENTOS_ANOTADOS"))
                    .isEmpty());

    // A further start has nothing left to tell, and records nothing twice.
    const QStringList depois = liquidacao.Reinicia();
    EXPECT_TRUE(depois.filter(QStringLiteral("liquidação")).isEmpty()) << depois.join(u'\n').toStdString();
    EXPECT_TRUE(depois.filter(QStringLiteral("gravados agora")).isEmpty()) << depois.join(u'\n').toStdString();
    // Compared with the same `antes` as before: a second posting would bring the cash book to
    // 20000 against the 10000 the printer took.
    ConfereLiquidacao(*liquidacao.Banco(), antes, liquidacao.Impressora(), ponto.reciboImpresso, pago);
    if (ponto.cartao)
        ConfereCartaoDesfeito(liquidacao, ReciboNoPapel(antes, liquidacao.Impressora()));
}

// The card sale's counterpart: the coupon is already on paper when the till is cut, so the card is
// undone while the sale itself stays recorded as printed.
void VendaCortadaNoPonto(LiquidacaoCortada& liquidacao, const PontoLiquidacao& ponto)
{
    ASSERT_NO_FATAL_FAILURE(liquidacao.Derruba(ponto));
    const QStringList mensagens = liquidacao.Reinicia();
    const std::string lidas = mensagens.join(u'\n').toStdString();
    // The undo's box names the coupon; the closing's own was recorded before the card paid
    // nothing when the till stopped before the commit, and then the start records it too.
    const QStringList desfeitas = mensagens.filter(QStringLiteral("Última transação TEF foi cancelada."));
    // One undo, one message; the text is taken from the first entry below, so any other count
    // stops the test.
    ASSERT_EQ(desfeitas.size(), 1) << lidas;
    // Compares just the beginning, which leaves room for more text after the part about the card.
    EXPECT_TRUE(desfeitas.first().startsWith(
        QStringLiteral("Última transação TEF foi cancelada.|Rede: REDECARD|Documento: 000123456|Valor: 8,49|Ela "
                       "pagava o cupom 000001, que fica como foi impresso: cobre do cliente esse valor de outra forma. "
                       "Se o comprovante do cartão foi impresso, ele não vale: o cartão do cliente não foi cobrado.")))
        << lidas;
    EXPECT_TRUE(mensagens.filter(QStringLiteral("lance-os na retaguarda")).isEmpty()) << lidas;
    QStringList falhas;
    const std::vector<tefsim::Requisicao> requisicoes = liquidacao.Requisicoes(&falhas);
    QStringList operacoes;
    for (const tefsim::Requisicao& r : requisicoes)
        operacoes << r.operacao;
    EXPECT_EQ(operacoes.filter(QStringLiteral("CNF")).size(), 0) << operacoes.join(u' ').toStdString();
    EXPECT_EQ(operacoes.filter(QStringLiteral("NCN")).size(), 1) << operacoes.join(u' ').toStdString();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'|').toStdString();
    const std::unique_ptr<TConexaoSql> banco = liquidacao.Banco();
    // The card's row is cancelled, while the closing checked next keeps its own mark at N: undoing
    // the payment must not cancel the coupon.
    EXPECT_EQ(Colunas(ConsultaEm(*banco, QStringLiteral("select * from EncCartao")), {"CUPOM", "CANCELADO"}),
              QStringList{QStringLiteral("000001 S")});
    EXPECT_EQ(Colunas(ConsultaEm(*banco, QStringLiteral("select * from Encerra")), {"CUPOM", "FLAG", "CANCELADO"}),
              QStringList{QStringLiteral("000001 S N")})
        << "the coupon stays as printed";
    const simecf::Estado e = liquidacao.Impressora();
    // Stops the test if the printer has no last coupon, before the next line looks inside it.
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_FALSE(e.ultimoCupom->cancelado);
}

} // namespace e2e
