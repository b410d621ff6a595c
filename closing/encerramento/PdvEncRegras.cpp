/*
 * Turns the closing screen's keys into actions and clears the payments. Classifying a key only
 * names the action and, for a panel, its means of payment; the caller carries it out. Clearing has
 * two sides, ZeraPagamentos for the screen's amounts and LimpaPagamentos for the closing record,
 * and neither calls the other, so the caller keeps them in step.
 */
#include "closing/encerramento/PdvEncRegras.h"

#include "closing/kit/NavegadorTeclas.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"

namespace {

TeclaEncerramento Painel(Meio meio)
{
    return {AcaoEncerramento::Painel, meio};
}

TeclaEncerramento Letra(QChar letra)
{
    switch (letra.unicode()) {
    case 'O':
        return {AcaoEncerramento::Observacao};
    case 'C':
        return Painel(Meio::CRE);
    case 'F':
        return Painel(Meio::CFR);
    case 'T':
        return Painel(Meio::CHT);
    default:
        return {};
    }
}

bool Permite(const QString& ajuste)
{
    return ajuste == QLatin1String("S");
}

// Keeps the cards the network approved; the others were never paid.
void LimpaCartoesNaoAprovados(TColCartoes& cartoes)
{
    // Runs backwards because a removal shifts the cards after it. A card goes only when it is both
    // unapproved and without identification.
    for (int i = cartoes.Count() - 1; i >= 0; --i)
        if (!cartoes.GetItem(i)->GetAprovado() && cartoes.GetItem(i)->GetIdentificacao().trimmed().isEmpty())
            cartoes.Remove(i);
}

void ZeraValores(TEncerramento& enc)
{
    enc.SetVlrReceber(0);
    enc.SetVlrDinheiro(0);
    enc.SetVlrCheque(0);
    enc.SetVlrConvenio(0);
    // With the recorded share at zero, LancaConvenioBeneficio looks for no earlier agreement and
    // simply adds its own.
    enc.SetVlrConvenioBeneficio(0);
    enc.SetVlrTicket(0);
    enc.SetVlrCartao(0);
    enc.SetVlrChPreDatado(0);
    enc.SetVlrCredito(0);
    enc.SetVlrCartaFrete(0);
    enc.SetVlrFinanceira(0);
    enc.SetVlrFinLiq(0);
}

} // namespace

TeclaEncerramento ClassificaTeclaEncerramento(int tecla, Qt::KeyboardModifiers modificadores)
{
    // These keys act whatever modifiers are held; only the others reach ClassificaTecla, where a
    // shortcut letter may still open a panel.
    switch (tecla) {
    case Qt::Key_Down:
        return {AcaoEncerramento::Proximo};
    case Qt::Key_F2:
        return {AcaoEncerramento::Limpar};
    case Qt::Key_F3:
        return Painel(Meio::DIN);
    case Qt::Key_F4:
        return Painel(Meio::CHE);
    case Qt::Key_F5:
        return Painel(Meio::REC);
    case Qt::Key_F6:
        return Painel(Meio::CON);
    case Qt::Key_F7:
        return Painel(Meio::TIC);
    case Qt::Key_F8:
        return Painel(Meio::CAR);
    case Qt::Key_F9:
        return Painel(Meio::FIN);
    case Qt::Key_F10:
        return {AcaoEncerramento::Desconto};
    case Qt::Key_F11:
        return {AcaoEncerramento::Acrescimo};
    case Qt::Key_F12:
        return {AcaoEncerramento::Finalizar};
    default:
        break;
    }
    const DecisaoTecla decisao = ClassificaTecla(tecla, modificadores, 0, false);
    if (decisao.acao != AcaoTecla::Atalho)
        return {};
    return Letra(decisao.letra);
}

LimpezaTela DecideLimpezaTela(bool importado, const TParamsEcf& params)
{
    if (!importado)
        return {};
    const TParamTabelaEcf& p = params.ParamEcf;
    return {Permite(p.AlterarCliente), Permite(p.AlterarPrazo), Permite(p.AlterarDescAcre), false};
}

// The final adjustment, descAcreFinal, is not a payment and keeps its value.
void ZeraPagamentos(ClosingModel::Valores& v)
{
    v.dinheiro = v.cheque = v.preDatado = v.receber = v.convenio = v.ticket = 0;
    v.cartao = v.financeira = v.credito = v.cartaFrete = 0;
    v.creditoTrocoCheque = v.chequeTroco = 0;
}

void LimpaPagamentos(TEncerramento& enc, const LimpezaPagamentos& regra, const TParamsEcf& params)
{
    const TParamTabelaEcf& p = params.ParamEcf;
    // An imported sale whose terms may not change keeps its payments here, unless
    // regra.mesmoImportado is set; the steps below still run by their own conditions.
    if (!regra.importado || Permite(p.AlterarPrazo) || regra.mesmoImportado) {
        enc.GetReceber()->Limpa();
        enc.GetReceber()->GetCondPag()->SetAcrescimo(0);
        enc.GetFinanciamentos()->Limpa();
        enc.GetCheques()->Limpa();
        enc.GetConvenios()->Limpa();
        enc.GetCreditos()->Limpa();
        ZeraValores(enc);
        // The chosen form goes with the payments, so its price table and permissions no longer
        // apply.
        enc.SetFormaPagto(nullptr);
    }
    // The customer has its own permission, apart from the payments: with AlterarPrazo "S" and
    // AlterarCliente "N" an imported sale loses its payments and keeps its customer.
    if ((!regra.importado || Permite(p.AlterarCliente)) && enc.GetCliente() && !regra.contratoPosto)
        enc.GetCliente()->Limpa();
    if (!regra.orcamentoImportado)
        LimpaCartoesNaoAprovados(*enc.GetCartoes());
    // Freight letters are emptied in every case, even when the other payments were kept.
    enc.GetCartasFrete()->Limpa();
}
