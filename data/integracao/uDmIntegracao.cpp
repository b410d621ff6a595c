/*
 * Moves a till's local data to the server: it settles units left in doubt, checks for receipts
 * already uploaded, copies the movement tables, replays the change log and copies the closing
 * tables. The first step that fails stops the rest, but units committed before it stay committed;
 * their local tables are then empty and a later run skips them. NaUnidade wraps the work of each
 * unit in one transaction over both connections and ends it with a two-phase commit. Failures of
 * the steps become a message and a false result.
 */
#include "data/integracao/uDmIntegracao.h"

#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/ErroBanco.h"
#include "data/integracao/CopiaLinhas.h"
#include "data/integracao/LimboIntegracao.h"
#include "data/integracao/LinhasIntegracao.h"
#include "data/integracao/ReproduzAlteracoes.h"

namespace {

const QString kMvInteg = QStringLiteral("MVINTEGGERAL");

QString Motivo(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const sql::ErroBanco*>(&e))
        return b->mensagem();
    return QString::fromUtf8(e.what());
}

} // namespace

// The list order is the order of transfer, one unit per table, all before the change log is
// replayed.
const QStringList& TDmIntegracao::TabelasMovimento()
{
    static const QStringList t = {"ENCEFAT",   "PEDIDOI", "PEDIDOC",      "PARCPEDC", "CONVENCEFAT",
                                  "MVGERAL",   "DOCUREC", "MOVIREC",      "MOVIMEN",  "PRETERC",
                                  "ENCCARTAO", "VENDPDV", "FINANCIAMENTO"};
    return t;
}

// Sent last, after the replay. While ENCERRA is still local, a failed upload can be repeated
// without CupomJaNoServidor taking its receipts for duplicates.
const QStringList& TDmIntegracao::TabelasFechamento()
{
    static const QStringList t = {"ENCERRA",     "SINTEGRA60A", "SINTEGRA60D", "SINTEGRA60I",
                                  "SINTEGRA60M", "SINTEGRA60R", "REDUCAOZ_C",  "REDUCAOZ_I"};
    return t;
}

TDmIntegracao::Ligacoes TDmIntegracao::DasConfiguracoes(const TParamsEcf& params)
{
    Ligacoes l;
    l.local.caminho = params.Conexao.CAMINHO;
    l.local.usuario = params.Conexao.USER;
    l.local.senha = params.Conexao.PASSWORD;
    l.servidor.caminho = params.ConexaoServ.CAMINHO;
    l.servidor.usuario = params.ConexaoServ.USER;
    l.servidor.senha = params.ConexaoServ.PASSWORD;
    l.empresa = params.LocalConfig.CODEMPRESA;
    l.pdv = params.LocalConfig.PDV;
    return l;
}

TDmIntegracao::TDmIntegracao(const Ligacoes& ligacoes, integracao::Avisos avisos)
    : ligacoes_(ligacoes), avisos_(std::move(avisos))
{
    // Only the kept copy loses its passwords. The connections below must therefore be made from
    // the ligacoes parameter, not from the member.
    ligacoes_.local.senha.clear();
    ligacoes_.servidor.senha.clear();
    servidor_ =
        Conecta(ligacoes.servidor, QStringLiteral("Não Foi Possível Conectar no Banco de Dados do Servidor !!!\r"));
    // The local database is tried only once the server answered, so a till that is offline gets
    // one message and not two.
    if (servidor_)
        local_ = Conecta(ligacoes.local, QStringLiteral("Não Foi Possível Conectar no Banco de Dados Local !!!\r"));
}

TDmIntegracao::~TDmIntegracao() = default;

std::unique_ptr<TConexaoSql> TDmIntegracao::Conecta(const sql::ParametrosConexao& p, const QString& falha)
{
    try {
        return TConexaoSql::Conecta(p);
    } catch (const sql::ErroBanco& e) {
        Avisa(falha + e.mensagem(), mtAlerta);
        return nullptr;
    }
}

