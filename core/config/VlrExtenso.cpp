/*
 * Turns an amount into words by rounding it to whole cents, splitting it into groups of three
 * digits and joining the words of each group with the currency name and the cents. TVlrExtenso
 * keeps the last amount, the currency names and the letter case, and works the text out again when
 * one of them changes. Its setters go through Aplica, which also pushes the text to the associated
 * label.
 */
#include "core/config/VlrExtenso.h"

#include "core/config/FuncoesNumeros.h"

#include <QtCore/QVariant>

namespace {

constexpr qint64 kMil = 1000;
constexpr qint64 kMilhao = kMil * kMil;
constexpr qint64 kBilhao = kMilhao * kMil;
constexpr qint64 kLimite = kBilhao * kMil;

const char* const kUnidades[] = {"",         "UM",     "DOIS",      "TRES",      "QUATRO",  "CINCO",   "SEIS",
                                 "SETE",     "OITO",   "NOVE",      "DEZ",       "ONZE",    "DOZE",    "TREZE",
                                 "QUATORZE", "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
const char* const kDezenas[] = {"",          "",         "VINTE",   "TRINTA",  "QUARENTA",
                                "CINQUENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const char* const kCentenas[] = {"",           "CENTO",      "DUZENTOS",   "TREZENTOS",  "QUATROCENTOS",
                                 "QUINHENTOS", "SEISCENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};

// 0 to 999 in words; 0 gives nothing.
QString Grupo(int n)
{
    if (n < 20)
        return QString::fromLatin1(kUnidades[n]);
    if (n < 100) {
        QString t = QString::fromLatin1(kDezenas[n / 10]);
        return n % 10 ? t + QStringLiteral(" E ") + QString::fromLatin1(kUnidades[n % 10]) : t;
    }
    // Exactly 100 has its own word; CENTO in the table serves 101 to 199, so 101 gives "CENTO E
    // UM".
    if (n == 100)
        return QStringLiteral("CEM");
    QString t = QString::fromLatin1(kCentenas[n / 100]);
    return n % 100 ? t + QStringLiteral(" E ") + Grupo(n % 100) : t;
}

// Billions, millions, thousands and units joined as the receipts write them.
QString Inteiro(qint64 n)
{
    QString t;
    // 1234567 splits into 0, 1, 234 and 567, and a zero group is left out of the text.
    const int bilhoes = int(n / kBilhao), milhoes = int(n / kMilhao % kMil), milhares = int(n / kMil % kMil),
              unidades = int(n % kMil);
    if (bilhoes)
        t = Grupo(bilhoes) + (bilhoes == 1 ? QStringLiteral(" BILHAO") : QStringLiteral(" BILHOES"));
    if (milhoes)
        t += (t.isEmpty() ? QString() : QStringLiteral(", ")) + Grupo(milhoes)
             + (milhoes == 1 ? QStringLiteral(" MILHAO") : QStringLiteral(" MILHOES"));
    if (milhares)
        t += (t.isEmpty() ? QString() : QStringLiteral(", ")) + Grupo(milhares) + QStringLiteral(" MIL");
    if (unidades)
        t += (t.isEmpty() ? QString() : QStringLiteral(" E ")) + Grupo(unidades);
    return t;
}

QString Moeda(qint64 n, const QString& singular, const QString& plural)
{
    if (n == 1)
        return QLatin1Char(' ') + singular + QLatin1Char(' ');
    // These round amounts take "De" before the plural and, unlike the other cases, no blank after
    // it.
    if (n == 10 * kMilhao || n == 100 * kMilhao || n == kBilhao)
        return QStringLiteral(" De ") + plural;
    return n > 0 ? QLatin1Char(' ') + plural + QLatin1Char(' ') : QString();
}

} // namespace

QString ValorPorExtenso(double valor, const QString& moedaNoSingular, const QString& moedaNoPlural, TTipoTexto tipo)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(valor >= 0))
        throw ErroVlrExtenso("o Valor Deve ser maior ou igual a 0.00");
    if (valor >= double(kLimite))
        throw ErroVlrExtenso("o Valor Deve ser menor que 1.000.000.000.000,00");
    // Whole and fraction are both cut from the rounded cents, so a carry reaches the whole part:
    // 1.999 becomes 200 cents, that is 2 and 0.
    const qint64 centavos = EmCentavos(valor);
    const qint64 inteiro = centavos / 100;
    const int fracao = int(centavos % 100);
    QString t;
    if (centavos == 0)
        t = QStringLiteral("ZERO ") + moedaNoPlural;
    else
        t = Inteiro(inteiro) + Moeda(inteiro, moedaNoSingular, moedaNoPlural);
    if (fracao) {
        t += (inteiro > 0 ? QStringLiteral(", ") : QString()) + Grupo(fracao)
             + (fracao == 1 ? QStringLiteral(" CENTAVO") : QStringLiteral(" CENTAVOS"));
        // With no whole part the currency has not been named yet: 0.50 gives "CINQUENTA CENTAVOS
        // DE REAL".
        if (inteiro == 0)
            t += QStringLiteral(" DE ") + moedaNoSingular;
    }
    return tipo == ttMaiuscula ? t.toUpper() : t.toLower();
}

TVlrExtenso::TVlrExtenso()
{
    // Gives the text its value for zero, "ZERO REAIS", before a setter is called.
    Recalcula();
}

void TVlrExtenso::SetValor(double valor)
{
    if (valor != valor_)
        Aplica(valor);
}

void TVlrExtenso::SetMoedaNoSingular(const QString& moeda)
{
    singular_ = moeda;
    Recalcula();
}

void TVlrExtenso::SetMoedaNoPlural(const QString& moeda)
{
    plural_ = moeda;
    Recalcula();
}

void TVlrExtenso::SetTipoDoTexto(TTipoTexto tipo)
{
    tipo_ = tipo;
    Recalcula();
}

void TVlrExtenso::SetLabelAssociado(QObject* label)
{
    label_ = label;
    Recalcula();
}

void TVlrExtenso::Recalcula()
{
    Aplica(valor_);
}

void TVlrExtenso::Aplica(double valor)
{
    QString texto = ValorPorExtenso(valor, singular_, plural_, tipo_); // raises before anything changes
    valor_ = valor;
    texto_ = std::move(texto);
    // The guarded pointer turns null when the label is destroyed, so this test also covers a label
    // that is gone.
    if (label_)
        label_->setProperty("text", texto_);
}
