/*
 * Requests authorisation for the programme items of a sale and reads the reply.
 * AutorizaFarmaciaPopular wraps Autoriza, which writes a header, then a line per item once its
 * dosage is confirmed, then closes the request and reads the answer. The request, the presence
 * test and the total share one item walk, so they agree on which items count.
 */
#include "closing/pagamentos/AutorizacaoFarmaciaPopular.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/registros/classProduto.h"

namespace {

const QString kInativa = QStringLiteral("Farmácia Popular não está ativa.");

// Visits the items in queue order until acao returns false. It hands them out modifiable even
// though the queue is const, which lets ConfirmaPosologia store a dosage.
template <class F> void ParaCadaItemDoPrograma(const TColProdutos& fila, F&& acao)
{
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        TProduto& item = *fila.GetItem(i);
        if (item.GetFarmaciaPopular() && !item.GetCancelado())
            if (!acao(item))
                return;
    }
}

} // namespace

bool ConfirmaPosologia(TProduto& item, TFarmaciaPopular& cliente)
{
    bool ativo = false;
    {
        // The inner block ends the guard before a message or dialog opens, so it covers only the
        // query and not the operator's time.
        TGuardaOperacao guarda;
        ativo = cliente.ProgramaAtivo();
    }
    if (!ativo) {
        Informa(kInativa);
        return false;
    }
    // Tested after the activity check, so an item that already has a dosage is still refused while
    // the programme is inactive.
    if (item.GetPosologia() > 0)
        return true;
    const std::optional<int> posologia = DialogosFechamento::InformaPosologia.Abre(
        item.GetUnidadeSaida() + QStringLiteral("/DIA"), item.GetReferencia(), item.GetDescricao(), item.GetCodProd());
    if (!posologia || *posologia < 0)
        return false;
    // A 0 is stored as well, but does not count as a dosage above, so the item is asked about
    // again next time. A cancelled dialog or a negative number leaves the item untouched.
    item.SetPosologia(*posologia);
    if (*posologia > 0)
        return true;
    Informa(QStringLiteral("Posologia informada para o Produto ") + item.GetDescricao() + QStringLiteral(" inválida.")
            + QStringLiteral("\rO produto não poderá ser autorizado."));
    return false;
}

namespace {

bool Autoriza(TFarmaciaPopular& cliente, TColProdutos& fila)
{
    {
        TGuardaOperacao guarda;
        cliente.GravaCabecalhoAutorizacao(cliente.DataReceita, cliente.CpfPaciente, cliente.Uf, cliente.CrmMedico);
    }
    bool completo = true;
    ParaCadaItemDoPrograma(fila, [&](TProduto& item) {
        // The assignment is also the returned value: it marks the request as incomplete and stops
        // the walk, so FechaSolicitacao is not reached.
        if (!ConfirmaPosologia(item, cliente))
            return completo = false;
        // Taken only after ConfirmaPosologia, which may keep a dialog open.
        TGuardaOperacao guarda;
        cliente.GravaItemAutorizacao(item.GetReferencia(), item.GetDescricao(), QString::number(item.GetPosologia()),
                                     TextoGeralBr(item.GetQuantidade()), TextoGeralBr(item.GetTotalItem(*Funcoes())),
                                     QStringLiteral("00000"));
        return true;
    });
    if (!completo)
        return false;
    int resposta = 0;
    {
        TGuardaOperacao guarda;
        cliente.FechaSolicitacao();
        resposta = cliente.LeRespostaAutorizacao();
    }
    if (resposta == 0)
        return false;
    DialogosFechamento::ConfereAutorizacao.Abre();
    MensagemStatus(20);
    return true;
}

} // namespace

// A request or reply file the exchange could not write or read is told and stops the
// authorisation.
bool AutorizaFarmaciaPopular(TFarmaciaPopular& cliente, TColProdutos& fila)
{
    try {
        return Autoriza(cliente, fila);
    } catch (const std::exception& e) {
        MostraMensagem(TextoExcecao(e), mtErro);
        return false;
    }
}

bool TemItensDoPrograma(const TColProdutos& fila)
{
    bool tem = false;
    // Sets tem and returns its opposite, so the walk stops at the first item found.
    ParaCadaItemDoPrograma(fila, [&](TProduto&) { return !(tem = true); });
    return tem;
}

double ValorAutorizado(const TColProdutos& fila)
{
    double total = 0.0;
    ParaCadaItemDoPrograma(fila, [&](TProduto& item) {
        total += item.GetVlrAutorizadoFP();
        return true;
    });
    return total;
}
