/*
 * Turns one column of a fetched row into text, numbers, dates, raw bytes or a variant, working
 * straight on the row's message buffer. A column description gives the type, scale and offsets,
 * and the readers copy the value out from there; blob content comes in separately. The public
 * readers test the null indicator before touching the value, while the private helpers for numbers
 * and raw text leave that test to their callers. Conversions that cannot be done throw an error
 * naming the column. A lookup by name finds a column's position in the list of descriptions.
 */
#include "data/firebird/Campo.h"

#include "core/config/FuncoesNumeros.h"
#include "data/firebird/ErroBanco.h"
#include "data/firebird/Fb.h"
#include "platform/CodePage.h"

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sql {

namespace {

// One overload per character width lets the comparison below run on 8-bit and UTF-16 names alike,
// without converting either first.
char16_t Unidade(char c)
{
    return static_cast<unsigned char>(c);
}
char16_t Unidade(QChar c)
{
    return c.unicode();
}

// The same name without case while both sides are plain ASCII, as nearly every column
// name is: 1 the same, 0 another name, -1 a character beyond ASCII came first, which
// only Qt's case folding can judge.
template <class Visao> int MesmoNomeAscii(Visao nome, const QString& coluna)
{
    const qsizetype n = std::min(qsizetype(nome.size()), coluna.size());
    // A difference found before any non-ASCII character settles the answer. "CODIGO" against
    // "Código" agrees on C, then meets ó and gives -1.
    for (qsizetype i = 0; i < n; ++i) {
        char16_t a = Unidade(nome.data()[i]);
        char16_t b = coluna[i].unicode();
        if (a >= 0x80 || b >= 0x80)
            return -1;
        if (a >= u'a' && a <= u'z')
            a -= 0x20;
        if (b >= u'a' && b <= u'z')
            b -= 0x20;
        if (a != b)
            return 0;
    }
    // The loop stops at the shorter name, so "VALOR" against "VALOR_TOTAL" agrees on five
    // characters and is told apart only here.
    return qsizetype(nome.size()) == coluna.size() ? 1 : 0;
}

} // namespace

int PosicaoColuna(const std::vector<Coluna>& colunas, QAnyStringView nome)
{
    // Every field read by name comes through here: a case-folding compare of each column's
    // name cost more than reading the field itself.
    return nome.visit([&colunas, nome](auto visao) {
        for (size_t i = 0; i < colunas.size(); ++i) {
            const int mesmo = MesmoNomeAscii(visao, colunas[i].nome);
            if (mesmo == 1 || (mesmo < 0 && QAnyStringView::compare(nome, colunas[i].nome, Qt::CaseInsensitive) == 0))
                return int(i);
        }
        return -1;
    });
}

namespace {

constexpr unsigned kCharsetOctets = 1;

// Copies the bytes because an offset in the row buffer need not suit T's alignment, and a cast
// pointer would break the aliasing rules. T must match the column's stored type.
template <class T> T Le(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

QDateTime DeTimestamp(const ISC_TIMESTAMP& ts)
{
    unsigned ano = 0, mes = 0, dia = 0, hora = 0, min = 0, seg = 0, frac = 0;
    fb::Util()->decodeDate(ts.timestamp_date, &ano, &mes, &dia);
    fb::Util()->decodeTime(ts.timestamp_time, &hora, &min, &seg, &frac);
    // The engine counts fractions in ten-thousandths of a second and QTime wants milliseconds:
    // 1234 becomes 123.
    return QDateTime(QDate(int(ano), int(mes), int(dia)), QTime(int(hora), int(min), int(seg), int(frac / 10)));
}

// Most stored text is plain ASCII, the same in code page 1252 and Latin-1: a month's
// report reads millions of such fields, so they skip the copy the converter needs.
QString DeCp1252(const char* bytes, qsizetype n)
{
    // One byte of 0x80 or more sends the whole field to the converter, since the two code pages
    // differ from 0x80 to 0x9F: 0x80 is the euro sign in 1252 and a control code in Latin-1.
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return plataforma::DeCp1252(QByteArray(bytes, n));
    return QString::fromLatin1(bytes, n);
}

QDate DeData(ISC_DATE data)
{
    unsigned ano = 0, mes = 0, dia = 0;
    fb::Util()->decodeDate(data, &ano, &mes, &dia);
    return QDate(int(ano), int(mes), int(dia));
}

} // namespace

// Only pointers are kept, so the column description, the row buffer and the blob must outlive this
// object.
Campo::Campo(const Coluna& coluna, const unsigned char* dados, const QByteArray* blob)
    : coluna_(&coluna), dados_(dados), blob_(blob)
{
}

bool Campo::Nulo() const
{
    // The indicator is a separate short beside the value, and anything but zero means null.
    return Le<short>(dados_ + coluna_->deslocamentoNulo) != 0;
}

void Campo::Falha(const QString& motivo) const
{
    // Both texts go in through one arg call, so a "%1" inside the reason is not taken for a
    // placeholder.
    throw ErroBanco(QStringLiteral("Campo %1: %2").arg(coluna_->nome, motivo));
}

// Booleans and dates are left out, so the callers must deal with those types themselves.
bool Campo::numerico() const
{
    switch (coluna_->tipo) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return true;
    }
    return false;
}

double Campo::numero() const
{
    // The scale is a power of ten, negative for decimals: a stored 1234 with scale -2 gives 12.34.
    // Floating-point columns ignore it.
    const double escala = std::pow(10.0, coluna_->escala);
    switch (coluna_->tipo) {
    case SQL_SHORT:
        return Le<qint16>(valor()) * escala;
    case SQL_LONG:
        return Le<qint32>(valor()) * escala;
    case SQL_INT64:
        return double(Le<qint64>(valor())) * escala;
    case SQL_FLOAT:
        return Le<float>(valor());
    default:
        return Le<double>(valor());
    }
}

QString Campo::textoBruto() const
{
    switch (coluna_->tipo) {
    case SQL_TEXT: {
        QString t = DeCp1252(reinterpret_cast<const char*>(valor()), coluna_->tamanho);
        qsizetype n = t.size();
        // CHAR arrives padded with blanks to its declared length; only those at the end go,
        // leading ones stay.
        while (n > 0 && t[n - 1] == u' ')
            --n;
        return t.left(n);
    }
    case SQL_VARYING:
        // A VARCHAR starts with its length in two bytes, and the text follows them.
        return DeCp1252(reinterpret_cast<const char*>(valor()) + 2, Le<quint16>(valor()));
    case SQL_BLOB:
        return plataforma::DeCp1252(blob_ ? *blob_ : QByteArray());
    }
    return {};
}

QString Campo::Texto() const
{
    if (Nulo())
        return {};
    if (coluna_->tipo == SQL_TEXT || coluna_->tipo == SQL_VARYING || coluna_->tipo == SQL_BLOB)
        return textoBruto();
    if (coluna_->tipo == SQL_BOOLEAN)
        return valor()[0] ? QStringLiteral("True") : QStringLiteral("False");
    if (coluna_->tipo == SQL_TYPE_DATE)
        return Data().toString(QStringLiteral("dd/MM/yyyy"));
    if (coluna_->tipo == SQL_TIMESTAMP) {
        const QDateTime d = DataHora();
        // A timestamp at exactly midnight shows as a bare date.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (coluna_->tipo == SQL_TYPE_TIME)
        return DataHora().time().toString(QStringLiteral("HH:mm:ss"));
    // Whole numbers skip the double, which would lose digits beyond 2^53.
    if ((coluna_->tipo == SQL_SHORT || coluna_->tipo == SQL_LONG || coluna_->tipo == SQL_INT64) && coluna_->escala == 0)
        return QString::number(Int64());
    return TextoGeralBr(numero());
}

double Campo::Double() const
{
    if (Nulo())
        return 0;
    if (numerico())
        return numero();
    if (coluna_->tipo == SQL_BOOLEAN)
        return valor()[0] ? 1 : 0;
    if (coluna_->tipo != SQL_TEXT && coluna_->tipo != SQL_VARYING && coluna_->tipo != SQL_BLOB)
        Falha(QStringLiteral("não é um número"));
    double v = 0;
    // Blanks around the number are accepted here, yet the error quotes the text untrimmed.
    if (!TentaLeNumeroBr(textoBruto().trimmed(), v))
        Falha(QStringLiteral("'%1' não é um número válido").arg(textoBruto()));
    return v;
}

qint64 Campo::Int64() const
{
    if (Nulo())
        return 0;
    // Unscaled integers are read directly and keep all their digits; everything else goes through
    // Double, with its checks and errors.
    if (coluna_->escala == 0 && coluna_->tipo == SQL_INT64)
        return Le<qint64>(valor());
    if (coluna_->escala == 0 && coluna_->tipo == SQL_LONG)
        return Le<qint32>(valor());
    if (coluna_->escala == 0 && coluna_->tipo == SQL_SHORT)
        return Le<qint16>(valor());
    const double v = Double();
    // a number column rounds; a text must already hold a whole number
    if (!numerico() && v != std::trunc(v))
        Falha(QStringLiteral("'%1' não é um número inteiro").arg(textoBruto()));
    // Halves round away from zero. A stored 275 with scale -2 is 2.75 and gives 3, whereas the
    // text "2,75" has already been refused above.
    return qint64(std::round(v));
}

int Campo::Inteiro() const
{
    return int(Int64());
}

QDateTime Campo::DataHora() const
{
    if (Nulo())
        return {};
    switch (coluna_->tipo) {
    case SQL_TIMESTAMP:
        return DeTimestamp(Le<ISC_TIMESTAMP>(valor()));
    case SQL_TYPE_DATE:
        return DeTimestamp(ISC_TIMESTAMP{Le<ISC_DATE>(valor()), 0});
    case SQL_TYPE_TIME:
        // A time has no day of its own, so 1900-01-01 stands in for it; the zero date passed to
        // the decoder is thrown away.
        return QDateTime(QDate(1900, 1, 1), DeTimestamp(ISC_TIMESTAMP{0, Le<ISC_TIME>(valor())}).time());
    case SQL_TEXT:
    case SQL_VARYING: {
        const QString t = textoBruto().trimmed();
        // The whole text must fit a format, so a date without a time fails the first and matches
        // the second. A time without seconds fits none and throws.
        for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy"}) {
            const QDateTime d = QDateTime::fromString(t, QLatin1String(formato));
            if (d.isValid())
                return d;
        }
        Falha(QStringLiteral("'%1' não é uma data válida").arg(t));
    }
    }
    Falha(QStringLiteral("não é uma data"));
}

QDate Campo::Data() const
{
    // A bare date needs no local date and time built around it.
    if (coluna_->tipo == SQL_TYPE_DATE && !Nulo())
        return DeData(Le<ISC_DATE>(valor()));
    return DataHora().date();
}

QByteArray Campo::Bytes() const
{
    if (Nulo())
        return {};
    if (coluna_->tipo == SQL_BLOB)
        return blob_ ? *blob_ : QByteArray();
    // OCTETS data is returned at its full declared length, because a trailing 0x20 may be part of
    // the value.
    if (coluna_->tipo == SQL_TEXT && coluna_->charset == kCharsetOctets)
        return QByteArray(reinterpret_cast<const char*>(valor()), coluna_->tamanho);
    if (coluna_->tipo == SQL_VARYING)
        return QByteArray(reinterpret_cast<const char*>(valor()) + 2, Le<quint16>(valor()));
    return plataforma::ParaCp1252(Texto());
}

QVariant Campo::Variante() const
{
    if (Nulo())
        return {};
    switch (coluna_->tipo) {
    case SQL_TYPE_DATE:
        return Data();
    case SQL_TIMESTAMP:
        return DataHora();
    case SQL_TYPE_TIME:
        return DataHora().time();
    case SQL_BOOLEAN:
        return valor()[0] != 0;
    case SQL_BLOB:
        // Subtype 1 marks a text blob; other subtypes stay as bytes.
        return coluna_->subtipo == 1 ? QVariant(Texto()) : QVariant(Bytes());
    }
    // An integer column with scale 0 gives a whole number; one with decimals, or a floating-point
    // column, gives a double.
    if (numerico())
        return coluna_->escala == 0 && coluna_->tipo != SQL_FLOAT && coluna_->tipo != SQL_DOUBLE
                       && coluna_->tipo != SQL_D_FLOAT
                   ? QVariant(Int64())
                   : QVariant(Double());
    return Texto();
}

} // namespace sql
