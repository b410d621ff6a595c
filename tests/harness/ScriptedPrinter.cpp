/*
 * Simulates a fiscal printer in memory: an accepted operation moves the counters and adds entries
 * to the paper roll, a refused one leaves both alone. Operations that print first check the coupon
 * state, then pass through Permite, which counts the call and injects the failure a test asked
 * for. Documents outside the coupon go through DocumentoNaoFiscal, which moves COO and GNF; its
 * callers add the counter of their own kind once it has succeeded.
 */
#include "ScriptedPrinter.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classProduto.h"

#include <stdexcept>

namespace {

// Pads to six digits, so 42 gives "000042"; a longer number is not cut.
QString Seis(int numero)
{
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

} // namespace

// Like a real printer, it answers the COO of the last document, not the next one.
ScriptedPrinter::ScriptedPrinter()
{
    cooContaProximoDocumento = false;
}

void ScriptedPrinter::Recusa(const QString& operacao, int enesimaChamada)
{
    // One entry per operation: a second request replaces the first. The number counts from the
    // printer's creation, not from this request, so after two VendeItem calls a 3 refuses the next
    // one.
    recusas_[operacao] = enesimaChamada;
}

void ScriptedPrinter::Lanca(const QString& operacao, int enesimaChamada)
{
    lancamentos_[operacao] = enesimaChamada;
}

bool ScriptedPrinter::Permite(const QString& operacao)
{
    // Counting starts at 1, so the 0 that value() gives for an operation with no request never
    // matches. Equality makes a failure strike once: with 2 requested, calls 1 and 3 pass. If both
    // kinds fall on the same call, the exception wins.
    const int n = ++chamadas_[operacao];
    if (lancamentos_.value(operacao) == n)
        throw std::runtime_error(("Falha injetada na impressora em " + operacao).toStdString());
    return recusas_.value(operacao) != n;
}

void ScriptedPrinter::RetornaCOO(QString& texto)
{
    texto = Seis(coo);
}

void ScriptedPrinter::RetornaNumeroSerie(QString& texto)
{
    texto = numeroSerie;
}

void ScriptedPrinter::RetornaGrandeTotal(QString& texto)
{
    texto = FormataNumeroBr(double(grandeTotalCentavos) / 100.0, 2);
}

bool ScriptedPrinter::VerificaSerie()
{
    if (!serieDiferente)
        return true;
    ExibeMensagem(QStringLiteral("Número de série da impressora diferente do configurado!"), mtErro, mrOk, mbOk);
    return false;
}

bool ScriptedPrinter::VerificaDataHora()
{
    if (!relogioDiferente)
        return true;
    ExibeMensagem(QStringLiteral("Data e hora da impressora diferentes das do computador!"), mtErro, mrOk, mbOk);
    return false;
}

bool ScriptedPrinter::AbreCupom(const QString& cpfCnpjConsumidor)
{
    // A coupon already open counts as success, with no new number, no paper and no call counted.
    if (cupomAbertoNaImpressora)
        return true;
    // The base class checks come first; when they fail, Permite is not reached and the call is not
    // counted.
    if (!TZuvImp::AbreCupom(cpfCnpjConsumidor) || !Permite(QStringLiteral("AbreCupom")))
        return false;
    // The number moves before printing, so with coo at 41 the paper reads "ABRE CUPOM 000042".
    ++coo;
    ++ccf;
    itens.clear();
    cupomAbertoNaImpressora = true;
    papel << QStringLiteral("ABRE CUPOM ") + Seis(coo)
                 + (cpfCnpjConsumidor.isEmpty() ? QString() : QLatin1Char(' ') + cpfCnpjConsumidor);
    return true;
}

bool ScriptedPrinter::VendeItem()
{
    if (!ValidaImpressora() || !cupomAbertoNaImpressora || !Permite(QStringLiteral("VendeItem")))
        return false;
    // The item sold is not a parameter: it is the one in the sale queue at the controller's
    // current index, which must be set beforehand.
    const TProduto& p = *ColProdutos()->GetItem(ControlePDV()->GetIndiceItem());
    ItemImpresso item{int(itens.size()) + 1, p.GetCodProd(), p.GetDescricao(), p.GetQuantidade(), p.GetPreco(),
                      p.GetVlrDesc(),        false};
    itens << item;
    // Two units at 3.50 with 1.00 off add 600 cents. CancelaItem does not take them back, so the
    // total only grows.
    grandeTotalCentavos += EmCentavos(item.quantidade * item.preco - item.desconto);
    papel << QStringLiteral("ITEM %1 %2 %3").arg(item.numero, 3, 10, QLatin1Char('0')).arg(item.codigo, item.descricao);
    return true;
}

bool ScriptedPrinter::CancelaItem(int numeroItem)
{
    // Item numbers start at 1 and the range test must come before the list is indexed. An item
    // already cancelled is refused, without using up a counted call.
    if (!cupomAbertoNaImpressora || numeroItem < 1 || numeroItem > itens.size() || itens[numeroItem - 1].cancelado
        || !Permite(QStringLiteral("CancelaItem")))
        return false;
    itens[numeroItem - 1].cancelado = true;
    papel << QStringLiteral("CANCELA ITEM %1").arg(numeroItem, 3, 10, QLatin1Char('0'));
    return true;
}

bool ScriptedPrinter::FechaCupom()
{
    if (!cupomAbertoNaImpressora || !Permite(QStringLiteral("FechaCupom")))
        return false;
    cupomAbertoNaImpressora = false;
    papel << MontaMensagemRodape();
    papel << QStringLiteral("FECHA CUPOM ") + Seis(coo);
    return true;
}

bool ScriptedPrinter::CancelaCupom()
{
    if (!Permite(QStringLiteral("CancelaCupom")))
        return false;
    cupomAbertoNaImpressora = false;
    // A cancellation is a document with its own number: cancelling coupon 42 prints 000043. No
    // open coupon is required, so the last one closed can be cancelled too.
    ++coo;
    papel << QStringLiteral("CANCELA CUPOM ") + Seis(coo);
    return true;
}

bool ScriptedPrinter::ExisteCupomAberto()
{
    return cupomAbertoNaImpressora;
}

bool ScriptedPrinter::VerificaImprimindo()
{
    // Set to 2, it answers true twice and then false, which lets a waiting loop come to an end.
    if (ocupadoPorConsultas <= 0)
        return false;
    --ocupadoPorConsultas;
    return true;
}

bool ScriptedPrinter::VerificaGaveta()
{
    return gavetaAberta;
}

bool ScriptedPrinter::DocumentoNaoFiscal(const QString& titulo, const QStringList& linhas)
{
    // The title doubles as the operation name for Recusa and Lanca. With a coupon open the
    // document is refused before the call is counted.
    if (cupomAbertoNaImpressora || !Permite(titulo))
        return false;
    ++coo;
    ++gnf;
    papel << titulo + QLatin1Char(' ') + Seis(coo) << linhas;
    return true;
}

bool ScriptedPrinter::LeituraX()
{
    return DocumentoNaoFiscal(QStringLiteral("LeituraX"));
}

bool ScriptedPrinter::ReducaoZ()
{
    return DocumentoNaoFiscal(QStringLiteral("ReducaoZ"));
}

bool ScriptedPrinter::Sangria(double valor)
{
    return DocumentoNaoFiscal(QStringLiteral("Sangria"), {FormataNumeroBr(valor, 2)});
}

bool ScriptedPrinter::Suprimento(double valor)
{
    return DocumentoNaoFiscal(QStringLiteral("Suprimento"), {FormataNumeroBr(valor, 2)});
}

bool ScriptedPrinter::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    if (!DocumentoNaoFiscal(QStringLiteral("ImprimeRelatorioGerencial"), linhas))
        return false;
    ++grg;
    return true;
}

