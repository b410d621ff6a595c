// Reading the register file's lines: the field rules, the refusals and damaged input.
#include "data/integracao/RegistrosCadastro.h"

#include "harness/LinhaCadastro.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using cadastros::LeRegistro;
using cadastros::Registro;
using linhacadastro::Linha;

// These tests build fixed-column lines with Linha, from a record type and pairs of column and
// text, and check what LeRegistro makes of them. Columns count from 1, and the type character sits
// in column 1. A line ends in one of three ways: an empty result, a Registro whose values are
// asked for by name through Coluna or Auxiliar, or an ErroCampo. Le serves the tests that expect a
// record, and turns an empty result into an exception so that it is never dereferenced. The last
// two tests replace hand-written lines with seeded random ones, first well formed and then
// damaged.
Registro Le(const QString& linha)
{
    auto r = LeRegistro(linha);
    if (!r)
        throw std::runtime_error("line not read");
    return *r;
}

TEST(RegistrosCadastro, CabecalhoSoOExato)
{
    // Blanks after the header text are accepted, while a change to its first character alone is
    // enough to refuse it.
    EXPECT_TRUE(cadastros::CabecalhoValido(linhacadastro::Cabecalho()));
    EXPECT_TRUE(cadastros::CabecalhoValido(linhacadastro::Cabecalho() + QStringLiteral("   ")));
    EXPECT_FALSE(cadastros::CabecalhoValido(QStringLiteral("0ZUV INFORMATICA")));
    EXPECT_FALSE(cadastros::CabecalhoValido(QString(linhacadastro::Cabecalho()).replace(0, 1, u'1')));
    EXPECT_FALSE(cadastros::CabecalhoValido(QString()));
}

TEST(RegistrosCadastro, LinhasVaziasEDeOutrosTiposNaoContam)
{
    // An empty line, an unknown type and a header-like line give an empty result rather than an
    // ErroCampo, so a caller can skip them without handling an error.
    EXPECT_FALSE(LeRegistro(QString()));
    EXPECT_FALSE(LeRegistro(QStringLiteral("X qualquer coisa")));
    EXPECT_FALSE(LeRegistro(QStringLiteral("0ZUV INFORMATICA")));
}

TEST(RegistrosCadastro, ProdutoComTodasAsRegras)
{
    // The numbers carry implied decimals: "01800" is 1800 / 100 = 18 and "00250" is 2.5. The price
    // has three decimals, so "    1.234" loses its dot, becomes 1234 and is divided by 1000. Texts
    // such as the reference and the unit lose the blanks around them, but the group code keeps its
    // own.
    const Registro r = Le(Linha(u'1', {{2, QStringLiteral("  REF-1  ")},
                                       {22, QStringLiteral(" ARROZ 5KG ")},
                                       {72, QStringLiteral("01 ")},
                                       {75, QStringLiteral("002")},
                                       {78, QStringLiteral("01800")},
                                       {83, QStringLiteral("10000")},
                                       {88, QStringLiteral("F")},
                                       {89, QStringLiteral("00250")},
                                       {94, QStringLiteral(" UN ")},
                                       {98, QStringLiteral("    1.234")},
                                       {107, QStringLiteral("03000")},
                                       {112, QStringLiteral("  120 ")},
                                       {118, QStringLiteral("01200")},
                                       {123, QStringLiteral("00500")},
                                       {128, QStringLiteral("060")},
                                       {131, QStringLiteral("S")},
                                       {132, QStringLiteral("S")},
                                       {133, QStringLiteral(" 1006.10.10 ")}}));
    EXPECT_EQ(r.Coluna(QStringLiteral("REFERENCIA")).toString(), u"REF-1");
    EXPECT_EQ(r.Coluna(QStringLiteral("DESCRICAO")).toString(), u"ARROZ 5KG");
    EXPECT_EQ(r.Coluna(QStringLiteral("CODGRUPO")).toString(), u"01 "); // as read
    EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("ALIQICMSREG00")).toDouble(), 18);
    EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("BASEICMSREG00")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("COMISSAO")).toDouble(), 2.5);
    // One unit field, at column 94, fills both the outgoing and the incoming unit.
    EXPECT_EQ(r.Coluna(QStringLiteral("UNIDADESAIDA")).toString(), u"UN");
    EXPECT_EQ(r.Coluna(QStringLiteral("UNIDADEENT")).toString(), u"UN");
    EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("PRECO")).toDouble(), 1.234); // "." between thousands
    // The product code is trimmed and then filled with zeros on the left to six digits, so "  120
    // " becomes "000120".
    EXPECT_EQ(r.Coluna(QStringLiteral("CODPROD")).toString(), u"000120");
    EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("ALIQICMSPDV")).toDouble(), 12);
    EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("ALIQISS")).toDouble(), 5);
    // "S" differs from what a missing field gives for these two columns ("R" and "N" in
    // LinhaCurtaDaCamposVazios), so these checks prove that the line was really read.
    EXPECT_EQ(r.Coluna(QStringLiteral("TIPOPROD")).toString(), u"S");
    EXPECT_EQ(r.Coluna(QStringLiteral("CONTROLELOTE")).toString(), u"S");
    EXPECT_EQ(r.Coluna(QStringLiteral("ATIVO")).toString(), u"S");
    // The NBM code is reached through Auxiliar, not Coluna: it is kept apart from the values that
    // are stored under column names.
    EXPECT_EQ(r.Auxiliar(QStringLiteral("NBM")).toString(), u"1006.10.10");
}

