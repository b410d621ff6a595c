// Construction of the data module and what its connections are built from.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classDAV.h"
#include "core/registros/classServicoTim.h"
#include "data/firebird/DataSetPesquisa.h"
#include "data/firebird/PastaBloqueio.h"
#include "data/sql/kit/CausaConexao.h"
#include "data/sql/kit/ModuloComum.h"

#include <stdexcept>

TDmFireBird::TDmFireBird() : sonda_(plataforma::Ping) {}

TDmFireBird::~TDmFireBird() = default;

void TDmFireBird::Create()
{
    TDmPdvFisc::Create();
    local_ = CriaConexaoPrincipal();
    CnVorpane = local_.get();
    Acompanha(*local_);
    // Nothing after this can work on a closed database; its own messages would only
    // bury the one that tells the operator what is wrong.
    if (!CnVorpane->Conectada())
        return;
    servidor_ = CriaConexaoServidor();
    CnVorpaneServ = servidor_.get();
    if (servidor_)
        Acompanha(*servidor_);
    CarregaParametros(Params());
    if (TerminoSolicitado())
        return;
    CarregaServicosOperadora();
}

std::unique_ptr<TConexaoSql> TDmFireBird::CriaConexaoPrincipal()
{
    const TParamsEcf& p = Params();
    sql::ParametrosConexao parametros;
    parametros.caminho = p.Conexao.CAMINHO;
    parametros.usuario = p.Conexao.USER;
    parametros.senha = p.Conexao.PASSWORD;
    parametros.tempoResposta = p.Conexao.TEMPORESPOSTA;
    // The one message of a start-up that cannot go on; nothing is attached after it.
    auto recusa = [&](const QString& mensagem, int tipo) {
        MostraMensagem(mensagem, tipo, mbOk);
        TerminaAplicacao();
        parametros.senha.clear();
        return TConexaoSql::Fechada(parametros);
    };
    // Without a database path the settings file itself is missing or unreadable, and every
    // key reads empty: the attach below names that cause, not the empty PDV.
    const bool semCaminho = parametros.caminho.trimmed().isEmpty();
    if (const QString causa = sql::CausaChavesPdv(p.LocalConfig.CODEMPRESA, p.LocalConfig.PDV);
        !semCaminho && !causa.isEmpty())
        return recusa(causa, mtErro);
    const QString kConectar = QStringLiteral("Não foi possível conectar ao banco de dados no diretório informado!\r");
    // The embedded engine touches its lock files at the attach: on a full disk the process
    // would end there with a bus error.
    if (!semCaminho && !sql::CaminhoRemoto(parametros.caminho))
        if (const QString falta = sql::FaltaEspacoBloqueio(); !falta.isEmpty())
            return recusa(kConectar + falta, mtInformacao);
    try {
        return TConexaoSql::Conecta(parametros);
    } catch (const sql::ErroBanco& e) {
        sql::RegistraFalha(QStringLiteral("Falha ao conectar ao banco de dados local"), e);
        // The reason on a line of its own: otherwise it is only in the log.
        return recusa(QStringLiteral("Não foi possível conectar ao banco de dados no diretório informado!\r")
                          + sql::CausaFalhaConexao(e, parametros.caminho),
                      mtInformacao);
    }
}

std::unique_ptr<TConexaoSql> TDmFireBird::CriaConexaoServidor()
{
    const TParamConexaoServ& servidor = Params().ConexaoServ;
    if (servidor.CAMINHO.isEmpty())
        return nullptr;
    sql::ParametrosConexao parametros;
    parametros.caminho = servidor.CAMINHO;
    parametros.tempoResposta = Params().Conexao.TEMPORESPOSTA;
    return TConexaoSql::Fechada(parametros);
}

void TDmFireBird::CarregaServicosOperadora()
{
    // STARTING WITH is served by the primary key's index; LIKE with a parameter is not, and
    // would read the whole catalogue at every start-up.
    auto q = CriaQuery(QStringLiteral("select CodProd, Descricao from Produto where CodProd starting with :PCodProd "
                                      "order by CodProd"));
    q->DefineTexto(QStringLiteral("PCodProd"), QStringLiteral("ST"));
    q->Abre();
    for (; !q->Eof(); q->Proximo()) {
        auto servico = std::make_unique<TServicoTim>();
        servico->SetCodigo(q->CampoPorNome(QStringLiteral("CodProd")).Texto());
        servico->SetDescricao(q->CampoPorNome(QStringLiteral("Descricao")).Texto());
        ServicosOperadora()->Add(std::move(servico));
    }
}

TParamsEcf& TDmFireBird::Params()
{
    return sql::ConfigModulo();
}

TConexaoSql& TDmFireBird::ConexaoTrabalho() const
{
    if (!CnVorpane)
        throw sql::ErroBanco(QStringLiteral("O módulo de dados ainda não foi conectado ao banco de dados."));
    return *CnVorpane;
}

sql::ParametrosConexao TDmFireBird::ParametrosDe(const TConexaoSql& conexao) const
{
    const TParamsEcf& p = Params();
    const bool doServidor = &conexao == servidor_.get();
    sql::ParametrosConexao parametros;
    parametros.caminho = conexao.Caminho();
    parametros.usuario = doServidor ? p.ConexaoServ.USER : p.Conexao.USER;
    parametros.senha = doServidor ? p.ConexaoServ.PASSWORD : p.Conexao.PASSWORD;
    parametros.tempoEsperaBloqueio = conexao.TempoEsperaBloqueio();
    parametros.tempoResposta = conexao.TempoResposta();
    return parametros;
}

void TDmFireBird::Abre(TConexaoSql& conexao)
{
    Acompanha(conexao);
    conexao.Reabre(ParametrosDe(conexao));
}

// A lost attachment comes back on the next operation with the settings' password, and the
// status panel's on-line picture follows it. Back, it first settles the coupon ends the loss
// left in limbo: their locked rows would stop the very operation that reattached.
void TDmFireBird::Acompanha(TConexaoSql& conexao)
{
    conexao.DefineReligacao([this, c = &conexao] { return ParametrosDe(*c); });
    conexao.DefineAvisoConexao([](bool conectada) {
        if (ControlePDV() && ControlePDV()->Porta())
            ControlePDV()->Porta()->MostraConexao(conectada ? 1 : 0);
        if (conectada)
            ResolveFimCupomSemMarca();
    });
}

void TDmFireBird::DefineSondaServidor(SondaServidor sonda)
{
    sonda_ = std::move(sonda);
}
