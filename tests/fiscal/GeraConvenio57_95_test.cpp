// The Convênio 57/95 writer over buffers filled by hand: golden lines of each layout, the
// totals of record 90, the running grand total per printer, and the runs that must leave
// no file behind.
#include "fiscal/GeraConvenio57_95.h"

#include "ProdutosConvenio.h"
#include "core/config/AssinaturaEAD.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/ChaveEad.h"
#include "harness/OraculoEad.h"
#include "harness/SaleEnvironment.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace convenio;

namespace {

// A generator whose month is whatever the test puts in the buffers.
class GeradorManual : public TGeradorConvenio {
public:
    // The company's fields mix bare and punctuated values on purpose: the expected lines hold the
    // postal code and telephone as digits only, so 80000-000 must come out as 80000000.
    explicit GeradorManual(std::function<void(TRegistrosConvenio&)> preenche) : preenche_(std::move(preenche))
    {
        empresa.cnpj = QStringLiteral("11222333000181");
        empresa.inscricao = QStringLiteral("1234567890");
        empresa.razaoSocial = QStringLiteral("LOJA DE TESTE LTDA");
        empresa.cidade = QStringLiteral("CURITIBA");
        empresa.estado = QStringLiteral("PR");
        empresa.endereco = QStringLiteral("RUA DAS FLORES");
        empresa.numero = QStringLiteral("100");
        empresa.bairro = QStringLiteral("CENTRO");
        empresa.cep = QStringLiteral("80000-000");
        empresa.telefone = QStringLiteral("(41)3333-4444");
    }
    // Stands in for the reading of the month: the end date is ignored, and the buffers are emptied
    // before the callback, so it starts from none of the records of an earlier call. An empty
    // callback, as from Gera({}), is skipped, since calling an empty std::function throws; the
    // result is a month without movement.
    void GeraRegistros(const QDate& inicio, const QDate&, TProgressoConvenio&) override
    {
        registros.LimpaTabelas();
        registros.DefineInicio(inicio);
        if (preenche_)
            preenche_(registros);
    }
    TRegistrosConvenio& Registros() override { return registros; }
    const EmpresaConvenio& Empresa() const override { return empresa; }

    // Must stay declared before registros, whose initialiser uses it: members are built in
    // declaration order.
    ProdutosConvenio produtos;
    TRegistrosConvenio registros{produtos};
    EmpresaConvenio empresa;

private:
    std::function<void(TRegistrosConvenio&)> preenche_;
};

// Keeps the texts of panel 0 in order, so a test can check the last step shown for a finished or
// failed run.
class PassosGravados : public TProgressoConvenio {
public:
    void Painel(int painel, const QString& texto) override
    {
        if (painel == 0)
            passos << texto;
    }
    void Medidor(int, int, bool) override {}
    QStringList passos;
};

// Only date and printer vary; the counters are fixed. The grand total flag is left at its default,
// so a test that wants the reduction's own figure sets it afterwards.
Linha60M Dia60M(const QString& data, const QString& serie)
{
    Linha60M m;
    m.dataEmissao = data;
    m.numSerie = serie;
    m.maquina = QStringLiteral("001");
    m.modelo = QStringLiteral("2D");
    m.cupomInicial = QStringLiteral("000001");
    m.cupomFinal = QStringLiteral("000010");
    m.reducaoZ = QStringLiteral("000011");
    m.reinicioOperacao = QStringLiteral("001");
    return m;
}

// The aliquota is either a rate such as 1700 or a code such as CANC or F; date and series must
// match a 60M for the total to reach the file.
Linha60A Total60A(const QString& data, const QString& serie, const QString& aliquota, double valor)
{
    Linha60A a;
    a.dataEmissao = data;
    a.numSerie = serie;
    a.aliqIcms = aliquota;
    a.valorTotal = valor;
    return a;
}

// Each test gets its own fixture, so the recorded steps start empty. Gera runs the writer on a
// GeradorManual, and the other helpers read back the file it left at Caminho.
class GeraConvenio : public ::testing::Test {
protected:
    QString Caminho() const { return ambiente.pasta.Path(QStringLiteral("ArqConv5795.TXT")); }

