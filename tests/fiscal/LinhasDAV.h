/*
 * Composes the text of DAV import files for tests, from the header (type 0) to the closing DAV
 * line (type 6). Each line starts with its type digit, and its fields are placed at fixed columns
 * by Coloca or simply joined in order, with numbers zero-filled by Num. Arquivo then turns the
 * caller's list of lines, in the order given, into the bytes of a file. No state is kept between
 * calls.
 */
#pragma once
// Lines of DAV files for the tests, each field put at its columns (1-based).
#include "platform/CodePage.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace linhasdav {

// Pads with blanks up to the column before, so fields can be set past the end: "1" with "0003" at
// column 2 becomes "10003".
inline QString& Coloca(QString& linha, int coluna, const QString& texto)
{
    if (linha.size() < coluna - 1)
        linha += QString(coluna - 1 - linha.size(), QLatin1Char(' '));
    // Overwrites without shifting what follows; mid() past the end is empty, so a text may also
    // lengthen the line.
    linha = linha.left(coluna - 1) + texto + linha.mid(coluna - 1 + texto.size());
    return linha;
}

// The line with the text written over its columns (a damaged copy).
inline QString Trocado(QString linha, int coluna, const QString& texto)
{
    return Coloca(linha, coluna, texto);
}

inline QString Num(qint64 valor, int largura)
{
    // The width is a minimum: a value with more digits is not cut.
    return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0'));
}

inline QString Cabecalho(bool comEspaco = false, const QString& cadastros = {})
{
    QString l = comEspaco ? QStringLiteral("0ZUV INFORMATICA ARQUIVO DE IMPORTACAO DE VENDAS AUXILIAR (VORPANE)")
                          : QStringLiteral("0ZUV INFORMATICAARQUIVO DE IMPORTACAO DE VENDAS AUXILIAR (VORPANE)");
    if (!cadastros.isEmpty())
        Coloca(l, 81, cadastros);
    return l;
}

struct Orc {
    QString cliente = QStringLiteral("00000007");
    QString dav; // blank: from the file name
    QString titulo;
    QString nsu;
    qint64 desconto = 0;
    QString Linha() const
    {
        QString l = QStringLiteral("1");
        Coloca(l, 2, QStringLiteral("0003"));
        Coloca(l, 6, Num(desconto, 9));
        Coloca(l, 15, Num(0, 9));
        Coloca(l, 24, QStringLiteral("OBS"));
        Coloca(l, 74, cliente);
        Coloca(l, 82, QStringLiteral("001"));
        Coloca(l, 85, dav.isEmpty() ? QStringLiteral("        ") : dav);
        Coloca(l, 93, QStringLiteral("14032024"));
        Coloca(l, 103, titulo.isEmpty() ? QString(30, QLatin1Char(' ')) : titulo);
        // Column 133 comes right after the 30 characters of a blank title set at 103.
        if (!nsu.isEmpty())
            Coloca(l, 133, nsu);
        return l;
    }
};

// Quantity and price in thousandths.
inline QString Item(const QString& codigo, qint64 qtd, qint64 preco, const QString& barras = {},
                    const QString& descricao = {})
{
    QString l = QStringLiteral("2");
    Coloca(l, 2, codigo.leftJustified(6));
    Coloca(l, 8, Num(qtd, 9));
    Coloca(l, 17, Num(preco, 9));
    Coloca(l, 26, barras.leftJustified(20));
    if (!descricao.isEmpty())
        Coloca(l, 46, descricao);
    return l;
}

inline QString Pag(const QString& codigo, qint64 centavos, const QString& conv = {})
{
    QString l = QStringLiteral("3") + codigo + Num(centavos, 9);
    // With a two-character code the line has 1 + 2 + 9 = 12 characters, so this follows directly
    // at 13.
    if (!conv.isEmpty())
        Coloca(l, 13, conv);
    return l;
}

inline QString Vinc(int copias, const QString& codigo, qint64 centavos)
{
    return QStringLiteral("4A") + QString::number(copias) + codigo + Num(centavos, 9);
}

inline QString LinhaVinc(const QString& texto)
{
    return QStringLiteral("4B") + texto;
}
inline QString Rel(int copias, const QString& texto)
{
    return QStringLiteral("5") + QString::number(copias) + texto;
}
inline QString Dav(const QString& numero, qint64 centavos)
{
    return QStringLiteral("6") + numero.rightJustified(10, QLatin1Char('0')) + Num(centavos, 9);
}

inline QByteArray Arquivo(const QStringList& linhas, const char* fim = "\r\n")
{
    QByteArray bytes;
    // The last line gets the terminator too.
    for (const QString& l : linhas)
        bytes += plataforma::ParaCp1252(l) + fim;
    return bytes;
}

} // namespace linhasdav
