// The period sales file from real rows of a fresh database: a small day byte for byte, the
// printer's own coupons only, a generated month through the independent checker and the
// signature oracle, the inventory per day, and a failing database leaving no file.
#include "fiscal/AtoCotepe0908.h"
#include "fiscal/GeraVendasPeriodo.h"

#include "core/registros/classEmpresa.h"
#include "data/sql/MovimentoTeste.h"
#include "harness/BaseFolder.h"
#include "harness/ChaveEad.h"
#include "harness/GeradorMovimento.h"
#include "harness/OraculoEad.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace {

using sql::teste::MovimentoTeste;

// Joins GoogleTest's fixture with MovimentoTeste, the source of the database, the data module, the
// day and the row helpers used unqualified below. Each test inserts its own rows first and
// generates afterwards, so the file reflects just what that test inserted.
class AtoCotepe0908 : public ::testing::Test, public MovimentoTeste {
protected:
    AtoCotepe0908()
    {
        // Several values are deliberately not in file format, so the expected day also shows how
        // they are rewritten: the CEP 80000-000 comes out as 80000000, the phone (41) 3333-4444 as
        // 41 33334444, and the city code 41069 padded to 0041069.
        empresa.SetCodEmpresa(QStringLiteral("01"));
        empresa.SetNomeEmpresa(QStringLiteral("MERCADINHO"));
        empresa.SetRazaoSocial(QStringLiteral("JOSE DA SILVA"));
        // The eleven digits are wrapped in blanks on purpose. Register 0000 must show them trimmed
        // in the second registration field, with fourteen zeros in the first.
        empresa.SetCGC(QStringLiteral(" 12345678901 "));
        empresa.SetInscEst(QStringLiteral("ISENTO"));
        empresa.SetEndereco(QStringLiteral("RUA A"));
        empresa.SetNumero(QStringLiteral("10"));
        empresa.SetBairro(QStringLiteral("CENTRO"));
        empresa.SetEstado(QStringLiteral("PR"));
        empresa.SetCep(QStringLiteral("80000-000"));
        empresa.SetCodMunicipio(QStringLiteral("41069"));
        empresa.Setinscmunicipal(QStringLiteral("IM9"));
        empresa.SetFone(QStringLiteral("(41) 3333-4444"));
        empresa.SetEmail(QStringLiteral("a@b.c"));
        empresa.SetCrcContador(QStringLiteral("PR-123"));
    }

