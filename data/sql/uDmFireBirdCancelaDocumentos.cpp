// The cancellation's steps on the payment documents of a coupon: receivables, cash,
// cheques, financing, agreements, the credits it used, the lots it took, the freight
// letters and change cheques it consumed, and its fuellings.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "data/sql/CancelaCupom.h"
#include "data/sql/DocumentoReceber.h"

namespace sql {

namespace {

// A credit use the finalisation wrote for the coupon.
struct UsoCredito {
    // The first four fields name the credit to give back, and documentoBaixa is the coupon's
    // document that used it. DevolveCreditos fills the struct by position, so a change in the
    // order of the fields must be repeated there.
    QString empresa, tipoDocumento, documento, cliente, documentoBaixa;
    double valor = 0;
};

} // namespace

// Works on the company given by EmpresaReceber(), not on the coupon's own company as
// ExcluiPorOrigem does.
void CancelamentoCupom::ExcluiReceber()
{
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar excluir os Documentos a Receber gerados:\n"),
                [&] { dm_.ExcluiDocumentosReceber(EmpresaReceber(), OrigemCupom(cupom_.chaves)); });
}

void CancelamentoCupom::ExcluiCaixa()
{
    ExcluiPorOrigem("Movimen", QStringLiteral("Ocorreu um erro ao tentar excluir o Caixa gerado:\n"));
}

void CancelamentoCupom::ExcluiCheques()
{
    ExcluiPorOrigem("PreTerc", QStringLiteral("Ocorreu um erro ao tentar excluir os Cheques:\n"));
}

// The coupon's rows of a side table, by the company and the origin code.
void CancelamentoCupom::ExcluiPorOrigem(const char* tabela, const QString& mensagem)
{
    ComContexto(mensagem, [&] {
        // A table name cannot be a bound parameter, so it is put into the text; the callers here
        // pass fixed literals. A table used this way needs both CodEmpresa and NumDocOrig.
        Executa(QStringLiteral("delete from %1 where CodEmpresa = :PCodEmpresa and NumDocOrig = :POrigem")
                    .arg(QLatin1String(tabela)),
                [&](Consulta& q) {
                    q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.chaves.empresa);
                    q.DefineTexto(QStringLiteral("POrigem"), OrigemCupom(cupom_.chaves));
                });
    });
}

// Financing rows are found by DocumentoCupom and the sale type, not by the OrigemCupom code that
// the cash and cheque rows use. Mixing up the two keys would simply match other rows or none,
// without an error.
void CancelamentoCupom::ExcluiFinanciamento()
{
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar excluir o Financiamento:\n"), [&] {
        Executa(
            QStringLiteral("delete from Financiamento where CodEmpresa = :PCodEmpresa and CodVenda = :PCodVenda and "
                           "TipoVenda = '56'"),
            [&](Consulta& q) {
                q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.chaves.empresa);
                q.DefineTexto(QStringLiteral("PCodVenda"), DocumentoCupom(cupom_.chaves));
            });
    });
}

// The delete belongs to the data module, so this step only puts its own text in front of the
// reason and throws again. Exceptions of other types pass through unchanged.
void CancelamentoCupom::ExcluiConvenios()
{
    try {
        dm_.ExcluiConvEnceFat(cupom_.chaves.empresa, QStringLiteral("56"), DocumentoCupom(cupom_.chaves));
    } catch (const ErroBancoDados& e) {
        throw ErroBancoDados(QStringLiteral("Ocorreu um erro ao tentar excluir o ConvEnceFat:'") + e.Texto());
    }
}

