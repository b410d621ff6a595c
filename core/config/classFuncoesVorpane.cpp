/*
 * Gives the shared routines their settings, printer and database through replaceable source
 * functions, asked anew at each use so that a later change in the context is seen. Without a
 * source of its own, each falls back to the context. The sales synchronisation client is made by a
 * factory on first need, kept between calls and thrown away after a failure.
 */
#include "core/config/classFuncoesVorpane.h"

#include "core/config/Contexto.h"
#include "core/config/IBancoFuncoes.h"
#include "core/config/IImpressoraFuncoes.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"

#include <stdexcept>
#include <utility>

namespace {

// The settings object of the context; its defaults until one is installed.
TParamsFuncoes ParamsDoContexto()
{
    // The values are copied, so the result stays usable after the settings object is replaced.
    const TParamsEcf* p = ParamsEcf();
    TParamsFuncoes f;
    if (!p)
        return f;
    f.TRUNCARRED = p->LocalConfig.TRUNCARRED;
    f.NDECIMAISVALOR = p->LocalConfig.NDECIMAISVALOR;
    f.NDECIMAISQUANT = p->LocalConfig.NDECIMAISQUANT;
    f.LOG = p->LocalConfig.LOG;
    f.MARCA = p->Impressora.MARCA;
    f.CODEMPRESA = p->LocalConfig.CODEMPRESA;
    f.HistCliBdServ = p->ParamEcf.HistCliBdServ;
    f.SincronizarVenda = p->ParamEcf.SincronizarVenda;
    f.UsaProxy = p->ProjetoTim.UsaProxy;
    return f;
}

} // namespace

TFuncoesVorpane::TFuncoesVorpane() : fonteParams_(ParamsDoContexto) {}

TFuncoesVorpane::~TFuncoesVorpane() = default;

void TFuncoesVorpane::DefineParams(FonteParams fonte)
{
    fonteParams_ = std::move(fonte);
}

void TFuncoesVorpane::DefineImpressora(FonteImpressora fonte)
{
    fonteImpressora_ = std::move(fonte);
}

void TFuncoesVorpane::DefineBanco(FonteBanco fonte)
{
    fonteBanco_ = std::move(fonte);
}

void TFuncoesVorpane::DefineFabricaSincronizacao(FabricaSincronizaVendas fabrica)
{
    fabricaSincronizacao_ = std::move(fabrica);
    // The kept client came from the former factory; dropping it makes the next synchronisation use
    // the new one.
    sincronizacao_.reset();
}

void TFuncoesVorpane::GravaLog(const QString& texto) const
{
    if (Params().LOG)
        EscreveLog(texto);
}

void TFuncoesVorpane::SincronizaVendas()
{
    try {
        if (!fabricaSincronizacao_ || !Params().SincronizarVenda)
            return;
        // UsaProxy is read only when the client is made, so a later change has no effect until the
        // client is dropped.
        if (!sincronizacao_)
            sincronizacao_ = fabricaSincronizacao_(Params().UsaProxy);
        if (sincronizacao_)
            sincronizacao_->EnviaPedidosPendentes();
    } catch (const std::exception& e) {
        // The client is dropped before the message is shown, so the next call starts with a new
        // one.
        sincronizacao_.reset();
        MostraMensagem(QStringLiteral("Erro ao tentar sincronizar as vendas com o servidor.\r\nMotivo: ")
                           + QString::fromUtf8(e.what()),
                       mtErro, mbOk);
    }
}

TParamsFuncoes TFuncoesVorpane::Params() const
{
    // An empty function given to DefineParams brings the context's settings back.
    return fonteParams_ ? fonteParams_() : ParamsDoContexto();
}

IImpressoraFuncoes& TFuncoesVorpane::Impressora() const
{
    // Without a source of its own the context's printer driver answers.
    IImpressoraFuncoes* impressora = fonteImpressora_ ? fonteImpressora_() : Contexto().impressoraFuncoes();
    // A missing printer is a programming error here, hence logic_error and no message to the
    // operator.
    if (!impressora)
        throw std::logic_error("Rotina compartilhada chamada sem impressora fiscal.");
    return *impressora;
}

IBancoFuncoes& TFuncoesVorpane::Banco() const
{
    IBancoFuncoes* banco = fonteBanco_ ? fonteBanco_() : Contexto().bancoFuncoes();
    if (!banco)
        throw std::logic_error("Rotina compartilhada chamada sem banco de dados.");
    return *banco;
}

std::unique_ptr<TFuncoesVorpane> CriaFuncoesVorpane()
{
    return std::make_unique<TFuncoesVorpane>();
}
