#pragma once
// The widths of a search or history grid: each column as wide as its title and the rows
// loaded, and the description (or name) over whatever the grid has left, so neither a
// title nor a description is cut while there is room.
#include <QtCore/QSet>

class QTableView;

// Sizes every shown column not in fixas to its title and rows (through its delegate, so a
// formatted amount counts as shown). The description column, when shown and not fixed,
// then also takes the rest of the grid's width, again whenever the grid is resized, until
// the operator drags it.
void AjustaLargurasGrade(QTableView* grade, const QSet<int>& fixas = {});

// The column that takes the rest: the first shown whose title names a
// description or a name, else the shown text column widest after sizing; -1 when none.
int ColunaDescricao(const QTableView& grade, const QSet<int>& fixas = {});

// Held while the program sets widths itself, so a width changed outside one is the
// operator's (a drag on the header).
class TAjusteLarguras {
public:
    explicit TAjusteLarguras(QTableView* grade);
    ~TAjusteLarguras();
    TAjusteLarguras(const TAjusteLarguras&) = delete;
    TAjusteLarguras& operator=(const TAjusteLarguras&) = delete;

private:
    QTableView* grade_;
    bool antes_;
};
bool AjustandoLarguras(const QTableView& grade);
