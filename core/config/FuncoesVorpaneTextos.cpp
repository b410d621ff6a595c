// Text routines of the shared-routines object.
#include "core/config/classFuncoesVorpane.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace {

const QString kQuebraLinha = QStringLiteral("\r\n");
constexpr int kPedacoPalavraLonga = 50;

bool EhSeparadorDeQuebra(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\t');
}

bool EhBranco(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Where the first line of a text longer than the width ends: after the last break
// character that fits (a blank may stand just past the width, it is dropped), else
// after the first break character at all (a long word gets its own line).
qsizetype FimDaPrimeiraLinha(const QString& linha, int colunas)
{
    for (qsizetype i = std::min<qsizetype>(colunas, linha.size() - 1); i > 0; --i) {
        if (EhBranco(linha[i]))
            return i;
        if (linha[i] == QLatin1Char('-') && i < colunas)
            return i + 1;
    }
    for (qsizetype i = colunas + 1; i < linha.size(); ++i)
        if (EhSeparadorDeQuebra(linha[i]))
            return EhBranco(linha[i]) ? i : i + 1;
    return linha.size();
}

QStringList QuebraUmaLinha(QString linha, int colunas)
{
    QStringList partes;
    while (linha.size() > colunas) {
        const qsizetype fim = FimDaPrimeiraLinha(linha, colunas);
        QString parte = linha.left(fim);
        while (!parte.isEmpty() && EhBranco(parte.back()))
            parte.chop(1);
        partes << parte;
        qsizetype resto = fim;
        while (resto < linha.size() && EhSeparadorDeQuebra(linha[resto]))
            ++resto;
        linha = linha.mid(resto);
    }
    if (!linha.isEmpty() || partes.isEmpty())
        partes << linha;
    return partes;
}

// A line the wrap could not bring within the width is cut into fixed pieces.
QStringList CortaPalavraLonga(const QString& linha, int colunas)
{
    if (linha.size() <= colunas)
        return {linha};
    QStringList pedacos;
    for (qsizetype i = 0; i < linha.size(); i += kPedacoPalavraLonga)
        pedacos << linha.mid(i, kPedacoPalavraLonga);
    return pedacos;
}

} // namespace

QString TFuncoesVorpane::PreencheZeros(const QString& texto, int n) const
{
    const QString t = texto.trimmed();
    return t.size() >= n ? t : QString(n - t.size(), QLatin1Char('0')) + t;
}

QString TFuncoesVorpane::FormataNumeroZeros(qint64 numero, int n) const
{
    return PreencheZeros(QString::number(numero), n);
}

QString TFuncoesVorpane::AlinhaDireita(const QString& texto, int n) const
{
    return texto.right(std::max(n, 0)).rightJustified(n, QLatin1Char(' '));
}

QString TFuncoesVorpane::AlinhaEsquerda(const QString& texto, int n, bool corta) const
{
    return texto.leftJustified(n, QLatin1Char(' '), corta);
}

QString TFuncoesVorpane::CentralizaTexto(const QString& texto, int n) const
{
    QString t = texto;
    while (t.size() < n)
        t = QLatin1Char(' ') + t + QLatin1Char(' ');
    return t.left(std::max(n, 0));
}

QString TFuncoesVorpane::Espacos(int quantidade) const
{
    return QString(std::max(quantidade, 0), QLatin1Char(' '));
}

QString TFuncoesVorpane::RepeteTexto(const QString& texto, int vezes) const
{
    return texto.repeated(std::max(vezes, 0));
}

QString TFuncoesVorpane::PreencheTexto(const QString& texto, const QString& preenchimento, bool aEsquerda, int n) const
{
    const QString enchimento = RepeteTexto(preenchimento, n - static_cast<int>(texto.size()));
    return aEsquerda ? enchimento + texto : texto + enchimento;
}

QString TFuncoesVorpane::SomenteNumeros(const QString& texto) const
{
    QString digitos;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

QString TFuncoesVorpane::SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo) const
{
    // Searching again from the start would never end when the new text holds the old.
    if (antigo.isEmpty() || novo.contains(antigo))
        return QString(texto).replace(antigo, novo);
    QString t = texto;
    for (qsizetype i = t.indexOf(antigo); i >= 0; i = t.indexOf(antigo))
        t.replace(i, antigo.size(), novo);
    return t;
}

bool TFuncoesVorpane::ContemTexto(const QString& parte, const QString& texto) const
{
    return !texto.isEmpty() && texto.contains(parte);
}

QString TFuncoesVorpane::RemoveAcentos(const QString& texto) const
{
    static const QString acentuadas = QStringLiteral("àáâãäåèéêëìíîïòóôõöùúûüçýÿñÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇÝŸÑ");
    static const QString simples = QStringLiteral("aaaaaaeeeeiiiiooooouuuucyynAAAAAAEEEEIIIIOOOOOUUUUCYYN");
    // The removal set: markup-sensitive characters and the 1252 symbols and letters
    // that have no plain-letter form (codes A1-BF, C6, D0, D7, D8, DE, DF, E6, F0, F7,
    // F8, FE); all of them lie in Latin-1, where the 1252 code is the character's code.
    static const QString removidas = [] {
        QString s = QStringLiteral("<>&;\"'");
        for (int c = 0xA1; c <= 0xBF; ++c)
            s += QChar(c);
        for (int c : {0xC6, 0xD0, 0xD7, 0xD8, 0xDE, 0xDF, 0xE6, 0xF0, 0xF7, 0xF8, 0xFE})
            s += QChar(c);
        return s;
    }();
    QString resultado;
    for (QChar c : texto.trimmed()) {
        const qsizetype i = acentuadas.indexOf(c);
        if (i >= 0)
            resultado += simples[i];
        else if (!removidas.contains(c))
            resultado += c;
    }
    return resultado;
}

void TFuncoesVorpane::QuebraLinhas(const QString& texto, int colunas, QString& saida) const
{
    static const QRegularExpression fimDeLinha(QStringLiteral("\r\n|\n|\r"));
    QStringList linhas;
    for (const QString& linha : texto.split(fimDeLinha))
        for (const QString& parte : QuebraUmaLinha(linha, std::max(colunas, 1)))
            linhas << CortaPalavraLonga(parte, colunas);
    saida = linhas.join(kQuebraLinha);
}

QString TFuncoesVorpane::LetraColuna(int coluna) const
{
    QString letras;
    for (int n = coluna; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(QLatin1Char('A').unicode() + (n - 1) % 26));
    return letras;
}
