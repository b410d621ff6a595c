#include "PapelDoDia.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace dia {

namespace {

qint64 Valor(const QString& texto)
{
    return CentavosVirgula(QString(texto).remove(u'.').remove(u'-'));
}

// A product's code as the files write it: some printers print a numeric code without its
// leading zeros (the demo's codes have six digits).
QString Codigo(const QString& papel)
{
    static const QRegularExpression numero(QStringLiteral("^\\d{1,5}$"));
    return numero.match(papel).hasMatch() ? papel.rightJustified(6, u'0') : papel;
}

// The COOs of the coupons cancelled: after they closed, by a document of their own, or while
// still open, on their own paper.
QSet<QString> CuponsCancelados(const QList<simecf::Documento>& documentos)
{
    static const QRegularExpression cancelamento(QStringLiteral("^CANCELAMENTO DO CUPOM COO:(\\d+)$"));
    QSet<QString> coos;
    for (const simecf::Documento& d : documentos)
        for (const QString& linha : d.linhas) {
            if (const QRegularExpressionMatch m = cancelamento.match(linha); m.hasMatch())
                coos << m.captured(1);
            if (d.tipo == u"CF" && linha == QStringLiteral("CUPOM FISCAL CANCELADO"))
                coos << QString::number(d.coo).rightJustified(6, u'0');
        }
    return coos;
}

// The paper's tax column ("01T17,00%", "F1") as the files code the totaliser.
void Tributo(ItemDoPapel& i, const QString& papel)
{
    static const QRegularExpression aliquota(QStringLiteral("^(\\d\\d)([TS])(\\d+),(\\d\\d)%$"));
    const QRegularExpressionMatch m = aliquota.match(papel);
    if (!m.hasMatch()) {
        i.tributo = papel;
        i.aliquota = QStringLiteral("0,00");
        return;
    }
    i.tributo = m.captured(1) + m.captured(2) + m.captured(3).rightJustified(2, u'0') + m.captured(4);
    i.taxado = m.captured(2) == u"T";
    i.aliquota = i.taxado ? QString::number(m.captured(3).toInt()) + u',' + m.captured(4) : QStringLiteral("0,00");
}

// Spreads `total` over `bases` in proportion, each share cut toward zero to the cent and the
// cents left to the largest base (the first among equals).
QList<qint64> Reparte(qint64 total, const QList<qint64>& bases)
{
    QList<qint64> partes(bases.size(), 0);
    qint64 soma = 0, distribuido = 0;
    for (const qint64 b : bases)
        soma += b;
    if (soma == 0 || bases.isEmpty())
        return partes;
    qsizetype maior = 0;
    for (qsizetype k = 0; k < bases.size(); ++k) {
        partes[k] = bases.at(k) * total / soma;
        distribuido += partes.at(k);
        if (bases.at(k) > bases.at(maior))
            maior = k;
    }
    partes[maior] += total - distribuido;
    return partes;
}

// A coupon's adjustment over its standing items: over its totalisers in the order of the
// printer's table (the rates, then F, I, N), then over each totaliser's items.
void ReparteAjuste(QList<ItemDoPapel>& itens, qint64 ajuste)
{
    QMap<QString, QList<ItemDoPapel*>> porTotalizador;
    const auto ordem = [](const QString& tributo) {
        const int posicao = tributo.left(2).toInt();
        return posicao > 0 ? QStringLiteral("%1").arg(posicao, 2, 10, QLatin1Char('0'))
                           : QStringLiteral("9") + QString::number(QStringLiteral("FIN").indexOf(tributo.left(1)));
    };
    for (ItemDoPapel& i : itens)
        if (!i.cancelado)
            porTotalizador[ordem(i.tributo)] << &i;
    QList<qint64> bases;
    for (const QList<ItemDoPapel*>& grupo : porTotalizador) {
        qint64 b = 0;
        for (const ItemDoPapel* i : grupo)
            b += i->Liquido();
        bases << b;
    }
    const QList<qint64> partes = Reparte(ajuste, bases);
    qsizetype k = 0;
    for (const QList<ItemDoPapel*>& grupo : porTotalizador) {
        // Within the totaliser, the largest item first among equals by its number.
        QList<qint64> liquidos;
        for (const ItemDoPapel* i : grupo)
            liquidos << i->Liquido();
        const QList<qint64> doItem = Reparte(partes.at(k++), liquidos);
        for (qsizetype j = 0; j < grupo.size(); ++j)
            grupo.at(j)->parte = doItem.at(j);
    }
}

QList<ItemDoPapel> ItensDoCupom(const simecf::Documento& d, bool cupomCancelado)
{
    static const QRegularExpression cabecalho(QStringLiteral("^(\\d{3}) (\\S+) "));
    static const QRegularExpression valores(QStringLiteral("^    (\\S+) \\S* X \\S+ (\\S+) (\\S+)$"));
    static const QRegularExpression desconto(QStringLiteral("^    desconto item (\\d+) -(\\S+)$"));
    static const QRegularExpression cancela(QStringLiteral("^CANCELAMENTO ITEM (\\d{3}) "));
    static const QRegularExpression ajuste(QStringLiteral("^(ACRESCIMO|DESCONTO) R\\$ (\\S+)$"));
    const QString coo = QString::number(d.coo).rightJustified(6, u'0');
    QList<ItemDoPapel> itens;
    qint64 ajusteCupom = 0;
    for (const QString& linha : d.linhas) {
        if (QRegularExpressionMatch m = cabecalho.match(linha); m.hasMatch()) {
            ItemDoPapel i;
            i.coo = coo, i.numero = m.captured(1), i.codigo = Codigo(m.captured(2));
            i.cupomCancelado = cupomCancelado;
            itens.append(i);
        } else if (m = valores.match(linha); m.hasMatch() && !itens.isEmpty()) {
            itens.last().quantidade = Milesimos(m.captured(1));
            Tributo(itens.last(), m.captured(2));
            itens.last().bruto = Valor(m.captured(3));
        } else if (m = desconto.match(linha); m.hasMatch()) {
            itens[m.captured(1).toInt() - 1].desconto = Valor(m.captured(2));
        } else if (m = cancela.match(linha); m.hasMatch()) {
            itens[m.captured(1).toInt() - 1].cancelado = true;
        } else if (m = ajuste.match(linha); m.hasMatch()) {
            ajusteCupom = (m.captured(1) == u"DESCONTO" ? -1 : 1) * Valor(m.captured(2));
        }
    }
    ReparteAjuste(itens, ajusteCupom);
    return itens;
}

void Soma(ResumoProduto& r, const ItemDoPapel& i)
{
    r.quantidade += i.quantidade;
    r.bruto += i.bruto;
    if (!i.Vale()) {
        r.quantidadeCancelada += i.quantidade;
        r.cancelado += i.bruto;
        return;
    }
    r.desconto += i.desconto + std::max<qint64>(-i.parte, 0);
    r.acrescimo += std::max<qint64>(i.parte, 0);
    if (i.taxado)
        r.base += i.Valor();
    else if (i.tributo == u"F1")
        r.substituicao += i.Valor();
    else if (i.tributo == u"I1")
        r.isento += i.Valor();
    else
        r.naoTributado += i.Valor();
}

} // namespace

