#pragma once
// One attachment to a Firebird database in SQL dialect 1 and code page WIN1252.
// A local path (after the shared Windows-path mapping) opens the engine in process
// (embedded); "host:path", "host/port:path" and "inet://..." go to a server.
//
// Transactions nest by level: the first IniciaTransacao starts the unit, each further
// one only adds a level. An inner ConfirmaTransacao only closes its level; an inner
// DesfazTransacao undoes the whole unit at once and dooms it: no statement runs and the
// owner's ConfirmaTransacao raises (category TransacaoEncerrada), until the owner's level
// ends. An attachment joined into the unit that disconnects dooms it the same way. Outside
// a unit each statement runs in a short transaction of its own.
#include "data/firebird/Dono.h"
#include "data/firebird/ErroBanco.h"
#include "data/firebird/ParametrosNomeados.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Firebird {
class FbException;
class IAttachment;
class IResultSet;
class ITransaction;
} // namespace Firebird

namespace sql {

class CursorPesquisa;
class Transacao;
struct Preparado;

struct ParametrosConexao {
    QString caminho;
    QString usuario;
    QString senha;                // used only to attach; never kept in a message
    int tempoConexao = 5;         // seconds to reach a server
    int tempoEsperaBloqueio = 10; // seconds a statement waits for a locked row
    // Seconds a call to a server may go without an answer before it fails (0: no bound);
    // an embedded database is never bounded.
    int tempoResposta = 0;
};

// "host:path" (host of two characters or more: "C:\x.fdb" is a drive),
// "host/port:path", "[v6]:path" and "inet://..." name a server.
bool CaminhoRemoto(const QString& caminho);

} // namespace sql

// The attachment; the database interface hands it out under this name.
class TConexaoSql {
public:
    static std::unique_ptr<TConexaoSql> Conecta(const sql::ParametrosConexao& p);
    // A new dialect-1 WIN1252 database (fixtures and set-up); escritaSincrona false
    // leaves writes to the system cache.
    static std::unique_ptr<TConexaoSql> CriaBanco(const sql::ParametrosConexao& p, bool escritaSincrona = true);
    // A connection to p.caminho that is not attached yet (a server wanted only on demand,
    // or a database that could not be opened); Reabre attaches it.
    static std::unique_ptr<TConexaoSql> Fechada(const sql::ParametrosConexao& p);
    ~TConexaoSql();
    TConexaoSql(const TConexaoSql&) = delete;
    TConexaoSql& operator=(const TConexaoSql&) = delete;

    const QString& Caminho() const { return caminho_; }
    bool Embutida() const { return !sql::CaminhoRemoto(caminho_); }
    bool Conectada() const { return bool(att_) && !perdida_; }
    void Desconecta(); // rolls back a running unit first
    // Attaches again (after Desconecta, a lost attachment, or Fechada) to p.caminho.
    // The password is used for the attach and not kept. Nothing happens while connected.
    void Reabre(const sql::ParametrosConexao& p);
    // A lost attachment (network failure, server shut down or restarted) fails the
    // operation in hand with a message that says so; the next statement or unit begun
    // outside a unit attaches again with what religacao gives (the password is asked for
    // each time, never kept). aviso learns each loss (false) and each return (true).
    using Religacao = std::function<sql::ParametrosConexao()>;
    using AvisoConexao = std::function<void(bool conectada)>;
    void DefineReligacao(Religacao religacao) { religacao_ = std::move(religacao); }
    void DefineAvisoConexao(AvisoConexao aviso) { aviso_ = std::move(aviso); }
    static const QString kConexaoPerdida;
    void RemoveBanco(); // drops the database; the connection ends

    void IniciaTransacao();
    void ConfirmaTransacao();
    void DesfazTransacao(); // without a unit, nothing happens
    bool EmTransacao() const;
    int NivelTransacao() const;
    bool TransacaoCondenada() const;
    // Starts a transaction on outra and joins it into the running unit: statements on
    // outra run in it until the unit ends, and commit or rollback covers both.
    void JuntaTransacao(TConexaoSql& outra);
    // Two-phase commit of the running unit, for work whose outcome a device decides (the
    // printer closing a coupon): PreparaTransacao writes the unit through and leaves it in
    // limbo under descricao (joined attachments too), so a process that dies before the
    // commit leaves it whole for the next start; ConfirmaTransacao or DesfazTransacao then
    // end it as usual. Only the owner, at its outermost level.
    void PreparaTransacao(const QString& descricao);
    // Commits or rolls back every transaction left in limbo under descricao; their rows stay
    // locked until then. The count resolved.
    int ResolveTransacoesEmLimbo(const QString& descricao, bool confirma);
    // The descriptions of every transaction in limbo in the database, whoever left them.
    QStringList DescricoesEmLimbo();

    void DefineTempoEsperaBloqueio(int segundos);
    int TempoEsperaBloqueio() const { return tempoEspera_; }
    int TempoResposta() const { return tempoResposta_; }
    // Statements re-run after an update conflict since the attachment was made.
    int ReexecucoesPorConflito() const { return reexecucoes_; }
    // Whether the transaction of that number (as an update conflict names the holder of the
    // row) is still running, asked in a transaction of its own; false when it cannot be told.
    bool TransacaoAtiva(qint64 id);

