// A shop's whole day by keys, then every file of the fiscal menu for that day, as a tax
// auditor reconciles them: the demo folder switched by its script to the simulated printer,
// coupons with two ICMS rates and F, I and N items, an item cancelled, an item discount, a
// coupon surcharge paid by card, a cancelled coupon, cash with change, a supply and a
// withdrawal, then the Z. Each file is read by the readers beside this test, typed from the
// public layouts, and every figure is held against the simulated printer's Z record and
// journal, never against the program's own figures.
#include "CaixaTeclas.h"
#include "LeitorArquivosDia.h"
#include "PapelDoDia.h"

#include "closing/caixa/forms/SangSupr.h"
#include "closing/encerramento/forms/DescAcre.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/operador/forms/FunEcf.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/Dialogos.h"
#include "core/tela/forms/PdvFisc.h"
#include "fiscal/forms/DialogoArquivoFiscal.h"
#include "fiscal/forms/GeraVendasPeriodo.h"
#include "fiscal/forms/MenuFiscal.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TefRoteiro.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// A printer family the day runs on: the maker and model the settings name, and the serial
// the printer reports (each family's own length).
struct Familia {
    const char* nome;
    const char* marca;
    const char* modelo;
    const char* serie;
    bool perguntaRelatorio; // the Z offers its report as a text file
};

void PrintTo(const Familia& f, std::ostream* os)
{
    *os << f.nome;
}

// The printer's Z as a tax auditor reads it: each totaliser by the code the files use.
QMap<QString, qint64> TotalizadoresDoZ(const simecf::Estado& e, const simecf::RegistroZ& z)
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
    poe(QStringLiteral("AT"), z.totais.acrescimos);
    qint64 naoFiscais = z.totais.sangrias + z.totais.suprimentos;
    for (const qint64 v : z.totais.naoFiscais)
        naoFiscais += v;
    poe(QStringLiteral("OPNF"), naoFiscais);
    return t;
}

// What a totaliser adds to the day's gross sale: a surcharge already sits inside the rates it
// was spread over (its own totaliser would count it twice), and the non-fiscal operations are
// no sale.
qint64 ParteDaVendaBruta(const QString& codigo, qint64 valor)
{
    return codigo == u"OPNF" || codigo == u"AT" ? 0 : valor;
}

