#pragma once
// Base of the search and picker dialogs: a grid over a model that the data module returns,
// showing the columns the dialog names, with the current row answered by field name. Keys
// are PosDialog's (Enter, Esc, Up outside the grid, the OK key); on the grid a double-click
// on a row, Enter, or any key that arrives while Enter is still held confirms.
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <functional>

class QAbstractItemModel;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
struct TColunaGrade;

// When a search dialog searches besides its own key (Enter on the text, or F9).
enum class PesquisaAoDigitar {
    Nunca,
    // Over table files ([CONEXAO] DATABASE "DBF") the engine answers a prefix at once, so
    // the search follows the typing there; over SQL it waits for the operator.
    SobreTabelas,
};

class SearchDialog : public PosDialog {
    Q_OBJECT
public:
    explicit SearchDialog(QWidget* parent = nullptr);

    QTableView* Grade() const { return grade_; }
    // The model bound last, read by its field names (the grid's headers carry the titles).
    QAbstractItemModel* Fonte() const;
    // Binds the grid: only the given fields, in that order, under their titles; the first
    // row becomes current. formata runs the amounts' and dates' formatting (FormataGrid).
    // A column given no width fits its title and rows, the description over the rest.
    void DefineFonte(QAbstractItemModel* fonte, const QList<TColunaGrade>& colunas, bool formata = false);
    // -1 when the grid has no rows.
    int LinhaAtual() const;
    // The current row's value of a field (its own kind); invalid when there is no row or
    // no such field.
    QVariant Valor(const QString& campo) const;

    // The text a search reads and the search itself, which puts the focus where it
    // belongs (the grid when rows came, the text otherwise). Enter on the text runs it;
    // with SobreTabelas over table files every change of the text runs it too, the focus
    // then kept in the text with the caret at its end so typing goes on.
    void DefinePesquisa(QLineEdit* texto, std::function<void()> pesquisa,
                        PesquisaAoDigitar aoDigitar = PesquisaAoDigitar::SobreTabelas);
    // The search text that binds a grid without running a statement.
    static QString SemPesquisa();

protected:
    // The row of OK and cancel buttons at the bottom right of a search: OK runs Ok, the
    // other rejects.
    QHBoxLayout* LinhaBotoes(QPushButton* ok, QPushButton* cancelar);
    // A double-click on a row or Enter in the grid; OK unless the dialog does otherwise.
    virtual void EscolheLinha() { Ok(); }
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    class Titulos;
    // Built in the constructor's body: the base's filter already sees the children they add,
    // and it reads these members.
    QTableView* grade_ = nullptr;
    Titulos* titulos_ = nullptr;
    QPointer<QAbstractItemModel> fonte_;
    QPointer<QLineEdit> texto_;
    std::function<void()> pesquisa_;
};
