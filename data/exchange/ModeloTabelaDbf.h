#pragma once
// A search grid or lookup list over one table of the set: read-only, in the order of one
// tag and through the table's filter, so deleted rows and the groups the till hides never
// show. It keeps a position of its own, so the data module's operations move the table's
// cursor freely while a grid is open, and it reads one page at a time as the grid scrolls:
// a search in 100 000 products reads one page, never the table.
//
// Columns are the table's, each headed by its name as stored (upper case), as the grids
// name their columns by field.
#include "data/dbf/CursorDbf.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QList>

class TModeloTabelaDbf : public QAbstractTableModel {
public:
    static constexpr int kPagina = 50;

    // `indice` null: record order. The model starts empty; Inicia places it.
    TModeloTabelaDbf(dbf::TabelaDbf& tabela, const dbf::IndiceNtx* indice, dbf::CursorDbf::Filtro filtro,
                     QObject* parent = nullptr);

    // From the first row of the order.
    void IniciaNoPrimeiro();
    // From the nearest row to `texto` by the index's key on `coluna` (the first key at or
    // after it, as the engine's soft seek), which becomes row 0: the rows before it are not
    // shown. Needs an index whose expression begins with the column.
    void IniciaNoTexto(const QString& coluna, const QString& texto);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;

private:
    // Reads up to a page from the cursor's current row on; the cursor ends after the last.
    QList<dbf::Registro> LePagina();
    void Reinicia(bool temLinha);

    dbf::TabelaDbf& tabela_;
    dbf::CursorDbf cursor_;
    QList<dbf::Registro> linhas_;
    bool fim_ = true;
};
