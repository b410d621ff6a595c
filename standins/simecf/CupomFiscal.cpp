// The fiscal coupon: opening, items, subtotal adjustment, payments, closing and cancellations.
#include "standins/simecf/ImpressoraSimulada.h"

#include <algorithm>

namespace simecf {
namespace {

qint64 Divide(qint64 numerador, qint64 divisor, bool trunca)
{
    return trunca ? numerador / divisor : (numerador + divisor / 2) / divisor;
}

qint64 Potencia10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Index 0-15 of a programmed rate, or 16/17/18 for F, I, N; -1 when not programmed.
int IndiceTributo(const Estado& e, const QString& codigo)
{
    const QString c = codigo.trimmed().toUpper();
    if (c == QLatin1String("FF") || c == QLatin1String("SF"))
        return 16;
    if (c == QLatin1String("II") || c == QLatin1String("SI"))
        return 17;
    if (c == QLatin1String("NN") || c == QLatin1String("SN"))
        return 18;
    bool ok = false;
    const int n = c.toInt(&ok);
    if (ok && c.size() == 2 && n >= 1 && n <= e.aliquotas.size())
        return n - 1;
    for (qsizetype i = 0; ok && c.size() == 4 && i < e.aliquotas.size(); ++i)
        if (e.aliquotas.at(i).percentual == c)
            return int(i);
    return -1;
}

QString TextoTributo(const Estado& e, int indice)
{
    if (indice >= 16)
        return QStringLiteral("F1 I1 N1").mid((indice - 16) * 3, 2);
    const Aliquota& a = e.aliquotas.at(indice);
    return QStringLiteral("%1%2%3,%4%")
        .arg(indice + 1, 2, 10, QLatin1Char('0'))
        .arg(QChar(a.iss ? u'S' : u'T'))
        .arg(a.percentual.left(2), a.percentual.mid(2));
}

// Splits the coupon's subtotal adjustment over its tax rates in proportion to their items,
// the remainder landing on the largest share, as the day's per-rate totals need.
QList<qint64> TotaisPorTributo(const Estado& e, const Cupom& c)
{
    QList<qint64> totais(19, 0);
    for (const Item& i : c.itens)
        if (!i.cancelado)
            totais[IndiceTributo(e, i.aliquota)] += i.Liquido();
    const qint64 subtotal = c.Subtotal();
    if (subtotal == 0 || c.ajuste == 0)
        return totais;
    qint64 distribuido = 0;
    qsizetype maior = 0;
    const QList<qint64> base = totais;
    for (qsizetype k = 0; k < totais.size(); ++k) {
        const qint64 parte = base.at(k) * c.ajuste / subtotal;
        totais[k] += parte;
        distribuido += parte;
        if (base.at(k) > base.at(maior))
            maior = k;
    }
    totais[maior] += c.ajuste - distribuido;
    return totais;
}

// The items still standing in a closed coupon, each with the tax code it was sold under.
QList<ItemVendido> ItensVendidos(const Estado& e, const Cupom& c)
{
    QList<ItemVendido> itens;
    for (const Item& i : c.itens) {
        if (i.cancelado)
            continue;
        const int tributo = IndiceTributo(e, i.aliquota);
        // A rate taken off the table since the sale keeps the code it was sold under.
        ItemVendido v{i.numero, i.codigo, i.aliquota, i.quantidadeMil, i.Liquido(), 0};
        if (tributo >= 16) {
            v.situacao = QStringLiteral("FIN").mid(tributo - 16, 1);
        } else if (tributo >= 0) {
            const Aliquota& a = e.aliquotas.at(tributo);
            v.situacao = a.percentual;
            v.aliquotaIcms = a.iss ? 0 : a.percentual.toInt();
        }
        itens.append(v);
    }
    return itens;
}

} // namespace

Cupom& ImpressoraSimulada::CupomAberto(const QString& fase)
{
    if (!e.cupom || e.cupom->tipo != QLatin1String("cupom"))
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum cupom aberto"));
    if (e.cupom->fase != fase) {
        if (fase == QLatin1String("pago") && e.cupom->fase == QLatin1String("pagamento"))
            throw Recusa(Motivo::PagamentoInsuficiente, QStringLiteral("pagamento menor que o total"));
        throw Recusa(Motivo::Sequencia, QStringLiteral("comando fora de sequência na fase ") + e.cupom->fase);
    }
    return *e.cupom;
}

void ImpressoraSimulada::AbreCupom(const QString& consumidor)
{
    ExigeLivre();
    ExigeDiaAberto();
    ExigePapel();
    if (consumidor.trimmed().size() > 29)
        throw Recusa(Motivo::Parametro, QStringLiteral("identificação do consumidor longa demais"));
    NovoDocumento(QStringLiteral("CF"));
    Cupom c;
    c.coo = e.coo;
    c.ccf = ++e.ccf;
    c.consumidor = consumidor.trimmed();
    e.cupom = c;
    Imprime(QStringLiteral("CCF:%1").arg(c.ccf, 6, 10, QLatin1Char('0')));
    if (!c.consumidor.isEmpty())
        Imprime(QStringLiteral("CPF/CNPJ consumidor: ") + c.consumidor);
    Imprime(QStringLiteral("CUPOM FISCAL"));
    Imprime(QStringLiteral("ITEM CODIGO DESCRICAO QTD UN VL UNIT ST VL ITEM"));
}

void ImpressoraSimulada::VendeItem(const NovoItem& n)
{
    Cupom& c = CupomAberto(QStringLiteral("itens"));
    ExigePapel();
    const int tributo = IndiceTributo(e, n.aliquota);
    if (tributo < 0)
        throw Recusa(Motivo::Aliquota, QStringLiteral("alíquota não programada: ") + n.aliquota);
    if (n.quantidadeMil <= 0 || n.preco <= 0 || n.casas < 2 || n.casas > 3 || n.codigo.trimmed().isEmpty()
        || (!n.fracionaria && n.quantidadeMil % 1000 != 0) || c.itens.size() >= 999)
        throw Recusa(Motivo::Parametro, QStringLiteral("item inválido"));
    Item i;
    i.numero = int(c.itens.size()) + 1;
    i.codigo = n.codigo.trimmed();
    i.descricao = e.descricaoPendente.isEmpty() ? n.descricao.trimmed() : e.descricaoPendente.trimmed();
    i.unidade = !n.unidade.isEmpty() ? n.unidade.trimmed() : e.unidadePendente.trimmed();
    i.aliquota = n.aliquota.trimmed().toUpper();
    i.quantidadeMil = n.quantidadeMil;
    i.precoCentesimos = n.preco;
    i.bruto = Divide(n.quantidadeMil * n.preco, Potencia10(1 + n.casas), e.identidade.trunca);
    i.desconto = n.descontoPercentual ? Divide(i.bruto * n.desconto, 10000, false) : n.desconto;
    i.acrescimo = n.acrescimo;
    if (i.desconto < 0 || i.acrescimo < 0 || i.desconto >= i.bruto + i.acrescimo)
        throw Recusa(Motivo::Parametro, QStringLiteral("desconto do item inválido"));
    e.descricaoPendente.clear();
    e.unidadePendente.clear();
    c.itens.append(i);
    e.grandeTotal += i.bruto + i.acrescimo;
    // A long description (its grade at the end) runs on over the next lines, as the printer
    // prints it whole.
    ImprimeQuebrando(QStringLiteral("%1 %2 %3").arg(i.numero, 3, 10, QLatin1Char('0')).arg(i.codigo, i.descricao));
    const QString qtd = QString::number(double(i.quantidadeMil) / 1000.0, 'f', 3).replace(u'.', u',');
    Imprime(QStringLiteral("    %1 %2 X %3 %4 %5")
                .arg(qtd, i.unidade, FormataValor(Divide(n.preco, Potencia10(n.casas - 2), false)),
                     TextoTributo(e, tributo), FormataValor(i.bruto)));
    if (i.desconto > 0)
        Imprime(QStringLiteral("    desconto item %1 -%2").arg(i.numero).arg(FormataValor(i.desconto)));
    if (i.acrescimo > 0)
        Imprime(QStringLiteral("    acrescimo item %1 +%2").arg(i.numero).arg(FormataValor(i.acrescimo)));
}

void ImpressoraSimulada::CancelaItem(int numero)
{
    Cupom& c = CupomAberto(QStringLiteral("itens"));
    ExigePapel();
    if (numero == 0)
        numero = int(c.itens.size());
    if (numero < 1 || numero > c.itens.size() || c.itens.at(numero - 1).cancelado)
        throw Recusa(Motivo::CancelamentoNegado, QStringLiteral("item %1 não pode ser cancelado").arg(numero));
    Item& i = c.itens[numero - 1];
    i.cancelado = true;
    e.dia.cancelamentos += i.Liquido();
    Imprime(
        QStringLiteral("CANCELAMENTO ITEM %1 -%2").arg(numero, 3, 10, QLatin1Char('0')).arg(FormataValor(i.Liquido())));
}

void ImpressoraSimulada::DescontoUltimoItem(qint64 valor)
{
    Cupom& c = CupomAberto(QStringLiteral("itens"));
    ExigePapel();
    if (c.itens.isEmpty() || c.itens.last().cancelado)
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum item para o desconto"));
    Item& i = c.itens.last();
    if (i.desconto > 0 || valor <= 0 || valor >= i.bruto + i.acrescimo)
        throw Recusa(Motivo::Parametro, QStringLiteral("desconto do item inválido"));
    i.desconto = valor;
    Imprime(QStringLiteral("    desconto item %1 -%2").arg(i.numero).arg(FormataValor(valor)));
}

void ImpressoraSimulada::IniciaFechamento(bool acrescimo, bool percentual, qint64 valor)
{
    Cupom& c = CupomAberto(QStringLiteral("itens"));
    ExigePapel();
    const qint64 subtotal = c.Subtotal();
    const qint64 ajuste = percentual ? Divide(subtotal * valor, 10000, false) : valor;
    if (subtotal <= 0 || valor < 0 || (!acrescimo && ajuste >= subtotal))
        throw Recusa(Motivo::Parametro, QStringLiteral("subtotal ou ajuste inválido"));
    c.ajuste = acrescimo ? ajuste : -ajuste;
    // A surcharge is sold value, as an item's own is: the grand total counts it, so the
    // day's gross sale (its growth) still equals the totalisers plus cancellations and
    // discounts.
    if (acrescimo)
        e.grandeTotal += ajuste;
    c.fase = QStringLiteral("pagamento");
    Imprime(QStringLiteral("SUBTOTAL R$ ") + FormataValor(subtotal));
    if (c.ajuste != 0)
        Imprime((acrescimo ? QStringLiteral("ACRESCIMO R$ ") : QStringLiteral("DESCONTO R$ "))
                + FormataValor(c.ajuste));
    Imprime(QStringLiteral("TOTAL R$ ") + FormataValor(c.Total()));
}

void ImpressoraSimulada::EfetuaPagamento(const QString& forma, qint64 valor)
{
    Cupom& c = CupomAberto(QStringLiteral("pagamento"));
    ExigePapel();
    const int f = IndiceForma(forma);
    if (f < 0)
        throw Recusa(Motivo::FormaDesconhecida, QStringLiteral("forma de pagamento não programada: ") + forma);
    if (valor <= 0)
        throw Recusa(Motivo::Parametro, QStringLiteral("valor de pagamento inválido"));
    c.pagamentos.append({e.formas.at(f), valor, 0});
    if (c.Pago() >= c.Total())
        c.fase = QStringLiteral("pago");
    Imprime(e.formas.at(f).leftJustified(kColunas - 14) + FormataValor(valor).rightJustified(14));
}

void ImpressoraSimulada::TerminaFechamento(const QString& mensagem)
{
    Cupom& c = CupomAberto(QStringLiteral("pago"));
    ExigePapel();
    const qint64 troco = c.Pago() - c.Total();
    if (troco > 0)
        Imprime(QStringLiteral("TROCO R$ ") + FormataValor(troco));
    ImprimeTexto(mensagem);
    Imprime(QStringLiteral("ECF:%1 FAB:%2").arg(e.identidade.numeroEcf, e.identidade.serie));
    CreditaCupom(c, +1);
    if (!e.documentos.isEmpty() && e.documentos.last().coo == c.coo)
        e.documentos.last().itens = ItensVendidos(e, c);
    c.fase = QStringLiteral("fechado");
    e.ultimoCupom = c;
    e.cupom.reset();
}

// Credits (or, for a cancellation, debits) the day's totals with a closed coupon.
void ImpressoraSimulada::CreditaCupom(const Cupom& c, int sinal)
{
    const QList<qint64> porTributo = TotaisPorTributo(e, c);
    for (int k = 0; k < kNumAliquotas; ++k)
        e.dia.aliquotas[k] += sinal * porTributo.at(k);
    e.dia.substituicao += sinal * porTributo.at(16);
    e.dia.isento += sinal * porTributo.at(17);
    e.dia.naoIncidencia += sinal * porTributo.at(18);
    for (const Item& i : c.itens)
        if (!i.cancelado) {
            e.dia.descontos += sinal * i.desconto;
            e.dia.acrescimos += sinal * i.acrescimo;
        }
    (c.ajuste < 0 ? e.dia.descontos : e.dia.acrescimos) += sinal * (c.ajuste < 0 ? -c.ajuste : c.ajuste);
    CreditaFormas(c.pagamentos, c.Pago() - c.Total(), sinal);
}

// Each form takes what was paid in it; the change is handed out in cash, whatever form paid
// over, so it comes off the cash form alone: a card stays at its amount, and a cheque above
// the total leaves the cash of that coupon below zero, as the drawer holds it.
void ImpressoraSimulada::CreditaFormas(const QList<Pagamento>& pagamentos, qint64 troco, int sinal)
{
    for (const Pagamento& p : pagamentos)
        if (const int f = IndiceForma(p.forma); f >= 0) // a form taken off the table keeps no total
            e.dia.formas[f] += sinal * p.valor;
    if (troco > 0 && !e.dia.formas.isEmpty())
        e.dia.formas[FormaDinheiro()] -= sinal * troco;
}

// A fiscal printer's form 01 is cash and cannot be reprogrammed; here the table is free, so
// cash is the form named so, or else the first.
int ImpressoraSimulada::FormaDinheiro() const
{
    return std::max(IndiceForma(QStringLiteral("Dinheiro")), 0);
}

void ImpressoraSimulada::CancelaCupom()
{
    if (e.cupom && e.cupom->tipo == QLatin1String("cupom")) {
        ExigePapel();
        e.dia.cancelamentos += e.cupom->Subtotal() + std::max<qint64>(e.cupom->ajuste, 0);
        Imprime(QStringLiteral("CUPOM FISCAL CANCELADO"));
        e.cupom->cancelado = true;
        e.cupom->fase = QStringLiteral("fechado");
        e.ultimoCupom = e.cupom;
        e.cupom.reset();
        return;
    }
    ExigeLivre();
    if (!e.ultimoCupom || e.ultimoCupom->tipo != QLatin1String("cupom") || e.ultimoCupom->cancelado
        || e.ultimoCupom->coo != e.ultimoDocumentoCoo)
        throw Recusa(Motivo::CancelamentoNegado, QStringLiteral("não há cupom que possa ser cancelado"));
    ExigeDiaAberto();
    ExigePapel();
    CreditaCupom(*e.ultimoCupom, -1);
    // No later document exists, so the coupon is still the journal's last: its sale goes.
    if (!e.documentos.isEmpty() && e.documentos.last().coo == e.ultimoCupom->coo)
        e.documentos.last().itens.clear();
    e.dia.cancelamentos += e.ultimoCupom->Total();
    e.ultimoCupom->cancelado = true;
    NovoDocumento(QStringLiteral("CANC"));
    Imprime(QStringLiteral("CANCELAMENTO DO CUPOM COO:%1").arg(e.ultimoCupom->coo, 6, 10, QLatin1Char('0')));
    Imprime(QStringLiteral("VALOR CANCELADO R$ ") + FormataValor(e.ultimoCupom->Total()));
}

} // namespace simecf