QList<ItemDoPapel> ItensDoPapel(const QList<simecf::Documento>& documentos, const QSet<QDate>& dias)
{
    const QSet<QString> cancelados = CuponsCancelados(documentos);
    QList<ItemDoPapel> itens;
    for (const simecf::Documento& d : documentos)
        if (d.tipo == u"CF" && dias.contains(d.movimento))
            itens += ItensDoCupom(d, cancelados.contains(QString::number(d.coo).rightJustified(6, u'0')));
    return itens;
}

QMap<QString, ResumoProduto> ResumoDoPapel(const QList<ItemDoPapel>& itens)
{
    QMap<QString, ResumoProduto> resumo;
    for (const ItemDoPapel& i : itens) {
        // The period file sums no service: the summary is of the goods taxed by ICMS.
        if (i.tributo.size() > 2 && i.tributo.at(2) == u'S')
            continue;
        Soma(resumo[i.codigo + u' ' + i.aliquota], i);
    }
    // The tax of each product's base at its rate, rounded to the cent.
    for (auto r = resumo.begin(); r != resumo.end(); ++r) {
        const qint64 aliquota = CentavosVirgula(r.key().section(u' ', 1));
        r->icms = (r->base * aliquota + 5000) / 10000;
    }
    return resumo;
}

} // namespace dia