    // GEN_ID(nome, incremento) through RDB$DATABASE; the name must be an identifier.
    qint64 Gerador(const QString& nome, int incremento = 1);
    // DDL and PSQL, written as is (no named parameters); it empties the statement cache.
    void ExecutaDireto(const QString& sql);
    // Forgets every prepared statement (after DDL that changes what they use).
    void LiberaPreparados();
    int PreparadosEmCache() const { return int(cache_.size()); }
    // Told of every statement that runs, with its values as the log shows them (secret
    // ones masked): tests follow which searches ran, in which order.
    using ObservadorComandos = std::function<void(const QString& sql, const QString& parametros)>;
    void DefineObservador(ObservadorComandos observador) { observador_ = std::move(observador); }
    // Told just before a unit's commit goes to the engine: tests stop the server there.
    void DefineAntesDaConfirmacao(std::function<void()> antes) { antesDaConfirmacao_ = std::move(antes); }
    bool Observada() const { return bool(observador_); }
    void Observa(const QString& sql, const QString& parametros) const { observador_(sql, parametros); }

    // A search cursor's read-only transaction, begun as any statement is: a lost attachment
    // attaches again first, and a failure that tells of a lost one marks it so.
    std::unique_ptr<sql::Transacao> IniciaLeitura();
    // Used by Consulta and Procedimento.
    std::shared_ptr<sql::Preparado> Prepara(const QString& sql, bool bruto, Firebird::ITransaction* tra);
    // The named parameters of a statement already prepared, or null: a statement built
    // again for every sale need not be parsed again.
    const sql::SqlPosicional* PosicionalPreparado(const QString& sql) const;
    // A search cursor's statement, its own while the cursor is open: one kept from an ended
    // cursor of the same text, so a grid that searches again does not prepare it again.
    std::shared_ptr<sql::Preparado> PreparaCursor(const QString& sql, Firebird::ITransaction* tra);
    void DevolveCursor(const QString& sql, std::shared_ptr<sql::Preparado> preparado);
    // Outside a unit a read runs in a read-only transaction, whose commit writes nothing to
    // the disk (a writing one costs two forced page writes per statement); a read that
    // turns out to write, a selectable procedure that inserts, runs again in a writing one.
    // LeituraAposPendentes: outside a unit, a read that waits for the transactions holding
    // the rows it meets to end (a commit whose answer was lost), up to the lock time-out.
    enum class Acesso { Escrita, Leitura, LeituraAposPendentes };
    void Executa(const std::function<void(Firebird::ITransaction*)>& passo, Acesso acesso = Acesso::Escrita);
    // Lent for a call to the engine; the connection keeps it.
    Firebird::IAttachment* att() const { return att_.get(); }
    sql::ErroBanco Falha(const Firebird::FbException& e); // marks the attachment lost on a network failure
    // A procedure's call, "NOME(:ENTRADA1, :ENTRADA2)" with its declared inputs as the
    // catalogue lists them; the name must be an identifier.
    QString ChamadaProcedimento(const QString& nome);
    // Open cursors end before the attachment does.
    void RegistraCursor(sql::CursorPesquisa* cursor) { cursores_.push_back(cursor); }
    void EsqueceCursor(sql::CursorPesquisa* cursor) { std::erase(cursores_, cursor); }

private:
    // The running unit: its Firebird transaction, nesting level, doom and joined attachments.
    struct Unidade {
        std::unique_ptr<sql::Transacao> transacao;
        int nivel = 1;
        QString condenada; // why it was undone before its owner ended it; empty while it runs
        bool preparada = false;
        std::vector<TConexaoSql*> juntas;
    };
    TConexaoSql(sql::fb::Dono<Firebird::IAttachment> att, const sql::ParametrosConexao& p);
    static sql::fb::Dono<Firebird::IAttachment> Abre(const sql::ParametrosConexao& p, bool criar, bool escritaSincrona);
    void VerificaAberta() const;
    Unidade* UnidadeAtiva() const;
    void ComReexecucao(Firebird::ITransaction* tra, const std::function<void(Firebird::ITransaction*)>& passo);
    // The step in a transaction of its own (read-only for a read); `iniciada` once it began.
    void ExecutaAparte(const std::function<void(Firebird::ITransaction*)>& passo, Acesso acesso, bool& iniciada);
    // The call once more on a new attachment when it found the attachment gone (see the
    // source for when); `seguro`, when given, must also say that nothing of it took effect.
    void ComReligacao(const std::function<void()>& chamada, const std::function<bool()>& seguro = {});
    void EncerraUnidade();
    void Condena(const QString& motivo);
    void SaiDaUnidade(TConexaoSql& junta);
    void Vigia(const std::function<void()>& passo, const std::vector<TConexaoSql*>& juntas = {});
    int LimiteResposta() const; // the bound of a call on this attachment, 0 when none
    void MarcaPerdida(sql::ErroBanco& erro);
    // Every failure of this attachment leads with its cause: a lost attachment is marked and
    // said so; any other cause the table of causes knows goes before the engine's text, once.
    void Explica(sql::ErroBanco& erro);
    QString ArquivoBanco() const; // the database as the operator finds it
    void ReligaSePerdida();
    std::vector<std::pair<qint64, QString>> EmLimbo(); // number and description of each

    sql::fb::Dono<Firebird::IAttachment> att_;
    QString caminho_;
    int tempoEspera_;
    int tempoResposta_;
    int reexecucoes_ = 0;
    bool perdida_ = false;
    Religacao religacao_;
    AvisoConexao aviso_;
    std::unique_ptr<Unidade> unidade_;
    TConexaoSql* dona_ = nullptr; // whose unit this attachment is joined into
    QHash<QString, std::shared_ptr<sql::Preparado>> cache_;
    QHash<QString, std::shared_ptr<sql::Preparado>> cursoresOciosos_; // statements of ended cursors
    QHash<QString, QString> chamadas_; // procedure name -> its call with the input parameters
    ObservadorComandos observador_;
    std::function<void()> antesDaConfirmacao_;
    std::vector<sql::CursorPesquisa*> cursores_;
};

namespace sql {
using Conexao = ::TConexaoSql;
} // namespace sql
