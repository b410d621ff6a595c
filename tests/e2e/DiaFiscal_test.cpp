// Two days of a shop by keys on every printer family, then every file of the fiscal menu for
// them, as a tax auditor reconciles them: the demo folder switched by its script to the
// simulated printer, a new one (it has printed nothing and never made a Z), the family's
// driver over its stand-in libraries. The first day sells two
// ICMS rates, an ISS service, F, I and N items, an item cancelled, an item discount, a
// coupon surcharge paid in cash and by card, a coupon cancelled after it closed, one cancelled
// while still open, a litre of fuel financed with coffee through the finance company, cash
// with change, a supply, a withdrawal and a receivable settled (its receipt and linked
// voucher), on one family a second one by card whose commit the database refused, recorded
// from its note once the database takes writes again, then the Z; the second day a coupon
// cancelled while open after one of its items was cancelled by its number, its other items at
// a rate and a kind that sell nothing else that day, then a rate after one that sells nothing,
// under a coupon discount, then its own Z. On one family each Z prints the day's management
// report first, on a printer that takes a second over each command while the till's clock
// runs with it.
// The printers whose cash documents go to totalisers by number run once more on the demo's
// totalisers, as the README leaves them. Each file is read by the readers beside this test,
// typed from the public layouts, and every figure is held against the simulated printer's Z
// records and journal, never against the program's own figures.
#include "CaixaTeclas.h"
#include "LeitorArquivosDia.h"
#include "LiquidacaoNoCartao.h"
#include "PapelDoDia.h"

#include "closing/caixa/forms/SangSupr.h"
#include "closing/encerramento/forms/DescAcre.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/operador/forms/CancItemAleat.h"
#include "closing/operador/forms/FunEcf.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "closing/pagamentos/forms/EncFinanceira.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/Dialogos.h"
#include "core/tela/forms/PdvFisc.h"
#include "fiscal/forms/DialogoArquivoFiscal.h"
#include "fiscal/forms/GeraVendasPeriodo.h"
#include "fiscal/forms/MenuFiscal.h"
#include "harness/ArquivoImutavel.h"
#include "harness/Espera.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TefRoteiro.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include <optional>

using namespace e2e;

namespace {

// A printer row the days run on: the maker and model the settings name, the serial the
// printer reports (each family's own length; empty: the simulator's) and what the family's
// driver does differently.
struct Familia {
    const char* nome;
    const char* marca;
    const char* modelo;
    const char* serie;
    bool leZ = true;                     // the driver reads the last Z's totalisers (else the files have none)
    bool perguntaRelatorio = false;      // the Z offers its report as a text file
    bool leituraDoMes = true;            // the driver prints the fiscal-memory reading of the month before
    bool foraDasAliquotas = true;        // its Z gives the surcharges and the non-fiscal operations
    bool totalizadoresNumerados = false; // the cash documents go to totalisers by number
    bool recebimentoNumerado = false;    // the receipt goes to a totaliser by number
    bool semGrandeTotal = false;         // the driver reads no grand total: the one the demo stores for 0
    bool zPendente = false;              // the first day's Z is taken the next morning, in the next month
    bool liquidacaoCortada = false;      // a second settlement, by card, its commit cut: recorded from its note
    bool relatorioDoDia = false;         // the Z prints the day's sales by group first (ImpRelGerZ)
    int segundosPorComando = 0;          // the printer takes its time over each command, the till's clock with it
    const char* livrePendente = "";      // the idle status the pending Z's morning starts with
    int colunas = 48;
};

void PrintTo(const Familia& f, std::ostream* os)
{
    *os << f.nome;
}

const QDateTime kSegundoDia = kAgora.addDays(1);
// A month's last day whose Z is taken the next morning, before that day's sales.
const QDateTime kUltimoDiaDoMes(QDate(2024, 3, 31), QTime(10, 0));
const QDateTime kManhaSeguinte(QDate(2024, 4, 1), QTime(8, 0));
const QDateTime kDiaDaManha(QDate(2024, 4, 1), QTime(10, 0));

QString Coo(int coo)
{
    return QString::number(coo).rightJustified(6, u'0');
}

// The printer's Z as a tax auditor reads it: each totaliser by the code the files use, a rate
// by its place in the printer's table and its kind; the surcharges and the non-fiscal
// operations when the family's driver reads them.
QMap<QString, qint64> TotalizadoresDoZ(const simecf::Estado& e, const simecf::RegistroZ& z, bool foraDasAliquotas)
{
    QMap<QString, qint64> t;
    for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
        if (z.totais.aliquotas.at(k) != 0)
            t[QStringLiteral("%1%2%3")
                  .arg(k + 1, 2, 10, QLatin1Char('0'))
                  .arg(QChar(e.aliquotas.at(k).iss ? u'S' : u'T'))
                  .arg(e.aliquotas.at(k).percentual)] = z.totais.aliquotas.at(k);
    const auto poe = [&t](const QString& codigo, qint64 valor) {
        if (valor != 0)
            t[codigo] = valor;
    };
    poe(QStringLiteral("F1"), z.totais.substituicao);
    poe(QStringLiteral("I1"), z.totais.isento);
    poe(QStringLiteral("N1"), z.totais.naoIncidencia);
    poe(QStringLiteral("Can-T"), z.totais.cancelamentos);
    poe(QStringLiteral("DT"), z.totais.descontos);
    if (!foraDasAliquotas)
        return t;
    poe(QStringLiteral("AT"), z.totais.acrescimos);
    qint64 naoFiscais = z.totais.sangrias + z.totais.suprimentos;
    for (const qint64 v : z.totais.naoFiscais)
        naoFiscais += v;
    poe(QStringLiteral("OPNF"), naoFiscais);
    return t;
}

// The same Z as the Convênio's 60A names its situations: an ICMS rate by its four digits, the
// ISS rates together, the untaxed kinds by their letter, the discounts and the cancellations.
QMap<QString, qint64> SituacoesDoZ(const simecf::Estado& e, const simecf::RegistroZ& z)
{
    QMap<QString, qint64> s;
    for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
        if (z.totais.aliquotas.at(k) != 0)
            s[e.aliquotas.at(k).iss ? QStringLiteral("ISS") : e.aliquotas.at(k).percentual] += z.totais.aliquotas.at(k);
    const auto poe = [&s](const QString& codigo, qint64 valor) {
        if (valor != 0)
            s[codigo] += valor;
    };
    poe(QStringLiteral("F"), z.totais.substituicao);
    poe(QStringLiteral("I"), z.totais.isento);
    poe(QStringLiteral("N"), z.totais.naoIncidencia);
    poe(QStringLiteral("DESC"), z.totais.descontos);
    poe(QStringLiteral("CANC"), z.totais.cancelamentos);
    return s;
}

// Whether a totaliser is a sale's (a rate or an untaxed kind), the ones products stand under.
bool TotalizadorDeVenda(const QString& codigo)
{
    static const QRegularExpression venda(QStringLiteral("^(\\d\\d[TS]\\d{4}|F1|I1|N1)$"));
    return venda.match(codigo).hasMatch();
}

// What a totaliser adds to the day's gross sale: a surcharge already sits inside the rates it
// was spread over (its own totaliser would count it twice), and the non-fiscal operations are
// no sale.
qint64 ParteDaVendaBruta(const QString& codigo, qint64 valor)
{
    return codigo == u"OPNF" || codigo == u"AT" ? 0 : valor;
}

// A CNPJ whose two check digits follow from the twelve before them (weights 2 to 9 from
// the right, modulo 11).
bool CnpjValido(const QString& cnpj)
{
    if (cnpj.size() != 14 || cnpj == QString(14, u'0'))
        return false;
    for (int n = 12; n <= 13; ++n) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += cnpj.at(n - 1 - i).digitValue() * (2 + i % 8);
        const int resto = soma % 11;
        if (cnpj.at(n).digitValue() != (resto < 2 ? 0 : 11 - resto))
            return false;
    }
    return true;
}

