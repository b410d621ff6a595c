#include "core/controle/GravacaoLiquidacao.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <exception>

namespace {

bool UsaServidor(TDmPdvFisc& banco)
{
    const TParamsEcf& p = *ParamsEcf();
    return p.ParamEcf.AtualizaEst == QLatin1String("N") && banco.ServidorDisponivel()
           && p.ConexaoServ.PRINCIPAL == QLatin1String("N");
}

} // namespace

TBancoDaLiquidacao::TBancoDaLiquidacao()
{
    TDmPdvFisc& banco = *DmPdvFisc();
    if (!UsaServidor(banco))
        return;
    conexaoLocal_ = banco.RetornaConexaoLocal();
    caminhoLocal_ = ParamsEcf()->Conexao.CAMINHO;
    noServidor_ = true;
    banco.TrocaParaServidor();
}

TBancoDaLiquidacao::~TBancoDaLiquidacao()
{
    if (!noServidor_)
        return;
    try {
        DmPdvFisc()->TrocaConexao(conexaoLocal_, caminhoLocal_);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Banco local não reassumido após a liquidação: ") + TextoExcecao(e));
        MostraMensagem(TextoExcecao(e), mtErro);
    }
}

void BaixaDocumentosLiquidacao(TEncerramento& enc, const std::function<void()>& antes)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    for (const auto& documento : *enc.GetColDocuRec()) {
        enc.SetDocuRec(std::make_unique<TDocuRec>(*documento));
        if (antes)
            antes();
        banco.BaixaDocumentoReceber();
    }
    banco.GravaPagamentoLiquidacao();
}