    // The run goes from day 1 of fim's month to fim, so fim alone picks the period. ajusta has to
    // act before the generator is moved into the writer, as the test cannot reach it afterwards.
    // Each call writes to the same path, so the helpers below see the latest run.
    fiscal::ResultadoConvenio Gera(std::function<void(TRegistrosConvenio&)> preenche, const QDate& fim = {2026, 2, 28},
                                   std::function<void(GeradorManual&)> ajusta = {})
    {
        auto gerador = std::make_unique<GeradorManual>(std::move(preenche));
        if (ajusta)
            ajusta(*gerador);
        fiscal::TGeraConvenio57_95 w(QDate(fim.year(), fim.month(), 1), progresso, Caminho(), fim, std::move(gerador));
        return w.GeraArquivo();
    }
    // A file that cannot be opened reads as empty; Linhas then gives one empty string, which fails
    // the checks of count and width instead of crashing on the first index.
    QByteArray Conteudo() const
    {
        QFile f(Caminho());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Linhas() const { return QString::fromLatin1(Conteudo()).split(QStringLiteral("\r\n")); }
    // The prefix may be longer than the type: "60" takes all the type 60 lines, "60M" only the
    // masters.
    QStringList LinhasDe(const QString& registro) const
    {
        QStringList r;
        for (const QString& l : Linhas())
            if (l.startsWith(registro))
                r << l;
        return r;
    }

    SaleEnvironment ambiente;
    PassosGravados progresso;
};

// With no movement the file is still made of four lines: records 10 and 11 and two of type 90.
TEST_F(GeraConvenio, EmptyMonthGivesHeaderAndTotals)
{
    const fiscal::ResultadoConvenio r = Gera({});
    ASSERT_TRUE(r.gerado) << r.motivo.toStdString();
    const QStringList l = Linhas();
    ASSERT_EQ(l.size(), 4);
    // The pieces expected below add up to this width: in record 10, 16 + 14 + 35 + 30 + 2 + 10 +
    // 16 + 3 = 126.
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 126) << linha.toStdString();
    EXPECT_EQ(l[0], QStringLiteral("1011222333000181") + QStringLiteral("1234567890    ")
                        + QStringLiteral("LOJA DE TESTE LTDA").leftJustified(35)
                        + QStringLiteral("CURITIBA").leftJustified(30) + QStringLiteral("PR")
                        + QStringLiteral("4133334444") + QStringLiteral("2026020120260228") + QStringLiteral("331"));
    // The ten digits of the telephone are padded on the left to twelve, and the number 100 to five
    // digits.
    EXPECT_EQ(l[1], QStringLiteral("11") + QStringLiteral("RUA DAS FLORES").leftJustified(34) + QStringLiteral("00100")
                        + QString(22, u' ') + QStringLiteral("CENTRO").leftJustified(15) + QStringLiteral("80000000")
                        + QString(28, u' ') + QStringLiteral("004133334444"));
    const QString inicio = QStringLiteral("9011222333000181") + QStringLiteral("1234567890    ");
    QString zeros;
    // Nine types of ten characters each follow the 30 of the opening fields, which leaves six for
    // the filler and the number of type 90 lines. Types 88 and 99 therefore go to a second line.
    for (const char* tipo : {"50", "51", "53", "54", "60", "61", "70", "74", "75"})
        zeros += QString::fromLatin1(tipo) + QStringLiteral("00000000");
    EXPECT_EQ(l[2], inicio + zeros + QStringLiteral("     2"));
    // The 99 total counts every line of the file, both 90s included: 4 here. The final 2 is the
    // number of type 90 lines, repeated on each of them.
    EXPECT_EQ(l[3], inicio + QStringLiteral("88000000009900000004").leftJustified(95) + QStringLiteral("2"));
    // A line break at the end would also add a fifth, empty element to the split above.
    EXPECT_FALSE(Conteudo().endsWith('\n'));
    EXPECT_EQ(progresso.passos.last(), u"Arquivo gerado...");
}

TEST_F(GeraConvenio, LayoutsFollowTheConventionCode)
{
    // The same records serve all the cases, and the note keeps its date of January 2003, so only
    // the period of the run can change the layout.
    const auto preenche = [](TRegistrosConvenio& r) {
        Linha50 n;
        n.dataEmissao = QStringLiteral("20030110");
        n.numNf = QStringLiteral("000123");
        n.serieNf = QStringLiteral("1");
        n.cfop = QStringLiteral("5102");
        n.modeloNf = QStringLiteral("01");
        n.emitente = QStringLiteral("P");
        n.aliqIcms = QStringLiteral("1700");
        n.situacao = QStringLiteral("N");
        n.vlrTotal = 10;
        r.AdicionaRegistro50(n);
        Linha53 s;
        s.numNf = QStringLiteral("000123");
        s.cfop = QStringLiteral("5403");
        r.AdicionaRegistro53(s);
        r.AdicionaRegistro75(QStringLiteral("000001"));
    };
    // In the oldest layout the CFOP has three digits, 5102 becoming 512; later it has four and is
    // followed by the issuer's letter. The endings of record 75 are all 27 characters long, but
    // the last layout splits them as 1 + 8 + 5 + 13 instead of 3 + 8 + 4 + 12, so the 1700 sits
    // two places further left.
    const struct {
        QDate fim;
        QString codigo, cfop50, registro75;
    } casos[] = {
        {{2002, 12, 31},
         QStringLiteral("1"),
         QStringLiteral("512"),
         QStringLiteral("000") + QStringLiteral("00001700") + QStringLiteral("0000") + QStringLiteral("000000000000")},
        {{2003, 12, 31},
         QStringLiteral("2"),
         QStringLiteral("5102P"),
         QStringLiteral("000") + QStringLiteral("00001700") + QStringLiteral("0000") + QStringLiteral("000000000000")},
        {{2004, 1, 31},
         QStringLiteral("3"),
         QStringLiteral("5102P"),
         QStringLiteral("0") + QStringLiteral("00001700") + QStringLiteral("00000") + QStringLiteral("0000000000000")},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(Gera(preenche, c.fim).gerado) << c.codigo.toStdString();
        for (const QString& linha : Linhas())
            EXPECT_EQ(linha.size(), 126) << c.codigo.toStdString() << ": " << linha.toStdString();
        EXPECT_EQ(Linhas()[0].mid(123, 1), c.codigo);
        const QString r50 = LinhasDe(QStringLiteral("50")).value(0);
        // The three-digit CFOP starts two columns later than the four-digit one. value(0) gives an
        // empty string when the record is absent, so a missing line fails the comparison without
        // an index out of range.
        EXPECT_EQ(r50.mid(c.codigo == u"1" ? 53 : 51, c.cfop50.size()), c.cfop50) << c.codigo.toStdString();
        EXPECT_TRUE(LinhasDe(QStringLiteral("75")).value(0).endsWith(c.registro75))
            << c.codigo.toStdString() << ": " << LinhasDe(QStringLiteral("75")).value(0).toStdString();
    }
}

// Item 991 goes out with quantity and product value at zero, though the buffer holds a quantity of
// 1; its 12.34 appears only in the third amount, as 1234 cents.
TEST_F(GeraConvenio, ExpenseItemAndCompanyFields)
{
    const auto preenche = [](TRegistrosConvenio& r) {
        Linha54 f;
        f.numNf = QStringLiteral("000123");
        f.item = QStringLiteral("991");
        f.quantidade = 1;
        f.valorTotal = 12.34;
        f.aliqIcms = QStringLiteral("0000");
        r.AdicionaRegistro54(f);
    };
    ASSERT_TRUE(Gera(preenche, {2026, 2, 28}, [](GeradorManual& g) {
                    g.empresa.numero = QStringLiteral("0");
                    g.empresa.telefone = QStringLiteral("(55) 41-3333-4444");
                }).gerado);
    const QString r54 = LinhasDe(QStringLiteral("54")).value(0);
    EXPECT_EQ(r54.mid(34, 3), u"991");
    // Quantity (11) and product value (12) make the 23 zeros; the last 12 digits are the expense.
    EXPECT_EQ(r54.mid(51, 11 + 12 + 12), QString(23, u'0') + QStringLiteral("000000001234"));
    // A street number of 0 is written as S/N, padded to the five columns.
    EXPECT_EQ(Linhas()[1].mid(36, 5), u"S/N  ");
    // Of the twelve digits 554133334444, record 10 has room for the last ten, which drops the 55;
    // record 11 keeps them all.
    EXPECT_EQ(Linhas()[0].mid(97, 10), u"4133334444");
    EXPECT_EQ(Linhas()[1].mid(114, 12), u"554133334444");
}

// Without the reduction's own figure the grand total runs on per printer, from the last one a
// reduction gave (the day of B after its Z's 5000,00), never from 0 again within the file.
TEST_F(GeraConvenio, GrandTotalRunsOnPerPrinter)
{
    const auto preenche = [](TRegistrosConvenio& r) {
        const QString a = QStringLiteral("SERIE-A"), b = QStringLiteral("SERIE-B");
        for (const QString& dia : {QStringLiteral("20260202"), QStringLiteral("20260203")}) {
            r.Tipo60M.Acrescenta(Dia60M(dia, a));
            r.Tipo60M.Acrescenta(Dia60M(dia, b));
        }
        r.Tipo60A.Acrescenta(Total60A(QStringLiteral("20260202"), a, QStringLiteral("1700"), 60));
        // The cancelled 40 counts in the gross sale: 60 + 40 gives printer A 100,00 on the 2nd,
        // and the 50 of the next day brings its grand total to 150,00.
        r.Tipo60A.Acrescenta(Total60A(QStringLiteral("20260202"), a, QStringLiteral("CANC"), 40));
        r.Tipo60A.Acrescenta(Total60A(QStringLiteral("20260203"), a, QStringLiteral("1700"), 50));
        r.Tipo60A.Acrescenta(Total60A(QStringLiteral("20260202"), b, QStringLiteral("F"), 7));
        // A total whose 60M is missing is not written.
        r.Tipo60A.Acrescenta(Total60A(QStringLiteral("20260204"), b, QStringLiteral("F"), 9));
        // Added last although its day is the earliest; the expected list is in order of date and
        // then series, so the writer has to sort before it accumulates.
        Linha60M comReducao = Dia60M(QStringLiteral("20260201"), b);
        comReducao.ecfGeral = true;
        comReducao.totalizadorGeral = 5000;
        r.Tipo60M.Acrescenta(comReducao);
    };
    ASSERT_TRUE(Gera(preenche).gerado);
    QStringList totais;
    // Takes date, series, the day's gross sale and the grand total, the last two being 16 digits
    // in cents.
    for (const QString& m : LinhasDe(QStringLiteral("60M")))
        totais << m.mid(3, 8) + QLatin1Char(' ') + m.mid(11, 7) + QLatin1Char(' ') + m.mid(57, 16) + QLatin1Char(' ')
                      + m.mid(73, 16);
    // B starts from 5000,00, gains 7,00 on the 2nd and stays at 5007,00 on the 3rd, a day with no
    // totals: its sale is zero but the grand total is carried over.
    EXPECT_EQ(totais, (QStringList{
                          QStringLiteral("20260201 SERIE-B 0000000000000000 0000000000500000"),
                          QStringLiteral("20260202 SERIE-A 0000000000010000 0000000000010000"),
                          QStringLiteral("20260202 SERIE-B 0000000000000700 0000000000500700"),
                          QStringLiteral("20260203 SERIE-A 0000000000005000 0000000000015000"),
                          QStringLiteral("20260203 SERIE-B 0000000000000000 0000000000500700"),
                      }));
    // Five totals were added, and the one without a 60M is left out.
    EXPECT_EQ(LinhasDe(QStringLiteral("60A")).size(), 4);
    // Type 60 is the fifth total of the first 90 line, hence column 30 + 4 x 10 = 70; it counts 5
    // masters and 4 totals, 9 in all.
    EXPECT_EQ(Linhas()[Linhas().size() - 2].mid(70, 10), u"6000000009");
}

TEST_F(GeraConvenio, NegativeAmountRefusesTheRunNamingWhere)
{
    // An older file is put at the path first, because a refused run must also remove what was
    // there; otherwise last month's file could be taken for this one.
    QFile antigo(Caminho());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("mes anterior");
    antigo.close();
    const fiscal::ResultadoConvenio r = Gera([](TRegistrosConvenio& reg) {
        Linha50 n;
        n.numNf = QStringLiteral("000777");
        n.outras = -1.50;
        reg.AdicionaRegistro50(n);
    });
    EXPECT_FALSE(r.gerado);
    // The reason has to name record, document, field and amount, so that the user can find the
    // note to correct.
    EXPECT_TRUE(r.motivo.contains(QStringLiteral("registro 50, documento 000777: o campo Outras é negativo (-1,50)")))
        << r.motivo.toStdString();
    EXPECT_FALSE(QFile::exists(Caminho()));
    EXPECT_EQ(progresso.passos.last(), u"Erro ao gerar o arquivo...");
}

// Leaves a warning before it throws, to show that warnings gathered up to the failure still reach
// the result.
class GeradorQueFalha : public GeradorManual {
public:
    GeradorQueFalha() : GeradorManual({}) {}
    void GeraRegistros(const QDate&, const QDate&, TProgressoConvenio&) override
    {
        registros.RegistraAviso(QStringLiteral("Produto 9 Não Encontrado !!!"));
        throw std::runtime_error("conexão perdida");
    }
};

// An exception from the generator must come back as a result with its text as the reason, not
// escape GeraArquivo.
TEST_F(GeraConvenio, FailedOrImpossibleRunLeavesNoFile)
{
    {
        fiscal::TGeraConvenio57_95 w({2026, 2, 1}, progresso, Caminho(), {2026, 2, 28},
                                     std::make_unique<GeradorQueFalha>());
        const fiscal::ResultadoConvenio r = w.GeraArquivo();
        EXPECT_FALSE(r.gerado);
        EXPECT_EQ(r.motivo, u"conexão perdida");
        EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Produto 9 Não Encontrado !!!")});
        EXPECT_EQ(progresso.passos.last(), u"Erro ao gerar o arquivo...");
    }
    // Checked after the block has closed, so the writer is already destroyed and its destructor
    // has left no file either.
    EXPECT_FALSE(QFile::exists(Caminho()));
    // With no generator the run is refused with some reason; its wording is not fixed here.
    fiscal::TGeraConvenio57_95 semBanco({2026, 2, 1}, progresso, Caminho(), {2026, 2, 28}, nullptr);
    const fiscal::ResultadoConvenio r = semBanco.GeraArquivo();
    EXPECT_FALSE(r.gerado);
    EXPECT_FALSE(r.motivo.isEmpty());
    EXPECT_FALSE(QFile::exists(Caminho()));
}

TEST_F(GeraConvenio, SignedFilePassesTheOracle)
{
    const QString chave = ambiente.pasta.Path(QStringLiteral("priv_key.pem"));
    // The key must exist before the signing, since AssinaEAD is given only the file's path.
    CriaChaveEad(chave);
    ASSERT_TRUE(Gera([](TRegistrosConvenio& r) {
                    r.Tipo60M.Acrescenta(Dia60M(QStringLiteral("20260202"), QStringLiteral("S1")));
                    r.Tipo60A.Acrescenta(
                        Total60A(QStringLiteral("20260202"), QStringLiteral("S1"), QStringLiteral("1700"), 10));
                }).gerado);
    ead::AssinaEAD(Caminho());
    EXPECT_EQ(ConfereEad(Conteudo(), chave), QString());
    // The 3 is the convention code a run of February 2026 writes in its header.
    const fiscalcheck::Familia familia = fiscalcheck::Convenio5795(3);
    EXPECT_EQ(fiscalcheck::Descreve(fiscalcheck::Verifica(Conteudo(), familia)), QString());
    // The checker is not the writer's echo: a wrong count and a gross sale that is not
    // the sum of its day's totals are found.
    QByteArray alterado = Conteudo();
    // One master and one total make 2 lines of type 60; the copy claims 3.
    alterado.replace("6000000002", "6000000003");
    // On the printer's first day sale and grand total are equal, so the two 16-digit fields stand
    // side by side as 10,00. Both become 11,00 while the 60A still adds up to 10,00. The
    // replacements keep the length, so no column moves and only the amounts are wrong.
    alterado.replace("0000000000001000"
                     "0000000000001000",
                     "0000000000001100"
                     "0000000000001100");
    const QString achados = fiscalcheck::Descreve(fiscalcheck::Verifica(alterado, familia));
    EXPECT_TRUE(achados.contains(QStringLiteral("total do tipo 60"))) << achados.toStdString();
    EXPECT_TRUE(achados.contains(QStringLiteral("venda bruta diferente"))) << achados.toStdString();
}

} // namespace
