// The layout checker itself: a sound file of each family passes, and each rule fires on a
// file made by hand to break it.
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

using namespace fiscalcheck;

namespace {

// An EAD line of the accepted shape: the three letters and 256 characters. "A" is an upper-case
// hex digit, so the same line in lower case can serve as a broken one.
const QString kEad = QStringLiteral("EAD") + QString(256, QLatin1Char('A'));

// Puts CR LF after each line, the last one included. toLatin1 writes one byte per character, so an
// offset in the strings below is the same offset in the line of the file.
QByteArray Arquivo(const QStringList& linhas)
{
    QByteArray b;
    for (const QString& l : linhas)
        b += l.toLatin1() + "\r\n";
    return b;
}

// After the code come 14 + 14 + 14 + 50 columns, 94 in all with a two-character code. The padding
// is part of the record: a shorter value would shift the fields after it.
QString Cab(const QString& c)
{
    return c + QStringLiteral("12345678000190") + QStringLiteral("ISENTO").leftJustified(14)
           + QString(14, QLatin1Char(' ')) + QStringLiteral("LOJA").leftJustified(50);
}

// The count is what the trailer claims, passed in and not computed, so a case can claim a wrong
// one. It fills six columns: 1 becomes 000001.
QString Fim(const QString& c, int n)
{
    return c + QStringLiteral("12345678000190") + QStringLiteral("ISENTO").leftJustified(14)
           + QString::number(n).rightJustified(6, QLatin1Char('0'));
}

// The widths 2 + 14 + 14 + 50 + 6 + 9 + 8 make 103 columns. An argument must keep its width, 9 for
// the quantity and 8 for the date, so that a case breaks the field and not the length too.
QString E2(const QString& quantidade = QStringLiteral("000000004"), const QString& data = QStringLiteral("09032026"))
{
    return QStringLiteral("E212345678000190") + QStringLiteral("42").leftJustified(14)
           + QStringLiteral("PAO").leftJustified(50) + QStringLiteral("UN").leftJustified(6) + quantidade + data;
}

// These 41 columns follow the three-character code in R02 and in R04 to R07, which puts the serial
// at offset 3 and the model at offset 24.
QString Id()
{
    return QStringLiteral("SERIE1").leftJustified(20) + QLatin1Char(' ') + QStringLiteral("MODELO").leftJustified(20);
}

// Id() does not fit here, because other columns stand between the serial and the model. Both
// values must still equal those of Id(), which the other records repeat.
QString R01()
{
    return QStringLiteral("R01") + QStringLiteral("SERIE1").leftJustified(20) + QLatin1Char(' ')
           + QStringLiteral("ECF-IF ") + QStringLiteral("MARCA").leftJustified(20)
           + QStringLiteral("MODELO").leftJustified(20) + QStringLiteral("01.00").leftJustified(10)
           + QStringLiteral("20250201") + QStringLiteral("101010") + QStringLiteral("001")
           + QString(14 * 5, QLatin1Char('0')) + QStringLiteral("SH").leftJustified(40)
           + QStringLiteral("VorpaneECF").leftJustified(40) + QStringLiteral("1.0").leftJustified(10)
           + QString(32, QLatin1Char('F')) + QStringLiteral("20260301") + QStringLiteral("20260301")
           + QStringLiteral("0104");
}

// A coupon: subtotal 10,00, discount 1,00, net 9,00, paid 9,00 in cash; one item of 10,00.
QString R04(const QString& liquido = QStringLiteral("00000000000900"), const QString& coo = QStringLiteral("000123"))
{
    // The COO stands after 000045 here but before it in R05 and R07. The N that follows the net
    // total is at offset 122, which a test below overwrites.
    return QStringLiteral("R04") + Id() + QStringLiteral("01") + QStringLiteral("000045") + coo
           + QStringLiteral("20260301") + QStringLiteral("00000000001000") + QStringLiteral("0000000000100")
           + QStringLiteral("V") + QString(13, QLatin1Char('0')) + QStringLiteral("V") + liquido + QStringLiteral("N")
           + QString(13, QLatin1Char('0')) + QStringLiteral("D") + QString(40, QLatin1Char(' '))
           + QString(14, QLatin1Char(' '));
}

QString R05(const QString& coo = QStringLiteral("000123"), const QString& total = QStringLiteral("00000000001000"))
{
    // By default the COO is that of R04() and the total, 1000 cents, is its whole subtotal, so one
    // item is enough to make the coupon add up.
    return QStringLiteral("R05") + Id() + QStringLiteral("01") + coo + QStringLiteral("000045") + QStringLiteral("001")
           + QStringLiteral("42").leftJustified(14) + QStringLiteral("PAO").leftJustified(100)
           + QStringLiteral("0001000") + QStringLiteral("UN ") + QStringLiteral("00010000")
           + QString(16, QLatin1Char('0')) + total + QString(7, QLatin1Char(' ')) + QStringLiteral("N")
           + QString(7 + 13 + 13, QLatin1Char('0')) + QStringLiteral("AT") + QStringLiteral("33");
}

QString R07(const QString& valor = QStringLiteral("0000000000900"), const QString& coo = QStringLiteral("000123"))
{
    // The value has 13 digits where the net total of R04 has 14, but both read 900 cents. The
    // 000045 repeats R04, and the zeros after it fill the GNF that a coupon's payment lacks.
    return QStringLiteral("R07") + Id() + QStringLiteral("01") + coo + QStringLiteral("000045")
           + QStringLiteral("000000") + QStringLiteral("DINHEIRO").leftJustified(15) + valor + QStringLiteral("N")
           + QString(13, QLatin1Char('0'));
}

// A non-fiscal receipt of COO 000124 and GNF 000007 and the cash it took: no CCF.
QString R06(const QString& coo = QStringLiteral("000124"))
{
    return QStringLiteral("R06") + Id() + QStringLiteral("01") + coo + QStringLiteral("000007") + QString(6, u'0')
           + QStringLiteral("0000") + QStringLiteral("CN") + QStringLiteral("20260301") + QStringLiteral("101010");
}

QString R07Recibo(const QString& coo = QStringLiteral("000124"), const QString& gnf = QStringLiteral("000007"))
{
    // The reverse of R07(): zeros stand where the coupon has 000045, and the GNF is filled. The
    // defaults repeat the COO and GNF of R06().
    return QStringLiteral("R07") + Id() + QStringLiteral("01") + coo + QStringLiteral("000000") + gnf
           + QStringLiteral("DINHEIRO").leftJustified(15) + QStringLiteral("0000000002000") + QStringLiteral("N")
           + QString(13, QLatin1Char('0'));
}

QString R02(const QChar issqn = QLatin1Char('S'))
{
    // The time starts at offset 80 and the flag is the last character of the record; cases below
    // rely on both places.
    return QStringLiteral("R02") + Id() + QStringLiteral("01") + QStringLiteral("000010") + QStringLiteral("000200")
           + QStringLiteral("000001") + QStringLiteral("20260301") + QStringLiteral("20260301")
           + QStringLiteral("235959") + QStringLiteral("00000000000900") + issqn;
}

// The expected text may be part of a rule or the exact name of a field, so "soma dos R07" and
// "cnpj" both work. The line must match as well.
bool Achou(const QList<Achado>& achados, int linha, const QString& regra)
{
    for (const Achado& a : achados)
        if (a.linha == linha && (a.regra.contains(regra) || a.campo == regra))
            return true;
    return false;
}

} // namespace

