#pragma once
// Telephone numbers as the till shows and stores them: a landline's ten digits as
// "(99) 9999-9999", a mobile's eleven as "(99) 99999-9999".
#include <QtCore/QString>

QString DigitosFone(const QString& fone);
// Ten or eleven digits in their mask; any other text as it stands, never cut.
QString FormataFone(const QString& fone);
