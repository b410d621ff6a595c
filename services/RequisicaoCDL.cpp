/*
 * Builds the bureau's request line from a filled record. MontaLinhaRequisicao takes the 40 fields
 * in number order, gets each text from TextoCampo and pads it by its entry in kCampos, so a
 * field's column follows from the widths before it. The result holds either the line or a refusal,
 * not both. MascaraSenha relies on the same widths.
 */
#include "services/RequisicaoCDL.h"

namespace cdl {
namespace {

enum class Preenche { Z, B };

struct TCampo {
    int largura;
    Preenche pad;
};

// Entry n - 1 is field n. The widths add up to 264, and the first five to 37, which is why the
// password starts at column 38.
constexpr std::array<TCampo, 40> kCampos = {{
    {6, Preenche::B}, {3, Preenche::Z},  {2, Preenche::Z},  {16, Preenche::B}, {10, Preenche::Z}, // 1-5
    {8, Preenche::B}, {1, Preenche::Z},  {14, Preenche::Z}, {16, Preenche::B}, {2, Preenche::Z},  // 6-10
    {1, Preenche::B}, {3, Preenche::Z},  {4, Preenche::Z},  {15, Preenche::B}, {2, Preenche::B},  // 11-15
    {6, Preenche::Z}, {1, Preenche::Z},  {8, Preenche::Z},  {10, Preenche::Z}, {12, Preenche::Z}, // 16-20
    {2, Preenche::Z}, {12, Preenche::Z}, {2, Preenche::B},  {3, Preenche::Z},  {8, Preenche::Z},  // 21-25
    {3, Preenche::Z}, {12, Preenche::Z}, {8, Preenche::Z},  {3, Preenche::Z},  {10, Preenche::Z}, // 26-30
    {6, Preenche::Z}, {3, Preenche::Z},  {1, Preenche::B},  {8, Preenche::B},  {8, Preenche::Z},  // 31-35
    {2, Preenche::Z}, {8, Preenche::Z},  {10, Preenche::Z}, {3, Preenche::Z},  {12, Preenche::B}, // 36-40
}};

// The date 0 of the bureau's layout.
const QDate kDataZero(1899, 12, 30);

QString TextoData(const QDate& data, const char* formato)
{
    return (data.isValid() ? data : kDataZero).toString(QLatin1String(formato));
}

QString TextoCampo(const TRequisicaoConsultaChequeCDL& req, int numero)
{
    if (numero == 25)
        return TextoData(req.DataDeposito, "ddMMyyyy");
    if (numero == 31)
        return TextoData(req.DataAbertura, "MMyyyy");
    // "150,00" becomes "15000", and the zero padding then makes it "000000015000".
    if (numero == 22 || numero == 27) // amounts: their separators never reach the bureau
        return QString(req.Campo(numero)).remove(QLatin1Char(','));
    return req.Campo(numero);
}

} // namespace

TLinhaRequisicao MontaLinhaRequisicao(const TRequisicaoConsultaChequeCDL& req)
{
    TLinhaRequisicao r;
    QString linha;
    linha.reserve(kTamanhoRequisicao + 1);
    for (int n = 1; n <= 40; ++n) {
        const TCampo& c = kCampos[static_cast<size_t>(n - 1)];
        const QString texto = TextoCampo(req, n);
        // Blank-padded text is cut to its width without a refusal; only a zero-padded field can
        // refuse the line.
        if (c.pad == Preenche::B) {
            linha += texto.left(c.largura).leftJustified(c.largura, QLatin1Char(' '));
            continue;
        }
        const QString limpo = texto.trimmed();
        if (limpo.size() > c.largura) {
            r.recusa = QStringLiteral("Campo %1 da consulta ao CDL excede %2 posições.").arg(n).arg(c.largura);
            return r;
        }
        linha += limpo.rightJustified(c.largura, QLatin1Char('0'));
    }
    r.linha = linha + QLatin1Char('\r');
    return r;
}

QString MascaraSenha(QString linha)
{
    // Columns 38 to 45 are replaced one for one, so a full line keeps its length; one shorter than
    // 37 characters comes back unchanged.
    if (linha.size() >= kInicioSenha - 1)
        linha.replace(kInicioSenha - 1, kTamanhoSenha, QString(kTamanhoSenha, QLatin1Char('*')));
    return linha;
}

} // namespace cdl