TEST(FiscalCheck, ArquivosSaosPassam)
{
    const QByteArray estoque = Arquivo({Cab(QStringLiteral("E1")), E2(), Fim(QStringLiteral("E9"), 1), kEad});
    // Descreve writes one line per finding, so an empty string means none, and a failure prints
    // what was found.
    EXPECT_EQ(Descreve(Verifica(estoque, Estoque())), QString());
    // The coupon's lines meet on COO 000123 and the receipt's on COO 000124 with GNF 000007, so
    // both ways of tying an R07 are exercised.
    const QByteArray movimento = Arquivo({R01(), R02(), R04(), R05(), R06(), R07(), R07Recibo(), kEad});
    EXPECT_EQ(Descreve(Verifica(movimento, MovimentoEcf())), QString());
    // A coupon cancelled while open: its value with the cancel flag, and no means of payment.
    QString cancelado = R04();
    // Offset 122 is column 123, the N after the net total. No R07 is in this file, although the
    // coupon still shows 9,00.
    cancelado.replace(122, 1, QLatin1Char('S'));
    EXPECT_EQ(Descreve(Verifica(Arquivo({R01(), cancelado, R05(), kEad}), MovimentoEcf())), QString());
    // A register file may hold the R01 alone, as for a printer without movement.
    EXPECT_EQ(Descreve(Verifica(Arquivo({R01(), kEad}), MovimentoEcf())), QString());
}