    fiscal::PeriodoAtoCotepe Periodo(const QDate& inicio, const QDate& fim) const
    {
        // The braces fill the period by position: start, end, printer model, serial number,
        // printer number. The last two have to match the serie and maquina given to ReducaoZ; C400
        // prints 0001 as 001.
        return {inicio, fim, QStringLiteral("MP-2100 TH FI"), QStringLiteral("SERIE1"), QStringLiteral("0001")};
    }
    QStringList Gera(const QDate& inicio, const QDate& fim)
    {
        // A new generator for each call, so nothing carries over from an earlier run. It returns
        // the bare lines, with no file and no signature; tests that need the counts or the file
        // build their own generator.
        fiscal::TAtoCotepe0908 g(dm, empresa);
        return g.Gera(Periodo(inicio, fim));
    }
    // The day's Z with the totalisers the printer reported; its gross sale is their sum.
    void ReducaoZ(const QString& serie, const QString& maquina, const QDate& data, const Totais& totais)
    {
        // The detail rows are written first because their sum is needed as the gross sale. For the
        // small day T1700 20.00 plus Can-T 15.00 gives 35.00, the last field of C405, and the
        // checker demands that the C420 lines add up to it.
        const double bruta = DetalheReducao(maquina, serie, data, totais);
        // The counters are stored with leading zeros and C405 prints them as numbers: 000012,
        // 000031 and 000001 appear as 12, 31 and 1, in the order crz, coo, cro.
        banco.Insere(QStringLiteral("reducoesz"), {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                                                    {QStringLiteral("maquina"), maquina},
                                                    {QStringLiteral("numserie"), serie},
                                                    {QStringLiteral("datamovimento"), data},
                                                    {QStringLiteral("crz"), QStringLiteral("000012")},
                                                    {QStringLiteral("coo"), QStringLiteral("000031")},
                                                    {QStringLiteral("cro"), QStringLiteral("000001")},
                                                    {QStringLiteral("vendabrutadiaria"), bruta}}});
        // The second half of the same Z, tied to the first by serial number and day. Its grand
        // total reaches C405 as 1234,50.
        banco.Insere(QStringLiteral("ReducaoZ_C"), {{{QStringLiteral("NumSerie"), serie},
                                                     {QStringLiteral("DataReducao"), data},
                                                     {QStringLiteral("Maquina"), maquina},
                                                     {QStringLiteral("TotalizadorGeral"), 1234.5}}});
    }
    void ProdutoFiscal(const QString& codigo, double aliquota)
    {
        // No unit is given here, so the product keeps the helper's PC, while coupon and invoice
        // items are sold in UN. That difference is why the expected day needs two 0190 lines.
        Produto(codigo, {{QStringLiteral("AliqIcmsReg00"), aliquota},
                         {QStringLiteral("TipoProd"), QStringLiteral("V")},
                         {QStringLiteral("CodTribut00"), QStringLiteral("000")},
                         {QStringLiteral("SubsTrib"), QStringLiteral("N")}});
    }
    void ItemNota(int item, const QString& produto, double quantidade, double preco)
    {
        // Company, number and series must equal those of the NFSAIDC row in DiaPequeno, or the
        // items belong to no invoice. The rate is 17 whatever the product's own rate is, so both
        // items fall in a single C390 line: 20.00 + 30.00 = 50.00, and 17 % of it is 8.50.
        banco.Insere(QStringLiteral("NFSAIDI"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                  {QStringLiteral("NUMNF"), QStringLiteral("100")},
                                                  {QStringLiteral("SERIE"), QStringLiteral("1")},
                                                  {QStringLiteral("ITEM"), item},
                                                  {QStringLiteral("CODPROD"), produto},
                                                  {QStringLiteral("QUANTIDADE"), quantidade},
                                                  {QStringLiteral("PRECOUNIT"), preco},
                                                  {QStringLiteral("DESCONTOVLR"), 0.0},
                                                  {QStringLiteral("UNIDADESAIDA"), QStringLiteral("UN")},
                                                  {QStringLiteral("ALIQICM"), 17.0},
                                                  {QStringLiteral("BASEICM"), quantidade * preco},
                                                  {QStringLiteral("CFOP"), QStringLiteral("5102")}}});
    }
    // One day with its Z, a sold coupon and a cancelled one, an invoice of two items, one unit.
    void DiaPequeno()
    {
        // Just UN is registered. PC stays out, so its 0190 line has to repeat the code as the
        // description.
        banco.Insere(QStringLiteral("unidades"), {{{QStringLiteral("unidade"), QStringLiteral("UN")},
                                                   {QStringLiteral("descricao"), QStringLiteral("UNIDADE")}}});
        ProdutoFiscal(QStringLiteral("A"), 17);
        ProdutoFiscal(QStringLiteral("B"), 7);
        // The totalisers must agree with the coupons below: T1700 is coupon 000030, 2 x 10.00 =
        // 20.00, and Can-T is the cancelled 000031, 3 x 5.00 = 15.00. Change a quantity or price
        // and the matching total has to change too.
        ReducaoZ(QStringLiteral("SERIE1"), QStringLiteral("0001"), dia,
                 {{QStringLiteral("T1700"), 20.0}, {QStringLiteral("Can-T"), 15.0}});
        // C460 takes its value from this payment, not from the items. The two amounts after it are
        // 0.65 % and 3 % of the value: 0,13 and 0,60 for 20.00.
        Cupom(QStringLiteral("000030"), {{QStringLiteral("VlrDinheiro"), 20.0}});
        Item(QStringLiteral("000030"), QStringLiteral("001"), QStringLiteral("A"), 2, 10.0, 17);
        Cupom(QStringLiteral("000031"),
              {{QStringLiteral("Cancelado"), QStringLiteral("S")}, {QStringLiteral("VlrDinheiro"), 15.0}});
        // The mark is set on the item as well as on the coupon. C470 then shows 3,000 sold and
        // 3,000 cancelled with value 0,00, and C495 puts the 15,00 in the cancelled column.
        Item(QStringLiteral("000031"), QStringLiteral("001"), QStringLiteral("B"), 3, 5.0, 7,
             {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
        // The discount is on the invoice alone and the items carry none: 20.00 + 30.00 - 2.50 =
        // 47.50. C350 prints all three figures, so they must stay consistent with the two ItemNota
        // calls.
        banco.Insere(QStringLiteral("NFSAIDC"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                  {QStringLiteral("NUMNF"), QStringLiteral("100")},
                                                  {QStringLiteral("SERIE"), QStringLiteral("1")},
                                                  {QStringLiteral("DT_EMISSAO"), dia},
                                                  {QStringLiteral("TOTALNF"), 47.5},
                                                  {QStringLiteral("DESCONTOVLR"), 2.5}}});
        ItemNota(1, QStringLiteral("A"), 1, 20.0);
        ItemNota(2, QStringLiteral("B"), 6, 5.0);
    }

    TEmpresa empresa;
};

