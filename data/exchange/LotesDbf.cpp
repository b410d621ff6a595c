/*
 * Spreads a sold quantity over the product's lots and gives it back on cancellation. BaixaLotes
 * walks the product's rows in Validad, raises QuantBaixa and writes a HistVal row for each amount
 * taken; EstornaLotes reads those rows back to learn which lots to credit, then deletes them. The
 * coupon's document code links the two, so both must run with the same code in cupom_. Arithmetic
 * is done in whole thousandths and turned back into doubles for storage.
 */
#include "data/exchange/LotesDbf.h"

#include "data/exchange/CupomDbf.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

#include <algorithm>
#include <functional>

namespace {

// Quantities in thousandths, so a lot used up to the last unit is seen as used up.
qint64 Milesimos(double q)
{
    // Rounding makes sums exact: 0.1 + 0.2 is not 0.3 as a double, but 100 + 200 is 300 here.
    return qRound64(q * 1000);
}

double Quantidade(qint64 milesimos)
{
    return double(milesimos) / 1000;
}

} // namespace

bool TLotesDbf::Ativo() const
{
    // The presence of the ContValid column is what counts here; its value is not read.
    return dm_.ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("ContValid"))
           && dm_.Tabela(QStringLiteral("Validad")) && dm_.Tabela(QStringLiteral("HistVal"));
}

TTabelaAberta& TLotesDbf::Validad() const
{
    TTabelaAberta& t = dm_.TabelaObrigatoria(QStringLiteral("Validad"));
    for (int i = 1; i <= t.QuantosIndices(); ++i) {
        const QString tag = QStringLiteral("Validad%1").arg(i);
        // The callers scan by key prefix with the product alone, which works only in a tag whose
        // key starts with CODPROD. The first such tag is activated, and without one the call
        // throws rather than scan in a wrong order.
        if (t.Indice(tag)->expressao().texto().trimmed().startsWith(QStringLiteral("CODPROD"), Qt::CaseInsensitive)) {
            t.AtivaTag(tag);
            return t;
        }
    }
    throw ErroBancoDados(QStringLiteral("Tabela Validad sem índice pelo produto"));
}

void TLotesDbf::GravaHistoricoLote(const QString& produto, const QString& lote, double quantidade)
{
    dm_.IncluiRegistro(dm_.TabelaObrigatoria(QStringLiteral("HistVal")),
                       {{QStringLiteral("CODPROD"), produto},
                        {QStringLiteral("CODLOTE"), lote},
                        {QStringLiteral("CODPEDIDO"), cupom_.documento},
                        {QStringLiteral("QUANTIDADE"), quantidade}});
}

void TLotesDbf::BaixaLotes(const QString& produto, double quantidade)
{
    TTabelaAberta& validad = Validad();
    dbf::CursorDbf& c = validad.Cursor();
    const QByteArray chave = c.ChaveDasColunas({{QStringLiteral("CODPROD"), produto}});
    qint64 resto = Milesimos(quantidade);
    // With 5 to take, a first lot with 3 left gives 3 and is marked S, and a second with 10 left
    // gives 2 and stays open. The loop ends when nothing remains to take or the key leaves the
    // product.
    for (bool ok = c.Busca(chave); ok && resto > 0 && c.ChaveAtual().startsWith(chave); ok = c.Proximo()) {
        if (!c.Valor(QStringLiteral("TOTBAIXADO")).toString().trimmed().isEmpty())
            continue;
        const qint64 total = Milesimos(c.Valor(QStringLiteral("QUANTIDADE")).toDouble());
        const qint64 baixada = Milesimos(c.Valor(QStringLiteral("QUANTBAIXA")).toDouble());
        const qint64 tomada = std::min(resto, total - baixada);
        // A lot can be unmarked and still have nothing left; it gets neither a write nor a history
        // row.
        if (tomada <= 0)
            continue;
        const QString lote = c.Valor(QStringLiteral("CODLOTE")).toString();
        // The record number is read before the write, because it is the way back to this row
        // afterwards.
        const quint32 linha = c.registro().numero;
        dm_.AlteraRegistro(
            validad, {{QStringLiteral("QUANTBAIXA"), Quantidade(baixada + tomada)},
                      {QStringLiteral("TOTBAIXADO"), baixada + tomada >= total ? QStringLiteral("S") : QString()}});
        GravaHistoricoLote(produto, lote, Quantidade(tomada));
        resto -= tomada;
        // The write may move the row in the tag's order (TotBaixado is in some keys): go on
        // from the row itself.
        Validad();
        c.VaiPara(linha);
    }
}

void TLotesDbf::EstornaLotes(const QString& produto, double quantidade)
{
    TTabelaAberta& histVal = dm_.TabelaObrigatoria(QStringLiteral("HistVal"));
    histVal.AtivaTag(QStringLiteral("HistVal2"));
    dbf::CursorDbf& h = histVal.Cursor();
    const QByteArray chave =
        h.ChaveDasColunas({{QStringLiteral("CODPEDIDO"), cupom_.documento}, {QStringLiteral("CODPROD"), produto}});
    // The row numbers are collected first, since deleting history rows during the scan would
    // change the order being walked.
    QList<quint32> linhas;
    for (bool ok = h.Busca(chave); ok && h.ChaveAtual().startsWith(chave); ok = h.Proximo())
        linhas.append(h.registro().numero);
    // An older coupon of the same document code has rows of this key too: this item's are
    // the newest, and together they hold no more than the item's quantity.
    std::sort(linhas.begin(), linhas.end(), std::greater<>());
    qint64 resta = Milesimos(quantidade);
    for (const quint32 linha : linhas) {
        histVal.AtivaTag(QStringLiteral("HistVal2"));
        if (!h.VaiPara(linha))
            continue;
        const QString lote = h.Valor(QStringLiteral("CODLOTE")).toString();
        const qint64 tomada = Milesimos(h.Valor(QStringLiteral("QUANTIDADE")).toDouble());
        // A row holding more than what is left belongs to an older coupon. Giving back 5 with rows
        // 2, 3 and 4 from newest to oldest takes 2, then 3, and stops at 4 because 0 is left.
        if (tomada > resta)
            break;
        resta -= tomada;
        TTabelaAberta& validad = Validad();
        dbf::CursorDbf& v = validad.Cursor();
        const QByteArray doProduto = v.ChaveDasColunas({{QStringLiteral("CODPROD"), produto}});
        for (bool ok = v.Busca(doProduto); ok && v.ChaveAtual().startsWith(doProduto); ok = v.Proximo()) {
            if (v.Valor(QStringLiteral("CODLOTE")).toString() != lote)
                continue;
            const qint64 baixada = Milesimos(v.Valor(QStringLiteral("QUANTBAIXA")).toDouble());
            // Clearing TotBaixado reopens a used-up lot, so BaixaLotes will consider it again.
            dm_.AlteraRegistro(validad, {{QStringLiteral("QUANTBAIXA"), Quantidade(baixada - tomada)},
                                         {QStringLiteral("TOTBAIXADO"), QString()}});
            break;
        }
        // ExcluiRegistro removes the row the cursor stands on, so the position is set again just
        // before it. The history row goes even when its lot was not found in Validad.
        histVal.AtivaTag(QStringLiteral("HistVal2"));
        h.VaiPara(linha);
        dm_.ExcluiRegistro(histVal);
    }
}
