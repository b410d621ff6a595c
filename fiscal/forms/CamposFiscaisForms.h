#pragma once
// The controls the fiscal dialogs build the same way: date edits with the "99/99/9999"
// mask, the upper-case municipal-registration field, the progress bar and the OK and
// cancel buttons.
#include <functional>

class PosDialog;
class QHBoxLayout;
class QPushButton;
class QLineEdit;
class QProgressBar;
class QString;
class QWidget;

QLineEdit* NovoCampoData(QWidget* pai, const char* nome);
// "EdtInscMunicipal": 14 characters, typed letters in upper case.
QLineEdit* NovoCampoInscMunicipal(QWidget* pai);
// "Barra", at 0.
QProgressBar* NovaBarra(QWidget* pai);
// Moves the bar after a written line and lets the window repaint.
void AvancaBarra(QProgressBar* barra, int feitas, int total);
// The period check of both dates, each run when its field is left with Enter and at OK.
void DefinePeriodo(PosDialog& dialogo, QLineEdit* inicio, QLineEdit* fim, const QString& nomeInicio,
                   const QString& nomeFim);
// "BtOk" ("F4 - &Ok") and "BtCancelar" ("&Cancelar") side by side, each run by its click
// and by its Alt letter (O, C).
QHBoxLayout* NovosBotoesOkCancelar(PosDialog& dialogo, QPushButton*& ok, QPushButton*& cancelar,
                                   const std::function<void()>& aoOk, const std::function<void()>& aoCancelar);
