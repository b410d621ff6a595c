#pragma once
// What a key does in a closing dialog, decided apart from the widgets: Enter moves on,
// Up moves back (except where a grid or an open list needs it), Esc cancels, the OK key
// (F4 unless the dialog rebinds it) confirms, and a letter acts as a shortcut only when
// Alt alone or Ctrl alone is held.
#include <QtCore/QChar>
#include <QtCore/Qt>

enum class AcaoTecla { Nenhuma, Proximo, Anterior, Cancela, Ok, Atalho };

struct DecisaoTecla {
    AcaoTecla acao = AcaoTecla::Nenhuma;
    QChar letra; // for Atalho, upper case
};

// upLivre: the focused control uses Up itself (a grid, a dropped-down list).
DecisaoTecla ClassificaTecla(int tecla, Qt::KeyboardModifiers modificadores, int teclaOk, bool upLivre);

inline bool EhEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}