TEST(FiscalCheck, CadaRegraDeArquivoDispara)
{
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        int linha;
        const char* regra;
    };
    const QString cab = Cab(QStringLiteral("E1"));
    const QString fim = Fim(QStringLiteral("E9"), 1);
    const std::vector<Caso> casos = {
        {"LF alone", Arquivo({cab}) + E2().toLatin1() + "\n" + Arquivo({fim, kEad}), 2, "sem CR LF"},
        {"UTF-8 text",
         Arquivo({cab, E2().replace(QStringLiteral("PAO "), QStringLiteral("PÃ"))}).replace("\xC3", "\xC3\x83")
             + Arquivo({fim, kEad}),
         2, "UTF-8"},
        {"header not first", Arquivo({E2(), cab, fim, kEad}), 1, "primeira linha"},
        {"trailer not last", Arquivo({cab, fim, E2(), kEad}), 3, "última linha antes"},
        {"count differs", Arquivo({cab, E2(), E2(), fim, kEad}), 4, "contagem"},
        {"no EAD line", Arquivo({cab, E2(), fim}), 3, "EAD"},
        {"lower-case EAD digits", Arquivo({cab, E2(), fim, kEad.toLower().replace(0, 3, QStringLiteral("EAD"))}), 4,
         "EAD"},
        {"wrong length", Arquivo({cab, E2() + QLatin1Char(' '), fim, kEad}), 2, "tamanho"},
        {"digits field", Arquivo({cab, E2(QStringLiteral("00000000A")), fim, kEad}), 2, "quantidade"},
        {"date field", Arquivo({cab, E2(QStringLiteral("000000004"), QStringLiteral("32132026")), fim, kEad}), 2,
         "data"},
        {"CNPJ differs from the header", Arquivo({cab, E2().replace(2, 1, QStringLiteral("9")), fim, kEad}), 2, "cnpj"},
    };
    for (const Caso& c : casos) {
        // A broken line may yield more than one finding. The case asks that the expected one be
        // among them, not that it be alone.
        const auto achados = Verifica(c.arquivo, Estoque());
        EXPECT_TRUE(Achou(achados, c.linha, QString::fromUtf8(c.regra))) << c.nome << ":\n"
                                                                         << Descreve(achados).toStdString();
    }
}

TEST(FiscalCheck, CadaRegraDoMovimentoDispara)
{
    struct Caso {
        const char* nome;
        QStringList linhas;
        int linha;
        const char* regra;
    };
    // Offset 24 is where the model starts. The replacement also has six characters, so the columns
    // after it stay put and the model alone differs from R01.
    QString outroModelo = R05();
    outroModelo.replace(24, 6, QStringLiteral("OUTRO "));
    // Minute 60 and two letters, in the same six columns, so the length stays right.
    QString horaRuim = R02();
    horaRuim.replace(80, 6, QStringLiteral("2460AA"));
    const std::vector<Caso> casos = {
        {"R02 not ending in S", {R01(), R02(QLatin1Char('N')), kEad}, 2, "terminar em"},
        {"time field", {R01(), horaRuim, kEad}, 2, "hora"},
        {"R05 without its R04", {R01(), R04(), R05(QStringLiteral("000999")), R07(), kEad}, 3, "COO sem R04"},
        {"R07 without its R04",
         {R01(), R04(), R05(), R07(), R07(QStringLiteral("0000000000000"), QStringLiteral("000999")), kEad},
         5,
         "COO sem R04"},
        {"receipt's R07 without its R06",
         {R01(), R06(), R07Recibo(QStringLiteral("000125")), kEad},
         3,
         "COO sem R04 nem R06"},
        {"receipt's R07 with another GNF",
         {R01(), R06(), R07Recibo(QStringLiteral("000124"), QStringLiteral("000008")), kEad},
         3,
         "GNF diferente"},
        {"payments differ from the net total",
         {R01(), R04(), R05(), R07(QStringLiteral("0000000000800")), kEad},
         2,
         "soma dos R07"},
        {"net total not subtotal - discount + surcharge",
         {R01(), R04(QStringLiteral("00000000000800")), R05(), R07(QStringLiteral("0000000000800")), kEad},
         2,
         "subtotal - desconto"},
        {"items differ from the subtotal",
         {R01(), R04(), R05(QStringLiteral("000123"), QStringLiteral("00000000000999")), R07(), kEad},
         2,
         "soma dos R05"},
        {"R01 fields not repeated", {R01(), R04(), outroModelo, R07(), kEad}, 3, "não repete"},
    };
    for (const Caso& c : casos) {
        const auto achados = Verifica(Arquivo(c.linhas), MovimentoEcf());
        EXPECT_TRUE(Achou(achados, c.linha, QString::fromUtf8(c.regra))) << c.nome << ":\n"
                                                                         << Descreve(achados).toStdString();
    }
}
