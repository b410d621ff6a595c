/*
 * Supplies the control codes of each printer family and converts report text to the bytes sent to
 * the printer. CarregaCodigos picks a family by model and returns a complete set of codes by
 * value. ConverteTexto works apart from the model: it looks each character up in a table built
 * once through iconv and falls back to code page 1252 for those not found.
 */
#include "fiscal/CodigosImpressora.h"

#include "platform/CodePage.h"

#include <QtCore/QHash>
#include <iconv.h>

namespace {

// The length comes from the list and not from a terminator, so codes that end in 0x00 keep that
// byte.
QByteArray B(std::initializer_list<char> bytes)
{
    return QByteArray(bytes.begin(), static_cast<qsizetype>(bytes.size()));
}

const char ESC = 0x1B;

TCodigosImpressora Epson()
{
    // The values fill TCodigosImpressora by position, and its fields are all QByteArray: a swapped
    // pair still compiles, so a change to the field order must be repeated in each family.
    return {B({0x0F}),     B({0x12}),     B({ESC, 'M', 0x0F}), B({ESC, 'P'}),       B({ESC, 'M'}),
            B({ESC, 'P'}), B({ESC, 'E'}), B({ESC, 'F'}),       B({ESC, 'W', 0x01}), B({ESC, 'W', 0x00}),
            B({ESC, '0'}), B({ESC, '2'}), B({0x0C}),           B({ESC, 'C'})};
}

TCodigosImpressora Deskjet(const char* superComprimido)
{
    // One sequence serves as the "off" code of compressed, supercompressed and elite alike, so
    // turning off any of them goes back to the same pitch.
    const QByteArray dez = QByteArray(1, ESC) + "(s10H";
    return {QByteArray(1, ESC) + "(s16.67H",
            dez,
            QByteArray(1, ESC) + superComprimido,
            dez,
            QByteArray(1, ESC) + "(s12H",
            dez,
            QByteArray(1, ESC) + "(s3B",
            QByteArray(1, ESC) + "(s-3B",
            QByteArray(1, ESC) + "(s3B",
            QByteArray(1, ESC) + "(s-3B",
            QByteArray(1, ESC) + "(s1P",
            QByteArray(1, ESC) + "(s0P",
            B({0x0C}),
            B({ESC, 'C'})};
}

// The two models of this family differ only in the bold codes, which is why they are the
// parameters.
TCodigosImpressora Ibm(char negritoLiga, char negritoDesliga)
{
    return {B({0x0F}),           B({0x12}),           B({0x1E, '5'}),        B({0x1E, '0'}),
            B({0x1E, '2'}),      B({0x1E, '0'}),      B({ESC, negritoLiga}), B({ESC, negritoDesliga}),
            B({ESC, 'W', 0x01}), B({ESC, 'W', 0x00}), B({ESC, '0'}),         B({ESC, '2'}),
            B({0x0C}),           B({ESC, 'C'})};
}

TCodigosImpressora Rima()
{
    return {B({0x0F}),           B({0x12}),     B({ESC, '[', 0x05}), B({ESC, '[', 0x00}), B({ESC, '[', 0x02}),
            B({ESC, '[', 0x01}), B({ESC, 'E'}), B({ESC, 'F'}),       B({ESC, 'W', 0x01}), B({ESC, 'W', 0x00}),
            B({ESC, '0'}),       B({ESC, '2'}), B({0x0C}),           B({ESC, 'C'})};
}

const QString kAcentos = QStringLiteral("áàâãäÁÀÂÃÄéêëÉÊËíîïÍÎÏóôõöÓÔÕÖúûüÚÛÜçÇñÑªº°");

QHash<QChar, char> TabelaAcentos()
{
    QHash<QChar, char> tabela;
    iconv_t conversor = iconv_open("CP850", "UTF-8");
    if (conversor == reinterpret_cast<iconv_t>(-1))
        return tabela; // without the table the letters go as 1252, legible on most printers
    for (QChar c : kAcentos) {
        QByteArray entrada = QString(c).toUtf8();
        char saida[4] = {};
        char* in = entrada.data();
        char* out = saida;
        // iconv advances both pointers and lowers both counts, so they are set up again for each
        // letter, and out - saida is the number of bytes produced.
        size_t restaEntrada = static_cast<size_t>(entrada.size());
        size_t restaSaida = sizeof saida;
        // Only a letter that becomes exactly one byte enters the table; any other is left to the
        // 1252 fallback in ConverteTexto.
        if (iconv(conversor, &in, &restaEntrada, &out, &restaSaida) != static_cast<size_t>(-1) && out - saida == 1)
            tabela.insert(c, saida[0]);
    }
    iconv_close(conversor);
    return tabela;
}

} // namespace

TCodigosImpressora CarregaCodigos(TPrinterName modelo)
{
    switch (modelo) {
    case pfPadraoIBM:
        return Ibm('E', 'F');
    case pfEmiliaPS:
        return Ibm('g', 'h');
    case pfDeskjet500:
        return Deskjet("(s16.67H");
    case pfDeskjet600:
        return Deskjet("(s20H");
    case pfRima:
        return Rima();
    // These models share the Epson codes, as does a value outside the enum, so the caller gets a
    // filled set in every case.
    case pfEpson9pinos:
    case pfEpsonStylusC2:
    case pfCanonBJC4000:
    case pfEpson24pinos:
        break;
    }
    return Epson();
}

QByteArray ConverteTexto(const QString& texto)
{
    // Built on the first call and kept for the life of the process; if iconv_open failed then, the
    // table stays empty and is not tried again.
    static const QHash<QChar, char> tabela = TabelaAcentos();
    QByteArray saida;
    saida.reserve(texto.size());
    for (QChar c : texto) {
        const auto achado = tabela.constFind(c);
        saida += achado != tabela.constEnd() ? QByteArray(1, *achado) : plataforma::ParaCp1252Substituindo(QString(c));
    }
    return saida;
}
