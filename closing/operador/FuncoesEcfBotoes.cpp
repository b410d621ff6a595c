/*
 * Works out which buttons of the functions menu are visible and enabled, from the coupon's state,
 * the printer's resources and the parameters, without touching a widget. ConfiguraBotoes starts
 * from an empty table, lets each group of rules write its buttons through Quadro, and finally
 * disables those whose destination is unavailable. LeRecursosImpressora fills the printer's part
 * of the state, so it has to run before the table is built. MotivoFuncoesIndisponiveis puts into
 * words why the coupon's state holds functions back.
 */
#include "closing/operador/FuncoesEcfBotoes.h"

#include "core/config/classParamEcf.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/interfaces/classZuvImp.h"

#include <QtCore/QStringList>

namespace {

bool Sim(const QString& valor)
{
    // Only a capital "S" counts as yes; an empty value, "N" or "s" is no.
    return valor == QLatin1String("S");
}

const QStringList& ComDestino()
{
    // Both DependeDeDestino and the last pass of ConfiguraBotoes read this list. A button that
    // needs a destination but is absent here would stay enabled without one.
    static const QStringList botoes{
        QStringLiteral("BtImpOrcamento"), QStringLiteral("BtImpPedido"),      QStringLiteral("BtImpTxtAux"),
        QStringLiteral("btCancNovartis"), QStringLiteral("BtSintegra"),       QStringLiteral("BtEstornoFarma"),
        QStringLiteral("BtAdminTEF"),     QStringLiteral("BtCancTEF"),        QStringLiteral("BtRecargaCelular"),
        QStringLiteral("BtCancCheque"),   QStringLiteral("BtPagtosDiversos"), QStringLiteral("BtDavImpFiscal"),
        QStringLiteral("Button1"),        QStringLiteral("BtMenuFiscal"),     QStringLiteral("BtConsultaCheque"),
        QStringLiteral("BtReceber"),      QStringLiteral("BtDoacoes")};
    return botoes;
}

class Quadro {
public:
    // Keeps a reference, so the table must outlive this object.
    explicit Quadro(QHash<QString, EstadoBotao>& q) : q_(q) {}
    // The entry is created on first mention and only one flag is written; the other keeps its
    // EstadoBotao default until a rule sets it.
    void Visivel(const char* nome, bool v) { q_[QLatin1String(nome)].visivel = v; }
    void Habilitado(const char* nome, bool h) { q_[QLatin1String(nome)].habilitado = h; }
    // Reads without creating an entry. A name not written yet answers with the default, so ask
    // only after the rule that sets it.
    bool EhVisivel(const char* nome) const { return q_.value(QLatin1String(nome)).visivel; }

private:
    QHash<QString, EstadoBotao>& q_;
};

void Cancelamentos(Quadro& q, const EstadoFuncoesEcf& e, const TParamsEcf& p)
{
    // An imported order rules out item cancellation altogether, while an imported budget does so
    // only without OrcVendaAssistida. An open, budget-based coupon is therefore blocked with that
    // parameter off and allowed with it on.
    const bool itens = e.cupomAberto && e.cupomNaoGravado.isEmpty() && !e.pedidoImportado
                       && (!e.orcamentoImportado || p.ParamEcf.OrcVendaAssistida);
    q.Habilitado("BtCancItemAleat", itens);
    q.Habilitado("BtCancUltItem", itens);
    // Enabled with or without an open coupon, since the cancellation takes the last closed one
    // when none is open.
    q.Habilitado("BtCancCupom", true);
    q.Visivel("btCancNovartis", p.ParamEcf.UsaCartaoNovartis);
}

void Importacoes(Quadro& q, const EstadoFuncoesEcf& e, const TParamsEcf& p)
{
    const bool fechado = !e.cupomAberto;
    q.Visivel("BtImpOrcamento", fechado && Sim(p.ParamEcf.ImportaOrcamento));
    q.Visivel("BtImpPedido", fechado && Sim(p.ParamEcf.ImportaPedido));
    q.Visivel("BtImpTxtAux", fechado && Sim(p.ParamEcf.ImpDocAuxVenda));
    // Unlike the three imports above, this one does not depend on the coupon being closed.
    q.Visivel("btImpComandas", Sim(p.ParamEcf.ImportaComanda));
    // Read back from the table, so it must follow the four lines above. With a coupon open and
    // ImportaComanda at "S", the comanda button alone keeps the label and the tab on screen.
    const bool alguma = q.EhVisivel("BtImpOrcamento") || q.EhVisivel("BtImpPedido") || q.EhVisivel("BtImpTxtAux")
                        || q.EhVisivel("btImpComandas");
    q.Visivel("LabelImportacao", alguma);
    q.Visivel("TabImportacao", alguma);
}

void Tef(Quadro& q, const EstadoFuncoesEcf& e, const TParamsEcf& p)
{
    const bool fechado = !e.cupomAberto;
    // An open coupon greys these two buttons but hides the three below.
    q.Habilitado("BtAdminTEF", fechado);
    q.Habilitado("BtCancTEF", fechado);
    q.Visivel("BtRecargaCelular", fechado && p.Tef.TIPOTEF == 2);
    q.Visivel("BtCancCheque", fechado && p.Tef.TIPOTEF == 2);
    q.Visivel("BtPagtosDiversos", fechado && p.Tef.USAGERENCDISC);
}

void Impressora(Quadro& q, const EstadoFuncoesEcf& e, const TParamsEcf& p)
{
    const bool fechado = !e.cupomAberto;
    q.Habilitado("BtReducaoZ", fechado);
    for (const char* nome : {"BtSangria", "BtSuprimento", "BtHoraVerao", "BtAberturaDia"})
        q.Habilitado(nome, fechado);
    q.Habilitado("BtAutentica", fechado && !e.semAutenticacao);
    q.Habilitado("BtAbreGaveta", fechado && Sim(p.LocalConfig.ABRIRGAVETA));
    q.Visivel("BtDavImpFiscal", fechado && p.ParaTlm.IMPRIMEDAVIMPFISCAL);
    q.Habilitado("BtSintegra", fechado);
    // Visibility depends on the printer alone, so an open coupon leaves the group on screen with
    // its button greyed.
    for (const char* nome : {"BtSintegra", "LSintegra", "TabSintegra"})
        q.Visivel(nome, e.sintegraPelaImpressora);
}

void Outras(Quadro& q, const EstadoFuncoesEcf& e, const TParamsEcf& p)
{
    const bool fechado = !e.cupomAberto;
    // Without an operation code configured the button stays hidden, whatever the coupon's state.
    q.Visivel("BtReceber", fechado && !p.ParamEcf.CdOperLiqEcf.isEmpty());
    q.Visivel("BtConsultaCheque", fechado && p.ParamEcf.UsaConsCDL);
    q.Visivel("BtDoacoes", fechado && p.ParamEcf.ControlaDoacoesEntidades);
    q.Habilitado("BtEstornoFarma", fechado);
    for (const char* nome : {"BtEstornoFarma", "LbFarmaciaPopular", "TabFarmaciaPopular"})
        q.Visivel(nome, p.ParaCad.ControlaFarmaciaPopular);
    const bool posto = Sim(p.ParamEcf.UsaPosto);
    q.Visivel("btEncerrantesVendidos", posto);
    q.Visivel("TabAbastVendidos", posto);
    q.Habilitado("btEncerrantesVendidos", fechado);
    // Not final for all three: BtMenuFiscal and Button1 are also in the destination list and may
    // be disabled by the last pass, whereas BtOk is not.
    for (const char* nome : {"BtMenuFiscal", "Button1", "BtOk"})
        q.Habilitado(nome, true);
}

} // namespace

