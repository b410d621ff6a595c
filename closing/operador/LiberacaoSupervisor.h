#pragma once
// The supervisor release's decision, apart from its dialog: only a confirmed dialog compares
// what was typed with the release password, in constant time; anything else is refused.
// Neither text is ever logged or shown.
#include <QtCore/QString>

// True when confirmed and `digitada`, exactly as it stands, equals the settings' release
// password in upper case. Otherwise shows "Senha Incorreta!" and answers false.
bool ConfereLiberacao(const QString& digitada, bool confirmada);
