// The texts exchanged with the TEF managers, byte for byte, under the C and the Brazilian
// locale: amounts in cents, identifications added to, responses read field by field, and
// the confirmation and undo built from a kept response.
#include "services/ProtocoloTefDiscado.h"

#include "platform/CodePage.h"

#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include <clocale>

using namespace tefdiscado;

namespace {

// Runs each test once under "C" and once under pt_BR (decimal comma).
class ProtocoloTef : public ::testing::TestWithParam<const char*> {
protected:
    // Both settings matter: QLocale's default governs Qt conversions that use it, and LC_NUMERIC
    // governs the C library's. With a decimal comma in force, an amount formatted or parsed
    // through either would differ from the "C" run.
    void SetUp() override
    {
        // Taken before the default changes, so TearDown can put back what the test found.
        anterior_ = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        std::setlocale(LC_NUMERIC, std::string(GetParam()) == "C" ? "C" : "pt_BR.UTF-8");
    }
    // Both settings are global to the process and would otherwise carry over into later tests. "C"
    // is the numeric locale a C or C++ program starts with.
    void TearDown() override
    {
        QLocale::setDefault(anterior_);
        std::setlocale(LC_NUMERIC, "C");
    }

private:
    QLocale anterior_;
};

// Lets the tables use plain line feeds while the protocol text has CR LF. Pass it text with bare
// line feeds: an existing CR LF would become CR CR LF.
QString Crlf(const char* linhas)
{
    return QString::fromUtf8(linhas).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// A fixed "today" passed to LeResposta, so the fallback for an invalid date can be compared
// exactly.
const QDate kHoje(2026, 3, 15);

} // namespace

TEST_P(ProtocoloTef, PedidosCampoACampo)
{
    // The padding is deliberate input for the CHQ case: " F " and " 98765 " come out trimmed and
    // bank 0237 loses its leading zero as 237, while 000123 keeps its zeros.
    TDadosCheque cheque{QStringLiteral(" F "),     QStringLiteral("12345678909"), QDate(2026, 4, 1),
                        QStringLiteral("0237"),    QStringLiteral("1234"),        QStringLiteral("5"),
                        QStringLiteral(" 98765 "), QStringLiteral("0"),           QStringLiteral("000123"),
                        QStringLiteral("7")};
    // Amounts are in cents, but the padding depends on the request: CRT fills to three digits, so
    // 0.50 is 050 and 0.05 is 005, while CHQ and CNC write 0.50 as 50. CNC also sends the given
    // identification plus one, 41 becoming 42, where the others send theirs trimmed but otherwise
    // unchanged. Dates are written day, month, year without separators.
    const struct {
        const char* nome;
        QString pedido;
        const char* esperado;
    } casos[] = {
        {"atv", RequisicaoAtv(QTime(9, 5, 7)), "000-000 = ATV\n001-000 = 090507\n999-999 = 0\n"},
        {"crt abaixo de um real", RequisicaoCrt(QStringLiteral(" 0000000041 "), QStringLiteral(" 123 "), 0.50),
         "000-000 = CRT\n001-000 = 0000000041\n002-000 = 123\n003-000 = 050\n999-999 = 0\n"},
        {"crt", RequisicaoCrt(QStringLiteral("0000000041"), QStringLiteral("123"), 12.34),
         "000-000 = CRT\n001-000 = 0000000041\n002-000 = 123\n003-000 = 1234\n999-999 = 0\n"},
        {"crt cinco centavos", RequisicaoCrt(QStringLiteral("1"), QStringLiteral("9"), 0.05),
         "000-000 = CRT\n001-000 = 1\n002-000 = 9\n003-000 = 005\n999-999 = 0\n"},
        {"chq", RequisicaoChq(QStringLiteral("0000000041"), QStringLiteral("123"), 0.50, cheque),
         "000-000 = CHQ\n001-000 = 0000000041\n002-000 = 123\n003-000 = 50\n006-000 = F\n007-000 = 12345678909\n"
         "008-000 = 01042026\n033-000 = 237\n034-000 = 1234\n035-000 = 5\n036-000 = 98765\n037-000 = 0\n"
         "038-000 = 000123\n039-000 = 7\n999-999 = 0\n"},
        {"cnc",
         *RequisicaoCnc(QStringLiteral("0000000041"), 0.50, QStringLiteral("REDECARD"), QStringLiteral(" 0001 "),
                        QDate(2026, 3, 10), QStringLiteral("102030")),
         "000-000 = CNC\n001-000 = 0000000042\n003-000 = 50\n010-000 = REDECARD\n012-000 = 0001\n"
         "022-000 = 10032026\n023-000 = 102030\n999-999 = 0\n"},
        {"adm", RequisicaoAdm(QStringLiteral(" 0000000050 ")), "000-000 = ADM\n001-000 = 0000000050\n999-999 = 0\n"},
        {"pag", RequisicaoPag(QStringLiteral("0000000051")), "000-000 = PAG\n001-000 = 0000000051\n999-999 = 0\n"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.pedido, Crlf(c.esperado)) << c.nome;
}

TEST_P(ProtocoloTef, IdentificacaoSeguinte)
{
    // The result is filled with zeros to ten digits, so 7 becomes 0000000008. Past ten digits it
    // grows to eleven instead of wrapping round to zero.
    EXPECT_EQ(IdentificacaoSeguinte(QStringLiteral("0000000041")), QStringLiteral("0000000042"));
    EXPECT_EQ(IdentificacaoSeguinte(QStringLiteral(" 9999999999 ")), QStringLiteral("10000000000"));
    EXPECT_EQ(IdentificacaoSeguinte(QStringLiteral("7")), QStringLiteral("0000000008"));
    // Anything other than plain digits gives no value, including a sign, a decimal point and an
    // empty text.
    for (const char* invalida : {"CHEQUE", "", "12a", "-5", "1.5"})
        EXPECT_FALSE(IdentificacaoSeguinte(QString::fromLatin1(invalida))) << invalida;
    // RequisicaoCnc needs the next identification, so one that cannot be incremented yields no
    // request at all. Callers must test the result before dereferencing it.
    EXPECT_FALSE(RequisicaoCnc(QStringLiteral("CHEQUE"), 0, {}, {}, {}, {}));
}

TEST_P(ProtocoloTef, RespostaCompletaLidaCampoACampo)
{
    // Field 028 says how many of the following lines belong to the receipt. With 3, the two 029
    // lines and the first 030 are taken, so the message comes from the second 030. Enclosing
    // quotes are removed from receipt lines, but the trailing space of the unquoted one is kept.
    const TResposta r = LeResposta(Crlf("000-000 = CRT\n001-000 = 0000000123\n002-000 = 456\n003-000 = 1234\n"
                                        "009-000 = 0\n010-000 = REDECARD\n011-000 = 10\n012-000 = 000987\n"
                                        "022-000 = 10032026\n023-000 = 235959\n027-000 = FIN01\n028-000 = 3\n"
                                        "029-001 = \"CARTÃO DE CRÉDITO\"\n029-002 = VALOR: 12,34 \n"
                                        "030-000 = fora da contagem\n030-000 = APROVADA\n999-999 = 0\n"),
                                   kHoje);
    EXPECT_TRUE(r.temIdentificacao);
    EXPECT_EQ(r.identificacao, QStringLiteral("0000000123"));
    // The comparison ignores zero padding: 123 matches 0000000123.
    EXPECT_TRUE(MesmaIdentificacao(QStringLiteral("123"), r));
    EXPECT_FALSE(MesmaIdentificacao(QStringLiteral("124"), r));
    // An empty expected identification accepts this response, which does carry a 001.
    EXPECT_TRUE(MesmaIdentificacao(QString(), r));
    EXPECT_EQ(r.cupom, QStringLiteral("456"));
    // Field 003 is in cents, so 1234 is read as 12.34.
    EXPECT_DOUBLE_EQ(r.valor, 12.34);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.rede, QStringLiteral("REDECARD"));
    EXPECT_EQ(r.tipoTransacao, QStringLiteral("10"));
    EXPECT_EQ(r.documento, QStringLiteral("000987"));
    EXPECT_EQ(r.data, QDate(2026, 3, 10));
    EXPECT_EQ(r.hora, QStringLiteral("23:59:59"));
    EXPECT_EQ(r.finalizacao, QStringLiteral("FIN01"));
    // The third counted line is not a receipt line: consumed, not printed.
    EXPECT_EQ(r.comprovante, (QStringList{QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("VALOR: 12,34 ")}));
    EXPECT_EQ(r.mensagem, QStringLiteral("APROVADA"));
    EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(u'|').toStdString();
}

TEST_P(ProtocoloTef, CamposIlegiveisNuncaLevantam)
{
    // A bad field leaves its default and reading goes on: status stays 9 without a readable 009,
    // and the value stays 0. A short 023 is kept as it came, 1230, with a warning. When 028
    // promises 5 lines and one 029 line follows, that line is kept and a warning is added; with
    // 028 at 0 the 029 line is passed over silently.
    const struct {
        const char* nome;
        const char* texto;
        int status;
        double valor;
        QString hora;
        int linhas;
        bool aviso;
    } casos[] = {
        {"009 texto", "009-000 = A\n", 9, 0, {}, 0, false},
        {"003 com letra", "003-000 = 12x\n009-000 = 0\n", 0, 0, {}, 0, true},
        {"023 curta", "023-000 = 1230\n", 9, 0, QStringLiteral("1230"), 0, true},
        {"028 zero", "028-000 = 0\n029-001 = \"NAO\"\n", 9, 0, {}, 0, false},
        {"028 texto", "028-000 = X\n029-001 = SOLTA\n", 9, 0, {}, 0, true},
        {"028 alem do fim", "028-000 = 5\n029-001 = \"UMA\"\n999-999 = 0\n", 9, 0, {}, 1, true},
        {"linha sem igual", "LINHA SOLTA\n009-000 = 0\n", 0, 0, {}, 0, true},
        {"campo nao numerico", "0A9-000 = 1\n", 9, 0, {}, 0, true},
    };
    for (const auto& c : casos) {
        // An exception thrown here would fail the test, so reaching the checks is itself part of
        // what is tested.
        const TResposta r = LeResposta(Crlf(c.texto), kHoje);
        EXPECT_EQ(r.status, c.status) << c.nome;
        EXPECT_DOUBLE_EQ(r.valor, c.valor) << c.nome;
        EXPECT_EQ(r.hora, c.hora) << c.nome;
        EXPECT_EQ(r.comprovante.size(), c.linhas) << c.nome;
        EXPECT_EQ(!r.avisos.isEmpty(), c.aviso) << c.nome;
        EXPECT_FALSE(r.temIdentificacao) << c.nome;
        EXPECT_FALSE(MesmaIdentificacao(QStringLiteral("1"), r)) << c.nome << ": no 001 answers no request";
    }
}

TEST_P(ProtocoloTef, DataInvalidaEHoje)
{
    // 31022024 has the right shape but names 31 February, so the calendar is checked as well as
    // the digits. A 022 that is present but unusable gives today, unlike a missing one below.
    for (const char* data : {"31022024", "99999999", "abc", ""})
        EXPECT_EQ(LeResposta(Crlf("022-000 = ") + QLatin1String(data) + QStringLiteral("\r\n"), kHoje).data, kHoje)
            << data;
    EXPECT_FALSE(LeResposta(Crlf("009-000 = 0\n"), kHoje).data) << "no 022 keeps the last date";
}

TEST_P(ProtocoloTef, ArquivoInteiroSoComALinha999)
{
    EXPECT_TRUE(ArquivoInteiro(Crlf("000-000 = CRT\n999-999 = 0\n")));
    // The closing 999 line counts even without a line end, which is how RequisicaoConfirmacao
    // writes it.
    EXPECT_TRUE(ArquivoInteiro(QStringLiteral("000-000 = CNF\r\n999-999 = 0")));
    EXPECT_FALSE(ArquivoInteiro(Crlf("000-000 = CRT\n001-000 = 1\n")));
    EXPECT_FALSE(ArquivoInteiro(QString()));
}

// The golden CNF and NCN of one kept response: 001 plus one, the copied fields in file
// order, the 999 line last without a line end.
TEST_P(ProtocoloTef, ConfirmacaoEDesfazimento)
{
    // 027 stands before 010 on purpose: the expected texts keep that order, so sorting the copied
    // fields by number would fail.
    const QString resposta = Crlf("000-000 = CRT\n001-000 = 0000000041\n002-000 = 123\n003-000 = 1234\n"
                                  "009-000 = 0\n027-000 = FIN\n010-000 = REDECARD\n012-000 = 000987\n"
                                  "028-000 = 1\n029-001 = \"X\"\n999-999 = 0\n");
    // The confirmation copies the receipt number in 002, which the undo below leaves out. Neither
    // carries over the amount, the status or the receipt lines.
    const QByteArray cnf = "000-000 = CNF\r\n001-000 = 0000000042\r\n002-000 = 123\r\n027-000 = FIN\r\n"
                           "010-000 = REDECARD\r\n012-000 = 000987\r\n999-999 = 0";
    const QByteArray ncn = "000-000 = NCN\r\n001-000 = 0000000042\r\n027-000 = FIN\r\n"
                           "010-000 = REDECARD\r\n012-000 = 000987\r\n999-999 = 0";
    // The flag selects the undo when true and the confirmation when false. Comparing Windows-1252
    // bytes checks the text in a single-byte encoding, line ends included.
    EXPECT_EQ(plataforma::ParaCp1252(*RequisicaoConfirmacao(resposta, false)), cnf);
    EXPECT_EQ(plataforma::ParaCp1252(*RequisicaoConfirmacao(resposta, true)), ncn);

    // replace() changes the string in place, so it works on a copy and the kept response stays
    // intact for the next case.
    const QString semComprovante =
        QString(resposta).replace(QStringLiteral("028-000 = 1"), QStringLiteral("028-000 = 0"));
    EXPECT_FALSE(RequisicaoConfirmacao(semComprovante, true)) << "nothing printed, nothing to undo";
    // A receipt count of zero holds back the undo but not the confirmation.
    EXPECT_TRUE(RequisicaoConfirmacao(semComprovante, false));
    // The whole line goes, line end included. Without 001 there is no number to add one to, so no
    // confirmation can be built.
    const QString semId = QString(resposta).replace(QStringLiteral("001-000 = 0000000041\r\n"), QString());
    EXPECT_FALSE(RequisicaoConfirmacao(semId, false));
}

// The locale name becomes the test's suffix. GoogleTest accepts just letters, digits and
// underscores there, so a value such as pt-BR would need converting first.
INSTANTIATE_TEST_SUITE_P(Locais, ProtocoloTef, ::testing::Values("C", "pt_BR"),
                         [](const auto& info) { return std::string(info.param); });
