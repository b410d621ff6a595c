// The totalisers and volumes of the management reports and of the coupon's closing: which
// coupons, items and fuellings each one counts. Every case has a nozzle of its own, so a
// row that is counted where it should not be shows on its own nozzle.
#include "PostoTeste.h"

#include <QtCore/QSet>
#include <gtest/gtest.h>

#include <vector>

namespace {

using sql::teste::kHoje;
using sql::teste::PostoTeste;

// Values are compared as text with two decimals, so a double such as 210343.108 is expected as
// "210343.11" and no tolerance is needed.
QString N(double valor)
{
    return QString::number(valor, 'f', 2);
}

// Nozzle code -> "tank | description | initial | final"; the order read is kept in ordem.
struct Lidos {
    // Inserting the same nozzle again replaces its text, so a nozzle returned twice leaves only
    // the last one here, while ordem shows both.
    QMap<QString, QString> porBico;
    QStringList ordem;
};

// A null collection gives an empty result. The texts are copied into Lidos, so callers may pass
// the pointer of a temporary that dies at the end of the statement.
template <class Texto> Lidos Le(const TColBicos* bicos, Texto texto)
{
    Lidos r;
    for (int i = 0; bicos && i < bicos->Count(); ++i) {
        const TBico& b = *bicos->GetItem(i);
        r.porBico.insert(b.GetCodBico(), texto(b));
        r.ordem << b.GetCodBico();
    }
    return r;
}

// A coupon item as the day's reports see it.
struct ItemDia {
    double a = 0, b = 0;      // totalisers (initial, final) or volumes (coupon, pump)
    double total = 0;         // the item's value
    const char* pdv = "0001"; // PDV 0002 is ECF "002", another machine
    int diasAntes = 0;
    bool cancelado = false;
    const char* empresa = "01";
    // Written only in the totaliser tests. In the volume tests the pump's litres come from b.
    double litros = 0; // the pump's litres, beside the totalisers
};

// A fuelling still in the table.
struct AbastecimentoDia {
    // QVariant rather than double, so that a case can leave a column null. EMITIDO stays null
    // unless a case gives a state, and a null state is a pending fuelling.
    QVariant encerranteFinal, litros;
    int diasAntes = 0;
    QVariant emitido;
};

struct Caso {
    const char* nome;
    const char* bico;
    std::vector<ItemDia> itens;
    std::vector<AbastecimentoDia> abastecimentos;
    const char* esperado;   // "" when the nozzle is not listed
    // Takes effect only on nozzles that Monta registers itself. It is ignored for nozzles already
    // in bicos_, such as 01/01 and 01/03.
    double leituraBico = 0; // BOMBAS.ENCERRANTEINI
};

// Each test gets a new station. Monta turns the cases into nozzles, coupons and fuellings, the
// test runs one query, Le flattens the answer to text per nozzle, and Confere compares it with the
// cases.
class EncerrantesTest : public ::testing::Test {
protected:
    // The flag decides which columns a and b of every item go to: initial and final totaliser when
    // true, coupon and pump volume when false.
    void Monta(const std::vector<Caso>& casos, bool totalisers)
    {
        for (const Caso& c : casos) {
            const QString bico = QLatin1String(c.bico);
            // Skips nozzles that exist already: the two of PostoTeste and those a test registered
            // beforehand with another tank or company.
            if (!bicos_.contains(bico))
                Bico(bico, QStringLiteral("01"), {{QStringLiteral("ENCERRANTEINI"), c.leituraBico}});
            for (const ItemDia& i : c.itens)
                Item(bico, i, totalisers);
            // The row carries no company, so only the nozzle ties a fuelling to one. All fuellings
            // have the same hour, so a case cannot depend on their order in time.
            for (const AbastecimentoDia& a : c.abastecimentos)
                t.v.banco.Insere(QStringLiteral("MVABAST"), {{{QStringLiteral("DATA"), kHoje.addDays(-a.diasAntes)},
                                                              {QStringLiteral("HORA"), QStringLiteral("08:00:00")},
                                                              {QStringLiteral("CODBICO"), bico},
                                                              {QStringLiteral("ENCERRANTEFINAL"), a.encerranteFinal},
                                                              {QStringLiteral("LITRAGEM"), a.litros},
                                                              {QStringLiteral("EMITIDO"), a.emitido}}});
        }
    }
    void Item(const QString& bico, const ItemDia& i, bool totalisers)
    {
        // Every item gets a coupon of its own, numbered 000001 onwards across all cases of the
        // test. That lets one item of a case be cancelled, or belong to another day or machine,
        // without touching the others, and lets all of them keep the default item number "001".
        const QString cupom = QStringLiteral("%1").arg(++cupons_, 6, 10, QLatin1Char('0'));
        const QString pdv = QLatin1String(i.pdv);
        t.Cupom(cupom, {{QStringLiteral("CODEMPRESA"), QLatin1String(i.empresa)},
                        {QStringLiteral("PDV"), pdv},
                        {QStringLiteral("MAQUINA"), pdv.right(3)},
                        {QStringLiteral("DT_MOVIMENTO"), kHoje.addDays(-i.diasAntes)},
                        {QStringLiteral("CANCELADO"), i.cancelado ? QStringLiteral("S") : QStringLiteral("N")}});
        // Company and PDV repeat those of the coupon, because the defaults of PostoTeste::Item
        // would otherwise attach an item of PDV 0002 or company 02 to a coupon that does not
        // exist.
        TestDatabase::Linha item{
            {QStringLiteral("CODEMPRESA"), QLatin1String(i.empresa)},
            {QStringLiteral("PDV"), pdv},
            {totalisers ? QStringLiteral("ENCERRANTEINICIAL") : QStringLiteral("QUANTIDADE"), i.a},
            {totalisers ? QStringLiteral("ENCERRANTEFINAL") : QStringLiteral("LITRAGEMBOMBA"), i.b},
            {QStringLiteral("TOTALITEM"), i.total}};
        // Without this condition the volume tests would have their LITRAGEMBOMBA, already set from
        // b, overwritten with the default 0.
        if (totalisers)
            item.insert(QStringLiteral("LITRAGEMBOMBA"), i.litros);
        t.Item(cupom, bico, item);
    }
    // Tests register extra nozzles through this method and not through t.posto, so that bicos_
    // knows them and Monta does not insert them a second time.
    void Bico(const QString& bico, const QString& tanque, const TestDatabase::Linha& extra = {})
    {
        t.posto.Bico(bico, tanque, extra);
        bicos_ << bico;
    }
    // A nozzle missing from the answer reads as an empty text, which is what a case with ""
    // expects. A nozzle that no case names goes unnoticed here; the checks of ordem catch it.
    static void Confere(const std::vector<Caso>& casos, const Lidos& lidos)
    {
        for (const Caso& c : casos)
            EXPECT_EQ(lidos.porBico.value(QLatin1String(c.bico)).toStdString(), c.esperado) << c.nome;
    }

