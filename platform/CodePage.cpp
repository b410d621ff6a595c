/*
 * Converts between Qt's UTF-16 strings and code page 1252 bytes through iconv. Pure ASCII takes a
 * shortcut; other text uses a descriptor that ParaCp or DeCp keeps for the calling thread. Both
 * loops let iconv run until it stops at something it cannot map, settle that one character by
 * hand, reset the descriptor and go on. The strict and the lenient conversion to 1252 share
 * Converte and differ only in the function called for a character without a code.
 */
#include "platform/CodePage.h"

#include <QtCore/QSysInfo>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace plataforma {
namespace {

// glibc leaves five bytes of 1252 undefined; Windows maps them to the C1 controls of the
// same number, so files that carry them still round-trip byte for byte.
bool ByteIndefinido(unsigned c)
{
    // Converte passes a UTF-16 unit here, not a byte: U+0081 matches and goes out as byte 0x81.
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

const char* Utf16Nativo()
{
    // The byte order is spelled out because plain "UTF-16" can make iconv write a byte order mark,
    // which would end up inside the string.
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

// One descriptor per thread and direction: iconv_t keeps state and is not thread-safe.
class Conversor {
public:
    Conversor(const char* para, const char* de) : cd(iconv_open(para, de)) {}
    ~Conversor()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
    iconv_t Pronto()
    {
        // The constructor only keeps a failed iconv_open; it is reported here, at every use.
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw ErroCodePage("iconv sem suporte à página de código 1252");
        // Back to the initial state, since the previous conversion on this thread may have ended
        // in an exception halfway.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return cd;
    }

private:
    iconv_t cd;
};

iconv_t ParaCp()
{
    thread_local Conversor c("CP1252", Utf16Nativo());
    return c.Pronto();
}

iconv_t DeCp()
{
    thread_local Conversor c(Utf16Nativo(), "CP1252");
    return c.Pronto();
}

QString DescreveCaractere(const QString& texto, qsizetype pos)
{
    // toUcs4 joins a surrogate pair into one code point, and `tam` then quotes both halves. An
    // omega gives "Ω" (U+03A9).
    const char32_t cp = QStringView(texto).mid(pos).toUcs4().value(0);
    const qsizetype tam = QChar::requiresSurrogates(cp) ? 2 : 1;
    const QString hexa = QString::number(static_cast<uint>(cp), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("\"%1\" (U+%2)").arg(texto.mid(pos, tam), hexa);
}

// Converts to 1252; on a character 1252 lacks, asks `falta` what to do (it may throw).
bool SoAscii(QStringView texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x80; });
}

template <typename Falta> QByteArray Converte(const QString& texto, Falta falta)
{
    if (SoAscii(texto)) // most database text and settings: no conversion needed
        return texto.toLatin1();
    // A character takes one byte in 1252 and one or two units in UTF-16, so the output never needs
    // more bytes than the text has units.
    QByteArray saida(texto.size(), Qt::Uninitialized);
    iconv_t cd = ParaCp();
    auto* in = reinterpret_cast<char*>(const_cast<QChar*>(texto.constData()));
    size_t restoIn = size_t(texto.size()) * 2;
    char* out = saida.data();
    size_t restoOut = size_t(saida.size());
    while (restoIn > 0) {
        if (iconv(cd, &in, &restoIn, &out, &restoOut) != size_t(-1))
            break;
        // EILSEQ is a character without a mapping, EINVAL a sequence cut off at the end, such as a
        // lone high surrogate. In both cases `in` stays at the offending character, which gives
        // its position below.
        if (errno != EILSEQ && errno != EINVAL)
            throw ErroCodePage("falha na conversão para a página de código 1252");
        const qsizetype pos = (in - reinterpret_cast<const char*>(texto.constData())) / 2;
        const QChar c = texto.at(pos);
        *out++ = ByteIndefinido(c.unicode()) ? char(c.unicode()) : falta(texto, pos);
        --restoOut;
        // A surrogate pair is one character: skipping both halves yields a single "?" for it, not
        // two.
        const qsizetype pula =
            (c.isHighSurrogate() && pos + 1 < texto.size() && texto.at(pos + 1).isLowSurrogate()) ? 2 : 1;
        in += pula * 2;
        restoIn -= size_t(pula) * 2;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    saida.truncate(out - saida.data());
    return saida;
}

} // namespace

QByteArray ParaCp1252(const QString& texto)
{
    return Converte(texto, [](const QString& t, qsizetype pos) -> char {
        throw ErroCodePage(QStringLiteral("O caractere %1 não existe na página de código 1252")
                               .arg(DescreveCaractere(t, pos))
                               .toStdString());
    });
}

QByteArray ParaCp1252Substituindo(const QString& texto)
{
    return Converte(texto, [](const QString&, qsizetype) { return '?'; });
}

QString DeCp1252(const QByteArray& bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // Each 1252 byte becomes exactly one UTF-16 unit, hence two output bytes for each input byte.
    QString saida(bytes.size(), Qt::Uninitialized);
    iconv_t cd = DeCp();
    char* in = const_cast<char*>(bytes.constData());
    size_t restoIn = size_t(bytes.size());
    char* out = reinterpret_cast<char*>(saida.data());
    size_t restoOut = size_t(saida.size()) * 2;
    while (restoIn > 0) {
        if (iconv(cd, &in, &restoIn, &out, &restoOut) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            throw ErroCodePage("falha na conversão da página de código 1252");
        // Only the five undefined bytes land here; they stand for the C1 control of that number.
        *reinterpret_cast<char16_t*>(out) = char16_t(static_cast<unsigned char>(*in));
        out += 2;
        restoOut -= 2;
        ++in;
        --restoIn;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    saida.truncate((out - reinterpret_cast<char*>(saida.data())) / 2);
    return saida;
}

} // namespace plataforma