bool ScriptedPrinter::ImprimeComprovanteTef(const QStringList& linhas)
{
    if (!DocumentoNaoFiscal(QStringLiteral("ImprimeComprovanteTef"), linhas))
        return false;
    ++cdc;
    return true;
}

bool ScriptedPrinter::Vinculado(const QString& titulo, const QStringList& linhas)
{
    if (!DocumentoNaoFiscal(titulo, linhas))
        return false;
    ++cdc;
    return true;
}

bool ScriptedPrinter::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    // Each card is a document and a counted call of its own: a refusal on call 2 leaves the first
    // voucher on paper and the counters moved. An empty collection succeeds and prints nothing.
    for (const auto& cartao : cartoes)
        if (!Vinculado(QStringLiteral("ImprimeVinculadoCartoes"), cartao->GetLinhasComprovante()))
            return false;
    return true;
}

bool ScriptedPrinter::ImprimeComprovantesVinculados(TColecaoCupom& comprovantes)
{
    for (const auto& cupom : comprovantes) {
        // The copies are joined into one document: two copies of ten lines give twenty lines under
        // a single COO.
        QStringList linhas;
        for (int via = 0; via < cupom->GetCopias(); ++via)
            linhas << cupom->GetLinhas();
        if (!Vinculado(QStringLiteral("ImprimeComprovantesVinculados"), linhas))
            return false;
    }
    return true;
}

bool ScriptedPrinter::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    return DocumentoNaoFiscal(QStringLiteral("EmiteRecebimento"), {dados.descTotalizador, FormataNumeroBr(valor, 2)});
}

bool ScriptedPrinter::AberturaDia(double valor)
{
    return DocumentoNaoFiscal(QStringLiteral("AberturaDia"), {FormataNumeroBr(valor, 2)});
}