// A map as "key=value" pairs, for a failure's message.
template <class V> std::string Texto(const QMap<QString, V>& m)
{
    QStringList t;
    for (auto i = m.cbegin(); i != m.cend(); ++i)
        t << i.key() + u'=' + QVariant::fromValue(i.value()).toString();
    return t.join(u' ').toStdString();
}

// One day on the printer: its Z record, its journal, what its paper says of each document.
struct DiaDaImpressora {
    simecf::RegistroZ z;
    QMap<QString, qint64> totais;               // coupon's COO -> the paper's TOTAL; its items when
                                                // cancelled while open (it has no TOTAL)
    QStringList cancelados;                     // COOs of the coupons cancelled, closed or open
    QStringList outrosDocumentos;               // COOs of the documents that are no coupon nor reading
    QMap<QString, QDateTime> emissoes;          // ... -> when the paper says it was issued
    QMap<QString, QString> denominacoes;        // ... -> the kind its paper gives it
    QMap<QString, QString> vinculados;          // COO of a credit/debit voucher -> its CDC on the paper
    QList<dia::ItemDoPapel> itens;              // the day's coupon items
    QMap<QString, qint64> formas;               // means of payment -> the Z's total
    QMap<QString, QMap<QString, qint64>> pagos; // coupon's COO -> means on its paper -> amount
    QMap<QString, qint64> trocos;               // coupon's COO -> the change its paper gives
};

qint64 ValorDoPapel(const QString& texto)
{
    return dia::CentavosVirgula(QString(texto).remove(u'.'));
}

// A coupon's own lines: its TOTAL, its change, the means it was paid in (a line of a means'
// name and its amount). True when it was cancelled while open.
bool LeCupom(DiaDaImpressora& d, const simecf::Estado& e, const simecf::Documento& doc)
{
    bool cancelado = false;
    static const QRegularExpression pagamento(QStringLiteral("^(\\S.*\\S)\\s+(\\d[\\d.]*,\\d\\d)$"));
    const QString coo = Coo(doc.coo);
    for (const QString& linha : doc.linhas) {
        if (linha.startsWith(QStringLiteral("TOTAL R$ ")))
            d.totais[coo] = ValorDoPapel(linha.mid(9));
        else if (linha.startsWith(QStringLiteral("TROCO R$ ")))
            d.trocos[coo] = ValorDoPapel(linha.mid(9));
        else if (linha == u"CUPOM FISCAL CANCELADO")
            cancelado = true;
        else if (const QRegularExpressionMatch m = pagamento.match(linha);
                 m.hasMatch() && e.formas.contains(m.captured(1)))
            d.pagos[coo][m.captured(1)] += ValorDoPapel(m.captured(2));
    }
    return cancelado;
}

DiaDaImpressora DoDia(const simecf::Estado& e, const simecf::RegistroZ& z)
{
    DiaDaImpressora d;
    d.z = z;
    QStringList abertos; // cancelled while open
    for (const simecf::Documento& doc : e.documentos) {
        if (doc.movimento != z.movimento)
            continue;
        if (doc.tipo == u"CF" && LeCupom(d, e, doc))
            abertos << Coo(doc.coo);
        else if (doc.tipo == u"CNF" || doc.tipo == u"CDC" || doc.tipo == u"RG" || doc.tipo == u"CANC") {
            d.outrosDocumentos << Coo(doc.coo);
            d.emissoes[Coo(doc.coo)] = doc.emissao;
            d.denominacoes[Coo(doc.coo)] = DenominacaoDoPapel(doc);
        }
        for (const QString& linha : doc.linhas)
            if (doc.tipo == u"CDC" && linha.startsWith(QStringLiteral("CDC:")))
                d.vinculados[Coo(doc.coo)] = linha.mid(4);
        if (doc.tipo == u"CANC")
            d.cancelados << Coo(doc.coo - 1);
    }
    d.itens = dia::ItensDoPapel(e.documentos, {z.movimento});
    // A coupon cancelled while open is worth the items standing on it, as the printer
    // cancelled them, whether or not its total was printed before (some drivers total the
    // coupon before they cancel it).
    d.cancelados += abertos;
    for (const QString& coo : abertos)
        d.totais.remove(coo);
    for (const dia::ItemDoPapel& i : d.itens)
        if (abertos.contains(i.coo) && !i.cancelado)
            d.totais[i.coo] += i.Liquido();
    for (qsizetype k = 0; k < e.formas.size(); ++k)
        if (z.totais.formas.value(k) != 0)
            d.formas[e.formas.at(k)] = z.totais.formas.at(k);
    return d;
}

