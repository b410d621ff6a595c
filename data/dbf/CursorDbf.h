#pragma once
// A position in a table, in record order or in the order of one of its indexes. Deleted
// records and those a filter refuses are skipped in both orders. Nothing read is kept
// between two moves: each one reads the header, the pages and the record again.
#include <QtCore/QByteArray>
#include <functional>
#include <optional>

#include "data/dbf/IndiceNtx.h"
#include "data/dbf/TabelaDbf.h"

namespace dbf {

class CursorDbf {
public:
    using Filtro = std::function<bool(const TabelaDbf&, const Registro&)>;

    explicit CursorDbf(TabelaDbf& tabela) : tabela_(tabela) {}

    // nullptr: record order. The position is lost.
    void DefineOrdem(const IndiceNtx* indice);
    void DefineFiltro(Filtro filtro) { filtro_ = std::move(filtro); }

    bool Primeiro();
    bool Ultimo();
    bool Proximo();
    bool Anterior();
    // In either order; false (and at the end) when the record is deleted or filtered out.
    bool VaiPara(quint32 numero);
    // In index order: the first visible record whose key starts with `chave`; with `suave`
    // the first after it when none does (false then, but positioned).
    bool Busca(const QByteArray& chave, bool suave = false);
    // The key built by the index's own expression from the leading `colunas` given, so a
    // caller need not know the order of the back office's expression.
    QByteArray ChaveDasColunas(const Valores& colunas) const;

    bool Fim() const { return !registro_.has_value(); }
    const Registro& registro() const { return *registro_; }
    QVariant Valor(const QString& coluna) const { return tabela_.Valor(*registro_, coluna); }
    // The current record's key in the active index ("while the key starts with ..." loops).
    QByteArray ChaveAtual() const;

private:
    bool Visivel(const Registro& r) const;
    bool AssentaIndice(std::optional<EntradaNtx> e, bool paraFrente);
    bool AssentaRegistro(quint32 numero, bool paraFrente);

    TabelaDbf& tabela_;
    const IndiceNtx* indice_ = nullptr;
    Filtro filtro_;
    std::optional<Registro> registro_;
    std::optional<EntradaNtx> entrada_;
};

} // namespace dbf