// A CPF as the company's registration; the products' unit, which the units table lacks,
// declared under its own code; the cancelled coupon's item counted as cancelled; every block
// closed with its real count.
const char* const kDiaPequeno =
    R"(|0000|003|0|05032026|05032026|JOSE DA SILVA|00000000000000|12345678901|PR|ISENTO|0041069|IM9|000000000|A|1|
|0001|0|
|0005|MERCADINHO|80000000|RUA A|10||CENTRO|41 33334444||a@b.c|
|0100|||PR-123|||||||||||
|0190|UN|UNIDADE|
|0190|PC|PC|
|0200|A|Produto A|||PC|00|||||17,00|
|0200|B|Produto B|||PC|00|||||7,00|
|0990|9|
|C001|0|
|C350|1||100|05032026||50,00|47,50|2,50|0,31|1,43||
|C370||A|1,000|UN|20,00|0,00|
|C370||B|6,000|UN|30,00|0,00|
|C390|000|5102|17,00|50,00|50,00|8,50|0,00||
|C400|2D|MP-2100 TH FI|SERIE1|001|
|C405|05032026|1|12|31|1234,50|35,00|
|C410|0,23|1,05|
|C420|01T1700|20,00|00||
|C425|A|2,000|UN|20,00|0,13|0,60|
|C420|Can-T|15,00|00||
|C460|2D|00|000030|05032026|20,00|0,13|0,60|||
|C470|A|2,000|0,000|UN|20,00|000|5102|17,00|0,13|0,60|
|C460|2D|02|000031|05032026|15,00|0,10|0,45|||
|C470|B|3,000|3,000|UN|0,00|000|5102|7,00|0,00|0,00|
|C490|000|5102|17,00|20,00|20,00|3,40||
|C495|7,00|B|3,000|3,000|UN|15,00|0,00|15,00|0,00|0,00|0,00|0,00|0,00|0,00|
|C495|17,00|A|2,000|0,000|UN|20,00|0,00|0,00|0,00|20,00|3,40|0,00|0,00|0,00|
|C990|19|
|H001|0|
|H005|05032026|35,00|
|H010|A|UN|2,000|10,00|20,00|0||||
|H010|B|UN|3,000|5,00|15,00|0||||
|H990|5|
|9001|1|
|9900|0000|1|
|9900|0001|1|
|9900|0005|1|
|9900|0100|1|
|9900|0190|2|
|9900|0200|2|
|9900|0990|1|
|9900|C001|1|
|9900|C350|1|
|9900|C370|2|
|9900|C390|1|
|9900|C400|1|
|9900|C405|1|
|9900|C410|1|
|9900|C420|2|
|9900|C425|1|
|9900|C460|2|
|9900|C470|2|
|9900|C490|1|
|9900|C495|2|
|9900|C990|1|
|9900|H001|1|
|9900|H005|1|
|9900|H010|2|
|9900|H990|1|
|9900|9001|1|
|9900|9900|29|
|9900|9990|1|
|9900|9999|1|
|9990|32|
|9999|65|
)";

