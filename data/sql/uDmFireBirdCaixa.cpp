// Cash-book postings and the order numbers they are keyed by.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ValorMonetario.h"
#include "core/registros/classOperador.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// Closes the messages of this group of methods; it begins with a line break, so the text before it
// needs none.
const QString kSuporte = QStringLiteral("\nEntre em contato com o suporte!");

} // namespace

// The upload keys cash postings and receivables by this number, so a failure stops the
// caller instead of letting a row go out without one.
void TDmFireBird::GeraNumeroOrdem(int largura, QString& numero)
{
    // The stored procedure hands out the number in NUM, which is then brought to the requested
    // width: 345 at width 12 becomes "000000000345". The output is assigned only after the
    // procedure has answered, so a failure leaves the caller's old text in place.
    try {
        auto sp = CriaStoredProc(QStringLiteral("PGERANUMORD"));
        sp->Executa();
        numero = Funcoes()->PreencheZeros(sp->CampoPorNome(QStringLiteral("NUM")).Texto(), largura);
    } catch (const sql::ErroBanco& e) {
        // The driver's error is turned into the type the callers handle, and its known cause
        // travels with it.
        throw ErroBancoDados(QStringLiteral("Ocorreu um erro ao gerar o número de ordem.\n") + e.mensagem() + kSuporte,
                             e.CausaConhecida());
    }
}

bool TDmFireBird::InsereMovimentoCaixa(const QString& historico, const QString& origem, const QString& dc, double valor,
                                       const QString& conta)
{
    // Without a cash account there is nothing to post. False tells the caller that no row was
    // written; a failed insert raises instead.
    if (conta.isEmpty())
        return false;
    const QString erro = QStringLiteral("Ocorreu um erro durante Gravação do movimento do Caixa:\n");
    // The number must already be in numeroOrdem_, put there by an earlier GeraNumeroOrdem. It is
    // not cleared after the insert, so further postings carry the same number until a new one is
    // generated.
    if (numeroOrdem_.isEmpty())
        throw ErroBancoDados(erro + QStringLiteral("Sem número de ordem.") + kSuporte);
    const TOperador* operador = ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
    auto q = CriaQuery(QStringLiteral(
        "insert into Movimen (NumOrd, CodEmpresa, ContaCx, DC, Dt_Movimento, Historico, ValorMov, NumDocOrig, "
        "LancAvulso, Simulado, Usuario) values (:PNumOrd, :PCodEmpresa, :PContaCx, :PDC, :PDtMovimento, "
        ":PHistorico, :PValorMov, :PNumDocOrig, 'N', 'N', :PUsuario)"));
    q->DefineTexto(QStringLiteral("PNumOrd"), numeroOrdem_);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->DefineTexto(QStringLiteral("PContaCx"), conta);
    q->DefineTexto(QStringLiteral("PDC"), dc);
    q->DefineData(QStringLiteral("PDtMovimento"), ImpressoraFiscal()->DataMovimento());
    q->DefineTexto(QStringLiteral("PHistorico"), historico.left(50));
    // The cash book holds money: whatever sum led here, the entry is a whole number of cents.
    q->DefineDouble(QStringLiteral("PValorMov"), DeCentavos(EmCentavos(valor)));
    q->DefineTexto(QStringLiteral("PNumDocOrig"), origem);
    // A posting made with no logged operator is still written, with an empty user name.
    q->DefineTexto(QStringLiteral("PUsuario"), operador ? operador->GetNomeUsuario() : QString());
    try {
        q->Executa();
    } catch (const sql::ErroBanco& e) {
        throw ErroBancoDados(erro + e.mensagem() + kSuporte, e.CausaConhecida());
    }
    return true;
}

void TDmFireBird::GravaMovimentoCaixa(const QString& historico, const QString& documentoOrigem, double valor,
                                      const QString& conta)
{
    // Tested before the number is generated, although InsereMovimentoCaixa tests it too, so that a
    // posting that will not be made does not use up an order number.
    if (conta.isEmpty())
        return;
    // The number goes into the member because InsereMovimentoCaixa reads it from there and takes
    // no argument for it; the order of these two calls matters.
    GeraNumeroOrdem(12, numeroOrdem_);
    // Entries made through this method are posted with "C". For another value of DC, generate the
    // number and call InsereMovimentoCaixa directly.
    InsereMovimentoCaixa(historico, documentoOrigem, QStringLiteral("C"), valor, conta);
}
