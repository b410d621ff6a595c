/*
 * Applies typed characters to the text and caret of a numeric edit, and converts between that text
 * and a number. Tecla lets Aplica filter the character and pass it on to Sinal, Separador or
 * Digito, then puts the earlier state back when Cabe rejects the result. Cola sends pasted
 * characters through Tecla one by one, so they meet the same limits.
 */
#include "core/config/NumEditModelo.h"

#include "core/config/FuncoesNumeros.h"

namespace {

constexpr QChar kVirgula = QLatin1Char(',');

bool CaractereDeControle(QChar c)
{
    // backspace, copy, paste, cut
    return c == QChar(8) || c == QChar(3) || c == QChar(22) || c == QChar(24);
}

bool TudoSelecionado(const TEstadoEdicao& e)
{
    // An empty text also counts as wholly selected, which is how a "-" or a comma can be the first
    // character typed.
    return e.tamanho == e.texto.size();
}

TResultadoTecla Digita(TEstadoEdicao& e, QChar c)
{
    e.texto = e.texto.left(e.inicio) + c + e.texto.mid(e.inicio + e.tamanho);
    e.inicio += 1;
    e.tamanho = 0;
    return TResultadoTecla::Feita;
}

} // namespace

double TNumEditModelo::LeValor(const QString& texto)
{
    // The leading "0" makes a number of a text without digits: "," becomes "0," and then "0,0".
    // Later commas are skipped, so "1,2,3" reads as 1,23.
    QString numero = QStringLiteral("0");
    bool temVirgula = false;
    for (const QChar c : texto) {
        if (c.isDigit() && c.unicode() < 0x80)
            numero += c;
        else if (c == kVirgula && !temVirgula) {
            numero += c;
            temVirgula = true;
        }
    }
    if (numero.endsWith(kVirgula))
        numero += QLatin1Char('0');
    const double valor = LeNumeroBr(numero);
    return valor != 0 && texto.startsWith(QLatin1Char('-')) ? -valor : valor;
}

QString TNumEditModelo::TextoFixo(double valor) const
{
    return FormataNumeroBr(valor, Decimals);
}

QString TNumEditModelo::TextoPintado(double valor) const
{
    if (!ShowSeparator)
        return TextoFixo(valor);
    QString mascara = QStringLiteral("#,##0");
    if (Decimals > 0)
        mascara += QLatin1Char('.') + QString(Decimals, QLatin1Char('0'));
    return FormataMascaraBr(mascara, valor);
}

bool TNumEditModelo::DentroDaFaixa(double valor) const
{
    // Once one limit is set, a 0 in the other is a real limit: 0 and 100 refuse -1.
    return (MinValue == 0 && MaxValue == 0) || (MinValue <= valor && valor <= MaxValue);
}

bool TNumEditModelo::Cabe(const QString& texto) const
{
    // With 2 decimals, 13 digits fit before the comma.
    const int inteirosMaximos = qMax(1, kMaxDigitos - Decimals);
    int inteiros = 0, decimais = 0;
    bool virgula = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('-') && i == 0)
            continue;
        if (c == kVirgula && !virgula && Decimals > 0) {
            virgula = true;
            continue;
        }
        // A minus past the first place also ends here: 5 typed in front of a lone "-", which reads
        // as 0 and so passes Aplica, gives "5-".
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        ++(virgula ? decimais : inteiros);
    }
    return inteiros <= inteirosMaximos && decimais <= Decimals;
}

void TNumEditModelo::Cola(TEstadoEdicao& e, QString colado) const
{
    if (colado.contains(kVirgula))
        colado.remove(QLatin1Char('.'));
    for (const QChar c : colado) {
        if (!CaractereDeControle(c))
            Tecla(e, c);
    }
}

// A key that would leave more digits than the edit holds is refused like any other.
TResultadoTecla TNumEditModelo::Tecla(TEstadoEdicao& e, QChar c) const
{
    TEstadoEdicao antes = e;
    const TResultadoTecla r = Aplica(e, c);
    if (r == TResultadoTecla::Feita && !Cabe(e.texto)) {
        e = std::move(antes);
        return TResultadoTecla::Recusada;
    }
    return r;
}

TResultadoTecla TNumEditModelo::Aplica(TEstadoEdicao& e, QChar c) const
{
    if (c == QLatin1Char('.'))
        c = kVirgula;
    const bool digito = c.unicode() >= '0' && c.unicode() <= '9';
    if (!digito && c != kVirgula && c != QLatin1Char('-') && !CaractereDeControle(c))
        return TResultadoTecla::Recusada;
    if (c == kVirgula && Decimals == 0)
        return TResultadoTecla::Recusada;
    // Nothing may be typed in front of the minus sign.
    if (LeValor(e.texto) < 0 && e.inicio == 0 && e.tamanho == 0 && c != QLatin1Char('-'))
        return TResultadoTecla::Recusada;
    if (c == QLatin1Char('-'))
        return Sinal(e);
    if (c == kVirgula)
        return Separador(e);
    if (digito)
        return Digito(e, c);
    return TResultadoTecla::Padrao;
}

TResultadoTecla TNumEditModelo::Sinal(TEstadoEdicao& e) const
{
    if (TudoSelecionado(e))
        return Digita(e, QLatin1Char('-'));
    const double valor = LeValor(e.texto);
    // The caret is measured from the end so that it stays beside the same digit: "12" with the
    // caret at 1 becomes "-12" with it at 2. The qMax below covers a caret in front of the minus
    // being removed.
    const int doFim = e.texto.size() - e.inicio;
    if (valor > 0)
        e.texto.prepend(QLatin1Char('-'));
    else if (valor < 0)
        e.texto.remove(0, 1);
    e.inicio = qMax(0, int(e.texto.size()) - doFim);
    e.tamanho = 0;
    return TResultadoTecla::Feita;
}

TResultadoTecla TNumEditModelo::Separador(TEstadoEdicao& e) const
{
    if (TudoSelecionado(e))
        return Digita(e, kVirgula);
    const int virgula = e.texto.indexOf(kVirgula);
    if (virgula >= 0) {
        e.inicio = virgula + 1;
        e.tamanho = 0;
        return TResultadoTecla::Feita;
    }
    // Digits that would become surplus decimals are cut first: with 2 decimals, a comma typed
    // after the 1 of "12345" leaves "123" and then "1,23". The selection shrinks to what remains.
    if (e.texto.size() - e.inicio > Decimals) {
        e.texto.truncate(e.inicio + Decimals);
        e.tamanho = qMin(e.tamanho, int(e.texto.size()) - e.inicio);
    }
    return Digita(e, kVirgula);
}

TResultadoTecla TNumEditModelo::Digito(TEstadoEdicao& e, QChar c) const
{
    const int virgula = e.texto.indexOf(kVirgula);
    const bool casasCheias = virgula >= 0 && e.texto.size() - virgula - 1 >= Decimals;
    // With 2 decimals, 9 typed after the comma of "1,25" drops the 5 and gives "1,92"; at the end
    // of the text it is refused.
    if (casasCheias && e.inicio > virgula && e.tamanho == 0) {
        if (e.inicio >= e.texto.size())
            return TResultadoTecla::Recusada;
        e.texto.chop(1); // the last decimal makes room
    }
    return Digita(e, c);
}
