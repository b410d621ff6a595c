// The work and server connections: availability of the server, the switch to it and back,
// and closing them.
#include "data/sql/uDmFireBird.h"

#include "core/config/classParamEcf.h"
#include "data/firebird/EnderecoServidor.h"
#include "platform/BaseFolder.h"

#include <QtCore/QFileInfo>

TConexaoSql* TDmFireBird::RetornaConexaoLocal()
{
    return CnVorpane;
}

TConexaoSql* TDmFireBird::RetornaConexaoServidor()
{
    return CnVorpaneServ;
}

// A remote host is probed first, so a till whose server is gone loses only the probe's
// time, never the client library's connect time-out. A plain path must name a file.
bool TDmFireBird::ServidorResponde(const QString& caminho) const
{
    if (!sql::CaminhoRemoto(caminho))
        return QFileInfo::exists(plataforma::MapeiaCaminho(caminho));
    const sql::EnderecoServidor endereco = sql::EnderecoDoCaminho(caminho);
    plataforma::OpcoesPing opcoes;
    opcoes.portaTcp = endereco.porta;
    return !endereco.host.isEmpty() && sonda_(endereco.host, opcoes);
}

bool TDmFireBird::ServidorSeparado() const
{
    const TParamsEcf& p = Params();
    return CnVorpaneServ && p.ParamEcf.AtualizaEst != u"S" && p.Conexao.CAMINHO != p.ConexaoServ.CAMINHO;
}

bool TDmFireBird::ServidorDisponivel()
{
    if (!ServidorSeparado())
        return false;
    if (!CnVorpaneServ->Conectada() && ServidorResponde(CnVorpaneServ->Caminho())) {
        try {
            Abre(*CnVorpaneServ);
        } catch (const sql::ErroBanco&) {
            // an unreachable server is an ordinary state of the till: the answer says it
        }
    }
    return CnVorpaneServ->Conectada();
}

void TDmFireBird::TrocaParaServidor()
{
    if (!CnVorpaneServ || ConexaoTrabalho().Caminho() == CnVorpaneServ->Caminho())
        return;
    DesconectaBancoLocal();
    CnVorpane = CnVorpaneServ;
    Abre(*CnVorpane);
    Params().Conexao.CAMINHO = CnVorpaneServ->Caminho();
}

void TDmFireBird::TrocaConexao(TConexaoSql* conexao, const QString& caminho)
{
    if (!conexao)
        throw sql::ErroBanco(QStringLiteral("Não há conexão para assumir como conexão de trabalho."));
    DesconectaBancoLocal();
    CnVorpane = conexao;
    Abre(*CnVorpane);
    Params().Conexao.CAMINHO = caminho;
}

// Statements fetch their rows at once, so no open cursor is left to close first.
void TDmFireBird::DesconectaBancoLocal()
{
    if (CnVorpane)
        CnVorpane->Desconecta();
}

void TDmFireBird::DesconectaBancoServidor()
{
    if (CnVorpaneServ)
        CnVorpaneServ->Desconecta();
}
