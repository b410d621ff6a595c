#pragma once
// The command frames the SWECF stand-in accepts: ESC "." code fixed-width fields "}", at
// most 512 characters. Parsing is strict: a frame that is not one of these, or whose fields
// do not have their widths and kinds, is refused with the printer's text for it.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace swecf {

inline constexpr int kTamanhoMaximo = 512;

struct Quadro {
    QString codigo;     // ".01", ".12", ".27G"...: the name faults and the call log use
    QStringList campos; // the captured fields, in order ("" for an absent optional one)
    QString erro;       // the printer's text when the frame is refused; empty when it parsed
};

Quadro LeQuadro(const QByteArray& enviado);

} // namespace swecf