bool DependeDeDestino(const QString& botao)
{
    return ComDestino().contains(botao);
}

QString MotivoFuncoesIndisponiveis(const EstadoFuncoesEcf& estado)
{
    // Tested first, so the unrecorded coupon's reason wins if both conditions hold. With neither,
    // the answer is an empty string.
    if (!estado.cupomNaoGravado.isEmpty())
        return QStringLiteral("O cupom %1 foi encerrado na impressora e ainda não foi gravado no banco de dados: a "
                              "Redução Z e os documentos de caixa aguardam essa gravação, e o cupom só pode ser "
                              "cancelado depois dela. ")
                   .arg(estado.cupomNaoGravado)
               + GravacaoNaVolta() + u'.';
    if (estado.cupomAberto)
        return QStringLiteral("Há um cupom aberto: a Redução Z e os documentos de caixa aguardam que ele seja "
                              "finalizado ou cancelado.");
    return {};
}

QHash<QString, EstadoBotao> ConfiguraBotoes(const EstadoFuncoesEcf& estado, const TParamsEcf& params)
{
    QHash<QString, EstadoBotao> quadro;
    Quadro q(quadro);
    Cancelamentos(q, estado, params);
    Importacoes(q, estado, params);
    Tef(q, estado, params);
    Impressora(q, estado, params);
    Outras(q, estado, params);
    // Must come after the groups, because it overrides what they enabled: with the coupon closed,
    // Tef enables BtAdminTEF, and this turns it off again if no destination answers for it. A
    // missing callback counts as no destination at all. Visibility is left as it was.
    for (const QString& botao : ComDestino())
        if (!estado.destinoDisponivel || !estado.destinoDisponivel(botao))
            quadro[botao].habilitado = false;
    return quadro;
}

void LeRecursosImpressora(EstadoFuncoesEcf& estado, const TZuvImp& ecf)
{
    // Only these two flags are written; the coupon and import fields of the state remain the
    // caller's to fill.
    estado.semAutenticacao = ecf.SemAutenticacao;
    estado.sintegraPelaImpressora = ecf.GeraSintegraEcf;
}