class DiaFiscal : public ::testing::TestWithParam<Familia> {
protected:
    void SetUp() override
    {
        const Familia f = GetParam();
        caixa_.AlteraImpressora([&f](simecf::Estado& e) {
            if (*f.serie)
                e.identidade.serie = QString::fromLatin1(f.serie);
            e.identidade.colunas = f.colunas;
            if (f.totalizadoresNumerados) {
                e.naoFiscais[3] = QStringLiteral("Sangria");
                e.naoFiscais[4] = QStringLiteral("Suprimento");
            }
        });
        // The installation as the demo's own switch makes it: settings, a fresh database
        // and the printer register naming the simulated printer.
        ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa_, "--bematech"));
        plataforma::WinIniFile ini(caixa_.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        ini.WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QString::fromLatin1(f.marca));
        ini.WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QString::fromLatin1(f.modelo));
        ini.WriteString(QStringLiteral("TEF"), QStringLiteral("TIPOTEF"), QStringLiteral("1"));
        if (f.totalizadoresNumerados) {
            ini.WriteString(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("04-Sangria"));
            ini.WriteString(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"),
                            QStringLiteral("05-Suprimento"));
        }
        if (f.recebimentoNumerado)
            ini.WriteString(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBIMENTO"),
                            QStringLiteral("01-Recebimento"));
        if (f.semGrandeTotal)
            ini.WriteString(QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"), QStringLiteral("048"));
        // A document of 20,00 the demo customer 00000002 owes, due after the days sold.
        ConexaoEm(caixa_.pasta)
            ->ExecutaDireto(QStringLiteral("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodCliente, Dt_Vencimento, "
                                           "Dt_Emissao, ValorPago, Situacao, CodDocto, ValorDocto) VALUES ('01', "
                                           "'FI', '00000002', '15.04.2024', '01.03.2024', 0, '1', '21/1', 20)"));
        RegistraDialogosFiscais();
        anterior_ = DefineVendasPeriodo({});
        RegistraVendasPeriodo();
        if (f.relatorioDoDia)
            ConexaoEm(caixa_.pasta)->ExecutaDireto(QStringLiteral("UPDATE ParamEcf SET ImpRelGerZ = 'S'"));
        if (f.segundosPorComando) {
            caixa_.AlteraImpressora([&f](simecf::Estado& e) { e.relogio.segundosPorComando = f.segundosPorComando; });
            caixa_.RelogioSegueImpressora();
        }
        if (f.zPendente)
            caixa_.Fecha(PrimeiroDia());
        ASSERT_NO_FATAL_FAILURE(Abre());
        inicio_ = caixa_.Impressora();
    }
    void TearDown() override { DefineVendasPeriodo(std::move(anterior_)); }

    void Abre(const QString& livre = QStringLiteral("Caixa Livre!"))
    {
        ASSERT_NO_FATAL_FAILURE(caixa_.Abre(livre));
        // The coupon's card, and the second settlement's where the family has one.
        tef_ = &InstalaTefRoteiro(2);
    }

    // A product code, then the item discount typed (empty: none).
    void Vende(const QString& codigo, const QString& desconto = {})
    {
        CaixaTeclas::Digita(codigo);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("EdtDesconto")) << caixa_.Diagnostico();
        CaixaTeclas::Digita(desconto);
        ASSERT_TRUE(caixa_.EsperaItens(++itens_)) << caixa_.Diagnostico();
    }
    // A button of the functions menu, by keys; `passos` are the dialogs it opens. The cash
    // operations leave the menu open for the next one: Esc closes it then.
    void Menu(const QString& botao, const std::function<void(ModalDriver&)>& passos = {}, bool ficaAberto = false)
    {
        ModalDriver driver;
        QString aberto;
        EsperaBotaoMenu(driver, botao, aberto);
        if (passos)
            passos(driver);
        ASSERT_TRUE(AbreMenuFuncoes(caixa_.pdv.get()));
        EXPECT_TRUE(driver.Finish()) << caixa_.Diagnostico();
        EXPECT_EQ(aberto, ficaAberto ? QStringLiteral("functions menu still open") : QString());
    }
    void CaixaLivre()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return caixa_.Informacao() == QStringLiteral("Caixa Livre!"); }, kEsperaMs))
            << caixa_.Diagnostico();
        itens_ = 0;
    }
    void SangriaOuSuprimento(const QString& botao, const QString& valor)
    {
        Menu(
            botao,
            [valor](ModalDriver& driver) {
                driver.Expect<TFSangSupr>([valor](TFSangSupr* d) {
                    QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("Valor")), valor);
                    QTest::keyClick(KeyTarget(d), Qt::Key_F4);
                });
            },
            true);
        CaixaLivre();
    }
    static void DigitaEmF4(QWidget* dialogo, const char* campo, const QString& valor)
    {
        auto* edit = FindControl<QLineEdit>(dialogo, QLatin1String(campo));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, valor);
        QTest::keyClick(KeyTarget(dialogo), Qt::Key_F4);
    }

    // The first day: five coupons, the third cancelled after it closed and the fourth while
    // open, a supply, a withdrawal and the settlement of a receivable.
    void VendeOPrimeiroDia()
    {
        // Coffee 17,90 less 1,50 (T17), beans 8,49 (T12), beer 3,79 (F), oil 6,99 (T17)
        // cancelled, milk 4,59 (I): 33,27 paid with 50,00.
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000010"), QStringLiteral("1,50")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000002")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000004")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000003")));
        ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("BtCancUltItem")));
        caixa_.pdv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caixa_.pdv.get(), kEsperaMs));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000007")));
        ASSERT_TRUE(caixa_.Encerra(QStringLiteral("50")));
        itens_ = 0;

        // Book 45,00 (N), sugar 4,29 (T12), the installation service 80,00 (ISS) and a
        // surcharge of 0,71: 130,00, of which 30,00 in cash and the rest by card.
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000008")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000009")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000019")));
        {
            ModalDriver driver;
            driver.Expect<TFPdvEnc>([](TFPdvEnc* tela) {
                QTest::keyClick(KeyTarget(tela), Qt::Key_F11);
                DigitaDinheiro(tela, QStringLiteral("30"));
                QTest::keyClick(KeyTarget(tela), Qt::Key_F8);
            });
            driver.Expect<TFDescAcre>([](TFDescAcre* d) { DigitaEmF4(d, "VlrDescAcre", QStringLiteral("0,71")); });
            driver.Expect<TFEncCartao>([](TFEncCartao* d) {
                auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("CodAdm"));
                codigo->setFocus();
                QTest::keyClicks(codigo, kRede);
                QTest::keyClick(codigo, Qt::Key_Return);
                QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
            ASSERT_TRUE(driver.Finish()) << caixa_.Diagnostico();
            ASSERT_NO_FATAL_FAILURE(CaixaLivre());
        }

        // Rice 24,90 (T17), paid 30,00, then the coupon cancelled.
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000001")));
        ASSERT_TRUE(caixa_.Encerra(QStringLiteral("30")));
        ASSERT_TRUE(caixa_.CancelaUltimoCupom());
        itens_ = 0;

        // Coffee 17,90 and soap 2,49 (T17), the coupon cancelled before it is paid.
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000010")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000011")));
        ASSERT_TRUE(caixa_.CancelaUltimoCupom());
        itens_ = 0;

        // Coffee 17,90 (T17) and a litre of petrol 5,89 (F): 23,79 financed whole.
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000010")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000101")));
        ASSERT_NO_FATAL_FAILURE(Financia());

        ASSERT_NO_FATAL_FAILURE(SangriaOuSuprimento(QStringLiteral("BtSuprimento"), QStringLiteral("10,00")));
        ASSERT_NO_FATAL_FAILURE(SangriaOuSuprimento(QStringLiteral("BtSangria"), QStringLiteral("5,00")));
        ASSERT_NO_FATAL_FAILURE(LiquidaReceber());
        if (GetParam().liquidacaoCortada) {
            ASSERT_NO_FATAL_FAILURE(LiquidaNoCartaoCortada());
        }
    }

    // The whole sale through the demo's finance company (F9): its code, Enter brings its plan of
    // ten instalments with a TAC of 10,00 and an insurance of 5,00, F4; then F12.
    void Financia()
    {
        ModalDriver driver;
        QString aberta;
        driver.Expect<TFPdvEnc>([&aberta](TFPdvEnc* tela) {
            QTest::keyClick(KeyTarget(tela), Qt::Key_F9);
            QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
            if (tela->isVisible()) {
                aberta = QStringLiteral("closing screen still open, focus on %1").arg(KeyTarget(tela)->objectName());
                tela->reject();
            }
        });
        driver.Expect<TFEncFinanceira>([](TFEncFinanceira* d) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        ASSERT_TRUE(AgiuELiberou(driver, aberta, caixa_.pdv.get())) << caixa_.Diagnostico();
        itens_ = 0;
    }

    // The customer's document of 20,00 settled in cash: a non-fiscal receipt and its voucher.
    void LiquidaReceber()
    {
        Menu(QStringLiteral("BtReceber"),
             [](ModalDriver& driver) { EsperaLiquidacao(driver, QStringLiteral("2"), QStringLiteral("20")); });
        CaixaLivre();
    }

    // Another document of 20,00 of the customer settled by card, the database file made
    // unwritable once the paper is out: recorded from its note when the file takes writes again
    // (at once where the file system or the user cannot make a file unwritable).
    void LiquidaNoCartaoCortada()
    {
        SemeiaDocumentoReceber(*ConexaoEm(caixa_.pasta), QStringLiteral("22/1"));
        const QString arquivo = caixa_.pasta.Path(QStringLiteral("VORPANE.FDB"));
        if (!ArquivoImutavel(arquivo).Ok()) {
            ASSERT_NO_FATAL_FAILURE(LiquidaNoCartao(caixa_));
            return;
        }
        std::optional<ArquivoImutavel> imutavel;
        ASSERT_NO_FATAL_FAILURE(e2e::LiquidaNoCartaoCortada(
            caixa_, *tef_, [&] { imutavel.emplace(arquivo); }, [&] { imutavel.reset(); }));
    }

    // The second day: soap 2,49 (T17), beans 8,49 (T12) and milk 4,59 (I), the beans cancelled
    // by their number, then the coupon cancelled while open: 7,08 goes with it, and neither the
    // first rate nor the exempt kind sells anything else that day. Then beans and a battery
    // 12,90 (T25), the first rate selling nothing, under a discount of 1,00: 20,39 paid with
    // 30,00.
    void VendeOSegundoDia()
    {
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000011")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000002")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000007")));
        ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("BtCancItemAleat"), [](ModalDriver& driver) {
            driver.Expect<TFCancItemAleat>([](TFCancItemAleat* d) {
                auto* item = FindControl<TNumEdit>(d, QStringLiteral("EdtItem"));
                item->selectAll();
                QTest::keyClicks(item, QStringLiteral("2"));
                QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            });
        }));
        caixa_.pdv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caixa_.pdv.get(), kEsperaMs));
        ASSERT_TRUE(caixa_.CancelaUltimoCupom());
        itens_ = 0;

        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000002")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000020")));
        ModalDriver driver;
        QString aberta;
        EsperaEncerramento(driver, QStringLiteral("30"), aberta,
                           [](TFPdvEnc* tela) { QTest::keyClick(KeyTarget(tela), Qt::Key_F10); });
        driver.Expect<TFDescAcre>([](TFDescAcre* d) { DigitaEmF4(d, "VlrDescAcre", QStringLiteral("1,00")); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        ASSERT_TRUE(AgiuELiberou(driver, aberta, caixa_.pdv.get())) << caixa_.Diagnostico();
        itens_ = 0;
    }

    QDateTime PrimeiroDia() const { return GetParam().zPendente ? kUltimoDiaDoMes : kAgora; }
    QDateTime SegundoDia() const { return GetParam().zPendente ? kDiaDaManha : kSegundoDia; }

    // The Z of the day; the name of the register file it wrote for its day, which stays.
    QString ReducaoZ(bool primeiraDoMes)
    {
        caixa_.mensagens.ExpectMatching(QStringLiteral("^Atenção: \rEsta função irá interromper"), mtInformacao,
                                        mbSimNao, mrSim);
        if (GetParam().perguntaRelatorio)
            caixa_.mensagens.ExpectMatching(QStringLiteral("^Deseja salvar o Relatório"), mtConfirmacao, mbSimNao,
                                            mrNao);
        if (primeiraDoMes) {
            caixa_.mensagens.ExpectMatching(QStringLiteral("primeira Redução Z do mês"), mtInformacao);
            if (!GetParam().leituraDoMes)
                caixa_.mensagens.Expect(QStringLiteral("Função não suportada pelo modelo de ECF utilizado."), mtAlerta);
        }
        caixa_.mensagens.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta"), mtInformacao);
        Menu(QStringLiteral("BtReducaoZ"));
        caixa_.mensagens.VerifyAndClear();
        const simecf::Estado e = caixa_.Impressora();
        if (e.memoriaFiscal.isEmpty()) {
            ADD_FAILURE() << "no Z on the printer";
            return {};
        }
        const QString nome = QStringLiteral("*") + e.memoriaFiscal.last().movimento.toString(QStringLiteral("ddMMyyyy"))
                             + QStringLiteral(".txt");
        const QStringList nomes = QDir(Pasta()).entryList({nome}, QDir::Files);
        EXPECT_EQ(nomes.size(), 1) << "the register file named for the Z's day " << nome.toStdString() << ": "
                                   << QDir(Pasta()).entryList().join(u' ').toStdString();
        return nomes.value(0);
    }

    QString Pasta() const { return Funcoes()->PastaArquivosFiscais(); }
    // The file a step of the fiscal menu left, read and then taken away, so the next step's
    // file (the same name when made in the same second) is its own.
    QByteArray Toma(const QString& filtro)
    {
        const QStringList nomes = QDir(Pasta()).entryList({filtro}, QDir::Files);
        if (nomes.size() != 1) {
            ADD_FAILURE() << filtro.toStdString() << ": " << QDir(Pasta()).entryList().join(u' ').toStdString();
            return {};
        }
        QFile f(Pasta() + nomes.first());
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.remove();
        return bytes;
    }
    // "Vendas do Período" of the fiscal menu, its tab `pagina` (the Convênio's of the month of
    // `dias`, the Ato Cotepe's from the first day sold), the file made by its "Gerar".
    QByteArray VendasDoPeriodo(int pagina, const QList<QDate>& dias = {})
    {
        // A driver that reads no Z leaves the Zs without their counter: the Convênio says so
        // for each day.
        QStringList semDados;
        for (const QDate& dia : dias)
            semDados << QStringLiteral("A Redução Z de %1 da máquina 0001 foi emitida, mas o driver da impressora não "
                                       "lê os seus dados: o contador de reduções (CRZ) do registro 60M não é o da "
                                       "impressora.")
                            .arg(dia.toString(QStringLiteral("dd/MM/yyyy")));
        if (pagina == 0 && !GetParam().leZ)
            caixa_.mensagens.Expect(semDados.join(u'\r'), mtAlerta);
        caixa_.mensagens.ExpectMatching(QStringLiteral("^Arquivo salvo em "), mtInformacao);
        ModalDriver driver;
        driver.Expect<TFMenuFiscal>([](TFMenuFiscal* m) {
            FindControl<QPushButton>(m, QStringLiteral("BtVendaPeriodo"))->click();
            if (m->isVisible())
                QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
        });
        const QDate mes = dias.isEmpty() ? QDate() : dias.first();
        driver.Expect<TFVendasPeriodo>([this, pagina, mes](TFVendasPeriodo* d) {
            d->Paginas->setCurrentIndex(pagina);
            if (mes.isValid()) {
                d->EdtMes->setText(QString::number(mes.month()));
                d->EdtAno->setText(QString::number(mes.year()));
            }
            d->EdIni->setText(PrimeiroDia().date().toString(QStringLiteral("dd/MM/yyyy")));
            (pagina == 0 ? d->BtGerarConvenio : d->BtGerarAtoCotepe)->click();
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        Dialogos::MenuFiscal.Abre();
        EXPECT_TRUE(driver.Finish());
        caixa_.mensagens.VerifyAndClear();
        return Toma(QStringLiteral("*.txt"));
    }

    // A file dialog of the fiscal menu: its "Gerar", each file named in the message that
    // tells it was made; the dialog then closed by Esc. The names of the files made.
    QStringList ArquivosDoMenu(const char* botao, const QStringList& nomes, const QString& fim = {})
    {
        for (const QString& nome : nomes)
            caixa_.mensagens.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + Pasta() + nome + fim,
                                    mtInformacao);
        ModalDriver driver;
        driver.Expect<TFMenuFiscal>([botao](TFMenuFiscal* m) {
            FindControl<QPushButton>(m, QString::fromLatin1(botao))->click();
            if (m->isVisible())
                QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
        });
        driver.Expect<TDialogoArquivoFiscal>([](TDialogoArquivoFiscal* d) {
            FindControl<QPushButton>(d, QStringLiteral("BtGerar"))->click();
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        Dialogos::MenuFiscal.Abre();
        EXPECT_TRUE(driver.Finish());
        caixa_.mensagens.VerifyAndClear();
        return nomes;
    }

    void ConfereMovimento(const QByteArray& arquivo, const simecf::Estado& e, const DiaDaImpressora& d, qint64 bruta);
    void ConfereConvenio(const QByteArray& arquivo, const simecf::Estado& e, const QList<DiaDaImpressora>& dias,
                         const QList<qint64>& brutas);
    void ConfereAtoCotepe(const QByteArray& arquivo, const simecf::Estado& e, const QList<DiaDaImpressora>& dias,
                          const QList<qint64>& brutas);
    void ConfereTabelasEEstoque();
    void ConfereFinanciado(const DiaDaImpressora& d);
    void ConferePedidos(const QList<DiaDaImpressora>& dias);

    CaixaTeclas caixa_;
    TefRoteiro* tef_ = nullptr;
    simecf::Estado inicio_;
    int itens_ = 0;
    AberturaVendasPeriodo anterior_;
};

// The register file of one day: R02-R03 against the Z (a family whose driver reads none
// has none), R04-R05 against the paper's coupons, R06 every other document the printer
// issued, R07 the means the Z took.
void DiaFiscal::ConfereMovimento(const QByteArray& arquivo, const simecf::Estado& e, const DiaDaImpressora& d,
                                 qint64 bruta)
{
    const auto achados = fiscalcheck::Verifica(arquivo, fiscalcheck::MovimentoEcf());
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    const dia::Movimento m = dia::LeMovimento(arquivo);
    EXPECT_EQ(m.serie, e.identidade.serie);
    // The software house's registrations as the demo folder's settings hold them: the folder
    // must hold all three (a valid CNPJ), and R01 repeats them.
    plataforma::WinIniFile ini(caixa_.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    for (const auto& [chave, noArquivo] :
         {std::pair{"CNPJ", m.cnpjSh}, std::pair{"INSCESTADUAL", m.ieSh}, std::pair{"INSCMUNICIPAL", m.imSh}}) {
        const QString ajuste = ini.ReadString(QStringLiteral("DADOSAPLICATIVO"), QString::fromLatin1(chave));
        EXPECT_FALSE(ajuste.isEmpty()) << "[DADOSAPLICATIVO] " << chave << " of the demo folder";
        EXPECT_EQ(noArquivo, ajuste.rightJustified(14, u'0')) << "R01's " << chave;
    }
    EXPECT_TRUE(CnpjValido(m.cnpjSh)) << m.cnpjSh.toStdString();
    if (GetParam().leZ) {
        EXPECT_EQ(m.crz, Coo(d.z.crz));
        EXPECT_EQ(m.coo, Coo(d.z.coo));
        EXPECT_EQ(m.bruta, bruta) << "R02's gross sale against the printer's grand total";
        EXPECT_EQ(Texto(m.r03), Texto(TotalizadoresDoZ(e, d.z, GetParam().foraDasAliquotas)))
            << "R03 holds every totaliser of the Z";
        qint64 somaR03 = 0;
        for (auto t = m.r03.cbegin(); t != m.r03.cend(); ++t)
            somaR03 += ParteDaVendaBruta(t.key(), t.value());
        EXPECT_EQ(somaR03, m.bruta) << "ΣR03 = R02's gross";
    } else {
        EXPECT_TRUE(m.r03.isEmpty()) << "no Z detail read, none written";
    }
    // Each item under the totaliser the paper printed for it, a coupon cancelled after it
    // closed keeping its items' own (the coupon, not each item, is cancelled).
    QMap<QString, qint64> cupons;
    for (const dia::ItemDoPapel& i : d.itens) {
        const QString chave = i.coo + u' ' + i.numero;
        SCOPED_TRACE(chave.toStdString());
        EXPECT_EQ(m.r05Totalizador.value(chave).toStdString(),
                  (i.cancelado ? QStringLiteral("Can-T") : i.tributo).toStdString())
            << "R05";
        EXPECT_EQ(m.r05Cancelado.value(chave).toStdString(), i.cancelado ? "S" : "N") << "R05's cancellation";
        cupons[i.coo] += i.cancelado ? 0 : i.Liquido();
    }
    EXPECT_EQ(QStringList(m.r04.keys()), QStringList(d.totais.keys()));
    qint64 cancelamentos = 0;
    for (auto c = m.r04.cbegin(); c != m.r04.cend(); ++c) {
        SCOPED_TRACE(c.key().toStdString());
        EXPECT_EQ(m.r04Cancelado.value(c.key()), d.cancelados.contains(c.key()) ? u"S" : u"N");
        EXPECT_EQ(c.value(), d.totais.value(c.key())) << "R04's net total = the paper's TOTAL";
        EXPECT_EQ(m.r05.value(c.key()), cupons.value(c.key())) << "ΣR05 = the coupon's items on the paper";
        EXPECT_EQ(c.value(), m.r05.value(c.key()) - m.r04Desconto.value(c.key()) + m.r04Acrescimo.value(c.key()))
            << "R04 = Σ its R05 less its discount, plus its surcharge";
        cancelamentos +=
            (m.r04Cancelado.value(c.key()) == u"S" ? c.value() : 0) + m.r05Todos.value(c.key()) - m.r05.value(c.key());
    }
    EXPECT_EQ(cancelamentos, d.z.totais.cancelamentos)
        << "the coupons and items the file cancels = the Z's cancellations";
    QStringList r06;
    for (const QString& doc : m.r06)
        r06 << doc.section(u' ', 1);
    r06.sort();
    QStringList outros = d.outrosDocumentos;
    outros.sort();
    EXPECT_EQ(r06.join(u' ').toStdString(), outros.join(u' ').toStdString())
        << "R06: every other document the printer issued that day: " << m.r06.join(u'|').toStdString();
    // Each dated when the paper says it was issued (a driver that reads no document's date
    // never leaves it empty), of the kind its paper gives it whatever the driver reads of its
    // counters; a credit/debit voucher numbered as the paper numbers it, or 0 where the driver
    // reads no such number.
    for (auto p = d.emissoes.cbegin(); p != d.emissoes.cend(); ++p)
        EXPECT_EQ(m.r06Emissao.value(p.key()).toStdString(),
                  p->toString(QStringLiteral("yyyyMMddhhmmss")).toStdString())
            << "R06's date and time of COO " << p.key().toStdString();
    for (auto p = d.denominacoes.cbegin(); p != d.denominacoes.cend(); ++p)
        EXPECT_EQ(m.r06Denominacao.value(p.key()).toStdString(), p->toStdString())
            << "R06's kind of COO " << p.key().toStdString();
    for (auto v = d.vinculados.cbegin(); v != d.vinculados.cend(); ++v) {
        const QString cdc = m.r06Cdc.value(v.key());
        EXPECT_TRUE(cdc == *v || cdc == QString(4, u'0'))
            << "R06 of the voucher of COO " << v.key().toStdString() << " (CDC " << v->toStdString()
            << " on the paper): CDC " << cdc.toStdString();
    }
    QMap<QString, qint64> pagos;
    for (qsizetype i = 0; i < m.r07.size(); ++i)
        if (!d.cancelados.contains(m.r07Coo.at(i)))
            pagos[m.r07.at(i).first] += m.r07.at(i).second;
    EXPECT_EQ(Texto(pagos), Texto(d.formas)) << "R07 of the documents standing = the Z's means of payment";
}

// The Convênio 57/95 file of the month: each day's 60M against its Z, its 60A against the
// Z's totalisers and its 60D against the paper's products.
void DiaFiscal::ConfereConvenio(const QByteArray& arquivo, const simecf::Estado& e, const QList<DiaDaImpressora>& dias,
                                const QList<qint64>& brutas)
{
    const auto achados = fiscalcheck::Verifica(arquivo, fiscalcheck::Convenio5795(3, true));
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    const dia::Convenio c = dia::LeConvenio(arquivo);
    ASSERT_EQ(c.dias.size(), dias.size());
    for (qsizetype k = 0; k < dias.size(); ++k) {
        const DiaDaImpressora& d = dias.at(k);
        const QString chave = d.z.movimento.toString(QStringLiteral("yyyyMMdd"));
        SCOPED_TRACE(chave.toStdString());
        const dia::Dia60& m = c.dias.value(chave);
        EXPECT_EQ(m.serie, e.identidade.serie.left(20));
        qint64 soma60a = 0;
        for (const qint64 v : m.r60a)
            soma60a += v;
        EXPECT_EQ(soma60a, m.bruta) << "60A = 60M";
        EXPECT_EQ(Texto(m.r60a), Texto(SituacoesDoZ(e, d.z))) << "60A: the day's totalisers as the Z holds them";
        QMap<QString, qint64> produtos;
        for (const dia::ItemDoPapel& i : d.itens)
            if (i.Vale())
                produtos[i.codigo] += i.Valor();
        EXPECT_EQ(Texto(m.r60d), Texto(produtos)) << "60D: each product's value as the paper sold it";
        // The Z's own COO and the paper's grand total, on every family: a driver that reads
        // none of the Z still knows them.
        EXPECT_EQ(m.cooFinal, Coo(d.z.coo));
        EXPECT_EQ(m.bruta, brutas.at(k));
        EXPECT_EQ(m.gt, d.z.grandeTotal) << "60M's grand total = the paper's \"Grande total\"";
        if (!GetParam().leZ)
            continue;
        EXPECT_EQ(m.crz, Coo(d.z.crz));
        EXPECT_EQ(m.cro, QString::number(d.z.cro).rightJustified(3, u'0')) << "60M's CRO is the Z's";
    }
    for (auto n = c.contagem.cbegin(); n != c.contagem.cend(); ++n) {
        if (n.key() == u"10" || n.key() == u"11" || n.key() == u"90")
            continue;
        EXPECT_EQ(c.contagem90.value(n.key()), n.value()) << "record 90 counts " << n.key().toStdString();
    }
}

// The Ato Cotepe 09/08 file of the two days: each day's Z and its totalisers with the products
// under each, the coupons and the summary by rate, and the period's products.
void DiaFiscal::ConfereAtoCotepe(const QByteArray& arquivo, const simecf::Estado& e, const QList<DiaDaImpressora>& dias,
                                 const QList<qint64>& brutas)
{
    const auto achados = fiscalcheck::VerificaAtoCotepe(arquivo);
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    const dia::AtoCotepe a = dia::LeAtoCotepe(arquivo);
    EXPECT_TRUE(a.achados.isEmpty()) << a.achados.join(u'\n').toStdString();
    EXPECT_EQ(a.unidades.value(QStringLiteral("LT")).toStdString(), "LITRO")
        << "the fuel's litre, declared as the units table names it";
    EXPECT_EQ(a.modelo, QString::fromLatin1(GetParam().modelo));
    EXPECT_EQ(a.serie, e.identidade.serie);
    EXPECT_EQ(a.ecf, e.identidade.numeroEcf);
    // A family whose driver reads no Z has no day in the file: its Z is nowhere in the database.
    EXPECT_EQ(a.dias.size(), GetParam().leZ ? dias.size() : 0);
    QList<dia::ItemDoPapel> itens;
    for (qsizetype k = 0; k < dias.size(); ++k) {
        const DiaDaImpressora& d = dias.at(k);
        itens += d.itens;
        const QString chave = d.z.movimento.toString(QStringLiteral("ddMMyyyy"));
        if (!a.dias.contains(chave))
            continue;
        SCOPED_TRACE(chave.toStdString());
        const dia::DiaAtoCotepe& c = a.dias.value(chave);
        EXPECT_EQ(c.crz, QString::number(d.z.crz));
        EXPECT_EQ(c.coo, QString::number(d.z.coo));
        EXPECT_EQ(c.bruta, brutas.at(k));
        EXPECT_EQ(c.gt, d.z.grandeTotal);
        const QMap<QString, qint64> doZ = TotalizadoresDoZ(e, d.z, GetParam().foraDasAliquotas);
        EXPECT_EQ(Texto(c.c420), Texto(doZ)) << "C420 holds every totaliser of the Z";
        for (auto t = c.c420.cbegin(); t != c.c420.cend(); ++t)
            EXPECT_EQ(c.c425.value(t.key()), TotalizadorDeVenda(t.key()) ? t.value() : 0)
                << "ΣC425 under " << t.key().toStdString();
        for (const QString& codigo : c.c425.keys())
            EXPECT_TRUE(c.c420.contains(codigo)) << "C425 under " << codigo.toStdString() << ", no C420 of it";
        EXPECT_EQ(QStringList(c.c460.keys()), QStringList(d.totais.keys()));
        // An item cancelled by itself is no longer in the coupon's value when the coupon is
        // cancelled after it.
        qint64 cancelamentos = 0;
        for (const dia::ItemDoPapel& i : d.itens)
            cancelamentos += i.cancelado ? i.Liquido() : 0;
        for (auto p = c.c460.cbegin(); p != c.c460.cend(); ++p) {
            SCOPED_TRACE(p.key().toStdString());
            EXPECT_EQ(p.value(), d.totais.value(p.key())) << "C460 = the paper's TOTAL";
            if (d.cancelados.contains(p.key())) {
                EXPECT_EQ(c.situacao.value(p.key()), QStringLiteral("02"));
                cancelamentos += p.value();
                continue;
            }
            EXPECT_EQ(c.c470.value(p.key()), p.value()) << "ΣC470 = C460";
        }
        EXPECT_EQ(cancelamentos, d.z.totais.cancelamentos)
            << "the cancelled C460 and the items cancelled on their own = the Z's cancellations";
        for (qsizetype k2 = 0; k2 < e.aliquotas.size(); ++k2) {
            const simecf::Aliquota& r = e.aliquotas.at(k2);
            if (r.iss || d.z.totais.aliquotas.at(k2) == 0)
                continue;
            const QString aliquota = QString::number(r.percentual.toInt() / 100) + u',' + r.percentual.right(2);
            EXPECT_EQ(c.c490.value(aliquota), d.z.totais.aliquotas.at(k2))
                << "ΣC490 of rate " << aliquota.toStdString();
        }
    }
    // Each product's summary: its items on this one till's paper of the period, net of
    // cancellations and of their share of the coupon's discount or surcharge. The file sums
    // every till of the period, so the rule holds here and not in the checker.
    const QMap<QString, dia::ResumoProduto> doPapel = dia::ResumoDoPapel(itens);
    EXPECT_EQ(a.c495.keys(), doPapel.keys()) << "one C495 per product and rate";
    for (auto p = doPapel.cbegin(); p != doPapel.cend(); ++p)
        EXPECT_EQ(a.c495.value(p.key()).Texto().toStdString(), p->Texto().toStdString())
            << "C495 of " << p.key().toStdString();
}

// The coupon paid through the finance company: the printer was paid what the sale financed,
// with no change nobody is given, and the finance company's own figures (its fees over the
// financed part, the plan's instalments) stay in the financing the database keeps.
void DiaFiscal::ConfereFinanciado(const DiaDaImpressora& d)
{
    const QString financeira = QStringLiteral("Financeira");
    QString coo;
    for (auto c = d.pagos.cbegin(); c != d.pagos.cend(); ++c)
        if (c->contains(financeira))
            coo = c.key();
    ASSERT_FALSE(coo.isEmpty()) << "a coupon paid through the finance company";
    SCOPED_TRACE(coo.toStdString());
    EXPECT_EQ(d.pagos.value(coo).value(financeira), d.totais.value(coo)) << "the printer took what was financed";
    EXPECT_FALSE(d.trocos.contains(coo)) << "no change printed";
    EXPECT_EQ(d.formas.value(financeira), d.totais.value(coo)) << "the Z's finance company total";
    const QList<Linha> financiamentos = caixa_.Consulta(
        QStringLiteral("select CodVenda, CodFinanceira, CodPlano, NumPrestacoes, ValorFinanciado, Tac from "
                       "Financiamento"));
    ASSERT_EQ(financiamentos.size(), 1);
    const Linha& f = financiamentos.first();
    EXPECT_EQ(Colunas(financiamentos, {"CODVENDA", "CODFINANCEIRA", "CODPLANO", "NUMPRESTACOES"}),
              QStringList{QStringLiteral("01") + coo + QStringLiteral(" 01 0010 10")});
    EXPECT_EQ(Centavos(f.value(QStringLiteral("TAC"))), 1000) << "the plan's TAC";
    EXPECT_EQ(Centavos(f.value(QStringLiteral("VALORFINANCIADO"))), d.totais.value(coo) + 1500)
        << "the sale's part with the TAC and the insurance";
}

// Each coupon standing on the paper is a sale order of its total; a cancelled one none.
void DiaFiscal::ConferePedidos(const QList<DiaDaImpressora>& dias)
{
    QMap<QString, qint64> pedidos;
    for (const Linha& l :
         caixa_.Consulta(QStringLiteral("select CodPedido, TotalPedido from PedidoC where TipoPedido = '56'")))
        pedidos[l.value(QStringLiteral("CODPEDIDO")).right(6)] = Centavos(l.value(QStringLiteral("TOTALPEDIDO")));
    for (const DiaDaImpressora& d : dias)
        for (auto c = d.totais.cbegin(); c != d.totais.cend(); ++c) {
            SCOPED_TRACE(c.key().toStdString());
            if (d.cancelados.contains(c.key()))
                EXPECT_FALSE(pedidos.contains(c.key())) << "no order of a cancelled coupon";
            else
                EXPECT_EQ(pedidos.value(c.key(), -1), c.value()) << "the order's total = the coupon's TOTAL";
        }
}

// The goods and services tables and the stock file: their layout, and the stock of what
// the days sold as the database holds it, over all its grades (the fuel keeps one a tank).
void DiaFiscal::ConfereTabelasEEstoque()
{
    const QStringList tabelas =
        ArquivosDoMenu("BtArqMercadorias", {QStringLiteral("TabMerc.txt"), QStringLiteral("TabServ.txt")});
    for (const QString& nome : tabelas) {
        SCOPED_TRACE(nome.toStdString());
        const auto achados = fiscalcheck::Verifica(Toma(nome), fiscalcheck::Mercadorias());
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    }
    ArquivosDoMenu("BtArqEstoque", {QStringLiteral("ArqEstoque.txt")}, QStringLiteral("."));
    SCOPED_TRACE("ArqEstoque.txt");
    const QByteArray estoque = Toma(QStringLiteral("ArqEstoque.txt"));
    const auto achados = fiscalcheck::Verifica(estoque, fiscalcheck::Estoque());
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    const fiscalcheck::Familia& familia = fiscalcheck::Estoque();
    QMap<QString, QString> noArquivo, noBanco;
    for (const fiscalcheck::LinhaLida& l : fiscalcheck::Linhas(estoque, familia))
        if (l.registro == u"E2")
            noArquivo[l.Valor(QStringLiteral("codigo")).trimmed()] = l.Valor(QStringLiteral("quantidade"));
    for (const QString& linha :
         Colunas(caixa_.Consulta(QStringLiteral(
                     "select CodProd, sum(Estoque) as Estoque from CompProd where CodEmpresa = '01' and CodProd in "
                     "('000010', '000002', '000004', '000007', '000008', '000009', '000020', '000011', '000101') "
                     "group by CodProd")),
                 {"CODPROD", "ESTOQUE"}))
        noBanco[linha.section(u' ', 0, 0)] =
            QString::number(qRound(linha.section(u' ', 1).replace(u',', u'.').toDouble())).rightJustified(9, u'0');
    ASSERT_EQ(noBanco.size(), 9);
    for (auto p = noBanco.cbegin(); p != noBanco.cend(); ++p)
        EXPECT_EQ(noArquivo.value(p.key()), p.value()) << "stock of " << p.key().toStdString();
}

TEST_P(DiaFiscal, ArquivosDeDoisDiasConferemComAImpressora)
{
    const bool pendente = GetParam().zPendente;
    ASSERT_NO_FATAL_FAILURE(VendeOPrimeiroDia());
    // A pending Z closes the day before, whatever the computer's clock says. Asked on a month's
    // first day, before any coupon of it, it offers no reading of the month before.
    if (pendente) {
        caixa_.Fecha(kManhaSeguinte);
        ASSERT_NO_FATAL_FAILURE(Abre(QString::fromUtf8(GetParam().livrePendente)));
    }
    const QString movimento1 = ReducaoZ(!pendente);
    const simecf::Estado fimDoDia1 = caixa_.Impressora();
    ASSERT_EQ(fimDoDia1.memoriaFiscal.size(), inicio_.memoriaFiscal.size() + 1);

    caixa_.Fecha(SegundoDia());
    ASSERT_NO_FATAL_FAILURE(Abre());
    ASSERT_NO_FATAL_FAILURE(VendeOSegundoDia());
    const QString movimento2 = ReducaoZ(false);
    const simecf::Estado e = caixa_.Impressora();
    ASSERT_EQ(e.memoriaFiscal.size(), inicio_.memoriaFiscal.size() + 2);
    // Each Z's file stays beside the other's, each named for its own day.
    QStringList dosDias{movimento1, movimento2};
    dosDias.sort();
    EXPECT_EQ(QDir(Pasta()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name).join(u' ').toStdString(),
              dosDias.join(u' ').toStdString());
    const QList<QByteArray> movimentos{Toma(movimento1), Toma(movimento2)};

    const QList<DiaDaImpressora> dias{DoDia(e, e.memoriaFiscal.at(e.memoriaFiscal.size() - 2)),
                                      DoDia(e, e.memoriaFiscal.last())};
    const QList<qint64> brutas{dias.at(0).z.grandeTotal - inicio_.grandeTotal,
                               dias.at(1).z.grandeTotal - dias.at(0).z.grandeTotal};
    // The days as the acceptance wants them, on the paper.
    ASSERT_EQ(dias.at(0).totais.size(), 5) << "five coupons on the first day";
    ASSERT_EQ(dias.at(0).cancelados.size(), 2);
    ASSERT_EQ(dias.at(1).totais.size(), 2) << "two coupons on the second day";
    ASSERT_EQ(dias.at(1).cancelados.size(), 1);
    EXPECT_EQ(dias.at(0).z.movimento, PrimeiroDia().date()) << "the printer's Z closed the first day";
    EXPECT_EQ(dias.at(1).totais.value(dias.at(1).cancelados.first()), 708)
        << "the coupon cancelled while open is worth what it held then";
    EXPECT_EQ(dias.at(1).z.totais.aliquotas.at(0), 0) << "the first rate sells nothing on the second day";
    EXPECT_EQ(dias.at(1).z.totais.isento, 0) << "nor the exempt kind";
    EXPECT_NE(dias.at(1).z.totais.aliquotas.at(1), 0);
    EXPECT_NE(dias.at(0).z.totais.aliquotas.at(3), 0) << "the service's ISS rate";
    EXPECT_EQ(dias.at(0).formas.size(), 3) << "cash, the card and the finance company";
    ConfereFinanciado(dias.at(0));
    ConferePedidos(dias);

    for (qsizetype k = 0; k < dias.size(); ++k) {
        SCOPED_TRACE(QStringLiteral("R01-R07 of day %1").arg(k + 1).toStdString());
        ConfereMovimento(movimentos.at(k), e, dias.at(k), brutas.at(k));
    }
    // The days in two months have a Convênio file each: the second's grand total goes on
    // from the first's.
    const QList<QList<qsizetype>> meses =
        pendente ? QList<QList<qsizetype>>{{0}, {1}} : QList<QList<qsizetype>>{{0, 1}};
    for (const QList<qsizetype>& doMes : meses) {
        QList<DiaDaImpressora> diasDoMes;
        QList<qint64> brutasDoMes;
        QList<QDate> datas;
        for (const qsizetype k : doMes) {
            diasDoMes << dias.at(k);
            brutasDoMes << brutas.at(k);
            datas << dias.at(k).z.movimento;
        }
        SCOPED_TRACE(("Convênio 57/95 of " + datas.first().toString(QStringLiteral("MM/yyyy"))).toStdString());
        ConfereConvenio(VendasDoPeriodo(0, datas), e, diasDoMes, brutasDoMes);
    }
    {
        SCOPED_TRACE("Ato Cotepe 09/08");
        ConfereAtoCotepe(VendasDoPeriodo(1), e, dias, brutas);
    }
    ConfereTabelasEEstoque();
}

// Every row whose driver reads the last Z, then one row of each family whose driver reads none.
Familia Fileira(const char* nome, const char* marca, const char* modelo, const char* serie = "")
{
    return Familia{nome, marca, modelo, serie};
}

Familia Daruma(const char* nome, const char* modelo, bool leituraDoMes)
{
    Familia f = Fileira(nome, "DARUMA", modelo, "DR0206BR0000123");
    f.perguntaRelatorio = true;
    f.leituraDoMes = leituraDoMes;
    return f;
}

// ... whose driver reads no voucher counter, with the second settlement cut.
Familia ComLiquidacaoCortada(Familia f)
{
    f.liquidacaoCortada = true;
    return f;
}

Familia Elgin()
{
    Familia f = Fileira("Elgin", "ELGIN", "");
    f.totalizadoresNumerados = f.recebimentoNumerado = true;
    return f;
}

// Its Z gives neither the surcharges nor the non-fiscal operations.
Familia Epson()
{
    Familia f = Fileira("Epson", "EPSON", "", "EP0110SIM0000AB12345");
    f.foraDasAliquotas = false;
    f.totalizadoresNumerados = f.recebimentoNumerado = true;
    f.colunas = 55;
    return f;
}

// A driver that reads no Z, whose printer takes the cash documents by number and prints no
// reading of the month before.
Familia SemZ(const char* nome, const char* marca, const char* modelo, const char* serie)
{
    Familia f = Fileira(nome, marca, modelo, serie);
    f.leZ = false;
    f.leituraDoMes = false;
    f.totalizadoresNumerados = f.recebimentoNumerado = true;
    return f;
}

// ... whose Z prints the day's management report first, on a printer that takes a second over
// each command: every document, the report included, is filed at the moment on its paper
// however long its lines took.
Familia ComRelatorioDoDia(Familia f)
{
    f.relatorioDoDia = f.perguntaRelatorio = true;
    f.segundosPorComando = 1;
    return f;
}

Familia SemGrandeTotal(const char* nome, const char* marca, const char* modelo, const char* serie)
{
    Familia f = SemZ(nome, marca, modelo, serie);
    f.semGrandeTotal = true;
    return f;
}

// ... with the withdrawal and the supply on the demo's totalisers, the printer's own ("SA",
// "SU"), as the README's paragraph of the printer leaves them: the printer then counts them
// as no cash received. The receipt still needs the totaliser by number that these drivers send.
Familia ComoNoReadme(const char* nome, const char* marca, const char* modelo, const char* serie)
{
    Familia f = SemGrandeTotal(nome, marca, modelo, serie);
    f.totalizadoresNumerados = false;
    return f;
}

// A Z pending into the next month, on a family whose driver reads the printer's movement date
// and on one whose driver answers the computer's day (and so cannot tell the Z is pending).
Familia Pendente(Familia f, const char* livre)
{
    f.zPendente = true;
    f.livrePendente = livre;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Familias, DiaFiscal,
    ::testing::Values(Pendente(Fileira("Bematech", "BEMATECH", "MP20-FI II"), "Redução Z pendente!"),
                      Fileira("BemaMP40", "BEMATECH", "MP40-FI II"), Fileira("BemaMP25", "BEMATECH", "MP25-FI"),
                      Fileira("BemaTH2000", "BEMATECH", "MP2000-THFI"),
                      Fileira("BemaTH6000", "BEMATECH", "MP6000-THFI"), Fileira("Yanco8500", "YANCO", "Y-8500"),
                      Fileira("Yanco8000", "YANCO", "Y-8000"), ComLiquidacaoCortada(Daruma("Daruma", "FS345", false)),
                      Daruma("DarumaFS600", "FS600", true),
                      Fileira("SwedaST100", "SWEDA", "ST-100", "SW031300000000012345"),
                      Fileira("SwedaST200", "SWEDA", "ST-120", "SW031300000000012345"), Elgin(), Epson(),
                      ComRelatorioDoDia(SemZ("Sweda", "SWEDA", "IFS-7000I", "SW000001")),
                      Pendente(SemGrandeTotal("Urano", "URANO", "URANO/1EFC", ""), "Caixa Livre!"),
                      SemGrandeTotal("Digiarte", "DIGIARTE", "", "DG00000123"),
                      ComoNoReadme("UranoReadme", "URANO", "URANO/1EFC", ""),
                      ComoNoReadme("DigiarteReadme", "DIGIARTE", "SIMULADA", "DG00000123")),
    [](const ::testing::TestParamInfo<Familia>& i) { return std::string(i.param.nome); });

} // namespace