// The uses are read whole before any is given back: the statements change the rows read.
void CancelamentoCupom::DevolveCreditos()
{
    const QString mensagem = QStringLiteral("Ocorreu um erro ao tentar cancelar o crédito aproveitado:\n");
    QList<UsoCredito> usos;
    ComContexto(mensagem, [&] {
        // The search has no company condition: each use brings the company of its credit, and that
        // value keys the update and the delete below.
        auto q = dm_.CriaQueryCredito(QStringLiteral(
            "select CodEmpresa, TipoDocumento, Documento, CodCliente, DocumentoBaixa, ValorMovimento from Creditos "
            "where TipoRegistro = 'M' and tipodocumentobaixa = '56' and DocumentoBaixa = :PDocumentoBaixa"));
        q->DefineTexto(QStringLiteral("PDocumentoBaixa"), DocumentoCupom(cupom_.chaves));
        for (q->Abre(); !q->Eof(); q->Proximo()) {
            auto texto = [&q](const char* nome) { return q->CampoPorNome(QLatin1String(nome)).Texto(); };
            // Positional initialisation: the order of the values must follow the fields of
            // UsoCredito.
            usos.append({texto("CodEmpresa"), texto("TipoDocumento"), texto("Documento"), texto("CodCliente"),
                         texto("DocumentoBaixa"), q->CampoPorNome(QStringLiteral("ValorMovimento")).Double()});
        }
    });
    // Each use first lowers the amount used on the credit itself, the row of type 'C', and then
    // its own row is removed. A credit with 80.00 used, of which this coupon took 30.00, goes back
    // to 50.00 used.
    for (const UsoCredito& uso : usos) {
        ComContexto(mensagem + QStringLiteral("Erro ao tentar atualizar crédito\n"), [&] {
            auto q = dm_.CriaQueryCredito(QStringLiteral(
                "update Creditos set ValorAproveitado = ValorAproveitado - :PValor where CodEmpresa = :PCodEmpresa and "
                "TipoDocumento = :PTipoDocumento and Documento = :PDocumento and CodCliente = :PCodCliente and "
                "TipoRegistro = 'C'"));
            q->DefineDouble(QStringLiteral("PValor"), uso.valor);
            q->DefineTexto(QStringLiteral("PCodEmpresa"), uso.empresa);
            q->DefineTexto(QStringLiteral("PTipoDocumento"), uso.tipoDocumento);
            q->DefineTexto(QStringLiteral("PDocumento"), uso.documento);
            q->DefineTexto(QStringLiteral("PCodCliente"), uso.cliente);
            return q->Executa();
        });
        ComContexto(mensagem + QStringLiteral("Erro ao tentar deletar crédito aproveitado\n"), [&] {
            // The key does not include Documento, so one delete removes every use by this coupon
            // with the same company, type and customer. With uses of 10.00 on one credit and 20.00
            // on another, the first pass already deletes both rows; the second credit still gets
            // its 20.00 back because the amounts come from the list in memory.
            auto q = dm_.CriaQueryCredito(QStringLiteral(
                "delete from Creditos where CodEmpresa = :PCodEmpresa and TipoDocumento = :PTipoDocumento and "
                "DocumentoBaixa = :PDocumentoBaixa and CodCliente = :PCodCliente"));
            q->DefineTexto(QStringLiteral("PCodEmpresa"), uso.empresa);
            q->DefineTexto(QStringLiteral("PTipoDocumento"), uso.tipoDocumento);
            q->DefineTexto(QStringLiteral("PDocumentoBaixa"), uso.documentoBaixa);
            q->DefineTexto(QStringLiteral("PCodCliente"), uso.cliente);
            return q->Executa();
        });
    }
}

// Lot movements are found by company, sale type and the coupon's document. A failure is thrown
// again with this step's text in front, which stops the cancellation steps that would follow it.
void CancelamentoCupom::ExcluiLotes()
{
    try {
        dm_.ExcluiMovimentoLotes(cupom_.chaves.empresa, QStringLiteral("56"), DocumentoCupom(cupom_.chaves));
    } catch (const ErroBancoDados& e) {
        throw ErroBancoDados(QStringLiteral("Ocorreu um erro ao tentar cancelar a movimentação de lotes:\n")
                             + e.Texto());
    }
}

// The letters the coupon used become usable again, its change cheques available again,
// and its fuellings pending again.
void CancelamentoCupom::DevolveDocumentosPosto()
{
    ExcluiPorOrigem("MvCartaFrete", QStringLiteral("Ocorreu um erro ao tentar cancelar a carta frete:\n"));
    // The statement clears the same PDV and CUPOM it searches by, so running it again for this
    // coupon finds no cheque.
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar devolver o cheque troco:\n"), [&] {
        // The shift that handed it out goes too: a cheque in hand is as it was registered.
        Executa(QStringLiteral("update CHEQUETROCO set EMITIDO = 'N', PDV = null, CUPOM = null, CODTURNO = '', "
                               "CONTROLE = '' where CODEMPRESA = :PCodEmpresa and PDV = :PPdv and CUPOM = :PCupom"),
                [&](Consulta& q) { DefineChaves(q, cupom_.chaves); });
    });
    // The setting guards only the fuellings; freight letters and change cheques were already
    // handled above, whatever its value.
    if (ParamsEcf()->ParamEcf.UsaPosto != u"S")
        return;
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar o abastecimento:\n"), [&] {
        // Each fuelling is returned with its own movement time next to the coupon's keys. An
        // exception on one item ends the loop, and the items after it are not processed.
        for (const ItemAbastecido& i : cupom_.abastecidos)
            DevolveAbastecimento(dm_, cupom_.chaves, i.item, i.horaMov);
    });
}

} // namespace sql
