#pragma once
// The upload of what a till wrote to its local database while the server was out of reach:
// table by table into the server, each table's rows deleted locally in the same unit, then
// the change log replayed. Every table (and the replay) is one unit over both databases,
// committed in two phases, so a crash anywhere leaves each row in exactly one of them once
// the next upload has resolved what the crash left (see LimboIntegracao.h).
#include "data/firebird/Conexao.h"
#include "data/integracao/IntegracaoAvisos.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class TParamsEcf;

class TDmIntegracao {
public:
    struct Ligacoes {
        sql::ParametrosConexao local;
        sql::ParametrosConexao servidor;
        QString empresa;
        QString pdv;
    };
    // [CONEXAO], [CONEXAOSERV] and the till's company and number; passwords as read.
    static Ligacoes DasConfiguracoes(const TParamsEcf& params);

    // Where a table's unit stands, for the tests that stop the process there; Confirmando
    // comes before each attempt at the commit, and a test's failure thrown there fails it.
    enum class Etapa { AntesPreparar, Preparada, Confirmando, Confirmada };
    using Gancho = std::function<void(const QString& tabela, Etapa etapa)>;

    // Attaches to both databases; a failure is told and leaves the object unable to upload.
    TDmIntegracao(const Ligacoes& ligacoes, integracao::Avisos avisos = {});
    ~TDmIntegracao();
    TDmIntegracao(const TDmIntegracao&) = delete;
    TDmIntegracao& operator=(const TDmIntegracao&) = delete;

    bool Conectado() const { return local_ && servidor_; }
    // The whole upload; true when every step succeeded. marca: the server's
    // ParaTlm.IntegGeral is 1 while each unit runs, so its triggers know the rows' origin.
    bool AtualizaServidor(bool marca);
    void DefineGancho(Gancho gancho) { gancho_ = std::move(gancho); }

    static const QStringList& TabelasMovimento();
    static const QStringList& TabelasFechamento();

private:
    std::unique_ptr<TConexaoSql> Conecta(const sql::ParametrosConexao& p, const QString& falha);
    bool CupomJaNoServidor();
    bool LeAgruparVendas();
    bool TransfereTabelas(const QStringList& tabelas, bool marca);
    bool TransfereTabela(const QString& tabela, bool marca);
    bool ReproduzAlteracoes(bool marca);
    void MarcaIntegracao(int valor);
    // Runs passos in one unit over both databases, prepared under the table's description.
    void NaUnidade(const QString& tabela, bool marca, const std::function<void()>& passos);
    void ConfirmaPreparada(const QString& tabela);
    void Avisa(const QString& texto, int tipo);

    Ligacoes ligacoes_;
    integracao::Avisos avisos_;
    std::unique_ptr<TConexaoSql> servidor_;
    std::unique_ptr<TConexaoSql> local_;
    bool agruparVendas_ = false;
    Gancho gancho_;
};
