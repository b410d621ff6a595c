#include "core/controle/GravacaoLiquidacao.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <exception>

namespace {

// The rows of a settlement name its receipt's COO, as a sale's name its coupon's: the back
// office joins them to the printer's documents by it. The receipt prints after them, or it is
// followed by other documents when they are written from its note, so the printer's own
// answer is another document's: while they are written it answers the receipt's, as a
// cancellation makes it answer its coupon's, and what it held comes back afterwards.
class CooDoRecibo {
public:
    explicit CooDoRecibo(int coo) : impressora_(*ImpressoraFiscal()), anterior_(impressora_.cacheCOO), dito_(coo > 0)
    {
        if (dito_)
            impressora_.cacheCOO = TZuvImp::FormataCOO(coo);
    }
    ~CooDoRecibo()
    {
        if (dito_)
            impressora_.cacheCOO = anterior_;
    }
    CooDoRecibo(const CooDoRecibo&) = delete;
    CooDoRecibo& operator=(const CooDoRecibo&) = delete;

private:
    TZuvImp& impressora_;
    QString anterior_;
    bool dito_;
};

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

void BaixaDocumentosLiquidacao(TEncerramento& enc, int cooRecibo, const std::function<void()>& antes)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    const CooDoRecibo coo(cooRecibo);
    for (const auto& documento : *enc.GetColDocuRec()) {
        enc.SetDocuRec(std::make_unique<TDocuRec>(*documento));
        if (antes)
            antes();
        banco.BaixaDocumentoReceber();
    }
    banco.GravaPagamentoLiquidacao();
}