TEST_F(AtoCotepe0908, DiaPequenoByteAByte)
{
    DiaPequeno();
    TempBaseFolder base;
    // The key is created in the same folder that is handed to the generator, and its path is kept
    // because ConfereEad later checks the signature against that key.
    const QString chave = base.Path(QStringLiteral("priv_key.pem"));
    CriaChaveEad(chave);
    fiscal::TAtoCotepe0908 g(dm, empresa);
    // The date and time are passed in, not read from the clock, so the file name is the same on
    // each run.
    const fiscal::ResultadoVendasPeriodo r = fiscal::GeraAtoCotepeArquivo(
        g, Periodo(dia, dia), base.Path() + QLatin1Char('/'), QStringLiteral("L"), QDateTime(dia, QTime(1, 2, 3)));
    // Stops the test here, with the generator's own reason, since without a file the remaining
    // checks would have nothing to read.
    ASSERT_TRUE(r.gerado) << r.motivo.toStdString();
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray arquivo = f.readAll();
    // The signature is hex and may hold "EAD" itself: cut where its line starts.
    const qsizetype linhaEad = arquivo.lastIndexOf("\r\nEAD");
    // A file with no signature line gives -1, and the cut below would then compare a single byte
    // instead of reporting the missing line.
    ASSERT_GE(linhaEad, 0);
    // The + 2 keeps the line break that ends the 9999 line and drops the signature. The expected
    // text has plain line feeds in the source, so they are turned into CR LF before comparing. The
    // signature line is not among the 65 lines that 9999 counts: 9 + 19 + 5 + 32.
    EXPECT_EQ(arquivo.left(linhaEad + 2).toStdString(), QByteArray(kDiaPequeno).replace("\n", "\r\n").toStdString());
    // The oracle answers with a text, and an empty one means it has no complaint.
    EXPECT_EQ(ConfereEad(arquivo, chave), QString());
    const QList<fiscalcheck::Achado> achados = fiscalcheck::VerificaAtoCotepe(arquivo);
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
}

// The checker is not satisfied by any file: each damage to the small day is found.
TEST(VerificadorAtoCotepe, AchaCadaDanoDoDiaPequeno)
{
    // Each case replaces the text de by para in the expected day; regra is a piece of the finding
    // that the checker must report for it.
    struct Caso {
        const char* nome;
        const char* de;
        const char* para;
        const char* regra;
    } casos[] = {
        {"block 0 count", "|0990|9|", "|0990|8|", "linhas do bloco: 9"},
        {"a field too many", "|C410|0,23|1,05|", "|C410|0,23|1,05||", "3 campos, não 4"},
        {"count of a register", "|9900|C470|2|", "|9900|C470|3|", "contagem real 2"},
        {"register left out of the table", "|9900|C490|1|\n", "", "registro presente listado"},
        {"totalisers against the gross sale", "|C420|Can-T|15,00|", "|C420|Can-T|16,00|", "somam a venda bruta"},
        {"products against their totaliser", "|C425|A|2,000|UN|20,00|", "|C425|A|2,000|UN|21,00|",
         "C425 sob o totalizador"},
        {"summary against the rate", "|C490|000|5102|17,00|20,00|", "|C490|000|5102|17,00|22,00|",
         "C490 da alíquota 17.00"},
        {"coupon twice in a day", "|C460|2D|02|000031|", "|C460|2D|02|000030|", "cupom uma vez no dia"},
        {"file count", "|9999|65|", "|9999|64|", "linhas do arquivo: 65"},
        {"unit no 0190 declares", "|0190|PC|PC|\n", "", "unidade declarada num 0190"},
        {"unit declared twice", "|0190|PC|PC|", "|0190|UN|PC|", "uma 0190 por unidade"},
    };
    // The undamaged day has to pass first, otherwise a finding below could come from the text
    // itself and not from the damage. It is checked here without a signature line.
    EXPECT_TRUE(fiscalcheck::VerificaAtoCotepe(QByteArray(kDiaPequeno).replace("\n", "\r\n")).isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray danificado(kDiaPequeno);
        // Guards the cases against edits of the expected day: a de that no longer occurs would
        // leave the file undamaged.
        ASSERT_TRUE(danificado.contains(c.de));
        // The damage goes in before the line ends are converted, because some cases match a whole
        // line by its plain line feed. Every occurrence is replaced, so de must be specific enough
        // to hit just the intended line.
        danificado.replace(c.de, c.para).replace("\n", "\r\n");
        const QString achados = fiscalcheck::Descreve(fiscalcheck::VerificaAtoCotepe(danificado));
        // Looks for the expected finding among possibly several, as one damage can break more than
        // one rule. Dropping the 9900 line of C490 also leaves 64 lines where 9999 says 65.
        EXPECT_TRUE(achados.contains(QString::fromUtf8(c.regra))) << achados.toStdString();
    }
}