TEST(RegistrosCadastro, AliquotasDoPdvEIssQueNaoSaoNumero)
{
    // Text that is not a number and a blank field are different cases for the PDV rate. "ABCDE"
    // falls back to the ICMS rate of the same line, 18, whereas blanks give 0. The ISS rate has no
    // such fallback and is 0 in both cases.
    const struct {
        const char* nome;
        QString pdv, iss;
        double esperadaPdv, esperadaIss;
    } casos[] = {
        {"letras dao a aliquota de ICMS", QStringLiteral("ABCDE"), QStringLiteral("XY"), 18, 0},
        {"em branco da zero", QStringLiteral("     "), QStringLiteral("     "), 0, 0},
        {"numeros valem", QStringLiteral("00700"), QStringLiteral("00200"), 7, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Column 78 holds 18 in every case, and no PDV or ISS text in the table works out to 18,
        // so that result can only come from the fallback.
        const Registro r = Le(Linha(u'1', {{78, QStringLiteral("01800")}, {118, c.pdv}, {123, c.iss}}));
        EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("ALIQICMSPDV")).toDouble(), c.esperadaPdv);
        EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("ALIQISS")).toDouble(), c.esperadaIss);
    }
}

TEST(RegistrosCadastro, LinhaCurtaDaCamposVazios)
{
    // The line ends after the description, so every later field is read as empty instead of being
    // refused. Each kind has its own result: the product code becomes six zeros, the price 0, the
    // product type "R" and the lot control "N".
    const Registro r = Le(Linha(u'1', {{2, QStringLiteral("REF")}, {22, QStringLiteral("CURTO")}}));
    EXPECT_EQ(r.Coluna(QStringLiteral("CODPROD")).toString(), u"000000");
    EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("PRECO")).toDouble(), 0);
    EXPECT_EQ(r.Coluna(QStringLiteral("TIPOPROD")).toString(), u"R");
    EXPECT_EQ(r.Coluna(QStringLiteral("CONTROLELOTE")).toString(), u"N");
    EXPECT_TRUE(r.Auxiliar(QStringLiteral("NBM")).toString().isEmpty());
    EXPECT_EQ(r.Coluna(QStringLiteral("CODGRUPO")).toString(), QString());
}

