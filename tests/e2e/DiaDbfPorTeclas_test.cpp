// A day on the back office's table files, sold by keys: a card paid through the dial TEF
// manager's stand-in, and taken back from the functions menu; coupons cancelled while open,
// by the operator and by the start after the till was killed with one open; the Z; coupons
// on printers ECF 1 and ECF 12; a second till on the same tables, made by the README's
// lines. What the tables hold is read by Perl's XBase, written by others from the same
// format, and set against the paper, the Z tape and the requests the manager took.
#include "CaixaTeclas.h"
#include "LinhasDoLeiame.h"

#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/operador/forms/SenhaLib.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/ChildTest.h"
#include "harness/Espera.h"
#include "harness/FindControl.h"
#include "harness/LeituraConjuntoDbf.h"
#include "harness/LojaVendaDbf.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"
#include "services/forms/CancTef.h"
#include "services/forms/DialogosSiTef.h"
#include "services/forms/JanelaMensagemTef.h"
#include "standins/tefgerenciador/GerenciadorEmThread.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

const char* const kMorta = "VORPANE_DBF_MORTA";
// The back office's supervisor password of the tests' set (Paramet.SenhaBloq).
const QString kSenhaSupervisor = T("LIBERA");

// The till on the tests' table set with stock updated online, the operator 001 typed at
// the login.
class CaixaDbf {
public:
    CaixaDbf()
    {
        plataforma::WinIniFile ini(caixa.pasta.Path(T("VorpaneECF.Ini")));
        ini.WriteString(T("CONEXAO"), T("DATABASE"), T("DBF"));
        ini.WriteString(T("CONEXAO"), T("CAMINHO"), T("C:\\LOJA"));
        dbfteste::SemeiaLojaVenda(conjunto);
        caixa.codigoOperador = T("001");
    }

    // The visible rows of a table as Perl's XBase reads them.
    QStringList XBase(const char* tabela, const QStringList& colunas) const
    {
        return dbfteste::ColunasXBase(conjunto, T(tabela), colunas);
    }
    // The sum of a numeric column over the visible rows, in cents, as XBase reads it.
    qint64 SomaXBase(const char* tabela, const char* coluna) const
    {
        qint64 soma = 0;
        for (const QString& v : XBase(tabela, {T(coluna)}))
            soma += qRound64(v.toDouble() * 100);
        return soma;
    }

    // Codes typed one by one, each awaited as a committed item.
    void Vende(const QStringList& codigos)
    {
        const int antes = ControlePDV()->GetIndiceItem();
        for (int i = 0; i < codigos.size(); ++i) {
            CaixaTeclas::Digita(codigos[i]);
            ASSERT_TRUE(caixa.EsperaItens(antes + i + 1)) << codigos[i].toStdString() << "\n" << caixa.Diagnostico();
        }
    }

    CaixaTeclas caixa;
    dbfteste::ConjuntoDbf conjunto{caixa.pasta.Path(T("drives/c/loja"))};
};

// ... with the dial TEF manager's stand-in answering in the till's folders (TIPOTEF 1) and
// the manager's messages in their real window.
class CaixaDbfTef : public CaixaDbf {
public:
    CaixaDbfTef()
    {
        plataforma::WinIniFile(caixa.pasta.Path(T("VorpaneECF.Ini"))).WriteString(T("TEF"), T("TIPOTEF"), T("1"));
    }
    ~CaixaDbfTef() { DefineAberturaJanelaMensagemTef(janelaAnterior); }

    bool pastas = QDir().mkpath(caixa.pasta.Path(T("drives/c/TEF_DIAL/REQ")))
                  && QDir().mkpath(caixa.pasta.Path(T("drives/c/TEF_DIAL/RESP")));
    tefsim::GerenciadorTef dial{caixa.pasta.Path(T("drives/c/TEF_DIAL/REQ")),
                                caixa.pasta.Path(T("drives/c/TEF_DIAL/RESP"))};
    tefsim::GerenciadorEmThread emThread{dial};
    const AbreJanelaMensagemTef janelaAnterior = DefineAberturaJanelaMensagemTef(AbreFormMensagemTef);
};

