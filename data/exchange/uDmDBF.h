#pragma once
// TDmDBF: the database interface over the back office's own table files ([CONEXAO]
// DATABASE "DBF"). The tables are shared with the back office and other tills while the
// till runs: each write takes the record's lock only while it posts, so a coupon's rows
// become visible one by one. There is no transaction on table files; every write passes
// the journal hook, where the undo of a transaction plugs in.
//
// The operations this back end does not implement keep the interface's defaults, so their
// callers get the "nothing recorded" answers.
#include "core/interfaces/uDmPdvFisc.h"
#include "data/dbf/Diario.h"
#include "data/dbf/TabelaDbf.h"
#include "data/exchange/EsperaEventos.h"

#include <QtCore/QString>
#include <memory>
#include <vector>

class TTabelaAberta;
struct TDescricaoTabela;

class TDmDBF : public TDmPdvFisc {
public:
    TDmDBF();
    ~TDmDBF() override;

    void Create() override;
    void CarregaParametros(TParamsEcf& params) override;

    // Opens a table of the set below the root (folder "FAT\" or "") with its index files 1
    // to `indices`, the first one active. Raises ErroBancoDados with "Erro ao abrir tabela "
    // + root + folder + name + ".DBF" and the reason.
    TTabelaAberta& AbreTabela(const QString& nome, const QString& pasta, int indices);
    // Appends a record holding `valores` and makes it current. The record is journaled as
    // inserted once it is in place.
    quint32 IncluiRegistro(TTabelaAberta& tabela, const dbf::Valores& valores);
    // Changes the current record under its lock; its before-image is journaled first.
    void AlteraRegistro(TTabelaAberta& tabela, const dbf::Valores& valores);
    // Deletes the current record (journaled first) and moves to the next; past the end,
    // nothing.
    void ExcluiRegistro(TTabelaAberta& tabela);
    // The letter of this till followed by characters 2 to 6 of the printer's COO.
    QString CodigoDocumento() const;
    QChar LetraPdv() const;
    bool ExisteColuna(const QString& tabela, const QString& coluna);

    // The open table of that name (any case); null when it was not opened.
    TTabelaAberta* Tabela(const QString& nome) const;
    // The opened tables, in opening order (the order the undo replays them in).
    QList<TTabelaAberta*> TabelasAbertas() const;
    // Where sales go: Vendas and Encerra, or the history tables when stock is updated online.
    TTabelaAberta* TabelaVendas() const { return tabelaVendas_; }
    TTabelaAberta* TabelaEncerra() const { return tabelaEncerra_; }
    const QString& TagVendas() const { return tagVendas_; }
    const QString& TagEncerra() const { return tagEncerra_; }
    // The root folder as the settings give it, with its final "\".
    const QString& Raiz() const { return raiz_; }

private:
    bool Conecta();
    bool AbreConjunto(bool depoisDosParametros);
    bool DeveAbrir(const TDescricaoTabela& d);
    void AplicaFiltros();
    void EscolheTabelasVenda();
    dbf::OpcoesTabela Opcoes();
    TTabelaAberta& Corrente(TTabelaAberta& tabela) const;

    QString raiz_;
    QString raizLocal_;
    int pdv_ = 0;
    dbf::Diario diario_;
    TEsperaEventos espera_;
    std::vector<std::unique_ptr<TTabelaAberta>> tabelas_;
    TTabelaAberta* tabelaVendas_ = nullptr;
    TTabelaAberta* tabelaEncerra_ = nullptr;
    QString tagVendas_;
    QString tagEncerra_;
};