void TDmIntegracao::Avisa(const QString& texto, int tipo)
{
    if (avisos_.mensagem)
        avisos_.mensagem(texto, tipo);
    else
        MostraMensagem(texto, tipo);
}

bool TDmIntegracao::AtualizaServidor(bool marca)
{
    if (!Conectado())
        return false;
    try {
        // This has to come before any local row is read: until a unit left prepared by an earlier
        // run is settled, it is open whether its rows belong here or on the server.
        integracao::ResolveUnidadesEmLimbo(*local_, *servidor_,
                                           integracao::PrefixoUnidades(ligacoes_.empresa, ligacoes_.pdv));
        if (CupomJaNoServidor())
            return false;
        agruparVendas_ = LeAgruparVendas();
    } catch (const std::exception& e) {
        Avisa(QStringLiteral("Problema na Atualização dos Dados\rA Operação será cancelada\r") + Motivo(e), mtAlerta);
        return false;
    }
    // The && chain keeps the order and stops at the first false, so the closing tables never go
    // ahead of a failed movement table or replay.
    return TransfereTabelas(TabelasMovimento(), marca) && ReproduzAlteracoes(marca)
           && TransfereTabelas(TabelasFechamento(), marca);
}

// Answers true at the first local Encerra row whose company, till and receipt number the server
// already has, after telling the user which one. With no local row it answers false and the upload
// goes on.
bool TDmIntegracao::CupomJaNoServidor()
{
    const auto cupons = integracao::LeLinhas(*local_, QStringLiteral("Select CodEmpresa, Pdv, Cupom From Encerra"));
    const int total = int(cupons.size());
    for (int i = 0; i < total; ++i) {
        const integracao::Linha& c = cupons[size_t(i)];
        if (avisos_.progresso)
            avisos_.progresso(i + 1, total, QStringLiteral("%1/%2").arg(i + 1).arg(total));
        // The local row itself is the parameter set: its three columns carry the names of the
        // placeholders.
        if (integracao::LeLinhas(*servidor_,
                                 QStringLiteral("Select First 1 Cupom From Encerra Where CodEmpresa = "
                                                ":CODEMPRESA And Pdv = :PDV And Cupom = :CUPOM"),
                                 c)
                .empty())
            continue;
        Avisa(QStringLiteral("Empresa....: ") + c.value("CODEMPRESA").toString() + QStringLiteral("\rPDV........: ")
                  + c.value("PDV").toString() + QStringLiteral("\rCupom......: ") + c.value("CUPOM").toString()
                  + QStringLiteral("\rEste ECF Já foi atualizado no Servidor!\r"
                                   "Favor Chamar Suporte para Análise do Problema."),
              mtErro);
        return true;
    }
    return false;
}

bool TDmIntegracao::LeAgruparVendas()
{
    const auto linhas = integracao::LeLinhas(
        *local_, QStringLiteral("Select AgruparVendas From ParamECF Where CodEmpresa = :CODEMPRESA"),
        {{QStringLiteral("CODEMPRESA"), ligacoes_.empresa}});
    // A company with no ParamECF row, or a value other than a capital S, means no grouping.
    return !linhas.empty() && linhas.front().value(QStringLiteral("AGRUPARVENDAS")).toString().trimmed() == u"S";
}

bool TDmIntegracao::TransfereTabelas(const QStringList& tabelas, bool marca)
{
    for (const QString& t : tabelas)
        if (!TransfereTabela(t, marca))
            return false;
    return true;
}