QStringList Registros(const QStringList& linhas, const QString& registro)
{
    // The register is a regular expression fragment, so C4[67]0 selects C460 and C470 together in
    // file order. The anchor at the line start keeps out the 9900 lines, which name the same
    // registers in their second field. An unbracketed alternative would escape the anchor.
    return linhas.filter(QRegularExpression(QStringLiteral("^\\|") + registro + QStringLiteral("\\|")));
}

// Two printers number their coupons alike: each C460 is followed by its own printer's
// items only, and the other printer's coupon is not listed at all.
TEST_F(AtoCotepe0908, CadaCupomSoComItensDaSuaImpressora)
{
    ProdutoFiscal(QStringLiteral("A"), 17);
    ProdutoFiscal(QStringLiteral("B"), 7);
    // Both Z totals agree with the coupons: the first printer has two coupons of one item at
    // 10.00, the second has two coupons of two items at 5.00, so 20.00 each.
    ReducaoZ(QStringLiteral("SERIE1"), QStringLiteral("0001"), dia, {{QStringLiteral("T1700"), 20.0}});
    ReducaoZ(QStringLiteral("SERIE2"), QStringLiteral("0002"), dia, {{QStringLiteral("T0700"), 20.0}});
    // These overrides move a row to the second printer. They are needed on the coupon and on each
    // of its items, since the coupon number alone does not tell the printers apart.
    const TestDatabase::Linha outra{{QStringLiteral("Pdv"), QStringLiteral("0002")},
                                    {QStringLiteral("Maquina"), QStringLiteral("0002")}};
    for (const char* cupom : {"000030", "000031"}) {
        const QString c = QString::fromLatin1(cupom);
        Cupom(c);
        Item(c, QStringLiteral("001"), QStringLiteral("A"), 1, 10.0, 17);
        Cupom(c, outra);
        Item(c, QStringLiteral("001"), QStringLiteral("B"), 1, 5.0, 7, outra);
        Item(c, QStringLiteral("002"), QStringLiteral("B"), 1, 5.0, 7, outra);
    }
    const QStringList linhas = Gera(dia, dia);
    const QStringList cupons = Registros(linhas, QStringLiteral("C4[67]0"));
    // The comparison covers order and content, so a B item or a repeated coupon would show up. The
    // C460 values are zero because these coupons have no payment, while C470 still takes 10,00
    // from the item.
    EXPECT_EQ(cupons, (QStringList{
                          QStringLiteral("|C460|2D|00|000030|05032026|0,00|0,00|0,00|||"),
                          QStringLiteral("|C470|A|1,000|0,000|UN|10,00|000|5102|17,00|0,07|0,30|"),
                          QStringLiteral("|C460|2D|00|000031|05032026|0,00|0,00|0,00|||"),
                          QStringLiteral("|C470|A|1,000|0,000|UN|10,00|000|5102|17,00|0,07|0,30|"),
                      }));
    // One C420 for T1700 and one C490 for the 17 % rate. Rows leaking in from the second printer
    // would add T0700 or a 7 % line.
    EXPECT_EQ(Registros(linhas, QStringLiteral("C4[29]0")).size(), 2) << linhas.join(u'\n').toStdString();
}

// A coupon's situation by its cancelled mark: one without the mark was never cancelled, as
// the day's totals that count its items say.
TEST_F(AtoCotepe0908, SituacaoDoCupomPelaMarcaDeCancelado)
{
    ProdutoFiscal(QStringLiteral("A"), 17);
    ReducaoZ(QStringLiteral("SERIE1"), QStringLiteral("0001"), dia, {{QStringLiteral("T1700"), 30.0}});
    const struct {
        const char* cupom;
        const char* marca; // nullptr: no mark at all
        const char* situacao;
    } casos[] = {{"000030", nullptr, "00"}, {"000031", "N", "00"}, {"000032", "S", "02"}};
    for (const auto& c : casos) {
        // A case without a mark is first written as N, and the update below then sets the column
        // to null.
        Cupom(QLatin1String(c.cupom), {{QStringLiteral("Cancelado"), QLatin1String(c.marca ? c.marca : "N")}});
        Item(QLatin1String(c.cupom), QStringLiteral("001"), QStringLiteral("A"), 1, 10.0, 17);
        if (!c.marca)
            banco.con().ExecutaDireto(
                QStringLiteral("update Encerra set Cancelado = null where Cupom = '%1'").arg(QLatin1String(c.cupom)));
    }
    QStringList situacoes;
    // The line starts with a separator, so section 0 is empty, 1 is C460, 3 the situation and 4
    // the coupon number. |C460|2D|02|000032| becomes 000032=02.
    for (const QString& l : Registros(Gera(dia, dia), QStringLiteral("C460")))
        situacoes << l.section(u'|', 4, 4) + u'=' + l.section(u'|', 3, 3);
    EXPECT_EQ(situacoes.join(u' ').toStdString(), "000030=00 000031=00 000032=02");
}