// The release dialog's step of a driver: the supervisor's password, Enter.
void EsperaLiberacao(ModalDriver& driver)
{
    driver.Expect<TFSenhaLib>([](TFSenhaLib* d) {
        auto* campo = FindControl<QLineEdit>(d, T("EdtSenha"));
        campo->setFocus();
        QTest::keyClicks(campo, kSenhaSupervisor);
        QTest::keyClick(campo, Qt::Key_Return);
    });
}

// A function of the menu pressed by keys, confirmed and released by the supervisor (the
// set's operator has no right to it); then the till is free again, or, after the Z, ended.
void PeloMenuComLiberacao(CaixaTeclas& caixa, const char* botao)
{
    const bool z = QLatin1String(botao) == u"BtReducaoZ";
    if (z)
        caixa.mensagens.ExpectMatching(T("^Atenção: \rEsta função irá interromper"), mtInformacao, mbSimNao, mrSim);
    else
        caixa.mensagens.Expect(T("Confirma Cancelamento do Último Cupom?"), mtConfirmacao, mbSimNao, mrSim);
    ModalDriver driver;
    QString aberto;
    EsperaBotaoMenu(driver, T(botao), aberto);
    EsperaLiberacao(driver);
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    if (z) {
        EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
        EXPECT_TRUE(aberto.isEmpty()) << aberto.toStdString();
    } else {
        ASSERT_TRUE(AgiuELiberou(driver, aberto, caixa.pdv.get())) << caixa.Diagnostico();
    }
    caixa.mensagens.VerifyAndClear();
}

} // namespace

