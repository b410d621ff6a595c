/*
 * Turns a caller's file path into a local one and names a day's CAT 52 file.
 */
#include "standins/bemafi32/ArquivosBemafi.h"

#include "platform/BaseFolder.h"
#include "standins/simecf/ArquivosEcf.h"

#include <QtCore/QDir>

namespace bemafi {

QString CaminhoLocal(const QString& caminho)
{
    const QString c = caminho.trimmed();
    // "C:x" counts as a Windows path even without a backslash; "x.txt" goes to the base folder.
    if (c.contains(u'\\') || (c.size() >= 2 && c.at(1) == u':'))
        return plataforma::MapeiaCaminho(c);
    return QDir::isAbsolutePath(c) ? c : plataforma::CaminhoBase(c);
}

QString NomeCat52(const simecf::Estado& e, QDate dia)
{
    return QStringLiteral("BE") + e.identidade.serie.right(6) + simecf::ExtensaoCat52(dia);
}

} // namespace bemafi
