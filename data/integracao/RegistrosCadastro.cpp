/*
 * Turns one fixed-column line into a Registro, driven by a table of layouts. LeRegistro picks the
 * layout by the line's first character, cuts each field out, has ValorDoCampo convert it by its
 * Regra and lets Guarda file it under table columns or auxiliary values. Fields are converted in
 * table order, and one rule reads a column stored earlier, so that order matters. A refused field
 * throws ErroCampo through Recusa, and no partial record is returned.
 */
#include "data/integracao/RegistrosCadastro.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"

#include <iterator>

namespace cadastros {

namespace {

// How a field's text becomes its value.
enum class Regra {
    Lido,         // as it stands, blanks included
    Aparado,      // blanks around it removed
    Cem,          // an amount in hundredths; anything but a number fails
    Mil,          // an amount in thousandths; anything but a number fails
    CemOuZero,    // hundredths; text that is not a number gives 0
    CemOuIcms,    // hundredths; text that is not a number gives the record's ICMS rate
    CemEstrito,   // hundredths; even a blank field fails
    Inteiro,      // a small integer; text that is not a number gives 0
    InteiroTexto, // the same, written as text (a text column)
    Digitos,      // only the digits 0-9
    Zeros5,       // trimmed and zero-filled to 5
    Zeros6,       // trimmed and zero-filled to 6
    Produto,      // a small integer written with 6 digits
    Senha,        // two-digit character codes
    Data,         // "ddmmyyyy"; an impossible date fails
    // "S" stays "S"; any other text, blank included, gives "R".
    ServicoOuRevenda,
    LoteOuNao,
    // "A" gives "1", anything else "2".
    TipoCartao,
    SimNao, // the customer-history right: "N" 0, "S" 1, blank 0; anything else fails
    Letra,  // the movement letter: "E", "C" or "S"
};

// Destino: the table column ("A|B" fills two), or "@NAME" for a value the importer resolves.
struct Campo {
    const char* destino;
    // Columns count from 1 and both ends belong to the field: 98 to 106 is nine characters.
    int inicio;
    int fim;
    Regra regra;
};

struct Leiaute {
    QChar tipo;
    std::initializer_list<Campo> campos;
};

// Columns no entry covers are simply not read, such as 22 to 71 of type 9. ALIQICMSPDV must stay
// after ALIQICMSREG00, whose stored value it falls back on; placed before, it would get an invalid
// QVariant.
const Leiaute kLeiautes[] = {
    {u'1',
     {{"REFERENCIA", 2, 21, Regra::Aparado},
      {"DESCRICAO", 22, 71, Regra::Aparado},
      {"CODGRUPO", 72, 74, Regra::Lido},
      {"CODSUBGRUPO", 75, 77, Regra::Lido},
      {"ALIQICMSREG00", 78, 82, Regra::Cem},
      {"BASEICMSREG00", 83, 87, Regra::Cem},
      {"SUBSTRIB", 88, 88, Regra::Lido},
      {"COMISSAO", 89, 93, Regra::Cem},
      {"UNIDADESAIDA|UNIDADEENT", 94, 97, Regra::Aparado},
      {"PRECO", 98, 106, Regra::Mil},
      {"LUCROSUBSTRIB", 107, 111, Regra::Cem},
      {"CODPROD", 112, 117, Regra::Zeros6},
      {"ALIQICMSPDV", 118, 122, Regra::CemOuIcms},
      {"ALIQISS", 123, 127, Regra::CemOuZero},
      {"CODTRIBUT00", 128, 130, Regra::Lido},
      {"TIPOPROD", 131, 131, Regra::ServicoOuRevenda},
      {"CONTROLELOTE", 132, 132, Regra::LoteOuNao},
      {"@NBM", 133, 152, Regra::Aparado}}},
    {u'2', {{"CODGRUPO", 2, 4, Regra::Lido}, {"DESCRICAO", 5, 34, Regra::Aparado}}},
    {u'3', {{"CODGRUPO", 2, 4, Regra::Lido}, {"CODSUBGRUPO", 5, 7, Regra::Lido}, {"DESCRICAO", 8, 37, Regra::Aparado}}},
    {u'4',
     {{"CODCLIENTE", 2, 9, Regra::Lido},
      {"NOME", 10, 69, Regra::Aparado},
      {"NOMEFANTASIA", 70, 119, Regra::Aparado},
      {"ENDERECO|ENDERECOENT", 120, 179, Regra::Aparado},
      {"BAIRRO|BAIRROENT", 180, 209, Regra::Aparado},
      {"CODCIDADE|CODCIDADEENT", 210, 214, Regra::Zeros5},
      {"ESTADO|ESTADOENT", 215, 216, Regra::Aparado},
      {"CEP|CEPENT", 217, 224, Regra::Digitos},
      {"CGCCPF", 225, 242, Regra::Digitos},
      {"INSCEST", 243, 257, Regra::Aparado},
      {"PESSOA_FJ", 258, 258, Regra::Aparado},
      {"CONTATO", 259, 308, Regra::Aparado},
      {"FONE", 309, 319, Regra::Digitos},
      {"LIMITECREDITO", 320, 332, Regra::Cem},
      {"CLIBLOQUEADO", 333, 333, Regra::Aparado},
      {"@CIDADE", 334, 363, Regra::Lido}}},
    {u'5', {{"@CODIGO", 2, 6, Regra::Lido}, {"@CIDADE", 7, 36, Regra::Aparado}, {"@ESTADO", 37, 38, Regra::Aparado}}},
    {u'6', {{"ESTADO", 2, 3, Regra::Aparado}, {"ALIQICM", 4, 8, Regra::CemEstrito}}},
    {u'7',
     {{"CODIGO", 2, 5, Regra::Lido},
      {"TIPO", 6, 6, Regra::TipoCartao},
      {"NOME", 7, 46, Regra::Aparado},
      {"PERCDESC", 47, 51, Regra::Cem},
      {"CODPRAZO", 52, 54, Regra::Lido},
      {"DIAVENCIMENTO", 55, 56, Regra::InteiroTexto},
      {"CREDAUTO", 57, 57, Regra::Lido},
      {"CODCLIENTE", 58, 65, Regra::Lido},
      {"CONTATO", 66, 95, Regra::Aparado},
      {"OBSERVACAO", 96, 155, Regra::Aparado},
      {"BANDEIRA", 156, 156, Regra::InteiroTexto}}},
    {u'8',
     {{"CODPRAZO", 2, 4, Regra::Lido},
      {"DESCRICAO", 5, 24, Regra::Aparado},
      {"VENCERNODIA", 25, 26, Regra::Inteiro},
      {"CARENCIA", 27, 28, Regra::Inteiro},
      {"NUMPARCELAS", 29, 30, Regra::Inteiro}}},
    {u'9',
     {{"@REFERENCIA", 2, 21, Regra::Aparado},
      {"@DATA", 72, 79, Regra::Data},
      {"@QUANTIDADE", 80, 88, Regra::Mil},
      {"@CUSTO", 89, 97, Regra::Mil},
      {"@CODPROD", 98, 103, Regra::Produto}}},
    {u'A', {{"USUARIO|NOME", 2, 11, Regra::Aparado}, {"SENHA", 12, 27, Regra::Senha}}},
    {u'B',
     {{"CODOPER", 2, 6, Regra::Lido},
      {"NOME", 7, 36, Regra::Lido},
      {"SENHA", 37, 52, Regra::Senha},
      {"USUARIO", 53, 62, Regra::Lido},
      {"SANGRIA", 63, 63, Regra::Lido},
      {"CANCELAITEM", 64, 64, Regra::Lido},
      {"CANCELAVENDA", 65, 65, Regra::Lido},
      {"LEITURAZ", 66, 66, Regra::Lido},
      {"ABERTURAGAVETA", 67, 67, Regra::Lido},
      {"CANCELAATUAL", 68, 68, Regra::Lido},
      {"LIQUIDADOCUREC", 69, 69, Regra::Lido},
      {"HISTORICOCLIENTE", 70, 70, Regra::SimNao}}},
    {u'C', {{"CODFABRIC", 2, 6, Regra::Lido}, {"DESCRICAO", 7, 36, Regra::Lido}, {"CGCCPF", 37, 54, Regra::Digitos}}},
    {u'D',
     {{"CODFORNEC", 2, 7, Regra::Lido},
      {"NOME", 8, 57, Regra::Lido},
      {"NOMEFANTASIA", 58, 97, Regra::Lido},
      {"ENDERECO", 98, 147, Regra::Lido},
      {"BAIRRO", 148, 177, Regra::Lido},
      {"CODCIDADE", 178, 182, Regra::Zeros5},
      {"ESTADO", 183, 184, Regra::Lido},
      {"CEP", 185, 192, Regra::Lido},
      {"CGCCPF", 193, 210, Regra::Digitos},
      {"INSCEST", 211, 225, Regra::Lido},
      {"PESSOA_FJ", 226, 226, Regra::Lido},
      {"CONTATO", 227, 261, Regra::Lido},
      {"FONE", 262, 272, Regra::Digitos},
      {"@CIDADE", 334, 363, Regra::Lido}}},
    {u'E',
     {{"@REFERENCIA", 2, 21, Regra::Aparado},
      {"@DATA", 22, 29, Regra::Data},
      {"@LETRA", 30, 30, Regra::Letra},
      {"@DOCUMENTO", 31, 40, Regra::Aparado},
      {"@QUANTIDADE", 41, 49, Regra::Mil},
      {"@CUSTO", 50, 58, Regra::Mil},
      {"@VENDA", 59, 67, Regra::Mil},
      {"@CODPROD", 68, 73, Regra::Produto}}},
};

const TFuncoesVorpane& Funcoes()
{
    static const TFuncoesVorpane funcoes;
    return funcoes;
}

// "UNIDADESAIDA|UNIDADEENT" is told as "UNIDADESAIDA (colunas 94 a 97)" and "@NBM" as "NBM
// (colunas 133 a 152)".
QString NomeDoCampo(const Campo& c)
{
    const QString destino = QString::fromLatin1(c.destino);
    return (destino.startsWith(u'@') ? destino.mid(1) : destino.section(u'|', 0, 0)) + QStringLiteral(" (colunas ")
           + QString::number(c.inicio) + QStringLiteral(" a ") + QString::number(c.fim) + u')';
}

// Being noreturn lets callers use it as the last step of a branch without a return of their own.
[[noreturn]] void Recusa(const Campo& c, const QString& texto, const QString& porque)
{
    throw ErroCampo(QStringLiteral("O campo ") + NomeDoCampo(c) + u' ' + porque + QStringLiteral(": \"") + texto
                    + QStringLiteral("\"."));
}

// Only a conversion error becomes none, leaving each rule to choose between refusing, zero and
// another column; other exceptions pass through.
std::optional<double> Numero(const QString& texto)
{
    try {
        return Funcoes().TextoParaValor(texto);
    } catch (const ErroConversao&) {
        return std::nullopt;
    }
}

// A field read as 12500 gives 12.5 with divisor 1000 and 125 with 100.
double Valor(const Campo& c, const QString& texto, double divisor)
{
    const auto numero = Numero(texto);
    if (!numero)
        Recusa(c, texto, QStringLiteral("não é um número"));
    return *numero / divisor;
}

QDate Data(const Campo& c, const QString& texto)
{
    // "25122024" splits into year 2024, month 12 and day 25. "31022024" is refused, because QDate
    // makes 31 February an invalid date instead of rolling it over.
    const QDate data(Funcoes().TextoParaInteiro(texto.mid(4, 4)), Funcoes().TextoParaInteiro(texto.mid(2, 2)),
                     Funcoes().TextoParaInteiro(texto.left(2)));
    if (!data.isValid())
        Recusa(c, texto, QStringLiteral("não é uma data válida"));
    return data;
}

QVariant ValorDoCampo(const Campo& c, const QString& texto, const Registro& registro)
{
    const QString aparado = texto.trimmed();
    switch (c.regra) {
    case Regra::Lido:
        return texto;
    case Regra::Aparado:
        return aparado;
    case Regra::Cem:
        return Valor(c, texto, 100);
    case Regra::Mil:
        return Valor(c, texto, 1000);
    case Regra::CemOuZero:
        return Numero(texto).value_or(0) / 100;
    case Regra::CemOuIcms: {
        const auto numero = Numero(texto);
        // The stored rate was already divided by 100, so it is returned as it is.
        return numero ? QVariant(*numero / 100) : registro.Coluna(QStringLiteral("ALIQICMSREG00"));
    }
    case Regra::CemEstrito:
        // Tested first so that a blank never reaches the conversion, whatever that would make of
        // it.
        if (aparado.isEmpty())
            Recusa(c, texto, QStringLiteral("está em branco"));
        return Valor(c, texto, 100);
    case Regra::Inteiro:
        return Funcoes().TextoParaInteiro(texto);
    case Regra::InteiroTexto:
        // Going through the number drops leading zeros: a field read as 5 is written "5", not
        // "05".
        return QString::number(Funcoes().TextoParaInteiro(texto));
    case Regra::Digitos:
        return Funcoes().SomenteNumeros(texto);
    case Regra::Zeros5:
        return Funcoes().PreencheZeros(aparado, 5);
    case Regra::Zeros6:
        return Funcoes().PreencheZeros(aparado, 6);
    case Regra::Produto:
        // A field read as 42 becomes "000042", the same six-character form Zeros6 gives the
        // CODPROD of a type 1 record.
        return Funcoes().FormataNumeroZeros(Funcoes().TextoParaInteiro(texto), 6);
    case Regra::Senha:
        return DecodificaSenha(texto);
    case Regra::Data:
        return Data(c, texto);
    case Regra::ServicoOuRevenda:
        return texto == u"S" ? QStringLiteral("S") : QStringLiteral("R");
    case Regra::LoteOuNao:
        return texto.isEmpty() ? QStringLiteral("N") : texto;
    case Regra::TipoCartao:
        return aparado == u"A" ? QStringLiteral("1") : QStringLiteral("2");
    case Regra::SimNao:
        if (aparado.isEmpty() || aparado == u"N")
            return 0;
        if (aparado == u"S")
            return 1;
        // Recusa never returns, so control cannot fall into the next case.
        Recusa(c, texto, QStringLiteral("deve ser \"S\" ou \"N\""));
    case Regra::Letra: {
        // Upper-cased before the test, so "e" is accepted and stored as "E".
        const QString letra = aparado.toUpper();
        if (letra != u"E" && letra != u"C" && letra != u"S")
            Recusa(c, texto, QStringLiteral("deve ser \"E\", \"C\" ou \"S\""));
        return letra;
    }
    }
    return {};
}

// An auxiliary value is keyed by its name without the @. A column is appended, and "CEP|CEPENT"
// appends the same value twice, once under each name.
void Guarda(Registro& registro, const Campo& c, const QVariant& valor)
{
    const QString destino = QString::fromLatin1(c.destino);
    if (destino.startsWith(u'@')) {
        registro.auxiliares.insert(destino.mid(1), valor);
        return;
    }
    for (const QString& coluna : destino.split(u'|'))
        registro.colunas.append({coluna, valor});
}

} // namespace

// The base keeps the text as UTF-8 for what(), while motivo_ keeps the QString.
ErroCampo::ErroCampo(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}

// The first match wins; a column not in the record gives an invalid QVariant, which a caller
// cannot tell from one stored that way.
QVariant Registro::Coluna(const QString& nome) const
{
    for (const auto& [coluna, valor] : colunas)
        if (coluna == nome)
            return valor;
    return {};
}

// Replacing in place keeps the layout order and avoids a second entry for the same column; an
// unknown name goes to the end.
void Registro::DefineColuna(const QString& nome, const QVariant& valor)
{
    for (auto& [coluna, atual] : colunas)
        if (coluna == nome) {
            atual = valor;
            return;
        }
    colunas.append({nome, valor});
}

bool CabecalhoValido(const QString& linha)
{
    // Column 1 holds "0", columns 2 to 16 the first text and 17 to 71 the second, matched exactly;
    // anything after column 71 is ignored.
    return linha.left(1) == u"0" && linha.mid(1, 15) == u"ZUV INFORMATICA"
           && linha.mid(16, 55) == u"ARQUIVO DE IMPORTACAO DE CADASTROS PDV FISCAL (VORPANE)";
}

std::optional<Registro> LeRegistro(const QString& linha)
{
    if (linha.isEmpty())
        return std::nullopt;
    const QChar tipo = linha.front();
    const auto leiaute =
        std::find_if(std::begin(kLeiautes), std::end(kLeiautes), [tipo](const Leiaute& l) { return l.tipo == tipo; });
    // The header's own "0" has no layout and ends here too, and letters are matched by case: "a"
    // is not "A".
    if (leiaute == std::end(kLeiautes))
        return std::nullopt;
    Registro registro;
    registro.tipo = tipo;
    // Columns 98 to 106 become mid(97, 9). On a line that ends early mid gives a shorter or empty
    // text, and the field's rule decides whether that is accepted.
    for (const Campo& c : leiaute->campos)
        Guarda(registro, c, ValorDoCampo(c, linha.mid(c.inicio - 1, c.fim - c.inicio + 1), registro));
    // These two layouts carry no ATIVO field; the fixed value goes in last, after the columns read
    // from the line.
    if (tipo == u'1' || tipo == u'A')
        registro.colunas.append({QStringLiteral("ATIVO"), QStringLiteral("S")});
    return registro;
}

QString DecodificaSenha(const QString& campo)
{
    QString senha;
    const auto digito = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Pairs advance by two, and a lone last character is left out. "656667" followed by blanks
    // gives "ABC", padded to eight; a blank field gives eight blanks.
    for (qsizetype i = 0; i + 1 < campo.size(); i += 2) {
        // toInt accepts blanks around a digit, so without this test " 6" would count as code 6.
        if (!digito(campo[i]) || !digito(campo[i + 1]))
            break;
        senha += QChar(campo.mid(i, 2).toInt());
    }
    return senha.leftJustified(8, u' ', true);
}

} // namespace cadastros