TEST(RegistrosCadastro, ClienteEnchendoDuasColunasESoDigitos)
{
    // Punctuation is dropped from the postal code, the tax number and the telephone, so "(11)5555"
    // becomes "115555". The credit limit has two implied decimals: 150000 / 100 = 1500.
    const Registro r = Le(Linha(u'4', {{2, QStringLiteral("00000012")},
                                       {10, QStringLiteral("MARIA DA SILVA")},
                                       {120, QStringLiteral("RUA A, 10")},
                                       {210, QStringLiteral("  7")},
                                       {215, QStringLiteral("SP")},
                                       {217, QStringLiteral("01.234-5")},
                                       {225, QStringLiteral("123.456.789-09")},
                                       {309, QStringLiteral("(11)5555")},
                                       {320, QStringLiteral("0000000150000")},
                                       {334, QStringLiteral("SAO PAULO")}}));
    // The address and the city code are each read once and stored twice, in the main column and in
    // the one ending in ENT. The city code is also filled with zeros to five digits, from "  7" to
    // "00007".
    EXPECT_EQ(r.Coluna(QStringLiteral("ENDERECO")).toString(), u"RUA A, 10");
    EXPECT_EQ(r.Coluna(QStringLiteral("ENDERECOENT")).toString(), u"RUA A, 10");
    EXPECT_EQ(r.Coluna(QStringLiteral("CODCIDADE")).toString(), u"00007");
    EXPECT_EQ(r.Coluna(QStringLiteral("CODCIDADEENT")).toString(), u"00007");
    EXPECT_EQ(r.Coluna(QStringLiteral("CEP")).toString(), u"012345");
    EXPECT_EQ(r.Coluna(QStringLiteral("CGCCPF")).toString(), u"12345678909");
    EXPECT_EQ(r.Coluna(QStringLiteral("FONE")).toString(), u"115555");
    EXPECT_DOUBLE_EQ(r.Coluna(QStringLiteral("LIMITECREDITO")).toDouble(), 1500);
    // The trim is done here, in the test, so the check holds whether or not the reader keeps the
    // blanks around the city name.
    EXPECT_EQ(r.Auxiliar(QStringLiteral("CIDADE")).toString().trimmed(), u"SAO PAULO");
}

TEST(RegistrosCadastro, ConvenioPrazoEOperador)
{
    // The letter in column 6 is translated, not copied: "A" gives TIPO "1" and "C" gives "2". The
    // second line stops before column 156, and its BANDEIRA is then "0" rather than empty.
    const Registro cartao = Le(Linha(u'7', {{2, QStringLiteral("0001")},
                                            {6, QStringLiteral("A")},
                                            {55, QStringLiteral(" 5")},
                                            {156, QStringLiteral("3")}}));
    EXPECT_EQ(cartao.Coluna(QStringLiteral("TIPO")).toString(), u"1");
    EXPECT_EQ(cartao.Coluna(QStringLiteral("DIAVENCIMENTO")).toString(), u"5");
    EXPECT_EQ(cartao.Coluna(QStringLiteral("BANDEIRA")).toString(), u"3");
    const Registro convenio = Le(Linha(u'7', {{2, QStringLiteral("0002")}, {6, QStringLiteral("C")}}));
    EXPECT_EQ(convenio.Coluna(QStringLiteral("TIPO")).toString(), u"2");
    EXPECT_EQ(convenio.Coluna(QStringLiteral("BANDEIRA")).toString(), u"0");

    // The six characters from column 25 are three two-digit fields: "10" is the due day, "XX" the
    // grace period and "03" the number of instalments. The bad middle field becomes 0 without
    // disturbing its neighbours or refusing the line.
    const Registro prazo = Le(Linha(u'8', {{2, QStringLiteral("030")}, {25, QStringLiteral("10XX03")}}));
    EXPECT_EQ(prazo.Coluna(QStringLiteral("VENCERNODIA")).toInt(), 10);
    EXPECT_EQ(prazo.Coluna(QStringLiteral("CARENCIA")).toInt(), 0); // not a number counts 0
    EXPECT_EQ(prazo.Coluna(QStringLiteral("NUMPARCELAS")).toInt(), 3);

    // Column 70 becomes a number, 1 for "S" and 0 for "N". Any change here must agree with
    // CampoRecusadoDizCampoEColunas, where another letter in that column refuses the line.
    for (const auto& [coluna70, direito] : {std::pair{QStringLiteral("S"), 1}, {QStringLiteral("N"), 0}}) {
        const Registro op = Le(Linha(u'B', {{2, QStringLiteral("00001")},
                                            {37, QStringLiteral("656667")},
                                            {63, QStringLiteral("SNSNSNS")},
                                            {70, coluna70}}));
        EXPECT_EQ(op.Coluna(QStringLiteral("HISTORICOCLIENTE")).toInt(), direito);
        EXPECT_EQ(op.Coluna(QStringLiteral("SENHA")).toString(), u"ABC     ");
        EXPECT_EQ(op.Coluna(QStringLiteral("LIQUIDADOCUREC")).toString(), u"S");
    }
}