    PostoTeste t;
    int cupons_ = 0;
    // Starts with the nozzles that the constructor of PostoTeste registers.
    QSet<QString> bicos_{QStringLiteral("01/01"), QStringLiteral("01/03")};
};

TEST_F(EncerrantesTest, DoDiaCuponsDestaMaquinaEAbastecimentosDoDia)
{
    // Nozzles 01/01 and 01/03 are registered by now, so a nozzle without movement is not enough to
    // get a list.
    EXPECT_FALSE(t.dm().BuscaEncerrantesDia(kHoje));
    // A fuelling's initial reading is its final less its litres: on 01/04 the calibration starts
    // at 95 - 5 = 90, below the coupon's 100, and the pending one ends at 130, above 110. Without
    // readings the litres are added to BOMBAS.ENCERRANTEINI: 300 + 10 = 310 on 01/06, and 210334 +
    // 9.108 on 01/08. On 01/09 the coupon's readings win over the nozzle's 500, and the 5 litres
    // without reading extend 110 to 115.
    const std::vector<Caso> casos = {
        {"smallest initial and largest final of the coupons",
         "01/01",
         {{100, 110}, {110, 125}},
         {},
         "01 | BICO 01/01 | 100.00 | 125.00"},
        {"a cancelled coupon is left out",
         "01/02",
         {{40, 200, 0, "0001", 0, true}, {50, 60}},
         {},
         "01 | BICO 01/02 | 50.00 | 60.00"},
        {"another machine and another day are left out",
         "01/03",
         {{10, 300, 0, "0002"}, {5, 400, 0, "0001", 1}, {20, 30}},
         {},
         "01 | BICO 01/03 | 20.00 | 30.00"},
        {"pending fuellings and calibrations widen the range",
         "01/04",
         {{100, 110}},
         {{130.0, 20.0}, {95.0, 5.0, 0, QStringLiteral("A")}},
         "01 | BICO 01/04 | 90.00 | 130.00"},
        {"fuellings alone, of that day only",
         "01/05",
         {},
         {{500.0, 10.0}, {1000.0, 10.0, 1}},
         "01 | BICO 01/05 | 490.00 | 500.00"},
        {"a controller without totalisers: its litres from the nozzle's reading",
         "01/06",
         {},
         {{0.0, 10.0}},
         "01 | BICO 01/06 | 300.00 | 310.00",
         300},
        {"only another day: not listed", "01/07", {{1, 2, 0, "0001", 1}}, {{7.0, 1.0, 1}}, ""},
        {"sold without readings: the nozzle's reading and the litres sold",
         "01/08",
         {{0, 0, 50, "0001", 0, false, "01", 9.108}},
         {},
         "01 | BICO 01/08 | 210334.00 | 210343.11",
         210334},
        {"readings recorded and a fuelling without: the litres reach past the last reading",
         "01/09",
         {{100, 110, 0, "0001", 0, false, "01", 10}, {0, 0, 0, "0001", 0, false, "01", 5}},
         {},
         "01 | BICO 01/09 | 100.00 | 115.00",
         500},
    };
    Monta(casos, true);
    const Lidos lidos = Le(t.dm().BuscaEncerrantesDia(kHoje).get(), [](const TBico& b) {
        return QStringList{b.GetCodTanque(), b.GetDescBico(), N(b.GetEncerranteInicial()), N(b.GetEncerranteFinal())}
            .join(QStringLiteral(" | "));
    });
    Confere(casos, lidos);
    // Nozzle 01/07 must be absent, and the others come in order of code within their single tank.
    EXPECT_EQ(lidos.ordem, (QStringList{"01/01", "01/02", "01/03", "01/04", "01/05", "01/06", "01/08", "01/09"}));
}

TEST_F(EncerrantesTest, VolumesDoDiaSoDosCuponsValidosDestaMaquina)
{
    EXPECT_FALSE(t.dm().BuscaVolumesBicos(kHoje));
    // Each text is coupon volume, pump volume and value, summed per nozzle: 10 + 5 = 15, 10.2 + 5
    // = 15.2 and 51 + 25 = 76 on 01/01. The excluded rows have amounts that would change the sum
    // if they were counted.
    const std::vector<Caso> casos = {
        {"items of the day summed", "01/01", {{10, 10.2, 51}, {5, 5, 25}}, {}, "15.00 | 15.20 | 76.00"},
        {"a cancelled coupon is left out", "01/02", {{7, 7, 35, "0001", 0, true}, {1, 1, 5}}, {}, "1.00 | 1.00 | 5.00"},
        {"another machine, day or company is left out",
         "01/03",
         {{3, 3, 15, "0002"}, {4, 4, 20, "0001", 1}, {6, 6, 30, "0001", 0, false, "02"}, {2, 2.1, 10}},
         {},
         "2.00 | 2.10 | 10.00"},
        {"only a cancelled coupon: not listed", "01/04", {{7, 7, 35, "0001", 0, true}}, {}, ""},
        {"pending fuellings are not sold volume", "01/05", {}, {{10.0, 10.0}}, ""},
    };
    Monta(casos, false);
    Confere(casos, Le(t.dm().BuscaVolumesBicos(kHoje).get(), [](const TBico& b) {
                return QStringList{N(b.GetVolumeCupom()), N(b.GetVolumeBomba()), N(b.GetValor())}.join(
                    QStringLiteral(" | "));
            }));
}

TEST_F(EncerrantesTest, PendentesPorTanqueEBicoDaEmpresa)
{
    EXPECT_FALSE(t.dm().BuscaEncerrantesPendentes());
    // Tank 00 sorts before tank 01 while its nozzle 01/09 sorts after the others of company 01, so
    // the order read tells sorting by tank from sorting by nozzle alone.
    t.posto.Tanque(QStringLiteral("00"), QStringLiteral("GAS"));
    Bico(QStringLiteral("01/09"), QStringLiteral("00"));
    Bico(QStringLiteral("02/01"), QStringLiteral("01"), {{QStringLiteral("CODEMPRESA"), QStringLiteral("02")}});
    const QVariant nulo;
    // Unlike the day's totalisers, this query leaves calibrations out. A final reading of 0 gives
    // an initial of 0 and not 0 - 10 = -10, while the litres are still reported.
    const std::vector<Caso> casos = {
        {"initial = final - litres", "01/01", {}, {{1000.0, 25.0}}, "01 | 975.00 | 1000.00 | 25.00"},
        {"state N is pending too", "01/02", {}, {{50.0, 10.0, 0, QStringLiteral("N")}}, "01 | 40.00 | 50.00 | 10.00"},
        {"a calibration is left out", "01/03", {}, {{70.0, 5.0, 0, QStringLiteral("A")}}, ""},
        {"a controller without totalisers", "01/04", {}, {{0.0, 10.0}}, "01 | 0.00 | 0.00 | 10.00"},
        {"no totaliser and no litres read 0", "01/05", {}, {{nulo, nulo}}, "01 | 0.00 | 0.00 | 0.00"},
        {"another tank, listed first", "01/09", {}, {{5.0, 1.0}}, "00 | 4.00 | 5.00 | 1.00"},
        {"a nozzle of another company is left out", "02/01", {}, {{10.0, 1.0}}, ""},
    };
    Monta(casos, true);
    const Lidos lidos = Le(t.dm().BuscaEncerrantesPendentes().get(), [](const TBico& b) {
        return QStringList{b.GetCodTanque(), N(b.GetEncerranteInicial()), N(b.GetEncerranteFinal()),
                           N(b.GetVolumeBomba())}
            .join(QStringLiteral(" | "));
    });
    Confere(casos, lidos);
    // The calibrated 01/03 and the other company's 02/01 are missing, and tank 00 comes first.
    EXPECT_EQ(lidos.ordem, (QStringList{"01/09", "01/01", "01/02", "01/04", "01/05"}));
}

// The coupon in progress: the printer's COO on this machine, dated by the computer's day.
TEST_F(EncerrantesTest, DoCupomAtualUmaEntradaPorItemDeBico)
{
    EXPECT_FALSE(t.dm().BuscaEncerrantesCupom());
    const QString coo = QStringLiteral("000042");
    const auto encerrantes = [](double inicial, double final) {
        return TestDatabase::Linha{{QStringLiteral("ENCERRANTEINICIAL"), inicial},
                                   {QStringLiteral("ENCERRANTEFINAL"), final}};
    };
    t.Cupom(coo);
    t.Item(coo, QStringLiteral("01/03"), encerrantes(10, 20));
    TestDatabase::Linha item = encerrantes(30, 40);
    // The default item number "001" is taken by the item on 01/03, so each further item of this
    // coupon sets its own.
    item.insert(QStringLiteral("ITEM"), QStringLiteral("002"));
    t.Item(coo, QStringLiteral("01/01"), item);
    // An item without nozzle, which must give no entry.
    t.Item(coo, QVariant(),
           {{QStringLiteral("ITEM"), QStringLiteral("003")}, {QStringLiteral("CODPROD"), QStringLiteral("OLEO")}});
    // A second sale on 01/01 must stay an entry of its own, 40 to 45, and not merge with the first
    // into 30 to 45 as the day's report would do. The assignment drops the earlier item number, so
    // it is set again.
    item = encerrantes(40, 45);
    item.insert(QStringLiteral("ITEM"), QStringLiteral("004"));
    t.Item(coo, QStringLiteral("01/01"), item);

    struct Outro {
        const char* nome;
        const char *empresa, *pdv, *maquina, *cupom;
        int diasAntes;
    };
    // Each row differs from the current coupon in what its name says. Yesterday's also uses PDV
    // 0003, since with 0001 it would share company, PDV and number with the current coupon.
    const Outro outros[] = {
        {"same COO on another machine", "01", "0002", "002", "000042", 0},
        {"same COO and machine yesterday", "01", "0003", "001", "000042", 1},
        {"another coupon of today", "01", "0001", "001", "000041", 0},
        {"another company", "02", "0001", "001", "000042", 0},
    };
    // Each foreign item gets its own reading, 100, 200, 300 or 400, so a wrong entry in the result
    // tells which row let it in.
    double encerrante = 100;
    for (const Outro& o : outros) {
        // Shared by the coupon and its item, so that both replace the default company and PDV
        // alike.
        const TestDatabase::Linha chave{{QStringLiteral("CODEMPRESA"), QLatin1String(o.empresa)},
                                        {QStringLiteral("PDV"), QLatin1String(o.pdv)}};
        TestDatabase::Linha cupom = chave;
        cupom.insert(QStringLiteral("MAQUINA"), QLatin1String(o.maquina));
        cupom.insert(QStringLiteral("DT_MOVIMENTO"), kHoje.addDays(-o.diasAntes));
        t.Cupom(QLatin1String(o.cupom), cupom);
        item = encerrantes(encerrante, encerrante);
        item.insert(chave);
        t.Item(QLatin1String(o.cupom), QStringLiteral("01/01"), item);
        encerrante += 100;
    }
    QStringList lidos;
    // Held in a variable because the loop reads items that belong to the collection.
    auto bicos = t.dm().BuscaEncerrantesCupom();
    for (int i = 0; bicos && i < bicos->Count(); ++i) {
        const TBico& b = *bicos->GetItem(i);
        lidos << QStringList{b.GetCodBico(), b.GetCodTanque(), N(b.GetEncerranteInicial()), N(b.GetEncerranteFinal())}
                     .join(QStringLiteral(" | "));
    }
    lidos.sort(); // one nozzle's items come in any order
    EXPECT_EQ(lidos,
              (QStringList{"01/01 | 01 | 30.00 | 40.00", "01/01 | 01 | 40.00 | 45.00", "01/03 | 01 | 10.00 | 20.00"}))
        << "100 to 400 are the other machine, yesterday, another coupon and another company";
}

} // namespace
