#pragma once
// The shared routines that work on widgets: date edits, period edits, grids and the
// server-status label. Date edits are line edits with the mask "99/99/9999".
#include <QtCore/QString>

class QLabel;
class QLineEdit;
class QTableView;
class TFuncoesVorpane;

// Completes and rewrites the date as "dd/mm/yyyy"; a bad or missing date is shown
// (kind Alerta), focused and answers false. A disabled edit, or an empty one when not
// required, is accepted as it is.
bool ValidaData(const TFuncoesVorpane& funcoes, QLineEdit* edit, const QString& nomeCampo, bool obrigatorio);

// Checks the side named by qual ("Ini" or "Fim") of a period: that its date converts
// and that the end is not before the start. The flag changes nothing.
bool ValidaPeriodo(const TFuncoesVorpane& funcoes, QLineEdit* inicio, QLineEdit* fim, bool flag, const QString& qual,
                   const QString& nomeInicio, const QString& nomeFim);

// Floating-point columns right-aligned with the amount decimals; date and time columns
// as wide as " 99/99/9999 ", dates shown as dd/mm/yyyy. A column's kind is that of its
// first non-empty value in the edit role (a search model displays its values as text).
void FormataGrid(const TFuncoesVorpane& funcoes, QTableView* grid);

// Visible only while the customer history comes from the server; then tells whether
// the server database is usable now.
void MostraStatusServidor(const TFuncoesVorpane& funcoes, QLabel* rotulo);
