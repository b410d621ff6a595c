#include "data/firebird/Conexao.h"

#include "core/config/ConexaoPerdida.h"
#include "data/firebird/CausaErro.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/CursorPesquisa.h"
#include "data/firebird/Fb.h"
#include "data/firebird/LimiteVez.h"
#include "data/firebird/Preparado.h"
#include "data/firebird/SemResposta.h"
#include "data/firebird/SinalTermino.h"
#include "data/firebird/Transacao.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "platform/VezOperador.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>

#include <ibase.h>

namespace sql {
namespace {

constexpr qsizetype kMaxPreparados = 256;

} // namespace

bool CaminhoRemoto(const QString& caminho)
{
    if (caminho.startsWith(QLatin1String("inet://"), Qt::CaseInsensitive)
        || caminho.startsWith(QLatin1String("inet4://"), Qt::CaseInsensitive)
        || caminho.startsWith(QLatin1String("inet6://"), Qt::CaseInsensitive))
        return true;
    static const QRegularExpression servidor(
        QStringLiteral("^([A-Za-z0-9._-]{2,}|\\[[0-9A-Fa-f:.]+\\])(/[A-Za-z0-9_-]+)?:"));
    return servidor.match(caminho).hasMatch();
}

} // namespace sql

using namespace sql;

fb::Dono<Firebird::IAttachment> TConexaoSql::Abre(const ParametrosConexao& p, bool criar, bool escritaSincrona)
{
    const bool remoto = CaminhoRemoto(p.caminho);
    const QString caminho = remoto ? p.caminho : plataforma::MapeiaCaminho(p.caminho);
    if (remoto)
        SondaServidor(p);
    QElapsedTimer relogio;
    relogio.start();
    try {
        fb::Xpb dpb(Firebird::IXpbBuilder::DPB);
        dpb.texto(isc_dpb_user_name, plataforma::ParaCp1252(p.usuario));
        dpb.texto(isc_dpb_password, plataforma::ParaCp1252(p.senha));
        dpb.texto(isc_dpb_lc_ctype, "WIN1252");
        dpb.inteiro(isc_dpb_sql_dialect, fb::kDialeto);
        dpb.tag(isc_dpb_utf8_filename);
        // A local path is opened by the engine in this process, never by a server. Old
        // record versions are cleaned by the statement that meets them: a background
        // cleaner would rewrite the stock row's page and its table's page map after every
        // sold item, two more synchronous disk writes per item under forced writes.
        dpb.texto(isc_dpb_config, remoto ? "Providers=Remote" : "Providers=Engine12\nGCPolicy=cooperative");
        if (remoto)
            dpb.inteiro(isc_dpb_connect_timeout, p.tempoConexao);
        if (criar) {
            dpb.texto(isc_dpb_set_db_charset, "WIN1252");
            dpb.inteiro(isc_dpb_force_write, escritaSincrona ? 1 : 0);
        }
        fb::Dono<Firebird::IAttachment> att = fb::Anexa(caminho.toUtf8(), dpb, criar);
        EntregaSinaisAoPrograma();
        return att;
    } catch (const Firebird::FbException& e) {
        // A failed attach has loaded the client too, and its handlers as well: the program
        // then shows why it cannot start and must still end on SIGTERM while it waits.
        EntregaSinaisAoPrograma();
        ErroBanco erro = fb::Erro(e);
        if (remoto)
            ExplicaSemResposta(erro, p, relogio.elapsed());
        throw erro;
    } catch (const plataforma::ErroCodePage& e) {
        throw ErroBanco(QString::fromUtf8(e.what()));
    }
}

std::unique_ptr<Conexao> TConexaoSql::Conecta(const ParametrosConexao& p)
{
    return std::unique_ptr<Conexao>(new Conexao(Abre(p, false, true), p));
}

std::unique_ptr<Conexao> TConexaoSql::CriaBanco(const ParametrosConexao& p, bool escritaSincrona)
{
    return std::unique_ptr<Conexao>(new Conexao(Abre(p, true, escritaSincrona), p));
}

std::unique_ptr<Conexao> TConexaoSql::Fechada(const ParametrosConexao& p)
{
    return std::unique_ptr<Conexao>(new Conexao(fb::Dono<Firebird::IAttachment>(), p));
}

