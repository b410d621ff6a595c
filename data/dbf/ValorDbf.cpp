/*
 * Converts between the fixed-width bytes of a column and a QVariant, choosing the format by the
 * column's type. Decoding is lenient: numbers, dates and memo pointers that cannot be read become
 * null. Encoding is strict and raises ErroTabela through Falha, except that text too long for its
 * column is cut. Memo columns carry only their block number here; TabelaDbf handles the text.
 */
#include "data/dbf/ValorDbf.h"

#include "data/dbf/ErroTabela.h"
#include "platform/CodePage.h"

#include <QtCore/QDate>
#include <cmath>

namespace dbf {
namespace {

[[noreturn]] void Falha(const CampoDbf& campo, const QString& tabela, const QString& motivo)
{
    throw ErroTabela(QStringLiteral("Coluna %1 da tabela %2: %3").arg(campo.nome, tabela, motivo));
}

QByteArray AlinhaDireita(const QByteArray& texto, int tamanho)
{
    return QByteArray(tamanho - texto.size(), ' ') + texto;
}

QByteArray CodificaNumero(const CampoDbf& campo, const QVariant& valor, const QString& tabela)
{
    bool ok = false;
    const double v = valor.toDouble(&ok);
    // Texts such as "nan" and "inf" convert without error, so the finite test is what stops them.
    if (!ok || !std::isfinite(v))
        Falha(campo, tabela, QStringLiteral("valor \"%1\" não é número").arg(valor.toString()));
    // QByteArray::number ignores the locale, so the point stays a point on any till.
    QByteArray texto = QByteArray::number(v, 'f', campo.decimais);
    // "-0.00" has three zeros and 5 - 1 - 1 is 3, so the sign goes; "-0.05" has only two and keeps
    // it.
    if (texto.startsWith('-') && texto.mid(1).replace('.', "").count('0') == texto.size() - 1 - (campo.decimais > 0))
        texto.remove(0, 1); // dBase writes a value that rounds to zero without its sign
    // Measured after the sign is dropped: -0.001 fits a column of 4 with 2 decimals as "0.00". A
    // number too wide raises instead of losing digits.
    if (texto.size() > campo.tamanho)
        Falha(campo, tabela,
              QStringLiteral("valor %1 não cabe em %2 posições com %3 decimais")
                  .arg(QString::fromLatin1(texto))
                  .arg(campo.tamanho)
                  .arg(campo.decimais));
    return AlinhaDireita(texto, campo.tamanho);
}

QByteArray CodificaTexto(const CampoDbf& campo, const QVariant& valor, const QString& tabela)
{
    QByteArray bytes;
    try {
        bytes = plataforma::ParaCp1252(valor.toString());
    } catch (const plataforma::ErroCodePage& e) {
        Falha(campo, tabela, QString::fromUtf8(e.what()));
    }
    // CP1252 uses one byte per character, so the cut cannot split one.
    bytes.truncate(campo.tamanho);
    return bytes + QByteArray(campo.tamanho - bytes.size(), ' ');
}

QByteArray CodificaData(const CampoDbf& campo, const QVariant& valor, const QString& tabela)
{
    const QDate d = valor.toDate();
    if (!d.isValid())
        Falha(campo, tabela, QStringLiteral("data \"%1\" inválida").arg(valor.toString()));
    if (d.year() < 1 || d.year() > 9999)
        Falha(campo, tabela, QStringLiteral("ano %1 fora de quatro dígitos").arg(d.year()));
    // 5 January 987 gives 9870105, padded to "09870105".
    return QByteArray::number(d.year() * 10000 + d.month() * 100 + d.day()).rightJustified(8, '0');
}

} // namespace

QVariant DecodificaValor(const CampoDbf& campo, const QByteArray& bytes)
{
    const QByteArray limpo = bytes.trimmed();
    switch (campo.tipo) {
    case 'C': {
        // Only trailing spaces are padding; leading ones belong to the text, so `limpo` is not
        // used here.
        int fim = bytes.size();
        while (fim > 0 && bytes[fim - 1] == ' ')
            --fim;
        return plataforma::DeCp1252(bytes.left(fim));
    }
    case 'N':
    case 'F': {
        bool ok = false;
        const double v = limpo.toDouble(&ok);
        return limpo.isEmpty() || !ok ? QVariant() : QVariant(v);
    }
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(limpo), QStringLiteral("yyyyMMdd"));
        // A blank or impossible date gives a null that still carries the date type.
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    case 'L':
        // Anything else, a blank or "?" included, reads as false.
        return limpo == "T" || limpo == "t" || limpo == "Y" || limpo == "y";
    case 'M': {
        bool ok = false;
        const qint64 bloco = limpo.toLongLong(&ok);
        // Block 0 is the memo header, so it counts as no memo.
        return ok && bloco > 0 ? QVariant(bloco) : QVariant();
    }
    }
    return QVariant();
}

QByteArray CodificaValor(const CampoDbf& campo, const QVariant& valor, const QString& tabela)
{
    // A variant holding an invalid QDate counts as null too. Nulls are written as blanks, except
    // in a logical column, where toBool turns them into "F".
    const bool nulo = valor.isNull() || (valor.typeId() == QMetaType::QDate && !valor.toDate().isValid());
    if (nulo && campo.tipo != 'L')
        return QByteArray(campo.tamanho, ' ');
    switch (campo.tipo) {
    case 'C':
        return CodificaTexto(campo, valor, tabela);
    case 'N':
    case 'F':
        return CodificaNumero(campo, valor, tabela);
    case 'D':
        return CodificaData(campo, valor, tabela);
    case 'L':
        return valor.toBool() ? "T" : "F";
    case 'M':
        return AlinhaDireita(QByteArray::number(valor.toLongLong()), campo.tamanho);
    }
    // Other column types accept only null, which has already returned as blanks above.
    Falha(campo, tabela, QStringLiteral("tipo não suportado"));
}

} // namespace dbf