// The totaliser code of an item the journal holds: the rate's index and "T" before a rate,
// the untaxed kinds' F1, I1, N1.
QString CodigoDoItem(const simecf::Estado& e, const simecf::ItemVendido& i)
{
    for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
        if (!e.aliquotas.at(k).iss && e.aliquotas.at(k).percentual == i.situacao)
            return QStringLiteral("%1T%2").arg(k + 1, 2, 10, QLatin1Char('0')).arg(i.situacao);
    return i.situacao + u'1';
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

class DiaFiscal : public ::testing::TestWithParam<Familia> {
protected:
    void SetUp() override
    {
        const Familia f = GetParam();
        caixa_.AlteraImpressora([&f](simecf::Estado& e) { e.identidade.serie = QString::fromLatin1(f.serie); });
        // The installation as the demo's own switch makes it: settings, a fresh database
        // and the printer register naming the simulated printer.
        QProcess troca;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CRIABANCO"), QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"));
        troca.setProcessEnvironment(ambiente);
        troca.start(QStringLiteral("bash"), {QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"),
                                             caixa_.pasta.Path(), QStringLiteral("--bematech")});
        ASSERT_TRUE(troca.waitForFinished(60000));
        ASSERT_EQ(troca.exitCode(), 0) << troca.readAllStandardError().toStdString();
        QDir(caixa_.pasta.Path(QStringLiteral(".firebird-lock"))).removeRecursively();
        plataforma::WinIniFile ini(caixa_.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        ini.WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QString::fromLatin1(f.marca));
        ini.WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QString::fromLatin1(f.modelo));
        ini.WriteString(QStringLiteral("TEF"), QStringLiteral("TIPOTEF"), QStringLiteral("1"));
        RegistraDialogosFiscais();
        anterior_ = DefineVendasPeriodo({});
        RegistraVendasPeriodo();
        ASSERT_NO_FATAL_FAILURE(caixa_.Abre());
        auto tef = std::make_unique<TefRoteiro>();
        tef->respostas = {TefRoteiro::Resposta{}};
        Contexto().InstalaTef(std::move(tef));
        inicio_ = caixa_.Impressora();
    }
    void TearDown() override { DefineVendasPeriodo(std::move(anterior_)); }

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

    // The day: three coupons, the last one cancelled, a supply and a withdrawal.
    void VendeODia()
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

        // Book 45,00 (N), sugar 4,29 (T12) and a surcharge of 0,71: 50,00 by card.
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000008")));
        ASSERT_NO_FATAL_FAILURE(Vende(QStringLiteral("000009")));
        {
            ModalDriver driver;
            driver.Expect<TFPdvEnc>([](TFPdvEnc* tela) {
                QTest::keyClick(KeyTarget(tela), Qt::Key_F11);
                QTest::keyClick(KeyTarget(tela), Qt::Key_F8);
            });
            driver.Expect<TFDescAcre>([](TFDescAcre* d) {
                QTest::keyClicks(FindControl<QLineEdit>(d, QStringLiteral("VlrDescAcre")), QStringLiteral("0,71"));
                QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            });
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

        ASSERT_NO_FATAL_FAILURE(SangriaOuSuprimento(QStringLiteral("BtSuprimento"), QStringLiteral("10,00")));
        ASSERT_NO_FATAL_FAILURE(SangriaOuSuprimento(QStringLiteral("BtSangria"), QStringLiteral("5,00")));
    }

    void ReducaoZ()
    {
        caixa_.mensagens.ExpectMatching(QStringLiteral("^Atenção: \rEsta função irá interromper"), mtInformacao,
                                        mbSimNao, mrSim);
        if (GetParam().perguntaRelatorio)
            caixa_.mensagens.ExpectMatching(QStringLiteral("^Deseja salvar o Relatório"), mtConfirmacao, mbSimNao,
                                            mrNao);
        caixa_.mensagens.ExpectMatching(QStringLiteral("primeira Redução Z do mês"), mtInformacao);
        caixa_.mensagens.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta"), mtInformacao);
        ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("BtReducaoZ")));
        caixa_.mensagens.VerifyAndClear();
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
    // "Vendas do Período" of the fiscal menu, its tab `pagina`, the file made by `botao`.
    QByteArray VendasDoPeriodo(int pagina)
    {
        caixa_.mensagens.ExpectMatching(QStringLiteral("^Arquivo salvo em "), mtInformacao);
        ModalDriver driver;
        driver.Expect<TFMenuFiscal>([](TFMenuFiscal* m) {
            FindControl<QPushButton>(m, QStringLiteral("BtVendaPeriodo"))->click();
            if (m->isVisible())
                QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
        });
        driver.Expect<TFVendasPeriodo>([pagina](TFVendasPeriodo* d) {
            d->Paginas->setCurrentIndex(pagina);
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

    CaixaTeclas caixa_;
    simecf::Estado inicio_;
    int itens_ = 0;
    AberturaVendasPeriodo anterior_;
};

TEST_P(DiaFiscal, ArquivosDoDiaConferemComAImpressora)
{
    ASSERT_NO_FATAL_FAILURE(VendeODia());
    ASSERT_NO_FATAL_FAILURE(ReducaoZ());
    const simecf::Estado e = caixa_.Impressora();
    ASSERT_EQ(e.memoriaFiscal.size(), inicio_.memoriaFiscal.size() + 1);
    const simecf::RegistroZ& z = e.memoriaFiscal.last();
    const QMap<QString, qint64> doZ = TotalizadoresDoZ(e, z);
    const qint64 bruta = z.grandeTotal - inicio_.grandeTotal;
    const QString crz = QString::number(z.crz).rightJustified(6, u'0');
    const QString cooZ = QString::number(z.coo).rightJustified(6, u'0');
    // The journal: each coupon's items, its total on the paper, and the other documents,
    // by COO.
    QMap<QString, qint64> cupons, totais;
    QMap<QString, QString> totalizadorItem; // "COO item" -> the totaliser the printer credited
    QStringList cancelados, naoFiscais, comprovantes;
    for (const simecf::Documento& d : e.documentos) {
        const QString coo = QString::number(d.coo).rightJustified(6, u'0');
        if (d.tipo == u"CANC")
            cancelados << QString::number(d.coo - 1).rightJustified(6, u'0');
        else if (d.tipo == u"CNF")
            naoFiscais << coo;
        else if (d.tipo == u"CDC")
            comprovantes << coo;
        if (d.tipo != u"CF" || d.movimento != z.movimento)
            continue;
        qint64 soma = 0;
        for (const simecf::ItemVendido& i : d.itens) {
            soma += i.valor;
            totalizadorItem[coo + u' ' + QString::number(i.numero).rightJustified(3, u'0')] = CodigoDoItem(e, i);
        }
        cupons[coo] = soma;
        for (const QString& linha : d.linhas)
            if (linha.startsWith(QStringLiteral("TOTAL R$ ")))
                totais[coo] = dia::CentavosVirgula(QString(linha.mid(9)).remove(u'.'));
    }
    ASSERT_EQ(totais.keys(), cupons.keys()) << "every coupon's total on the paper";
    // Each item's line on the paper names the totaliser the Z adds it to (the Daruma
    // family's items carry no unit).
    static const QRegularExpression linhaItem(QStringLiteral("^    \\S+ \\S* X \\S+ (\\S+) \\S+$"));
    static const QRegularExpression tributo(QStringLiteral("^(\\d\\dT\\d\\d,\\d\\d%|F1|I1|N1)$"));
    int linhasItem = 0;
    for (const QString& linha : e.Papel()) {
        if (const QRegularExpressionMatch i = linhaItem.match(linha); i.hasMatch()) {
            ++linhasItem;
            EXPECT_TRUE(tributo.match(i.captured(1)).hasMatch()) << linha.toStdString();
        }
    }
    EXPECT_EQ(linhasItem, 8) << "the day's items on the paper";
    ASSERT_EQ(cupons.size(), 3) << "three coupons on the journal";
    ASSERT_EQ(cancelados.size(), 1);
    ASSERT_EQ(naoFiscais.size(), 2) << "the supply and the withdrawal";
    ASSERT_EQ(comprovantes.size(), 1) << "the card's voucher";
    QMap<QString, qint64> formas;
    for (qsizetype k = 0; k < e.formas.size(); ++k)
        if (z.totais.formas.value(k) != 0)
            formas[e.formas.at(k)] = z.totais.formas.at(k);

    // The register file the Z wrote for its day.
    const QByteArray movimento = Toma(QStringLiteral("*") + z.movimento.toString(QStringLiteral("ddMMyyyy")) + ".txt");
    {
        SCOPED_TRACE("R01-R07");
        const auto achados = fiscalcheck::Verifica(movimento, fiscalcheck::MovimentoEcf());
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
        const dia::Movimento m = dia::LeMovimento(movimento);
        EXPECT_EQ(m.serie, e.identidade.serie);
        // The software house's registrations as the demo folder's settings hold them: the
        // folder must hold all three (a valid CNPJ), and R01 repeats them.
        plataforma::WinIniFile ini(caixa_.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        for (const auto& [chave, noArquivo] :
             {std::pair{"CNPJ", m.cnpjSh}, std::pair{"INSCESTADUAL", m.ieSh}, std::pair{"INSCMUNICIPAL", m.imSh}}) {
            const QString ajuste = ini.ReadString(QStringLiteral("DADOSAPLICATIVO"), QString::fromLatin1(chave));
            EXPECT_FALSE(ajuste.isEmpty()) << "[DADOSAPLICATIVO] " << chave << " of the demo folder";
            EXPECT_EQ(noArquivo, ajuste.rightJustified(14, u'0')) << "R01's " << chave;
        }
        EXPECT_TRUE(CnpjValido(m.cnpjSh)) << m.cnpjSh.toStdString();
        EXPECT_EQ(m.crz, crz);
        EXPECT_EQ(m.coo, cooZ);
        EXPECT_EQ(m.bruta, bruta) << "R02's gross sale against the printer's grand total";
        EXPECT_EQ(Texto(m.r03), Texto(doZ)) << "R03 holds every totaliser of the Z";
        qint64 somaR03 = 0;
        for (auto t = m.r03.cbegin(); t != m.r03.cend(); ++t)
            somaR03 += ParteDaVendaBruta(t.key(), t.value());
        EXPECT_EQ(somaR03, m.bruta) << "ΣR03 = R02's gross";
        for (auto i = totalizadorItem.cbegin(); i != totalizadorItem.cend(); ++i)
            EXPECT_EQ(m.r05Totalizador.value(i.key()), i.value()) << "R05 of item " << i.key().toStdString();
        EXPECT_EQ(m.r04.keys(), cupons.keys());
        for (auto c = m.r04.cbegin(); c != m.r04.cend(); ++c) {
            SCOPED_TRACE(c.key().toStdString());
            const bool cancelado = cancelados.contains(c.key());
            EXPECT_EQ(m.r04Cancelado.value(c.key()), cancelado ? u"S" : u"N");
            EXPECT_EQ(c.value(), totais.value(c.key())) << "R04's net total = the paper's TOTAL";
            const qint64 itens = cancelado ? m.r05Todos.value(c.key()) : m.r05.value(c.key());
            EXPECT_EQ(c.value(), itens - m.r04Desconto.value(c.key()) + m.r04Acrescimo.value(c.key()))
                << "R04 = Σ its R05 less its discount, plus its surcharge";
            if (!cancelado) {
                EXPECT_EQ(m.r05.value(c.key()), cupons.value(c.key())) << "ΣR05 = the coupon's items on the journal";
            }
        }
        QStringList r06;
        for (const QString& d : m.r06)
            r06 << d.section(u' ', 1);
        for (const QString& coo : naoFiscais + comprovantes)
            EXPECT_TRUE(r06.contains(coo))
                << "R06 of COO " << coo.toStdString() << ": " << m.r06.join(u'|').toStdString();
        QMap<QString, qint64> pagos;
        for (qsizetype i = 0; i < m.r07.size(); ++i)
            if (!cancelados.contains(m.r07Coo.at(i)))
                pagos[m.r07.at(i).first] += m.r07.at(i).second;
        EXPECT_EQ(Texto(pagos), Texto(formas)) << "R07 of the coupons standing = the Z's means of payment";
    }

    // The Convênio 57/95 file of the month.
    const QByteArray convenio = VendasDoPeriodo(0);
    {
        SCOPED_TRACE("Convênio 57/95");
        const auto achados = fiscalcheck::Verifica(convenio, fiscalcheck::Convenio5795(3, true));
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
        const dia::Convenio c = dia::LeConvenio(convenio);
        EXPECT_EQ(c.serie, e.identidade.serie);
        EXPECT_EQ(c.cooFinal, cooZ);
        EXPECT_EQ(c.crz, crz);
        EXPECT_EQ(c.bruta, bruta);
        EXPECT_EQ(c.gt, z.grandeTotal);
        qint64 soma60a = 0;
        for (const qint64 v : c.r60a)
            soma60a += v;
        EXPECT_EQ(soma60a, c.bruta) << "60A = 60M";
        for (auto n = c.contagem.cbegin(); n != c.contagem.cend(); ++n) {
            if (n.key() == u"10" || n.key() == u"11" || n.key() == u"90")
                continue;
            EXPECT_EQ(c.contagem90.value(n.key()), n.value()) << "record 90 counts " << n.key().toStdString();
        }
    }

    // The Ato Cotepe 09/08 file of the day.
    const QByteArray ato = VendasDoPeriodo(1);
    {
        SCOPED_TRACE("Ato Cotepe 09/08");
        const auto achados = fiscalcheck::VerificaAtoCotepe(ato);
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
        const dia::DiaAtoCotepe a = dia::LeAtoCotepe(ato);
        EXPECT_TRUE(a.achados.isEmpty()) << a.achados.join(u'\n').toStdString();
        EXPECT_EQ(a.modelo, QString::fromLatin1(GetParam().modelo));
        EXPECT_EQ(a.serie, e.identidade.serie);
        EXPECT_EQ(a.ecf, e.identidade.numeroEcf);
        EXPECT_EQ(a.crz, QString::number(z.crz));
        EXPECT_EQ(a.coo, QString::number(z.coo));
        EXPECT_EQ(a.bruta, bruta);
        EXPECT_EQ(a.gt, z.grandeTotal);
        EXPECT_EQ(Texto(a.c420), Texto(doZ)) << "C420 holds every totaliser of the Z";
        for (auto t = a.c425.cbegin(); t != a.c425.cend(); ++t)
            EXPECT_EQ(t.value(), a.c420.value(t.key())) << "ΣC425 under " << t.key().toStdString();
        EXPECT_EQ(QStringList(a.c460.keys()), QStringList(cupons.keys()));
        for (auto c = a.c460.cbegin(); c != a.c460.cend(); ++c) {
            SCOPED_TRACE(c.key().toStdString());
            EXPECT_EQ(c.value(), totais.value(c.key())) << "C460 = the paper's TOTAL";
            if (cancelados.contains(c.key())) {
                EXPECT_EQ(a.situacao.value(c.key()), QStringLiteral("02"));
                continue;
            }
            EXPECT_EQ(a.c470.value(c.key()), c.value()) << "ΣC470 = C460";
        }
        for (qsizetype k = 0; k < e.aliquotas.size(); ++k) {
            const QString codigo =
                QStringLiteral("%1T%2").arg(k + 1, 2, 10, QLatin1Char('0')).arg(e.aliquotas.at(k).percentual);
            if (!e.aliquotas.at(k).iss && doZ.contains(codigo)) {
                const QString aliquota = QString::number(e.aliquotas.at(k).percentual.toInt() / 100) + u','
                                         + e.aliquotas.at(k).percentual.right(2);
                EXPECT_EQ(a.c490.value(aliquota), doZ.value(codigo)) << "ΣC490 of rate " << aliquota.toStdString();
            }
        }
        // Each product's summary: its items on this one till's paper of this one day, net of
        // cancellations and of their share of the coupon's discount or surcharge. The file
        // sums every till of the period, so the rule holds here and not in the checker.
        const QMap<QString, dia::ResumoProduto> doPapel = dia::ResumoDoPapel(e.documentos, z.movimento);
        EXPECT_EQ(a.c495.keys(), doPapel.keys()) << "one C495 per product and rate";
        for (auto p = doPapel.cbegin(); p != doPapel.cend(); ++p)
            EXPECT_EQ(a.c495.value(p.key()).Texto().toStdString(), p->Texto().toStdString())
                << "C495 of " << p.key().toStdString();
    }

    // The goods and services tables and the stock file: their layout, and the stock of what
    // the day sold as the database holds it.
    const QStringList tabelas =
        ArquivosDoMenu("BtArqMercadorias", {QStringLiteral("TabMerc.txt"), QStringLiteral("TabServ.txt")});
    for (const QString& nome : tabelas) {
        SCOPED_TRACE(nome.toStdString());
        const auto achados = fiscalcheck::Verifica(Toma(nome), fiscalcheck::Mercadorias());
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    }
    ArquivosDoMenu("BtArqEstoque", {QStringLiteral("ArqEstoque.txt")}, QStringLiteral("."));
    {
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
             Colunas(caixa_.Consulta(QStringLiteral("select CodProd, Estoque from CompProd where CodProd in ('000010', "
                                                    "'000002', '000004', '000007', '000008', '000009')")),
                     {"CODPROD", "ESTOQUE"}))
            noBanco[linha.section(u' ', 0, 0)] =
                QString::number(qRound(linha.section(u' ', 1).replace(u',', u'.').toDouble())).rightJustified(9, u'0');
        ASSERT_EQ(noBanco.size(), 6);
        for (auto p = noBanco.cbegin(); p != noBanco.cend(); ++p)
            EXPECT_EQ(noArquivo.value(p.key()), p.value()) << "stock of " << p.key().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Familias, DiaFiscal,
                         ::testing::Values(Familia{"Bematech", "BEMATECH", "MP20-FI II", "BE0912SIM00000012345", false},
                                           Familia{"Daruma", "DARUMA", "FS600", "DR0206BR0000123", true}),
                         [](const ::testing::TestParamInfo<Familia>& i) { return std::string(i.param.nome); });

} // namespace
