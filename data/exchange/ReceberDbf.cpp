/*
 * Turns a receivable's instalments into DocuRec rows with their MoviRec movements, and removes
 * them again. Writing goes forward through GravaReceber, which also tells the caller, through
 * `caixa`, how many cents count as cash now. Both removals start from DocumentosDoCliente, which
 * gathers record numbers before anything is deleted, and then delete one document at a time by
 * number. The card removal recognises its rows by the document text GravaReceber composes, so the
 * two must change together.
 */
#include "data/exchange/ReceberDbf.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"
#include "core/registros/classVendedor.h"
#include "data/exchange/CupomDbf.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

namespace {

// The seller comes from the printer's current closing; the result is empty when there is no
// printer, closing or seller.
QString Vendedor()
{
    const TZuvImp* impressora = ImpressoraFiscal();
    const TEncerramento* enc = impressora ? impressora->Encerramento() : nullptr;
    return enc && enc->GetVendedor() ? enc->GetVendedor()->GetCodVendedor() : QString();
}

} // namespace

void TReceberDbf::GravaReceber(const TReceber& receber, const QString& cliente, int numero, const QString& observacao,
                               qint64& caixa)
{
    const TParamsEcf& p = *ParamsEcf();
    const QString prazo = receber.GetCondPag() ? receber.GetCondPag()->GetCodigo() : QString();
    TTabelaAberta& paramet = dm_.TabelaObrigatoria(QStringLiteral("Paramet"));
    // Payment term "00" leaves no receivable when Paramet has the column OUTRAS11 and its first
    // row holds "N": the whole value goes to `caixa` and no row is written. Without the column, or
    // with Paramet empty, the instalments are written as usual.
    if (paramet.TemColuna(QStringLiteral("Outras11")) && prazo == u"00" && paramet.Cursor().Primeiro()
        && paramet.Cursor().Valor(QStringLiteral("OUTRAS11")).toString() == u"N") {
        caixa += EmCentavos(receber.GetValor());
        return;
    }
    // The mere presence of the column NLiqDocAvi switches off settling at sight; its value is not
    // read.
    const bool liquidaAVista = !paramet.TemColuna(QStringLiteral("NLiqDocAvi"));
    const TColParcelas& parcelas = *receber.GetParcelas();
    const int total = parcelas.Count();
    TTabelaAberta& docuRec = dm_.TabelaObrigatoria(QStringLiteral("DocuRec"));
    TTabelaAberta& moviRec = dm_.TabelaObrigatoria(QStringLiteral("MoviRec"));
    const QDate hoje = dm_.Agora().date();
    const QString vendedor = Vendedor();
    const QString filial = dm_.FilialCaixa();
    for (int n = 1; n <= total; ++n) {
        const TParc& parcela = *parcelas.GetItem(n - 1);
        // The letter follows the instalment: 1 ends in "-A", 2 in "-B". With `numero` 2, the
        // document "01000001-A" becomes "201000001-A", which keeps several receivables of one
        // coupon apart.
        QString documento = cupom_.pdvCurto + cupom_.coo + u'-' + QChar(u'A' + (n - 1));
        if (numero > 0)
            documento = QString::number(numero) + documento;
        const QDate vencimento = LeDataBr(parcela.GetDtVencimento());
        const double valor = parcela.GetValor();
        // Only an instalment due on the movement date itself is written as settled; it decides the
        // account, the situation, the payment columns and the second movement below.
        const bool paga = liquidaAVista && vencimento == cupom_.data;
        // PARCELA joins the instalment and the count, two digits each: the first of three is
        // "0103".
        dbf::Valores doc = {
            {QStringLiteral("TIPODOCTO"), p.ParamEcf.TpDocRecPad},
            {QStringLiteral("CODDOCTO"), documento},
            {QStringLiteral("CODCLIE"), cliente},
            {QStringLiteral("DT_LANC"), hoje},
            {QStringLiteral("DT_EMIS"), cupom_.data},
            {QStringLiteral("DT_VENC"), vencimento},
            {QStringLiteral("VALOR"), valor},
            {QStringLiteral("NUMDOCORIG"), cupom_.documento},
            {QStringLiteral("SIST_MANU"), QStringLiteral("S")},
            {QStringLiteral("TIPOCONTAB"), QStringLiteral("1")},
            {QStringLiteral("PARCELA"),
             QStringLiteral("%1%2").arg(n, 2, 10, QLatin1Char('0')).arg(total, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("CODBANCO"), QStringLiteral("9999")},
            {QStringLiteral("CODCART"), QStringLiteral("99")},
            {QStringLiteral("CODMOEDA"), QStringLiteral("01")},
            {QStringLiteral("CC"), paga ? p.ParaFat.CtaCxaVdVista : p.ParamEcf.ContaCxaPrazo},
            {QStringLiteral("VENDEDOR"), vendedor},
            {QStringLiteral("OBSERVACAO"), observacao},
            {QStringLiteral("SITUACAO"), paga ? QStringLiteral("2") : QStringLiteral("1")}};
        if (paga)
            doc.append({{QStringLiteral("DT_PAGT"), cupom_.data}, {QStringLiteral("VALORPAGO"), valor}});
        dm_.IncluiRegistro(docuRec, doc);
        // Both kinds of movement repeat the document's type, code and customer, the three columns
        // ExcluiDocumento later uses to find them.
        const auto movimento = [&](const QString& tipo, const QString& conta) {
            dm_.IncluiRegistro(moviRec,
                               {{QStringLiteral("TIPODOCTO"), p.ParamEcf.TpDocRecPad},
                                {QStringLiteral("CODDOCTO"), documento},
                                {QStringLiteral("CODCLIE"), cliente},
                                {QStringLiteral("DT_MOVIM"), cupom_.data},
                                {QStringLiteral("DT_LANC"), hoje},
                                {QStringLiteral("TIPOMOV"), tipo},
                                {QStringLiteral("VALORMOV"), valor},
                                {QStringLiteral("VALORABERT"), valor},
                                {QStringLiteral("CODBANCO"), QStringLiteral("9999")},
                                {QStringLiteral("CODCART"), QStringLiteral("99")},
                                {QStringLiteral("CODMOEDA"), QStringLiteral("01")},
                                {QStringLiteral("VENDEDOR"), vendedor},
                                {QStringLiteral("CODFIL"), filial},
                                {QStringLiteral("CODCO"), conta},
                                {QStringLiteral("OBSERVACAO"), QStringLiteral("Referente ao Cupom ") + cupom_.coo}});
        };
        // The account of the entry movement follows the due date alone, not `paga`: an instalment
        // due on the movement date posts to CtaCxaVdVista even if it is left open.
        movimento(QStringLiteral("1"), vencimento != cupom_.data ? p.ParamEcf.ContaCxaPrazo : p.ParaFat.CtaCxaVdVista);
        if (paga) {
            // A settled instalment gets a second movement for the same value, and only then counts
            // as cash: 30,00 adds 3000 to `caixa`.
            movimento(QStringLiteral("4"), p.ParaFat.CtaCxaVdVista);
            caixa += EmCentavos(valor);
        }
    }
}

// Returns record numbers rather than leaving the cursor on a row, so callers can delete while they
// go through the list. The document code alone is not enough: the customer and the issue date are
// checked on each row, which keeps out an older coupon with the same code.
QList<quint32> TReceberDbf::DocumentosDoCliente(const QString& cliente)
{
    TTabelaAberta& docuRec = dm_.TabelaObrigatoria(QStringLiteral("DocuRec"));
    docuRec.AtivaTag(QStringLiteral("DocuRec7"));
    dbf::CursorDbf& d = docuRec.Cursor();
    const QByteArray chave = d.ChaveDasColunas({{QStringLiteral("NUMDOCORIG"), cupom_.documento}});
    QList<quint32> linhas;
    // Rows of one code lie together in this tag, so the walk stops at the first key that no longer
    // begins with it.
    for (bool ok = d.Busca(chave); ok && d.ChaveAtual().startsWith(chave); ok = d.Proximo()) {
        if (d.Valor(QStringLiteral("CODCLIE")).toString() == cliente
            && d.Valor(QStringLiteral("DT_EMIS")).toDate() == cupom_.data)
            linhas.append(d.registro().numero);
    }
    return linhas;
}

// Removes the movements first, while the document row that identifies them still exists; a record
// number the cursor cannot reach is skipped.
void TReceberDbf::ExcluiDocumento(quint32 linha, const QString& cliente)
{
    TTabelaAberta& docuRec = dm_.TabelaObrigatoria(QStringLiteral("DocuRec"));
    TTabelaAberta& moviRec = dm_.TabelaObrigatoria(QStringLiteral("MoviRec"));
    docuRec.AtivaTag(QStringLiteral("DocuRec7"));
    dbf::CursorDbf& d = docuRec.Cursor();
    if (!d.VaiPara(linha))
        return;
    // The type and code are taken from the row itself, so numbered documents find their own
    // movements too.
    const dbf::Valores chaveMovimento = {{QStringLiteral("TIPODOCTO"), d.Valor(QStringLiteral("TIPODOCTO"))},
                                         {QStringLiteral("CODDOCTO"), d.Valor(QStringLiteral("CODDOCTO"))},
                                         {QStringLiteral("CODCLIE"), cliente}};
    moviRec.AtivaTag(QStringLiteral("MoviRec4"));
    dbf::CursorDbf& m = moviRec.Cursor();
    const QByteArray km = m.ChaveDasColunas(chaveMovimento);
    // Seeks afresh after each deletion instead of stepping, because ExcluiRegistro already moves
    // the cursor on. The loop ends when the key finds no more rows.
    while (m.Busca(km))
        dm_.ExcluiRegistro(moviRec);
    // ExcluiRegistro deletes whatever row the cursor stands on, so the document is made current
    // again by its number.
    docuRec.AtivaTag(QStringLiteral("DocuRec7"));
    d.VaiPara(linha);
    dm_.ExcluiRegistro(docuRec);
}

void TReceberDbf::ExcluiDocumentosReceber(const QString& cliente)
{
    for (const quint32 linha : DocumentosDoCliente(cliente))
        ExcluiDocumento(linha, cliente);
}

QStringList TReceberDbf::ExcluiReceberCartao(const QString& cliente)
{
    // The same text GravaReceber builds when `numero` is 0, up to the instalment letter.
    const QString semNumero = cupom_.pdvCurto + cupom_.coo + u'-';
    TTabelaAberta& docuRec = dm_.TabelaObrigatoria(QStringLiteral("DocuRec"));
    dbf::CursorDbf& d = docuRec.Cursor();
    QStringList pagos;
    for (const quint32 linha : DocumentosDoCliente(cliente)) {
        docuRec.AtivaTag(QStringLiteral("DocuRec7"));
        if (!d.VaiPara(linha))
            continue;
        const QString documento = d.Valor(QStringLiteral("CODDOCTO")).toString().trimmed();
        // Exactly one character may follow the dash: "01000001-A" is accepted, "201000001-A" fails
        // on its beginning.
        if (!documento.startsWith(semNumero) || documento.size() != semNumero.size() + 1)
            continue; // another card's, numbered
        // Either sign is enough to keep the document: a situation other than "1", or any amount
        // already paid.
        const bool pago = d.Valor(QStringLiteral("SITUACAO")).toString().trimmed() != u"1"
                          || EmCentavos(d.Valor(QStringLiteral("VALORPAGO")).toDouble()) != 0;
        if (pago)
            pagos.append(documento + QStringLiteral(" de ")
                         + FormataDinheiroTela(d.Valor(QStringLiteral("VALOR")).toDouble()));
        else
            ExcluiDocumento(linha, cliente);
    }
    return pagos;
}
