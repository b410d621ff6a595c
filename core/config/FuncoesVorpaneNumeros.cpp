// Number routines of the shared-routines object, over core/FuncoesNumeros.
#include "core/config/classFuncoesVorpane.h"

#include "core/config/IImpressoraFuncoes.h"

// Two decimals give "########0.00"; a negative n counts as 0, leaving the mask ending at its
// point.
QString TFuncoesVorpane::MascaraDecimais(int n) const
{
    return QStringLiteral("########0.") + QString(std::max(n, 0), QLatin1Char('0'));
}

QString TFuncoesVorpane::FormataDecimais(int n, double valor) const
{
    return FormataMascaraBr(MascaraDecimais(n), valor);
}

// The mask's length is the column width; a longer result is not cut and pushes the column out.
QString TFuncoesVorpane::FormataValorAlinhado(const QString& mascara, double valor) const
{
    return FormataMascaraBr(mascara, valor).rightJustified(mascara.size(), QLatin1Char(' '));
}

QString TFuncoesVorpane::FormataValorZeros(int n, int decimais, double valor) const
{
    const QString mascara =
        decimais <= 0 ? QStringLiteral("#") : QStringLiteral("#.") + QString(decimais, QLatin1Char('0'));
    const QString texto = FormataMascaraBr(mascara, valor);
    // Cutting the leading digits off would write a different amount into the file.
    if (texto.size() > n)
        throw ErroConversao(QStringLiteral("O valor %1 não cabe em %2 posições.").arg(texto).arg(n).toStdString());
    return texto.rightJustified(n, QLatin1Char('0'));
}

double TFuncoesVorpane::TextoParaValor(const QString& texto) const
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    // Every point is dropped as a thousands separator, so "1.234,56" is read as "1234,56" and
    // "12.50" as 1250.
    return LeNumeroBr(t.remove(QLatin1Char('.')));
}

// Text that is no integer, or one too large for int, gives 0, so callers cannot tell it from a
// typed zero.
int TFuncoesVorpane::TextoParaInteiro(const QString& texto) const
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok, 10);
    return ok ? valor : 0;
}

// Empty text counts as numeric; a sign, comma or blank does not. DecodificaIni relies on this to
// refuse groups such as "+12" that toInt accepts.
bool TFuncoesVorpane::VerificaNumerico(const QString& texto) const
{
    return SomenteNumeros(texto).size() == texto.size();
}

double TFuncoesVorpane::ArredondaDecimais(int n, double valor) const
{
    // Without the leading :: this would call the member itself without end.
    return ::ArredondaDecimais(n, valor);
}

double TFuncoesVorpane::TruncaDecimais(int n, double valor) const
{
    return ::TruncaDecimais(n, valor);
}

double TFuncoesVorpane::ArredondaAcima(int n, double valor) const
{
    return ArredondaAcimaDecimais(n, valor);
}

double TFuncoesVorpane::AjustaDecimais(int n, double valor) const
{
    // The bare names here do mean the members. Only "T" truncates; any other setting rounds.
    return Params().TRUNCARRED == QLatin1String("T") ? TruncaDecimais(n, valor) : ArredondaDecimais(n, valor);
}

double TFuncoesVorpane::AjustaQuantidade(double valor) const
{
    return AjustaDecimais(Params().NDECIMAISQUANT, valor);
}

double TFuncoesVorpane::AjustaValor(double valor) const
{
    return AjustaDecimais(Params().NDECIMAISVALOR, valor);
}

// The rate is zeroed only when a code matches; otherwise the result is empty and the caller's rate
// stays untouched. The first match wins if the printer uses one code twice.
QString TFuncoesVorpane::TipoAliquotaZero(const QString& codigo, double& aliquota) const
{
    IImpressoraFuncoes& impressora = Impressora();
    QString tipo;
    if (codigo == impressora.CodigoNaoIncidencia())
        tipo = QStringLiteral("1");
    else if (codigo == impressora.CodigoSubstituicaoTributaria())
        tipo = QStringLiteral("2");
    else if (codigo == impressora.CodigoIsento())
        tipo = QStringLiteral("3");
    if (!tipo.isEmpty())
        aliquota = 0;
    return tipo;
}

// Unlike ?:, both values are evaluated before the call, so neither may depend on the condition
// being met.
QVariant TFuncoesVorpane::EscolheValor(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso) const
{
    return condicao ? seVerdadeiro : seFalso;
}
