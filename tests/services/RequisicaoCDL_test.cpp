// The bureau's request line column by column, under the C and the Brazilian locale: the
// issuer, a typed cheque, a guarantee from a CMC7 line, and a field that does not fit.
#include "services/PreencheConsultaCDL.h"

#include "core/registros/classCheque.h"
#include "core/registros/classParametrosCDL.h"

#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include <clocale>

using namespace cdl;

namespace {

// Each TEST_P below runs once per locale name given at the end of the file. The locale is set both
// in Qt and in the C library, so a decimal comma or a thousands separator that slips into a
// numeric column through either route makes the exact column comparisons fail in the pt_BR run.
class RequisicaoCdl : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // QLocale() yields the current default, so it has to be read before setDefault replaces
        // it; TearDown puts it back for the tests that follow in the same process.
        anterior_ = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        // QLocale takes the bare name "pt_BR", while setlocale needs the system's name with its
        // encoding, hence the mapping. Only the numeric category changes.
        std::setlocale(LC_NUMERIC, std::string(GetParam()) == "C" ? "C" : "pt_BR.UTF-8");
        params_.Acesso = QStringLiteral("7");
        params_.Operador = QStringLiteral("4321");
        params_.Senha = QStringLiteral("segredo1");
    }
    void TearDown() override
    {
        QLocale::setDefault(anterior_);
        std::setlocale(LC_NUMERIC, "C");
    }

    // Builds the line in the two production steps, fields first and then the layout, and expects
    // no refusal. The check is an EXPECT because ASSERT macros cannot be used in a function that
    // returns a value.
    QString Linha(const TCheque& cheque, const char* servico, bool sintetica = false)
    {
        const TLinhaRequisicao r =
            MontaLinhaRequisicao(PreencheRequisicao(cheque, QLatin1String(servico), params_, sintetica));
        EXPECT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
        return r.linha;
    }

    TParametrosCDL params_;

private:
    QLocale anterior_;
};

// Columns are counted from 1 and both ends are included, as in a layout table. Colunas(linha, 28,
// 45) becomes mid(27, 18): ten columns of operator and eight of password.
std::string Colunas(const QString& linha, int inicio, int fim)
{
    return linha.mid(inicio - 1, fim - inicio + 1).toStdString();
}

TEST_P(RequisicaoCdl, IssuerAndConstantsSitAtTheirColumns)
{
    TCheque cheque;
    cheque.SetCnpjCpf(QStringLiteral("12345678909"));
    cheque.SetTipoPessoa(QStringLiteral("F"));
    const QString linha = Linha(cheque, "01", true);
    // 264 columns and the closing carriage return. This is an ASSERT because the column checks
    // below mean nothing on a line of another length.
    ASSERT_EQ(linha.size(), 265);
    EXPECT_EQ(linha.back(), QLatin1Char('\r'));
    EXPECT_EQ(Colunas(linha, 1, 11), "SPC10001107");
    EXPECT_EQ(Colunas(linha, 12, 27), "20              ");
    // The operator "4321" is filled with zeros on the left to ten columns; the password takes the
    // eight after it.
    EXPECT_EQ(Colunas(linha, 28, 45), "0000004321segredo1");
    // Column 46 is 1 for a person of type F. The document has fourteen columns, so the eleven
    // digits of a CPF get three leading zeros.
    EXPECT_EQ(Colunas(linha, 46, 60), "100012345678909");
    EXPECT_EQ(Colunas(linha, 61, 79), "                01 ");
    EXPECT_EQ(Colunas(linha, 80, 86), "0000000"); // no bank: every cheque field empty
    EXPECT_EQ(Colunas(linha, 168, 170), "000");
    // The `sintetica` argument decides this column: S here, A when it is left false as in the
    // calls below.
    EXPECT_EQ(Colunas(linha, 213, 213), "S");
    EXPECT_EQ(Colunas(linha, 253, 264), std::string(12, ' '));

    cheque.SetTipoPessoa(QStringLiteral("J"));
    cheque.SetCnpjCpf(QStringLiteral("11222333000181"));
    EXPECT_EQ(Colunas(Linha(cheque, "01"), 46, 60), "211222333000181");
    EXPECT_EQ(Colunas(Linha(cheque, "01"), 213, 213), "A");
    // With the type left empty the code in column 46 must come from the document: fourteen digits
    // give 2.
    cheque.SetTipoPessoa(QString());
    EXPECT_EQ(Colunas(Linha(cheque, "01"), 46, 46), "2") << "a typed cheque's CNPJ by its size";
}

