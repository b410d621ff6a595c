// The SiTef dialogue's pieces without the library: amounts, restrictions, reasons, the
// fields a reply carries and the exchange buffer's bounds.
#include "core/interfaces/ClassTef.h"
#include "services/CamposSiTef.h"
#include "services/CliSiTef.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CamposSiTef, ValorEmCentavosInteiros)
{
    // 0.29 is the case that needs rounding: 0.29 * 100 is slightly under 29 in binary floating
    // point, and cutting it off would give 28. Five cents is "5", with no leading zeros.
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{12.34, "1234"}, {0.29, "29"}, {0.0, "0"}, {1000.0, "100000"}, {0.05, "5"}};
    for (const auto& c : casos)
        EXPECT_EQ(sitef::TextoValor(c.valor), QLatin1String(c.texto)) << c.valor;
    // The flag selects one of two fixed lists, each in brackets with semicolons between the codes.
    EXPECT_EQ(sitef::Restricoes(false), QStringLiteral("[10;11;12;13;14]"));
    EXPECT_EQ(sitef::Restricoes(true), QStringLiteral("[15;20;25;31;32;33;34;35;36;40]"));
}

TEST(CamposSiTef, NomesDaRede)
{
    // Type 131 turns a code into a name: text that is not a number gives the "Outra" name, while
    // the unlisted number 9 gives an empty one. Type 590 stores the text as it came.
    const struct {
        int tipo;
        const char* buffer;
        const char* rede;
    } casos[] = {{131, "4", "Visanet"}, {131, "5", "Redecard"}, {131, "1", "Tecban"}, {131, "x", "Outra, não definida"},
                 {131, "9", ""},        {590, "CIELO", "CIELO"}};
    // A new TTef for each row keeps a name set by an earlier row from hiding a field that stored
    // nothing.
    for (const auto& c : casos) {
        TTef tef;
        sitef::ArmazenaCampo(tef, c.tipo, QString::fromUtf8(c.buffer));
        EXPECT_EQ(tef.NomeRede, QString::fromUtf8(c.rede)) << c.tipo << ' ' << c.buffer;
    }
    // Here both fields go into one TTef, since 132 adds its name after the one 131 left, with " -
    // " between them.
    TTef tef;
    sitef::ArmazenaCampo(tef, 131, QStringLiteral("4"));
    sitef::ArmazenaCampo(tef, 132, QStringLiteral("2"));
    EXPECT_EQ(tef.NomeRede, QStringLiteral("Visanet - Mastercard"));
    // Text that is not a number is named as code 0 is, but an unlisted number such as 9 gets no
    // name.
    for (const auto& [codigo, bandeira] : {std::pair{"0", "Outro, não definido"},
                                           {"6", "Sidecard (Redecard)"},
                                           {"10", "Fininvest"},
                                           {"9", ""},
                                           {"z", "Outro, não definido"}})
        EXPECT_EQ(sitef::NomeBandeira(QString::fromUtf8(codigo)), QString::fromUtf8(bandeira)) << codigo;
}

TEST(CamposSiTef, CamposDaResposta)
{
    TTef tef;
    tef.Valor = 1.0;
    sitef::ArmazenaCampo(tef, 100, QStringLiteral("00"));
    sitef::ArmazenaCampo(tef, 111, QStringLiteral("APROVADA"));
    // One field fills two members: the first eight digits become the date, the last six the time
    // with colons.
    sitef::ArmazenaCampo(tef, 105, QStringLiteral("20260310235959"));
    sitef::ArmazenaCampo(tef, 120, QStringLiteral("AUT77"));
    // Type 134 is stored twice, as the document number and as the identification.
    sitef::ArmazenaCampo(tef, 134, QStringLiteral("000123456"));
    EXPECT_EQ(tef.TipoTransacao, QStringLiteral("00"));
    EXPECT_EQ(tef.MensagemOperador, QStringLiteral("APROVADA"));
    EXPECT_EQ(tef.Data, QDate(2026, 3, 10));
    EXPECT_EQ(tef.Hora, QStringLiteral("23:59:59"));
    EXPECT_EQ(tef.Autenticacao, QStringLiteral("AUT77"));
    EXPECT_EQ(tef.NumeroDocumento, QStringLiteral("000123456"));
    EXPECT_EQ(tef.Identificacao, QStringLiteral("000123456"));

    // Type 146 carries a decimal with a point, 591 whole cents, so "1234" is 12.34. Text that
    // cannot be read leaves the amount as it was.
    const struct {
        int tipo;
        const char* buffer;
        double valor;
    } valores[] = {{146, "12.5", 12.5}, {146, "abc", 1.0}, {591, "1234", 12.34}, {591, "x", 1.0}};
    for (const auto& c : valores) {
        TTef t;
        // Starting from 1.0 rather than zero shows the difference between an amount left alone and
        // one overwritten with a failed conversion's 0.
        t.Valor = 1.0;
        sitef::ArmazenaCampo(t, c.tipo, QString::fromLatin1(c.buffer));
        EXPECT_DOUBLE_EQ(t.Valor, c.valor) << c.tipo << ' ' << c.buffer;
    }
}

