/*
 * Works out the closing from the amounts in Valores and from a table of panel rules. Calcula turns
 * the amounts into either a remainder or change and stores nothing, so TrocoEmCredito and Rejeicao
 * compute afresh from the current fields. Rejeicao runs its checks in a fixed order and returns
 * the first message. MontaPaineis is independent of the amounts: it filters the rule table by
 * configuration and payment form, then numbers the survivors.
 */
#include "closing/kit/ClosingModel.h"

#include "core/config/FuncoesNumeros.h"

namespace {

// One row of the panel rules: the means is offered when temFormaPagto accepts chave or, if there
// is one, chaveAlternativa.
struct Regra {
    Meio meio;
    const char* chave;
    const char* chaveAlternativa;
};

// Row order is panel order. A means that is not offered leaves no gap, since slots are numbered
// from the panels already accepted.
const Regra kRegras[] = {
    {Meio::DIN, "DINHEIRO", nullptr},   {Meio::CHE, "CHEQUE", nullptr},
    {Meio::REC, "RECEBER", nullptr},    {Meio::CON, "CONVENIO", "FARMACIAPOPULAR"},
    {Meio::TIC, "TICKET", nullptr},     {Meio::CAR, "CARTAO", nullptr},
    {Meio::FIN, "FINANCEIRA", nullptr}, {Meio::CRE, "CREDITO", nullptr},
    {Meio::CFR, "CARTAFRETE", nullptr}, {Meio::CHT, nullptr, nullptr},
};

constexpr int kMaxPaineis = 10;

bool Oferecido(const Regra& r, const std::function<bool(const QString&)>& temFormaPagto,
               const ConfiguracaoFechamento& config)
{
    // Decided before any key is asked, because this row's chave is null.
    if (r.meio == Meio::CHT)
        return config.usaPosto;
    // Here usaPosto is necessary but not sufficient: the key below must still be accepted.
    if (r.meio == Meio::CFR && !config.usaPosto)
        return false;
    if (r.meio == Meio::CAR && config.encerramentoRapido)
        return false;
    if (temFormaPagto(QString::fromLatin1(r.chave)))
        return true;
    // Reached only after the main key failed. Thus CON is still offered when only FARMACIAPOPULAR
    // has a payment form.
    return r.chaveAlternativa && temFormaPagto(QString::fromLatin1(r.chaveAlternativa));
}

} // namespace

const QList<MeioPagamento>& MeiosPagamento()
{
    static const QList<MeioPagamento> meios = {
        {Meio::DIN, "Dinheiro", "F3 - Dinheiro"},     {Meio::CHE, "Cheque", "F4 - Cheque"},
        {Meio::REC, "Receber", "F5 - Receber"},       {Meio::CON, "Convenio", "F6 - Convênio"},
        {Meio::TIC, "Ticket", "F7 - Ticket   "},      {Meio::CAR, "Cartao", "F8 - TEF (Cartão)"},
        {Meio::FIN, "Financeira", "F9 - Financeira"}, {Meio::CRE, "Credito", "&Créditos"},
        {Meio::CFR, "CartaFrete", "Carta &Frete"},    {Meio::CHT, "ChequeTroco", "Cheque &Troco"},
    };
    return meios;
}

QList<PainelSlot> MontaPaineis(const std::function<bool(const QString& chave)>& temFormaPagto,
                               const ConfiguracaoFechamento& config, int larguraFaixa)
{
    QList<PainelSlot> paineis;
    for (const Regra& r : kRegras) {
        if (paineis.size() == kMaxPaineis || !Oferecido(r, temFormaPagto, config))
            continue;
        // Slots fill two columns, left then right, 45 apart vertically. With the default width,
        // slot 1 is at top 130, left 3; slot 2 at 130, 337; slot 3 at 175, 3.
        const int n = paineis.size() + 1;
        const int linha = (n - 1) / 2;
        const int esquerda = n % 2 == 1 ? 3 : larguraFaixa + 1;
        paineis.append({r.meio, n, 130 + 45 * linha, esquerda});
    }
    return paineis;
}

ClosingModel::Totais ClosingModel::Calcula() const
{
    const Valores& v = valores;
    Totais t;
    t.totalPago = v.dinheiro + v.cheque + v.preDatado + v.receber + v.convenio + v.ticket + v.cartao + v.financeira
                  + v.credito + v.cartaFrete;
    // The adjustment is signed, so a discount lowers what is due. For 10000 due, a discount of
    // -500 and 9000 paid, 500 remains.
    const qint64 restante = v.totalPagar - t.totalPago + v.descAcreFinal;
    // Exact payment also takes this branch and leaves both restante and troco at 0.
    if (restante >= 0) {
        t.restante = restante;
        return t;
    }
    // Credit and cheque change are already given back, so they come off the excess. An excess of
    // 2500 with 1000 in credit leaves 1500 of change.
    t.troco = -restante - v.creditoTrocoCheque - v.chequeTroco;
    return t;
}

