#pragma once
// A select read on demand: the statement is this cursor's alone while it is open and runs in a
// read-only, read-committed transaction of its own, so a grid shows its first rows
// without the rest being read, and the rows come as Busca asks for them. The cursor ends
// with its owner or, earlier, when its connection disconnects (no more rows then).
#include "data/firebird/Campo.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/Dono.h"

#include <limits>
#include <memory>
#include <vector>

namespace sql {

class Transacao;
struct Valor;

class CursorPesquisa {
public:
    // Raises ErroBanco when the statement cannot be prepared or opened. transacao: a
    // read-only transaction already running on the connection to read in; null starts one.
    CursorPesquisa(Conexao& conexao, const QString& sql, const std::vector<const Valor*>& valores,
                   std::unique_ptr<Transacao> transacao = nullptr);
    ~CursorPesquisa();
    CursorPesquisa(const CursorPesquisa&) = delete;
    CursorPesquisa& operator=(const CursorPesquisa&) = delete;

    // Reads up to n more rows; answers how many came. A failure raises ErroBanco and ends the cursor.
    int Busca(int n);
    int BuscaTudo() { return Busca(std::numeric_limits<int>::max()); }
    bool Fim() const { return !rs_; } // every row has been read
    int NumLinhas() const { return int(linhas_.size()); }

    QStringList Campos() const;
    int IndiceCampo(const QString& nome) const; // -1 when absent; no case
    Campo CampoEm(int linha, int coluna) const;

    // Releases the cursor, its statement and its transaction; the rows read stay.
    void Encerra();
    // Releases the cursor and its statement and hands its transaction back still running,
    // so a read that decides the next statement shares that statement's transaction.
    std::unique_ptr<Transacao> DevolveTransacao();
    // The connection is going: Encerra, and the connection is forgotten.
    void Solta();

private:
    void FechaLeitura();

    Conexao* conexao_;
    QString sql_;
    std::shared_ptr<Preparado> preparado_;
    std::vector<Coluna> colunas_;
    std::unique_ptr<Transacao> transacao_;
    fb::Dono<Firebird::IResultSet> rs_;
    std::vector<Consulta::Linha> linhas_;
};

} // namespace sql
