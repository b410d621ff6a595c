#pragma once
// One table of the back office as the data module holds it: the table file, its index
// files (every one kept on each write) and the cursor the operations move, in the order of
// the active tag and through the table's filter.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

#include "data/dbf/CursorDbf.h"
#include "data/dbf/IndiceNtx.h"
#include "data/dbf/TabelaDbf.h"

class TTabelaAberta {
public:
    // `indices`: the index files in tag order (file 1 first). The first becomes the active
    // tag. Raises dbf::ErroTabela naming the file that failed.
    TTabelaAberta(const QString& nome, const QString& caminho, const QStringList& indices,
                  const dbf::OpcoesTabela& opcoes);
    ~TTabelaAberta();
    TTabelaAberta(const TTabelaAberta&) = delete;
    TTabelaAberta& operator=(const TTabelaAberta&) = delete;

    const QString& Nome() const { return nome_; }
    dbf::TabelaDbf& Tabela() { return *tabela_; }
    dbf::CursorDbf& Cursor() { return *cursor_; }
    int QuantosIndices() const { return int(indices_.size()); }
    bool TemColuna(const QString& coluna) const;

    // "Produto2"; empty for record order. Raises naming the table when it has no such tag.
    void AtivaTag(const QString& tag);
    const QString& TagAtiva() const { return tag_; }
    const dbf::IndiceNtx* Indice(const QString& tag) const;
    void DefineFiltro(dbf::CursorDbf::Filtro filtro);
    // The filter the cursor applies (empty: none), for a grid that walks the table apart.
    const dbf::CursorDbf::Filtro& Filtro() const { return filtro_; }
    // The table, its memo and every index file on the disk.
    void Sincroniza();

private:
    QString nome_;
    std::unique_ptr<dbf::TabelaDbf> tabela_;
    std::vector<std::unique_ptr<dbf::IndiceNtx>> indices_;
    std::unique_ptr<dbf::CursorDbf> cursor_;
    QString tag_;
    dbf::CursorDbf::Filtro filtro_;
};