void ClosingModel::TrocoEmCredito()
{
    // Added, not assigned, because troco is already net of earlier credit: with 1000 credited and
    // 1500 of change left, the credit becomes 2500. A second call then adds 0.
    valores.creditoTrocoCheque += Calcula().troco;
}

QString ClosingModel::RejeicaoPagamentoImpressora(qint64 maiorPagamento) const
{
    using V = Valores;
    // The same ten fields that Calcula sums, so a new payment field belongs in both places. The
    // order decides which means is reported when several are too large.
    static const struct {
        qint64 V::*valor;
        const char* nome;
    } kPagamentos[] = {
        {&V::dinheiro, "Dinheiro"},      {&V::cheque, "Cheque"},         {&V::preDatado, "Cheque Pré-Datado"},
        {&V::receber, "Receber"},        {&V::convenio, "Convênio"},     {&V::ticket, "Ticket"},
        {&V::cartao, "Cartão"},          {&V::financeira, "Financeira"}, {&V::credito, "Crédito"},
        {&V::cartaFrete, "Carta Frete"},
    };
    for (const auto& p : kPagamentos) {
        // Each means is compared alone, not the sum, and a payment equal to the limit passes.
        if (valores.*p.valor <= maiorPagamento)
            continue;
        return QStringLiteral("O valor em %1 (%2) é maior do que a impressora fiscal aceita em um pagamento (%3).\r"
                              "Informe um valor menor.")
            .arg(QString::fromUtf8(p.nome), FormataDinheiroTela(double(valores.*p.valor) / 100.0),
                 FormataDinheiroTela(double(maiorPagamento) / 100.0));
    }
    return {};
}

QString ClosingModel::Rejeicao(const ConfiguracaoFechamento& config) const
{
    const Valores& v = valores;
    const QString impressora = RejeicaoPagamentoImpressora(config.maiorPagamento);
    if (!impressora.isEmpty())
        return impressora;
    const Totais t = Calcula();
    // Has to precede the change check, which assumes the sale is fully paid.
    if (t.restante > 0)
        return QStringLiteral("O valor pago não pode ser inferior ao valor total\rda venda!");
    const QString troco = RejeicaoTroco(config, t);
    if (!troco.isEmpty())
        return troco;
    // Equality is refused too, here and for the discount: with 10000 due, a discount of 10000 is
    // rejected and one of 9999 passes.
    if (v.descAcreFinal > 0 && v.descAcreFinal >= v.totalPagar)
        return QStringLiteral("O Acréscimo tem que ser inferior ao valor total da venda!");
    if (v.descAcreFinal < 0 && -v.descAcreFinal >= v.totalPagar)
        return QStringLiteral("O Desconto tem que ser inferior ao valor total da venda!");
    return {};
}

// Change beyond what was paid in cash-like means must come from cheques that may give it,
// and then no more than the cheques' excess over the amount due after the final adjustment.
QString ClosingModel::RejeicaoTroco(const ConfiguracaoFechamento& config, const Totais& t) const
{
    const Valores& v = valores;
    // Change covered by these means needs no cheque. With 8000 due, 3000 in cash and 6000 by card,
    // the change of 1000 passes.
    if (t.troco <= v.dinheiro + v.ticket + v.credito + v.cartaFrete)
        return {};
    const bool temCheques = v.cheque + v.preDatado != 0;
    // Pre-dated cheques alone allow change only under trocoChequeSempre; any cash cheque amount
    // allows it regardless.
    const bool chequePermiteTroco = config.trocoChequeSempre || v.cheque != 0;
    if (!temCheques || !chequePermiteTroco)
        return QStringLiteral("O Troco não pode ser superior ao valor pago em Dinheiro!!!");
    // Calcula took the credit out of the change, so it is added back to compare everything the
    // customer asks from the excess.
    const qint64 pedido = t.troco + v.creditoTrocoCheque;
    // Cards and receivables are left out, so they cannot fund change. With 10000 due and a cheque
    // of 12000, the 2000 of change passes; a further 500 by card raises the request to 2500
    // against 2000 available, which is refused.
    const qint64 disponivel =
        v.cheque + v.preDatado + v.dinheiro + v.ticket + v.credito - (v.totalPagar + v.descAcreFinal);
    if (disponivel < pedido)
        return QStringLiteral("Troco e/ou Crédito não podem ser superior à difrença entre\r o valor pago em Cheques e "
                              "o total da venda!!!");
    return {};
}
