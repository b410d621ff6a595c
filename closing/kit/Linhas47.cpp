#include "closing/kit/Linhas47.h"

#include "core/config/classFuncoesVorpane.h"

namespace Linhas47 {

namespace {

// The alignment routines read no setting, so a private instance serves without a context.
const TFuncoesVorpane& Alinhamento()
{
    static const TFuncoesVorpane funcoes;
    return funcoes;
}

} // namespace

QString Branca()
{
    return QString(kColunas, QLatin1Char(' '));
}

QString Texto(const QString& texto)
{
    return Alinhamento().AlinhaEsquerda(texto, kColunas, true);
}

QString Centro(const QString& texto)
{
    return Alinhamento().CentralizaTexto(texto, kColunas);
}

QString Direita(const QString& texto, int largura)
{
    return Alinhamento().AlinhaDireita(texto, largura);
}

} // namespace Linhas47