void TConexaoSql::Reabre(const ParametrosConexao& p)
{
    if (Conectada())
        return;
    Desconecta(); // lets a lost attachment go
    att_ = Abre(p, false, true);
    caminho_ = p.caminho;
    tempoEspera_ = p.tempoEsperaBloqueio;
    tempoResposta_ = p.tempoResposta;
    perdida_ = false;
}

TConexaoSql::TConexaoSql(fb::Dono<Firebird::IAttachment> att, const ParametrosConexao& p)
    : att_(std::move(att)), caminho_(p.caminho), tempoEspera_(p.tempoEsperaBloqueio), tempoResposta_(p.tempoResposta)
{
}

TConexaoSql::~TConexaoSql()
{
    try {
        Desconecta();
    } catch (const ErroBanco& e) {
        RegistraFalha(QStringLiteral("Falha ao desconectar do banco"), e);
    }
}

void TConexaoSql::Desconecta()
{
    if (!att_)
        return;
    if (dona_)
        dona_->SaiDaUnidade(*this);
    EncerraUnidade();
    for (sql::CursorPesquisa* c : std::exchange(cursores_, {}))
        c->Solta();
    LiberaPreparados();
    fb::Dono<Firebird::IAttachment> att = std::move(att_);
    if (perdida_)
        return; // nothing to tell a server that is gone: the handle is only let go
    try {
        const std::unique_ptr<EsperaLimitada> limite = Limita(*this);
        fb::Status st;
        att.Encerra([&](Firebird::IAttachment* a) { a->detach(&st); });
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

int TConexaoSql::LimiteResposta() const
{
    return Embutida() ? 0 : tempoResposta_;
}

void TConexaoSql::RemoveBanco()
{
    ReligaSePerdida();
    VerificaAberta();
    EncerraUnidade();
    LiberaPreparados();
    try {
        fb::Status st;
        att_.Encerra([&](Firebird::IAttachment* a) { a->dropDatabase(&st); });
    } catch (const Firebird::FbException& e) {
        throw Falha(e);
    }
}

void TConexaoSql::VerificaAberta() const
{
    if (perdida_)
        throw ErroBanco::PorCausa(kConexaoPerdida, CategoriaErro::FalhaRede);
    if (!att_)
        throw ErroBanco(QStringLiteral("A conexão com o banco de dados está fechada."));
}

ErroBanco TConexaoSql::Falha(const Firebird::FbException& e)
{
    ErroBanco erro = fb::Erro(e);
    Explica(erro);
    return erro;
}

// Found in the middle of a sale as well as at the start: the operator must learn that the
// file needs repair or the disk room, not read the engine's English alone.
void TConexaoSql::Explica(ErroBanco& erro)
{
    if (erro.falhaRede()) {
        MarcaPerdida(erro);
        return;
    }
    if (erro.CausaConhecida())
        return;
    if (const QString causa = CausaDoErro(erro, ArquivoBanco()); !causa.isEmpty())
        erro.antepoe(causa + QLatin1Char('\r'));
}

QString TConexaoSql::ArquivoBanco() const
{
    return Embutida() ? plataforma::MapeiaCaminho(caminho_) : caminho_;
}

const QString TConexaoSql::kConexaoPerdida = TextoConexaoPerdida();

// The engine's text ("Error reading data from the connection.") alone tells the operator
// nothing; the sentence goes before it once.
void TConexaoSql::MarcaPerdida(ErroBanco& erro)
{
    if (!erro.mensagem().startsWith(kConexaoPerdida))
        erro.antepoe(kConexaoPerdida + QLatin1Char('\r'));
    if (perdida_)
        return;
    perdida_ = true;
    if (aviso_)
        aviso_(false);
}

// Only between units: a unit begun on the lost attachment is its owner's to end, and
// nothing of it may go on on another.
// The attach waits no longer than what is left of the operator's turn: after a call that found
// the server silent, none at all.
void TConexaoSql::ReligaSePerdida()
{
    if (!perdida_ || !religacao_ || EmTransacao())
        return;
    const auto inicio = std::chrono::steady_clock::now();
    try {
        ParametrosConexao p = religacao_();
        if (LimiteResposta() > 0) {
            const auto resta = plataforma::LimiteNaVez(this, std::chrono::seconds(LimiteResposta()));
            p.tempoConexao = std::min(p.tempoConexao, int(resta.count() / 1000));
            if (p.tempoConexao <= 0)
                throw SemTempoParaReligar(p, LimiteResposta());
        }
        Reabre(p);
    } catch (ErroBanco& e) {
        e.defineCategoria(CategoriaErro::FalhaRede);
        MarcaPerdida(e);
        FalhouNaVez(*this, inicio, e.semResposta());
        throw;
    }
    RespondeuNaVez(*this);
    if (aviso_)
        aviso_(true);
}

void TConexaoSql::LiberaPreparados()
{
    chamadas_.clear();
    cache_.clear();
    cursoresOciosos_.clear();
}

std::shared_ptr<Preparado> TConexaoSql::PreparaCursor(const QString& sql, Firebird::ITransaction* tra)
{
    if (auto guardado = cursoresOciosos_.take(sql))
        return guardado;
    return std::make_shared<Preparado>(att_.get(), tra, sql, false);
}

void TConexaoSql::DevolveCursor(const QString& sql, std::shared_ptr<Preparado> preparado)
{
    if (cursoresOciosos_.size() >= kMaxPreparados)
        cursoresOciosos_.clear();
    cursoresOciosos_.insert(sql, std::move(preparado));
}

std::shared_ptr<Preparado> TConexaoSql::Prepara(const QString& sql, bool bruto, Firebird::ITransaction* tra)
{
    if (!bruto) {
        auto achado = cache_.constFind(sql);
        if (achado != cache_.constEnd())
            return *achado;
    }
    if (bruto)
        LiberaPreparados(); // DDL may drop what a kept statement holds ("object in use")
    auto p = std::make_shared<Preparado>(att_.get(), tra, sql, bruto);
    if (bruto)
        return p;
    if (cache_.size() >= kMaxPreparados)
        cache_.clear(); // the till's statements are few; a flood means varying IN lists
    cache_.insert(sql, p);
    return p;
}

const sql::SqlPosicional* TConexaoSql::PosicionalPreparado(const QString& sql) const
{
    for (const auto* guardados : {&cache_, &cursoresOciosos_}) {
        const auto achado = guardados->constFind(sql);
        if (achado != guardados->constEnd())
            return &(*achado)->sql;
    }
    return nullptr;
}

qint64 TConexaoSql::Gerador(const QString& nome, int incremento)
{
    if (!Identificador(nome))
        throw ErroBanco(QStringLiteral("Nome de gerador inválido: %1").arg(nome));
    Consulta q(*this, QStringLiteral("SELECT GEN_ID(%1, %2) AS VALOR FROM RDB$DATABASE").arg(nome).arg(incremento));
    q.Abre();
    return q.CampoPorNome(QStringLiteral("VALOR")).Int64();
}

void TConexaoSql::ExecutaDireto(const QString& sql)
{
    Consulta q(*this, sql, Consulta::Modo::Bruto);
    q.Executa();
}

QString TConexaoSql::ChamadaProcedimento(const QString& nome)
{
    if (!Identificador(nome))
        throw ErroBanco(QStringLiteral("Nome de procedimento inválido: %1").arg(nome));
    const QString chave = nome.toUpper();
    // Asked once per attachment: every item calls the stock procedures, and DDL (which may
    // change their parameters) empties this with the prepared statements. A call without
    // parameters is asked again: the procedure may not exist yet.
    if (const auto achada = chamadas_.constFind(chave); achada != chamadas_.constEnd())
        return *achada;
    Consulta q(*this, QStringLiteral("SELECT RDB$PARAMETER_NAME AS NOME FROM RDB$PROCEDURE_PARAMETERS "
                                     "WHERE RDB$PROCEDURE_NAME = :PROC AND RDB$PARAMETER_TYPE = 0 "
                                     "ORDER BY RDB$PARAMETER_NUMBER"));
    q.DefineTexto(QStringLiteral("PROC"), chave);
    q.Abre();
    QStringList entradas;
    for (; !q.Eof(); q.Proximo())
        entradas << u':' + q.CampoPorNome(QStringLiteral("NOME")).Texto().toUpper();
    QString chamada = chave;
    if (!entradas.isEmpty()) {
        chamada += u'(' + entradas.join(QStringLiteral(", ")) + u')';
        chamadas_.insert(chave, chamada);
    }
    return chamada;
}
