#pragma once
// Base of the search and picker dialogs: a grid over a model that the data module returns,
// showing the columns the dialog names, with the current row answered by field name. Keys
// are PosDialog's (Enter, Esc, Up outside the grid, the OK key); on the grid a double-click
// on a row, Enter, or any key that arrives while Enter is still held confirms.
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

class QAbstractItemModel;
class QTableView;
struct TColunaGrade;

class SearchDialog : public PosDialog {
    Q_OBJECT
public:
    explicit SearchDialog(QWidget* parent = nullptr);

    QTableView* Grade() const { return grade_; }
    // Binds the grid: only the given fields, in that order, under their titles (a width
    // of 0 keeps the default); the first row becomes current.
    void DefineFonte(QAbstractItemModel* fonte, const QList<TColunaGrade>& colunas);
    // -1 when the grid has no rows.
    int LinhaAtual() const;
    // The current row's value of a field (its own kind); invalid when there is no row or
    // no such field.
    QVariant Valor(const QString& campo) const;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    class Titulos;
    QTableView* grade_;
    Titulos* titulos_;
    QPointer<QAbstractItemModel> fonte_;
};
