#include "PapelDoDia.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace dia {

namespace {

// An item as its lines on the coupon show it.
struct ItemDoPapel {
    QString codigo, tributo; // tributo: "01T17,00%", "F1", "I1" or "N1"
    qint64 quantidade = 0, bruto = 0, desconto = 0, parte = 0;
    bool cancelado = false;

    qint64 Liquido() const { return bruto - desconto; }
    // The rate of a taxed item as the file writes it ("17,00"), else "0,00".
    QString Aliquota() const
    {
        static const QRegularExpression taxado(QStringLiteral("^\\d\\dT(\\d+,\\d\\d)%$"));
        const QRegularExpressionMatch m = taxado.match(tributo);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("0,00");
    }
};

qint64 Valor(const QString& texto)
{
    return CentavosVirgula(QString(texto).remove(u'.').remove(u'-'));
}

// The COOs of the coupons cancelled after they closed.
QSet<QString> CuponsCancelados(const QList<simecf::Documento>& documentos)
{
    static const QRegularExpression cancelamento(QStringLiteral("^CANCELAMENTO DO CUPOM COO:(\\d+)$"));
    QSet<QString> coos;
    for (const simecf::Documento& d : documentos)
        for (const QString& linha : d.linhas)
            if (const QRegularExpressionMatch m = cancelamento.match(linha); m.hasMatch())
                coos << m.captured(1);
    return coos;
}

// A coupon's items with their share of its discount (negative) or surcharge: each the
// share of its net value, cut to the cent, the rest to the largest. On the paper the printer
// spreads the same way over its totalisers; a coupon with one item per totaliser, as the
// acceptance day's, gets the same shares either way.
QList<ItemDoPapel> ItensDoCupom(const simecf::Documento& d, bool cancelado)
{
    static const QRegularExpression cabecalho(QStringLiteral("^(\\d{3}) (\\S+) "));
    static const QRegularExpression valores(QStringLiteral("^    (\\S+) \\S* X \\S+ (\\S+) (\\S+)$"));
    static const QRegularExpression desconto(QStringLiteral("^    desconto item (\\d+) -(\\S+)$"));
    static const QRegularExpression cancela(QStringLiteral("^CANCELAMENTO ITEM (\\d{3}) "));
    static const QRegularExpression ajuste(QStringLiteral("^(ACRESCIMO|DESCONTO) R\\$ (\\S+)$"));
    QList<ItemDoPapel> itens;
    qint64 ajusteCupom = 0;
    for (const QString& linha : d.linhas) {
        if (QRegularExpressionMatch m = cabecalho.match(linha); m.hasMatch()) {
            itens.append({m.captured(2), {}, 0, 0, 0, 0, cancelado});
        } else if (m = valores.match(linha); m.hasMatch() && !itens.isEmpty()) {
            itens.last().quantidade = Milesimos(m.captured(1));
            itens.last().tributo = m.captured(2);
            itens.last().bruto = Valor(m.captured(3));
        } else if (m = desconto.match(linha); m.hasMatch()) {
            itens[m.captured(1).toInt() - 1].desconto = Valor(m.captured(2));
        } else if (m = cancela.match(linha); m.hasMatch()) {
            itens[m.captured(1).toInt() - 1].cancelado = true;
        } else if (m = ajuste.match(linha); m.hasMatch()) {
            ajusteCupom = (m.captured(1) == u"DESCONTO" ? -1 : 1) * Valor(m.captured(2));
        } else if (linha == u"CUPOM FISCAL CANCELADO") {
            for (ItemDoPapel& i : itens)
                i.cancelado = true;
        }
    }
    qint64 subtotal = 0;
    ItemDoPapel* maior = nullptr;
    for (ItemDoPapel& i : itens)
        if (!i.cancelado) {
            subtotal += i.Liquido();
            if (!maior || i.Liquido() > maior->Liquido())
                maior = &i;
        }
    if (ajusteCupom == 0 || subtotal == 0)
        return itens;
    qint64 distribuido = 0;
    for (ItemDoPapel& i : itens)
        if (!i.cancelado) {
            i.parte = i.Liquido() * ajusteCupom / subtotal;
            distribuido += i.parte;
        }
    maior->parte += ajusteCupom - distribuido;
    return itens;
}

void Soma(ResumoProduto& r, const ItemDoPapel& i)
{
    r.quantidade += i.quantidade;
    r.bruto += i.bruto;
    if (i.cancelado) {
        r.quantidadeCancelada += i.quantidade;
        r.cancelado += i.bruto;
        return;
    }
    r.desconto += i.desconto + std::max<qint64>(-i.parte, 0);
    r.acrescimo += std::max<qint64>(i.parte, 0);
    const qint64 liquido = i.Liquido() + i.parte;
    if (i.tributo.contains(u'T'))
        r.base += liquido;
    else if (i.tributo == u"F1")
        r.substituicao += liquido;
    else if (i.tributo == u"I1")
        r.isento += liquido;
    else
        r.naoTributado += liquido;
}

} // namespace

QMap<QString, ResumoProduto> ResumoDoPapel(const QList<simecf::Documento>& documentos, const QDate& movimento)
{
    const QSet<QString> cancelados = CuponsCancelados(documentos);
    QMap<QString, ResumoProduto> resumo;
    for (const simecf::Documento& d : documentos) {
        if (d.tipo != u"CF" || d.movimento != movimento)
            continue;
        const bool cancelado = cancelados.contains(QString::number(d.coo).rightJustified(6, u'0'));
        for (const ItemDoPapel& i : ItensDoCupom(d, cancelado))
            Soma(resumo[i.codigo + u' ' + i.Aliquota()], i);
    }
    // The tax of each product's base at its rate, rounded to the cent.
    for (auto r = resumo.begin(); r != resumo.end(); ++r) {
        const qint64 aliquota = CentavosVirgula(r.key().section(u' ', 1));
        r->icms = (r->base * aliquota + 5000) / 10000;
    }
    return resumo;
}

} // namespace dia