// Three days of a Z each: three day blocks and three H005, each followed by the same H010
// lines; a second generation counts the same; a start after the end makes no day block.
TEST_F(AtoCotepe0908, TresDiasEPeriodoInvertido)
{
    ProdutoFiscal(QStringLiteral("A"), 17);
    // Day d sells d + 1 units at 10.00, giving 10.00, 20.00 and 30.00. Payment and Z total are
    // built from the same expression so that each day balances.
    for (int d = 0; d < 3; ++d) {
        const QString c = QStringLiteral("00004%1").arg(d);
        ReducaoZ(QStringLiteral("SERIE1"), QStringLiteral("0001"), dia.addDays(d),
                 {{QStringLiteral("T1700"), (d + 1) * 10.0}});
        Cupom(c, {{QStringLiteral("Dt_Movimento"), dia.addDays(d)}, {QStringLiteral("VlrDinheiro"), (d + 1) * 10.0}});
        Item(c, QStringLiteral("001"), QStringLiteral("A"), d + 1, 10.0, 17);
    }
    fiscal::TAtoCotepe0908 g(dm, empresa);
    const QStringList linhas = g.Gera(Periodo(dia, dia.addDays(2)));
    // Copied before the second run, so the later comparison is between two runs and not of the
    // generator's counts with themselves.
    const QList<fiscal::ContagemRegistro> contagem = g.CdsContReg();
    EXPECT_EQ(Registros(linhas, QStringLiteral("C405")).size(), 3);
    // The pattern takes H005 and H010 and leaves out the block's H001 and H990.
    const QStringList h = Registros(linhas, QStringLiteral("H0[01][05]"));
    ASSERT_EQ(h.size(), 3 * (1 + 1)) << h.join(u'\n').toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(h[2 * i].startsWith(QStringLiteral("|H005|"))) << h[2 * i].toStdString();
        // The quantity is that of the whole period, not of the day: 1 + 2 + 3 = 6 units at 10,00
        // make 60,00, repeated under each H005.
        EXPECT_EQ(h[2 * i + 1], QStringLiteral("|H010|A|UN|6,000|10,00|60,00|0||||"));
    }
    // Joining leaves the last line without its break, so it is added by hand.
    const QList<fiscalcheck::Achado> achados =
        fiscalcheck::VerificaAtoCotepe(linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();

    // The same object runs again, so Gera has to reset whatever it gathered in the first run, or
    // lines and counts would grow.
    EXPECT_EQ(g.Gera(Periodo(dia, dia.addDays(2))), linhas);
    ASSERT_EQ(g.CdsContReg().size(), contagem.size());
    for (int i = 0; i < contagem.size(); ++i) {
        EXPECT_EQ(g.CdsContReg()[i].Registro, contagem[i].Registro);
        EXPECT_EQ(g.CdsContReg()[i].Quantidade, contagem[i].Quantidade);
    }

    const QStringList invertido = Gera(dia.addDays(2), dia);
    // The printer's own line is written even when the period contains no day; the registers of a
    // day must be missing.
    EXPECT_TRUE(Registros(invertido, QStringLiteral("C4[0-9][0-9]")).filter(QStringLiteral("|C400|")).size() == 1);
    EXPECT_EQ(Registros(invertido, QStringLiteral("C4[0-9][1-9]")).size(), 0);
    EXPECT_EQ(Registros(invertido, QStringLiteral("C405")).size(), 0);
}

