#pragma once
// Text the database cannot hold is refused where it is typed. The database and every file
// peers read are code page 1252: a character outside it (typed, composed, pasted or
// dropped) would only be refused later by a statement, with a coupon half made. The
// application checks every such event before any handler or filter sees it.
#include <QtCore/QString>

class QEvent;
class QObject;

// True when the event brings text with a character outside code page 1252: the operator
// has been told, and the event must not be delivered.
bool RecusaTextoForaCp1252(QObject* alvo, QEvent* evento);

// The window system's selection, which the middle button pastes. A platform without one
// (the offscreen one tests run on) pastes nothing; a test puts its own reader in its place
// to see the paste refused. The reader it replaced.
using LeitorSelecao = QString (*)();
LeitorSelecao DefineLeitorSelecao(LeitorSelecao leitor);
