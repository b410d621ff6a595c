/*
 * Turns a configured port name into a device path; names outside COM1 to COM999, such as "COM0",
 * come back trimmed but otherwise unchanged.
 */
#include "platform/PortaSerial.h"

#include "platform/BaseFolder.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace plataforma {

QString CaminhoPortaSerial(const QString& nomeWindows)
{
    static const QRegularExpression com(QStringLiteral("^COM([1-9]\\d{0,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString nome = nomeWindows.trimmed();
    const QRegularExpressionMatch m = com.match(nome);
    if (!m.hasMatch())
        return nome;
    const QString ligacao = CaminhoBase(QStringLiteral("dev/COM") + m.captured(1));
    // exists() follows the link, so isSymLink() is what keeps a link whose device is absent from
    // falling through to /dev/ttyS.
    if (QFileInfo(ligacao).isSymLink() || QFileInfo::exists(ligacao))
        return ligacao;
    return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
}

} // namespace plataforma