// F11, F8: the administrator 02, whose manager (Disc) the shop has not switched on, is told
// and takes no request number; the administrator 01 goes through the dial manager, whose
// approval closes the sale. The coupon's card columns and the administrator's receivable
// are in the tables, the voucher on paper, and the manager confirmed the one request it took.
TEST(DiaDbfPorTeclas, CartaoPeloGerenciadorComprovanteEFinanceiro)
{
    CaixaDbfTef t;
    ASSERT_TRUE(t.pastas);
    tefsim::GerenciadorTef& dial = t.dial;
    t.conjunto.Inclui(T("CardAdm"), {{T("ADMINISTRA"), T("02")},
                                     {T("DESCRICAO"), T("CARTOES DISC")},
                                     {T("BANDEIRA"), T("2")},
                                     {T("CODCLIENTE"), T("00003")},
                                     {T("PERCENTUAL"), 100.0},
                                     {T("CODPRAZO"), T("01")}});

    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    const simecf::Estado antes = t.caixa.Impressora();
    ASSERT_NO_FATAL_FAILURE(t.Vende({T("02")}));
    t.caixa.mensagens.Expect(T("O cartão da administradora 02 - CARTOES DISC não foi enviado ao TEF.\rO gerenciador "
                               "TEF Disc (Bandeira 2) não está ligado neste caixa. Para ligá-lo: ParamECF.GerencDisc "
                               "\"S\" nas tabelas da retaguarda."),
                             mtAlerta);
    QStringList identificacaoDepoisDaRecusa;
    QString aberta;
    ModalDriver driver;
    driver.Expect<TFPdvEnc>([](TFPdvEnc* tela) { QTest::keyClick(KeyTarget(tela), Qt::Key_F8); });
    driver.Expect<TFEncCartao>([&](TFEncCartao* d) {
        auto* codigo = FindControl<QLineEdit>(d, T("CodAdm"));
        for (const char* rede : {"02", "01"}) {
            codigo->setFocus();
            codigo->selectAll();
            QTest::keyClicks(codigo, T(rede));
            QTest::keyClick(codigo, Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            if (T(rede) == u"02")
                identificacaoDepoisDaRecusa = t.XBase("ParamECF", {T("ESTONLINE"), T("NUMIDENTEF")});
        }
        if (d->isVisible()) {
            aberta = T("card dialog still open");
            d->close();
        }
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    ASSERT_TRUE(AgiuELiberou(driver, aberta, t.caixa.pdv.get())) << t.caixa.Diagnostico();

    EXPECT_EQ(identificacaoDepoisDaRecusa, QStringList{T("S ")}) << "the refused card took no request number";
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    const QStringList papel = t.caixa.Impressora().Papel().mid(antes.Papel().size());
    EXPECT_EQ(ComprovanteTef(papel), (QStringList{T("COMPROVANTE TEF"), T("CARTÃO DE CRÉDITO"),
                                                  T("VALOR APROVADO R$ 12,34"), T("  AUT 123456")}))
        << papel.join(u'\n').toStdString();
    ASSERT_TRUE(AguardaCondicao([&] { return dial.Requisicoes().size() >= 5; }))
        << dial.Operacoes().join(u' ').toStdString();
    EXPECT_EQ(dial.Operacoes(), (QStringList{T("ATV"), T("ATV"), T("CRT"), T("ATV"), T("CNF")}));
    EXPECT_TRUE(dial.Falhas().isEmpty()) << dial.Falhas().join(u'|').toStdString();
    const QString id = dial.Requisicoes().at(2).campos.value(T("001-000"));
    EXPECT_EQ(dial.Requisicoes().at(2).campos.value(T("003-000")), T("4000"));
    EXPECT_EQ(t.XBase("ParamECF", {T("ESTONLINE"), T("NUMIDENTEF")}),
              QStringList{T("S ") + QString::number(id.toLongLong())})
        << "the request's number is the one the tables hold";

    EXPECT_EQ(t.XBase("EnceOld", {T("CUPOM"), T("FLAG"), T("VLRCARTAO"), T("CARDADMIN"), T("CLIENCAR"), T("PRAZOCAR"),
                                  T("NUMTRANS"), T("NOMEREDE"), T("DOCTEF"), T("BANDEIRA")}),
              QStringList{T("000001 S 40 01 00003 01 %1 REDECARD 000123456 GRV").arg(id)});
    EXPECT_EQ(t.XBase("DocuRec", {T("CODCLIE"), T("CODDOCTO"), T("NUMDOCORIG"), T("VALOR"), T("DT_VENC"), T("PARCELA"),
                                  T("SITUACAO")}),
              QStringList{T("00003 01000001-A E00001 40 20240414 0101 1")});
}

// F12, "Funções do TEF", "Cancelamento", the coupon typed, F4: the manager cancels the charge
// (CNC) and the tables no longer hold the card: its closing columns are empty and its
// administrator's receivable is gone with its movements, while the coupon stays.
TEST(DiaDbfPorTeclas, CartaoCanceladoPeloMenuLevaOReceberDaAdministradora)
{
    CaixaDbfTef t;
    ASSERT_TRUE(t.pastas);
    RegistraDialogosSiTef();
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(t.Vende({T("02")}));
    QString aberta;
    {
        ModalDriver driver;
        EsperaPagamentoCartao(driver, T("01"), aberta);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        ASSERT_TRUE(AgiuELiberou(driver, aberta, t.caixa.pdv.get())) << t.caixa.Diagnostico();
    }
    ASSERT_TRUE(AguardaCondicao([&] { return t.dial.Operacoes().contains(T("CNF")); }))
        << t.dial.Operacoes().join(u' ').toStdString();
    const qsizetype daVenda = t.dial.Operacoes().size();
    const QStringList cartao = {T("CUPOM"),    T("VLRCARTAO"), T("CARDADMIN"),
                                T("CLIENCAR"), T("NUMTRANS"),  T("NOMEREDE")};
    const QStringList receber = {T("CODCLIE"), T("NUMDOCORIG"), T("VALOR"), T("SITUACAO")};
    ASSERT_EQ(t.XBase("DocuRec", receber), QStringList{T("00003 E00001 40 1")});
    ASSERT_EQ(t.XBase("MoviRec", {T("CODCLIE"), T("CODDOCTO")}), QStringList{T("00003 01000001-A")});
    const simecf::Estado antes = t.caixa.Impressora();

    {
        ModalDriver driver;
        // The menu stays open after a TEF function; Esc leaves it.
        EsperaBotaoMenu(driver, T("BtCancTEF"), aberta, true);
        driver.Expect<TFCancTEF>([&aberta](TFCancTEF* d) {
            auto* cupom = FindControl<QLineEdit>(d, T("Cupom"));
            cupom->setFocus();
            QTest::keyClicks(cupom, T("1"));
            QTest::keyClick(cupom, Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            if (d->isVisible()) {
                aberta = T("TEF cancellation dialog still open");
                d->reject();
            }
        });
        ASSERT_TRUE(AbreMenuFuncoes(t.caixa.pdv.get()));
        ASSERT_TRUE(AgiuELiberou(driver, aberta, t.caixa.pdv.get())) << t.caixa.Diagnostico();
    }
    ASSERT_TRUE(AguardaCondicao([&] { return t.dial.Operacoes().size() >= daVenda + 3; }))
        << t.dial.Operacoes().join(u' ').toStdString();
    EXPECT_EQ(t.dial.Operacoes().mid(daVenda).join(u' ').toStdString(), "CNC ATV CNF");
    EXPECT_TRUE(t.dial.Falhas().isEmpty()) << t.dial.Falhas().join(u'|').toStdString();
    QStringList papel;
    for (const QString& linha : t.caixa.Impressora().Papel().mid(antes.Papel().size()))
        papel << linha.trimmed();
    EXPECT_TRUE(papel.contains(T("COMPROVANTE TEF"))) << "the cancellation's voucher\n"
                                                      << papel.join(u'\n').toStdString();

    EXPECT_EQ(t.XBase("EnceOld", cartao), QStringList{T("000001 0    ")});
    EXPECT_EQ(t.XBase("EnceOld", {T("FLAG"), T("VLRDINHEIR")}), QStringList{T("S 0")}) << "the coupon stays";
    EXPECT_TRUE(t.XBase("DocuRec", receber).isEmpty());
    EXPECT_TRUE(t.XBase("MoviRec", {T("CODCLIE"), T("CODDOCTO")}).isEmpty());
    EXPECT_EQ(dbfteste::FalhasXBase(t.conjunto), QString());
}

// Coupons closed, one cancelled open by the operator, one left open by a till killed and
// cancelled by the next start, then the Z: the fiscal output book holds what the closed
// coupons sold, as the paper and the Z tape do.
TEST(DiaDbfPorTeclasFilho, VendeEMorre)
{
    if (qEnvironmentVariableIsEmpty(kMorta))
        GTEST_SKIP() << "runs only as the till killed by DiaDbfPorTeclas";
    FixedClockGuard relogio{kAgora};
    PresenterGuard mensagens([](const QString& texto, int, int) {
        std::printf("MENSAGEM %s\n", qPrintable(QString(texto).replace(u'\r', u' ')));
        std::fflush(stdout);
        return int(mrOk);
    });
    ExecutaProgramaFilho(
        true,
        [](TFPdvFisc*) {
            CaixaTeclas::Digita(T("7891000000011"));
            if (EsperaItensVendidos(1))
                std::raise(SIGKILL);
        },
        T("001"));
}

TEST(DiaDbfPorTeclas, LivroDeSaidasSoComOQueOsFechamentosPuseram)
{
    CaixaDbf t;
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    const simecf::Estado inicio = t.caixa.Impressora();

    // 100,00 closed, 5,00 cancelled open, 40,00 closed.
    ASSERT_NO_FATAL_FAILURE(t.Vende({T("02"), T("7891000000011")}));
    ASSERT_TRUE(t.caixa.Encerra(T("100")));
    ASSERT_NO_FATAL_FAILURE(t.Vende({T("12345")}));
    ASSERT_NO_FATAL_FAILURE(PeloMenuComLiberacao(t.caixa, "BtCancCupom"));
    EXPECT_EQ(t.SomaXBase("RegSaid", "VALORCONT"), 10000) << "the open coupon's cancel leaves the book";
    ASSERT_NO_FATAL_FAILURE(t.Vende({T("02")}));
    ASSERT_TRUE(t.caixa.Encerra(T("50")));

    // 60,00 sold and the till killed with its coupon open; the next start cancels it.
    t.caixa.Fecha(kAgora);
    const ChildRun morta =
        RunChildTest(kMorta, T("DiaDbfPorTeclasFilho.VendeEMorre"), t.caixa.pasta.Path(), kLimiteProgramaMs);
    ASSERT_TRUE(morta.crashed) << morta.output.toStdString();
    ASSERT_TRUE(t.caixa.Impressora().cupom.has_value()) << "the killed till's coupon is open on the printer";
    EXPECT_EQ(t.XBase("EnceOld", {T("CUPOM"), T("FLAG")}).last(), T("000004 N"));
    t.caixa.mensagens.Expect(T("Cupom fiscal aberto!\rO cupom 000004 será cancelado."), mtInformacao)
        .Expect(T("Deseja Reimprimir o Cupom?"), mtConfirmacao, mbSimNao, mrNao);
    // The start that cancelled a coupon leaves the status it had.
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre(T("Realizando venda..."), EsperaLiberacao));
    t.caixa.mensagens.VerifyAndClear();
    EXPECT_FALSE(t.caixa.Impressora().cupom.has_value());
    EXPECT_EQ(t.SomaXBase("RegSaid", "VALORCONT"), 14000) << "the start's cancel leaves the book";
    ASSERT_NO_FATAL_FAILURE(PeloMenuComLiberacao(t.caixa, "BtReducaoZ"));

    const simecf::Estado fim = t.caixa.Impressora();
    qint64 fechados = 0;
    for (const simecf::Documento& d : fim.documentos)
        if (d.tipo == u"CF" && !d.linhas.contains(T("CUPOM FISCAL CANCELADO")))
            for (const simecf::ItemVendido& i : d.itens)
                fechados += i.valor;
    ASSERT_EQ(fim.memoriaFiscal.size(), inicio.memoriaFiscal.size() + 1);
    qint64 fita = 0;
    for (qint64 v : fim.memoriaFiscal.last().totais.aliquotas)
        fita += v;
    EXPECT_EQ(fechados, 14000);
    EXPECT_EQ(fita, fechados) << "the Z tape's rates";
    EXPECT_EQ(t.SomaXBase("RegSaid", "VALORCONT"), fita);
    EXPECT_EQ(t.SomaXBase("RegSaid", "BASEIMPOST"), fita);
    EXPECT_EQ(t.XBase("EnceOld", {T("CUPOM"), T("FLAG")}), (QStringList{T("000001 S"), T("000003 S")}));
}

// The coupon's rows name the printer by its ECF number, each printer its own.
TEST(DiaDbfPorTeclas, MaquinaEONumeroDoEcf)
{
    const struct {
        int ecf;
        const char* maquina;
    } casos[] = {{1, "001"}, {12, "012"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ecf);
        CaixaDbf t;
        t.caixa.AlteraImpressora(
            [&](simecf::Estado& e) { e.identidade.numeroEcf = QString::number(c.ecf).rightJustified(3, u'0'); });
        ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
        ASSERT_NO_FATAL_FAILURE(t.Vende({T("02"), T("12345")}));
        ASSERT_TRUE(t.caixa.Encerra(T("50")));
        EXPECT_EQ(t.XBase("EnceOld", {T("CUPOM"), T("MAQUINA")}), QStringList{T("000001 ") + T(c.maquina)});
        EXPECT_EQ(t.XBase("VendOld", {T("ITEM"), T("MAQUINA")}),
                  (QStringList{T("001 ") + T(c.maquina), T("002 ") + T(c.maquina)}));
    }
}

// The README's table-file demo: the demo folder's switch puts the tests' table set in place,
// and on it the till sells, cancels the last coupon and takes the Z, the supervisor's
// password releasing the two functions the set's operator has no right to.
TEST(DiaDbfPorTeclas, TabelasDaDemoVendeCancelaEReduz)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, "--tabelas"));
    const auto tabela = [&](const char* arquivo, const QStringList& colunas) {
        return dbfteste::ColunasXBase(caixa.pasta.Path(T("drives/c/LOJA/") + T(arquivo)), colunas);
    };
    caixa.codigoOperador = T("001");
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    const simecf::Estado inicio = caixa.Impressora();
    // Rice by its code typed short and coffee by its bar code, 65,00; then beans, 40,00.
    CaixaTeclas::Digita(T("1"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    CaixaTeclas::Digita(T("12345"));
    ASSERT_TRUE(caixa.EsperaItens(2)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(T("70")));
    CaixaTeclas::Digita(T("2"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(T("40")));
    EXPECT_EQ(tabela("fat/enceold.dbf", {T("CUPOM"), T("VLRDINHEIR")}), (QStringList{T("000001 70"), T("000002 40")}));

    ASSERT_NO_FATAL_FAILURE(PeloMenuComLiberacao(caixa, "BtCancCupom"));
    EXPECT_EQ(tabela("fat/enceold.dbf", {T("CUPOM")}), QStringList{T("000001")});
    EXPECT_EQ(tabela("fat/vendold.dbf", {T("CUPOM"), T("PRODUTO")}),
              (QStringList{T("000001 00001"), T("000001 00005")}));

    ASSERT_NO_FATAL_FAILURE(PeloMenuComLiberacao(caixa, "BtReducaoZ"));
    EXPECT_EQ(caixa.Impressora().memoriaFiscal.size(), inicio.memoriaFiscal.size() + 1) << "the Z was taken";
    EXPECT_EQ(tabela("liv/regsaid.dbf", {T("VALORCONT")}), QStringList{T("65")});
}

// The README's second till on the demo's tables, its lines run as they stand (the test's
// folders in place of demo/ and caixa2/, the till started here in place of its last line):
// the demo's till and the second one, each on its printer's first coupon, sell into the one
// table set under a PDV each, and neither coupon's rows take the other's.
TEST(DiaDbfPorTeclas, SegundaCaixaDoLeiameNasTabelasDaDemo)
{
    const QStringList linhas = LinhasDoLeiame(T("## The back office's table files"));
    const qsizetype inicio = linhas.indexOf(QRegularExpression(T("mkdir -p caixa2.*")));
    const qsizetype programa = linhas.indexOf(QRegularExpression(T("VORPANE_HOME=.*caixa2.* build/bin/VorpaneECF")));
    ASSERT_GE(inicio, 0) << linhas.join(u'\n').toStdString();
    ASSERT_GT(programa, inicio + 1) << linhas.join(u'\n').toStdString();

    CaixaTeclas demo;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(demo, "--tabelas"));
    demo.codigoOperador = T("001");
    ASSERT_NO_FATAL_FAILURE(demo.Abre());
    CaixaTeclas::Digita(T("1"));
    ASSERT_TRUE(demo.EsperaItens(1)) << demo.Diagnostico();
    ASSERT_TRUE(demo.Encerra(T("100")));
    demo.Fecha(kAgora);

    CaixaTeclas caixa2;
    const QMap<QString, QString> pastas{{T("caixa2"), caixa2.pasta.Path()}, {T("$PWD/demo"), demo.pasta.Path()}};
    QString saida;
    for (qsizetype i = inicio; i < programa; ++i)
        ASSERT_EQ(ExecutaLinha(linhas[i], pastas, saida), 0) << linhas[i].toStdString() << ":\n" << saida.toStdString();
    caixa2.codigoOperador = T("001");
    ASSERT_NO_FATAL_FAILURE(caixa2.Abre());
    CaixaTeclas::Digita(T("2"));
    ASSERT_TRUE(caixa2.EsperaItens(1)) << caixa2.Diagnostico();
    ASSERT_TRUE(caixa2.Encerra(T("50")));
    EXPECT_EQ(caixa2.Impressora().ultimoCupom->coo, 1) << "both printers' first coupon";

    const auto tabela = [&](const char* arquivo, const QStringList& colunas) {
        return dbfteste::ColunasXBase(demo.pasta.Path(T("drives/c/LOJA/") + T(arquivo)), colunas);
    };
    EXPECT_EQ(tabela("fat/enceold.dbf", {T("PDV"), T("CUPOM"), T("MAQUINA"), T("FLAG"), T("VLRDINHEIR"), T("TROCO")}),
              (QStringList{T("0001 000001 001 S 100 40"), T("0002 000001 002 S 50 10")}));
    EXPECT_EQ(tabela("fat/vendold.dbf", {T("PDV"), T("CUPOM"), T("PRODUTO"), T("NUMPDV")}),
              (QStringList{T("0001 000001 00001 E"), T("0002 000001 00002 F")}));
    EXPECT_EQ(tabela("fat/pedidoc.dbf", {T("CODPEDIDO"), T("TOTALVENDA")}),
              (QStringList{T("E00001 60"), T("F00001 40")}));
}