// The generated month with exit invoices, read as the connected first printer: the checker
// and the oracle accept the signed file, and the invoice registers are counted.
TEST_F(AtoCotepe0908, MesGeradoPassaNoVerificadorENoOraculo)
{
    gerador::OpcoesMovimento op;
    op.inicio = dia;
    op.dias = 3;
    op.cuponsPorDia = 12;
    op.produtos = 40;
    // Without exit invoices there would be nothing to put in C350, C370 and C390, which the loop
    // at the end requires.
    op.notasSaida = true;
    gerador::GeraMovimento(banco.con(), op);
    TempBaseFolder base;
    const QString chave = base.Path(QStringLiteral("priv_key.pem"));
    CriaChaveEad(chave);
    fiscal::TAtoCotepe0908 g(dm, empresa);
    fiscal::PeriodoAtoCotepe p = Periodo(dia, dia.addDays(2));
    // Periodo names SERIE1, so the serial and number are replaced by those of the generated data's
    // first printer. Both must change together, because the file lists a single printer's coupons.
    p.numSerie = gerador::SerieMaquina(gerador::Maquinas()[0]);
    p.numEcf = gerador::Maquinas()[0];
    const fiscal::ResultadoVendasPeriodo r = fiscal::GeraAtoCotepeArquivo(
        g, p, base.Path() + QLatin1Char('/'), QStringLiteral("LAUDO1"), QDateTime(dia, QTime(9, 8, 7)));
    ASSERT_TRUE(r.gerado) << r.motivo.toStdString();
    // The name is the given prefix, the day and the time run together: LAUDO1, 05032026 and
    // 090807.
    EXPECT_TRUE(r.arquivo.endsWith(QStringLiteral("/LAUDO105032026090807.txt"))) << r.arquivo.toStdString();
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray arquivo = f.readAll();
    const QList<fiscalcheck::Achado> achados = fiscalcheck::VerificaAtoCotepe(arquivo);
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    EXPECT_EQ(ConfereEad(arquivo, chave), QString());
    const QString texto = QString::fromLatin1(arquivo);
    // Looks just for a 9900 entry per register, whatever its count; whether the counts are right
    // is left to the checker above.
    for (const char* registro : {"C350", "C370", "C390", "C405", "C460", "C470", "C490", "C495", "H005", "H010"})
        EXPECT_TRUE(texto.contains(QStringLiteral("|9900|%1|").arg(QLatin1String(registro)))) << registro;
}

// A database that fails in the middle of the day block: no file at all, and the reason.
class DmQueFalha : public sql::teste::DmSemParametros {
public:
    std::unique_ptr<TCursorLinhas> BuscaCuponsDia(const QString&, const QString&, const QString&) override
    {
        // Fails at the day's coupon lookup, after the generation has already begun, which is where
        // a partly built file could be left behind.
        throw std::runtime_error("conexão perdida");
    }
};

TEST(AtoCotepe0908Falha, FalhaNoMeioNaoDeixaArquivo)
{
    // This test builds its own database because the failing data module must be in place from the
    // start; the shared fixture brings its own.
    sql::teste::CadastroTesteCom<DmQueFalha> t;
    // The day gets a Z in both tables, with the serial S that the period below also names, so that
    // there is a day block to enter and the coupon lookup is reached.
    t.banco.Insere(QStringLiteral("reducoesz"), {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                                                  {QStringLiteral("maquina"), QStringLiteral("0001")},
                                                  {QStringLiteral("numserie"), QStringLiteral("S")},
                                                  {QStringLiteral("datamovimento"), QDate(2026, 3, 5)}}});
    t.banco.Insere(QStringLiteral("ReducaoZ_C"), {{{QStringLiteral("NumSerie"), QStringLiteral("S")},
                                                   {QStringLiteral("DataReducao"), QDate(2026, 3, 5)}}});
    TEmpresa empresa;
    empresa.SetCodEmpresa(QStringLiteral("01"));
    TempBaseFolder base;
    fiscal::TAtoCotepe0908 g(t.dm, empresa);
    const fiscal::ResultadoVendasPeriodo r = fiscal::GeraAtoCotepeArquivo(
        g, {QDate(2026, 3, 5), QDate(2026, 3, 5), {}, QStringLiteral("S"), QStringLiteral("0001")},
        base.Path() + QLatin1Char('/'), QStringLiteral("L"), QDateTime(QDate(2026, 3, 5), QTime(1, 2, 3)));
    // The exception has to be turned into a result; if it came out of the call, the test would
    // fail before this line.
    EXPECT_FALSE(r.gerado);
    // The accented letter also checks that the exception's text is decoded correctly on its way
    // into the reason.
    EXPECT_EQ(r.motivo, QStringLiteral("conexão perdida"));
    // No key is created in this test, so the folder starts empty and any file found, even a
    // partial one, comes from the generation.
    EXPECT_EQ(QDir(base.Path()).entryList(QDir::Files), QStringList());
}

} // namespace