TEST(RegistrosCadastro, SenhaEmParesDeDigitos)
{
    // Each pair of digits is a decimal character code, so 65, 66 and 67 give "ABC", and the result
    // is filled with blanks to eight characters. Decoding stops at the first bad pair: "6566 767"
    // splits into 65, 66, " 7" and 67, and the last 67 is not reached. A lone final digit makes no
    // pair and is dropped.
    const struct {
        const char* nome;
        QString campo, senha;
    } casos[] = {
        {"curta, o resto em branco", QStringLiteral("656667          "), QStringLiteral("ABC     ")},
        {"oito caracteres", QStringLiteral("4950515253545556"), QStringLiteral("12345678")},
        {"par que nao e numero termina", QStringLiteral("6566 767"), QStringLiteral("AB      ")},
        {"campo vazio", QString(), QStringLiteral("        ")},
        {"digito solto no fim nao conta", QStringLiteral("656"), QStringLiteral("A       ")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(cadastros::DecodificaSenha(c.campo), c.senha);
    }
}

TEST(RegistrosCadastro, EstoqueEMovimento)
{
    // The date is written day, month, year. The quantity and the cost have three implied decimals,
    // so 12500 / 1000 = 12.5 and 3250 / 1000 = 3.25.
    const Registro contagem = Le(Linha(u'9', {{2, QStringLiteral("REF-9")},
                                              {72, QStringLiteral("31122026")},
                                              {80, QStringLiteral("000012500")},
                                              {89, QStringLiteral("000003250")},
                                              {98, QStringLiteral("   45 ")}}));
    EXPECT_EQ(contagem.Auxiliar(QStringLiteral("DATA")).toDate(), QDate(2026, 12, 31));
    EXPECT_DOUBLE_EQ(contagem.Auxiliar(QStringLiteral("QUANTIDADE")).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(contagem.Auxiliar(QStringLiteral("CUSTO")).toDouble(), 3.25);
    EXPECT_EQ(contagem.Auxiliar(QStringLiteral("CODPROD")).toString(), u"000045");
    // A count fills no named column at all; everything it carries has to be fetched through
    // Auxiliar.
    EXPECT_TRUE(contagem.colunas.isEmpty());

    // The movement letter is accepted in lower case and stored in upper case. The line ends before
    // any product code, which again gives six zeros instead of a refusal.
    const Registro movimento =
        Le(Linha(u'E', {{22, QStringLiteral("01022026")}, {30, QStringLiteral("c")}, {31, QStringLiteral(" NF123 ")}}));
    EXPECT_EQ(movimento.Auxiliar(QStringLiteral("LETRA")).toString(), u"C");
    EXPECT_EQ(movimento.Auxiliar(QStringLiteral("DOCUMENTO")).toString(), u"NF123");
    EXPECT_EQ(movimento.Auxiliar(QStringLiteral("CODPROD")).toString(), u"000000");
}

TEST(RegistrosCadastro, CampoRecusadoDizCampoEColunas)
{
    // The message names the field, its first and last column and the text as read, with its
    // blanks. Blank is not treated alike everywhere: a missing price counts as 0, but a blank
    // state rate is refused. A date has to exist in the calendar, so 31 February fails although
    // all its characters are digits.
    const struct {
        const char* nome;
        QString linha;
        const char* motivo;
    } casos[] = {
        {"valor que nao e numero", Linha(u'1', {{98, QStringLiteral("   12A000")}}),
         "O campo PRECO (colunas 98 a 106) não é um número: \"   12A000\"."},
        {"aliquota do estado em branco", Linha(u'6', {{2, QStringLiteral("SP")}}),
         "O campo ALIQICM (colunas 4 a 8) está em branco: \"\"."},
        {"coluna 70 do operador", Linha(u'B', {{2, QStringLiteral("00001")}, {70, QStringLiteral("X")}}),
         "O campo HISTORICOCLIENTE (colunas 70 a 70) deve ser \"S\" ou \"N\": \"X\"."},
        {"letra do movimento", Linha(u'E', {{22, QStringLiteral("01022026")}, {30, QStringLiteral("X")}}),
         "O campo LETRA (colunas 30 a 30) deve ser \"E\", \"C\" ou \"S\": \"X\"."},
        {"data impossivel", Linha(u'9', {{72, QStringLiteral("31022026")}}),
         "O campo DATA (colunas 72 a 79) não é uma data válida: \"31022026\"."},
        {"data ausente", Linha(u'E', {{2, QStringLiteral("REF")}}),
         "O campo DATA (colunas 22 a 29) não é uma data válida: \"\"."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            // An empty result counts as accepted here too, because only ErroCampo leads past the
            // failure on the next line. An exception of another type is not caught and fails the
            // test.
            LeRegistro(c.linha);
            ADD_FAILURE() << "accepted";
        } catch (const cadastros::ErroCampo& e) {
            EXPECT_EQ(e.motivo(), QString::fromUtf8(c.motivo));
        }
    }
}

// Fields of the layouts as the back office's documentation gives them, filled at random
// (seeded), written by the line builder and read back: every value comes back unchanged.
TEST(RegistrosCadastro, LinhasGeradasVoltamIguais)
{
    // The kind decides both how a field is filled and what is expected back. Aparado may be
    // shorter than the field and is compared trimmed, Lido fills the whole width and keeps its
    // blanks, Cem and Mil are digits with two or three implied decimals, and Inteiro is a plain
    // integer.
    enum Tipo { Aparado, Lido, Cem, Mil, Inteiro };
    struct Campo {
        QChar registro;
        const char* coluna;
        int inicio, largura;
        Tipo tipo;
    };
    const Campo campos[] = {
        {u'1', "REFERENCIA", 2, 20, Aparado},  {u'1', "DESCRICAO", 22, 50, Aparado},
        {u'1', "CODGRUPO", 72, 3, Lido},       {u'1', "ALIQICMSREG00", 78, 5, Cem},
        {u'1', "PRECO", 98, 9, Mil},           {u'1', "LUCROSUBSTRIB", 107, 5, Cem},
        {u'1', "CODTRIBUT00", 128, 3, Lido},   {u'2', "CODGRUPO", 2, 3, Lido},
        {u'2', "DESCRICAO", 5, 30, Aparado},   {u'3', "CODSUBGRUPO", 5, 3, Lido},
        {u'3', "DESCRICAO", 8, 30, Aparado},   {u'4', "CODCLIENTE", 2, 8, Lido},
        {u'4', "NOME", 10, 60, Aparado},       {u'4', "BAIRRO", 180, 30, Aparado},
        {u'4', "INSCEST", 243, 15, Aparado},   {u'4', "CONTATO", 259, 50, Aparado},
        {u'4', "LIMITECREDITO", 320, 13, Cem}, {u'6', "ESTADO", 2, 2, Aparado},
        {u'6', "ALIQICM", 4, 5, Cem},          {u'7', "CODIGO", 2, 4, Lido},
        {u'7', "NOME", 7, 40, Aparado},        {u'7', "PERCDESC", 47, 5, Cem},
        {u'7', "CODCLIENTE", 58, 8, Lido},     {u'7', "OBSERVACAO", 96, 60, Aparado},
        {u'8', "DESCRICAO", 5, 20, Aparado},   {u'8', "CARENCIA", 27, 2, Inteiro},
        {u'8', "NUMPARCELAS", 29, 2, Inteiro}, {u'B', "NOME", 7, 30, Lido},
        {u'B', "USUARIO", 53, 10, Lido},       {u'C', "DESCRICAO", 7, 30, Lido},
        {u'D', "NOMEFANTASIA", 58, 40, Lido},  {u'D', "CONTATO", 227, 35, Lido},
    };
    // The blank at the end of the alphabet matters: it lets a text start or end with a space,
    // which is what separates the trimmed fields from those kept as read.
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÇÃÉ0123456789-/ ");
    std::mt19937 sorteio(57);
    const auto texto = [&](int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += letras[int(sorteio() % letras.size())];
        return t;
    };
    const auto digitos = [&](int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += QChar(u'0' + int(sorteio() % 10));
        return t;
    };
    for (int rodada = 0; rodada < 200; ++rodada) {
        for (const QChar registro : {u'1', u'2', u'3', u'4', u'6', u'7', u'8', u'B', u'C', u'D'}) {
            QString linha(1, registro);
            std::vector<std::pair<const Campo*, QVariant>> esperados;
            for (const Campo& c : campos) {
                if (c.registro != registro)
                    continue;
                QString campo;
                QVariant esperado;
                switch (c.tipo) {
                case Aparado:
                    // The + 1 lets the length reach the full width as well as zero, so both empty
                    // and completely filled fields occur.
                    campo = texto(int(sorteio() % (c.largura + 1)));
                    esperado = campo.trimmed();
                    break;
                case Lido:
                    campo = texto(c.largura);
                    esperado = campo;
                    break;
                case Cem:
                case Mil:
                    campo = digitos(c.largura);
                    // The credit limit has 13 digits, more than a 32-bit integer holds, hence
                    // toLongLong. Dividing by a floating-point number keeps the decimals: the
                    // digits 01234 in a Cem field are expected as 12.34.
                    esperado = campo.toLongLong() / (c.tipo == Cem ? 100.0 : 1000.0);
                    break;
                case Inteiro:
                    campo = digitos(c.largura);
                    esperado = campo.toInt();
                }
                // The line must reach the end of the field before the replacement, which cannot
                // write past the end of the string. A field at column 72 with width 3 needs 74
                // characters and replaces indexes 71 to 73. The value is padded to the same width,
                // so fields already written do not move.
                linha = linha.leftJustified(c.inicio - 1 + c.largura, u' ');
                linha.replace(c.inicio - 1, c.largura, campo.leftJustified(c.largura, u' '));
                esperados.emplace_back(&c, esperado);
            }
            const Registro r = Le(linha);
            for (const auto& [c, esperado] : esperados) {
                const QVariant lido = r.Coluna(QString::fromLatin1(c->coluna));
                // Numbers with decimals are compared as doubles, within the rounding tolerance of
                // the macro. The others are compared as text, where "07" read as an integer is
                // expected as "7".
                if (esperado.typeId() == QMetaType::Double)
                    EXPECT_DOUBLE_EQ(lido.toDouble(), esperado.toDouble())
                        << c->coluna << " in " << linha.toStdString();
                else
                    EXPECT_EQ(lido.toString(), esperado.toString()) << c->coluna << " in " << linha.toStdString();
            }
        }
    }
}

// Valid lines of every type, damaged at random (seeded, so a failure repeats), and raw
// bytes: each one is read or refused with its reason, never anything else.
TEST(RegistrosCadastro, EntradaDanificadaLidaOuRecusada)
{
    // There is one accepted line for each type from 1 to 9 and A to E, so the damage starts from
    // content that passes. Some texts span several fields: the one for type 9 is the date
    // 01012026, quantity 000001000, cost 000002000 and product 000001.
    const QString validas[] = {
        Linha(u'1', {{2, QStringLiteral("REF")}, {98, QStringLiteral("000001000")}, {133, QStringLiteral("NBM")}}),
        Linha(u'2', {{2, QStringLiteral("001GRUPO")}}),
        Linha(u'3', {{2, QStringLiteral("001002SUB")}}),
        Linha(u'4',
              {{2, QStringLiteral("00000001")}, {320, QStringLiteral("0000000001000")}, {363, QStringLiteral("X")}}),
        Linha(u'5', {{2, QStringLiteral("00001CIDADE")}, {37, QStringLiteral("SP")}}),
        Linha(u'6', {{2, QStringLiteral("SP01800")}}),
        Linha(u'7', {{2, QStringLiteral("0001A")}, {156, QStringLiteral("1")}}),
        Linha(u'8', {{2, QStringLiteral("001PRAZO")}, {25, QStringLiteral("100203")}}),
        Linha(u'9', {{72, QStringLiteral("01012026000001000000002000000001")}}),
        Linha(u'A', {{2, QStringLiteral("USUARIO")}, {12, QStringLiteral("6566")}}),
        Linha(u'B', {{2, QStringLiteral("00001")}, {70, QStringLiteral("S")}}),
        Linha(u'C', {{2, QStringLiteral("00001FABRICANTE")}}),
        Linha(u'D', {{2, QStringLiteral("000001")}, {363, QStringLiteral("X")}}),
        Linha(u'E', {{22, QStringLiteral("01012026E")}, {73, QStringLiteral("1")}}),
    };
    // The literal contains a null character, which QStringLiteral keeps because it takes the
    // length from the literal and does not stop at the first zero.
    const QString estranhos = QStringLiteral("áçãõé\u0000\t.,-+eE 09AZ\u00ff");
    std::mt19937 sorteio(20261214);
    int lidas = 0, recusadas = 0;
    // A normal return counts as read even when the result is empty. Only ErroCampo is caught, so
    // any other exception escapes and fails the test.
    const auto confere = [&](const QString& linha) {
        try {
            LeRegistro(linha);
            ++lidas;
        } catch (const cadastros::ErroCampo& e) {
            EXPECT_FALSE(e.motivo().isEmpty());
            ++recusadas;
        }
    };
    for (int rodada = 0; rodada < 3000; ++rodada) {
        QString linha = validas[sorteio() % std::size(validas)];
        switch (sorteio() % 4) {
        case 0: // cut short
            // The new length runs from 0 to the full size, so the cut may remove even the type
            // character or nothing at all.
            linha.truncate(int(sorteio() % (linha.size() + 1)));
            break;
        case 1: // characters changed
            for (int n = int(sorteio() % 8); n-- > 0 && !linha.isEmpty();)
                linha[int(sorteio() % linha.size())] = estranhos[int(sorteio() % estranhos.size())];
            break;
        case 2: // grown long
            linha += QString(int(sorteio() % 2000), estranhos[int(sorteio() % estranhos.size())]);
            break;
        default: // raw bytes from the file
            QByteArray bytes(int(sorteio() % 400), '\0');
            for (char& b : bytes)
                b = char(sorteio() % 256);
            // Latin-1 gives every byte value a character of its own, so no random byte is rejected
            // by the conversion before the reader sees it.
            linha = QString::fromLatin1(bytes);
        }
        confere(linha);
    }
    // Both outcomes must occur at least once; otherwise a reader that refused everything, or
    // nothing, would pass the loop.
    EXPECT_GT(lidas, 0);
    EXPECT_GT(recusadas, 0);
}

} // namespace