// Each receipt field is appended to the text so far and split again into lines.
TEST(CamposSiTef, ComprovanteAcrescentado)
{
    TTef tef;
    // The line break that ends this text must not leave an empty line before the next field's
    // lines.
    sitef::ArmazenaCampo(tef, 121, QStringLiteral("VIA CLIENTE\nCARTÃO 1234\n"));
    // "\r\n" counts as one break, and no "\r" stays in the line.
    sitef::ArmazenaCampo(tef, 122, QStringLiteral("VIA LOJA\r\nAUT 55"));
    // A type the function does not know must leave the receipt untouched.
    sitef::ArmazenaCampo(tef, 999, QStringLiteral("ignorado"));
    EXPECT_EQ(tef.Comprovante, (QStringList{"VIA CLIENTE", "CARTÃO 1234", "VIA LOJA", "AUT 55"}));
}

TEST(CamposSiTef, MotivosDosCodigos)
{
    EXPECT_EQ(sitef::MotivoConfiguracao(10),
              QStringLiteral("O PinPad não está devidamente configurado no arquivo CliSiTef.ini !"));
    // An unknown code gives an empty text here, whereas the start codes below fall back to a
    // general message for 0 and -6.
    EXPECT_EQ(sitef::MotivoConfiguracao(99), QString());
    EXPECT_EQ(sitef::MotivoInicio(5), QStringLiteral("Negada pelo autorizador !"));
    EXPECT_EQ(sitef::MotivoInicio(0), QStringLiteral("Erro detectado internamente na rotina !"));
    EXPECT_EQ(sitef::MotivoInicio(-6), QStringLiteral("Erro detectado internamente na rotina !"));
}

TEST(CamposSiTef, BufferDentroDosLimites)
{
    // One character longer than the exchange buffer, so that a write past its end lands on the
    // guard and not outside the vector.
    std::vector<char> buffer(size_t(kTamanhoBufferSiTef) + 1, 'x');
    buffer.back() = '#'; // a guard after the buffer
    // A limit of 0 means no limit but the buffer's own: the 30000 digits are cut to 20000 and
    // still end in NUL.
    sitef::EscreveBuffer(buffer.data(), QString(30000, u'9'), 0);
    EXPECT_EQ(buffer[size_t(kTamanhoBufferSiTef) - 1], '\0');
    EXPECT_EQ(buffer.back(), '#');
    EXPECT_EQ(sitef::LeBuffer(buffer.data()).size(), 20000);

    // A limit above 0 cuts the text. The short text must also bring its own NUL, or the digits of
    // the earlier write would follow it.
    sitef::EscreveBuffer(buffer.data(), QStringLiteral("123456"), 4);
    EXPECT_EQ(sitef::LeBuffer(buffer.data()), QStringLiteral("1234"));
    // The buffer holds one byte for each accented letter, C7 for Ç and C3 for Ã, not UTF-8's two.
    sitef::EscreveBuffer(buffer.data(), QStringLiteral("AÇÃO"), 0);
    EXPECT_EQ(QByteArray(buffer.data()), QByteArray("A\xc7\xc3O"));
    EXPECT_EQ(sitef::LeBuffer(buffer.data()), QStringLiteral("AÇÃO"));

    // A library text with no NUL is read only up to the buffer's last character.
    std::fill(buffer.begin(), buffer.end() - 1, 'y');
    // The fill stopped before the guard, so no NUL is left in the buffer and only the reader's own
    // bound can end the text.
    EXPECT_EQ(sitef::LeBuffer(buffer.data()).size(), 20000);
}