// A table either database lacks is not this shop's: it is skipped. So is one with no local
// row: a unit with nothing to copy would only cost the two databases' forced writes.
bool TDmIntegracao::TransfereTabela(const QString& tabela, bool marca)
{
    try {
        // The order of the tests matters, since the count would fail on a table the local database
        // lacks. A count without grouping gives exactly one row, even for an empty table, so
        // front() has something to read.
        if (!integracao::TemTabela(*local_, tabela) || !integracao::TemTabela(*servidor_, tabela)
            || integracao::LeLinhas(*local_, QStringLiteral("Select Count(*) As Total From ") + tabela)
                       .front()
                       .value(QStringLiteral("TOTAL"))
                       .toLongLong()
                   == 0)
            return true;
        // The delete takes the whole table, so it must follow the copy and share its unit: if
        // either raises, both are rolled back and the rows are still here for the next upload. The
        // lambda may capture by reference because NaUnidade runs it before returning.
        NaUnidade(tabela, marca, [&] {
            integracao::CopiaLinhas({*local_, *servidor_, agruparVendas_, avisos_}, tabela);
            integracao::Executa(*local_, QStringLiteral(" DELETE FROM ") + tabela, {});
        });
        return true;
    } catch (const std::exception& e) {
        Avisa(QStringLiteral("Problema na Atualização dos Dados da Tabela ") + tabela
                  + QStringLiteral("\rA Operação será cancelada\r") + Motivo(e),
              mtAlerta);
        return false;
    }
}

bool TDmIntegracao::ReproduzAlteracoes(bool marca)
{
    try {
        // A till without the log table has nothing to replay, which counts as success so that the
        // closing tables still go.
        if (!integracao::TemTabela(*local_, kMvInteg))
            return true;
        NaUnidade(kMvInteg, marca, [&] { integracao::ReproduzAlteracoes(*local_, *servidor_, avisos_); });
        return true;
    } catch (const std::exception& e) {
        Avisa(QStringLiteral("Erro na atualização da tabela MvIntegGeral\rMotivo: ") + Motivo(e), mtErro);
        return false;
    }
}

// Runs on the server inside the open unit. The 1 and the 0 belong to the same transaction, so the
// 1 is visible to triggers fired by the unit but is never committed for other connections to see.
void TDmIntegracao::MarcaIntegracao(int valor)
{
    integracao::Executa(*servidor_, QStringLiteral("Update ParaTlm Set IntegGeral = :VALOR"),
                        {{QStringLiteral("VALOR"), valor}});
}

// The local attachment owns the unit, so its part is prepared and committed first: the
// order the limbo rule reads.
void TDmIntegracao::NaUnidade(const QString& tabela, bool marca, const std::function<void()>& passos)
{
    const auto gancho = [&](Etapa e) {
        if (gancho_)
            gancho_(tabela, e);
    };
    // Started outside the try because a failed start leaves nothing to roll back. From the join
    // onward, a failure has to undo the work on both databases before the exception goes on to the
    // caller.
    local_->IniciaTransacao();
    try {
        local_->JuntaTransacao(*servidor_);
        if (marca)
            MarcaIntegracao(1);
        passos();
        if (marca)
            MarcaIntegracao(0);
        gancho(Etapa::AntesPreparar);
        // The description is built from the same company and till as the prefix AtualizaServidor
        // gives to ResolveUnidadesEmLimbo, so the two must stay in step for an interrupted unit to
        // be recognised later.
        local_->PreparaTransacao(integracao::DescricaoUnidade(ligacoes_.empresa, ligacoes_.pdv, tabela));
        gancho(Etapa::Preparada);
        ConfirmaPreparada(tabela);
    } catch (...) {
        local_->DesfazTransacao();
        throw;
    }
    // Called after the try, so an exception from the hook here cannot start a rollback of a unit
    // that is already committed.
    gancho(Etapa::Confirmada);
}

// Once both parts are prepared, a rollback after the local part committed would undo the
// server's part of rows already deleted here: a failed commit is tried again first, and a
// server that has gone keeps its part in limbo for the next upload to commit.
void TDmIntegracao::ConfirmaPreparada(const QString& tabela)
{
    const auto confirma = [&] {
        if (gancho_)
            gancho_(tabela, Etapa::Confirmando);
        local_->ConfirmaTransacao();
    };
    // Only a database error earns the second attempt, and there is just one. A failure of that
    // one, or an exception of another kind, goes to the catch in NaUnidade.
    try {
        confirma();
    } catch (const sql::ErroBanco&) {
        confirma();
    }
}