TEST_P(RequisicaoCdl, TypedChequeGoesAsBankData)
{
    TCheque cheque;
    cheque.SetCnpjCpf(QStringLiteral("12345678909"));
    cheque.SetBanco(QStringLiteral("0237"));
    cheque.SetAgencia(QStringLiteral("1234"));
    cheque.SetConta(QStringLiteral("98765"));
    cheque.SetDigConta(QStringLiteral("4"));
    cheque.SetNumCheque(QStringLiteral("850001"));
    cheque.SetDigCheque(QStringLiteral("3"));
    cheque.SetValor(1234.56);
    const QString linha = Linha(cheque, "02");
    EXPECT_EQ(Colunas(linha, 77, 79), "02D");
    // Numeric and text fields fill differently: bank "0237" shrinks to three digits, while the
    // account and its digit start at the left and are filled with spaces to 15 and 2 columns. 3 +
    // 4 + 15 + 2 + 6 + 1 gives the 31 columns read.
    EXPECT_EQ(Colunas(linha, 80, 110), "2371234"
                                       "98765          "
                                       "4 "
                                       "8500013");
    // No CMC7 line was set, so its thirty columns are zeros. The value columns after it are zeros
    // too: service 02 does not send the 1234.56 set above, which service 50 does.
    EXPECT_EQ(Colunas(linha, 111, 154), std::string(44, '0'));
    // Dates that were never set are not blank: they go as 30/12/1899, whole here and as month and
    // year in columns 204 to 209.
    EXPECT_EQ(Colunas(linha, 160, 167), "30121899");
    EXPECT_EQ(Colunas(linha, 204, 209), "121899");
}

TEST_P(RequisicaoCdl, GuaranteeTakesTheCmc7Line)
{
    TCheque cheque;
    cheque.SetCnpjCpf(QStringLiteral("12345678909"));
    //                           1234567890123456789012345678901234
    cheque.SetCmc7(QStringLiteral("<23712345<0180000855>412345678901:"));
    cheque.SetValor(1234.56);
    cheque.SetDtEntrada(QStringLiteral("15/03/2027"));
    cheque.SetDtConta(QStringLiteral("01/07/2019"));
    cheque.SetTelefone(QStringLiteral("(11) 3456-7890"));
    const QString linha = Linha(cheque, "50");
    EXPECT_EQ(Colunas(linha, 79, 79), "C");
    // The CMC7 line replaces the typed bank data, whose columns are still filled by kind: zeros
    // for bank, branch and cheque number, spaces for the account and its digit.
    EXPECT_EQ(Colunas(linha, 80, 110), std::string(3 + 4, '0') + std::string(15 + 2, ' ') + std::string(7, '0'));
    // The 34 characters read from the cheque lose their four separators, which leaves 8 + 10 + 12
    // = 30 digits.
    EXPECT_EQ(Colunas(linha, 111, 140), "23712345"
                                        "0180000855"
                                        "412345678901");
    // The value goes in cents without a separator, 1234.56 as twelve digits ending in 123456, so
    // it must read the same under both locales.
    EXPECT_EQ(Colunas(linha, 141, 154), "01"
                                        "000000123456");
    EXPECT_EQ(Colunas(linha, 160, 167), "15032027");
    // The telephone loses its punctuation and is split into an area code of three columns and a
    // number of ten. The account's opening date keeps only month and year, 01/07/2019 giving
    // 072019.
    EXPECT_EQ(Colunas(linha, 191, 212), "011"
                                        "0034567890"
                                        "072019"
                                        "018");
    // A mobile number goes whole: its nine digits after the area code.
    cheque.SetTelefone(QStringLiteral("(11) 99999-0001"));
    EXPECT_EQ(Colunas(Linha(cheque, "50"), 191, 203), "011"
                                                      "0999990001");
}

TEST_P(RequisicaoCdl, FieldLongerThanItsWidthIsRefused)
{
    TCheque cheque;
    cheque.SetCnpjCpf(QStringLiteral("12345678909"));
    // Eleven digits for a field of ten. The line must come back empty rather than with the number
    // cut, since a shortened operator would be a different one; the message names the field and
    // its width.
    params_.Operador = QStringLiteral("12345678901");
    const TLinhaRequisicao r = MontaLinhaRequisicao(PreencheRequisicao(cheque, QStringLiteral("01"), params_, false));
    EXPECT_TRUE(r.linha.isEmpty());
    EXPECT_EQ(r.recusa, QStringLiteral("Campo 5 da consulta ao CDL excede 10 posições."));
}

TEST_P(RequisicaoCdl, PasswordIsMaskedForTheDiagnosticsFile)
{
    TCheque cheque;
    cheque.SetCnpjCpf(QStringLiteral("12345678909"));
    const QString linha = Linha(cheque, "01");
    const QString mascarada = MascaraSenha(linha);
    EXPECT_EQ(Colunas(mascarada, 38, 45), "********");
    // left(37) ends just before the password and mid(45), counted from 0, starts at column 46,
    // just after it. Together they show that the mask changes neither another column nor the
    // length.
    EXPECT_EQ(mascarada.left(37), linha.left(37));
    EXPECT_EQ(mascarada.mid(45), linha.mid(45));
}

INSTANTIATE_TEST_SUITE_P(Locales, RequisicaoCdl, ::testing::Values("C", "pt_BR"));

} // namespace
