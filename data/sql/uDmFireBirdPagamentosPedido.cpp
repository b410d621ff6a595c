// The payments an order carries (its billing row, instalments, cheques, agreements, cards
// and financing), loaded into the closing record when the sale is closed.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/ImportacaoDav.h"
#include "data/sql/kit/ModuloComum.h"

using sql::Numero;
using sql::Texto;

namespace {

// Binds the three parameters that kChavePedido names. The agreement and card queries spell the
// same key out with a table alias and rely on this binding too, so renaming a parameter means
// changing those texts as well.
void DefinePedido(sql::Consulta& q, const TPedido& p)
{
    q.DefineTexto(QStringLiteral("PCodEmpresa"), p.GetCodEmpresa());
    q.DefineTexto(QStringLiteral("PTipoPedido"), p.GetTipoDav());
    q.DefineTexto(QStringLiteral("PCodPedido"), p.GetCodigo());
}

// Shared by the Encefat and ParcPedC reads. An order is identified by company, type and code
// together; the code alone could belong to an order of another type.
const QString kChavePedido =
    QStringLiteral("CodEmpresa = :PCodEmpresa and TipoPedido = :PTipoPedido and CodPedido = :PCodPedido");

} // namespace

// Copies the totals of the billing row first, then loads the details behind them, because the
// later steps decide from those totals what to read. The record must already hold its order, which
// is dereferenced at once.
void TDmFireBird::CarregaPagamentosPedido(TEncerramento& encerramento)
{
    const TPedido& p = *encerramento.GetPedido();
    auto q = CriaQuery(QStringLiteral("select * from Encefat where ") + kChavePedido);
    DefinePedido(*q, p);
    q->Abre();
    if (q->Eof()) {
        // With no billing row, only code 000 says how the order is paid: all in cash. A total of
        // 100.00 with a credit discount of 10.00 gives 90.00 in cash. Under another code the
        // record is left as it was.
        if (p.GetCodPrazo() == u"000")
            encerramento.SetVlrDinheiro(p.GetTotal() - p.GetDescontoCredito());
        return;
    }
    encerramento.SetVlrReceber(Numero(*q, "VlrReceber"));
    encerramento.SetVlrCheque(Numero(*q, "VlrCheque"));
    encerramento.SetVlrChPreDatado(Numero(*q, "VlrChPreDaTado"));
    encerramento.SetVlrConvenio(Numero(*q, "VlrConvenio"));
    encerramento.SetVlrFinanceira(Numero(*q, "VlrFinanc"));
    // The same column fills both financing values. This one is the net value, lowered at the end
    // by whatever CarregaFinanciamentos could not load.
    encerramento.SetVlrFinLiq(Numero(*q, "VlrFinanc"));
    encerramento.SetVlrDinheiro(Numero(*q, "VlrDinheiro"));
    encerramento.SetVlrCartao(Numero(*q, "VlrCartao"));
    // Under code 000 a receivable is treated as cash: 80.00 receivable and 20.00 cash become
    // 100.00 cash and 0 receivable. The sum must come before the receivable is cleared, and no
    // details are loaded afterwards.
    if (encerramento.GetVlrReceber() > 0 && p.GetCodPrazo() == u"000") {
        encerramento.SetVlrDinheiro(encerramento.GetVlrReceber() + encerramento.GetVlrDinheiro());
        encerramento.SetVlrReceber(0);
        return;
    }
    // The quick closing works with the totals alone, so the detail lists stay unloaded.
    if (Params().ParamEcf.EncerramentoRapido == u"S")
        return;
    if (encerramento.GetVlrReceber() > 0)
        CarregaReceberPedido(encerramento);
    // Both cheque totals come from one table, so either of them triggers the read. The origin
    // joins type and code: type 55 with code 000123 is searched as 55000123.
    if (encerramento.GetVlrCheque() > 0 || encerramento.GetVlrChPreDatado() > 0)
        CarregaChequesPedido(encerramento, p.GetTipoDav() + p.GetCodigo());
    // Called whatever the billing row says: the agreement loader rebuilds its total from its own
    // rows.
    CarregaConveniosPedido(encerramento);
    CarregaCartoesPedido(encerramento);
    if (encerramento.GetVlrFinanceira() > 0) {
        const double naoCarregado =
            CarregaFinanciamentos(encerramento, p.GetCodEmpresa(), p.GetCodigo(), p.GetTipoDav());
        encerramento.SetVlrFinLiq(encerramento.GetVlrFinLiq() - naoCarregado);
    }
}

void TDmFireBird::CarregaReceberPedido(TEncerramento& encerramento)
{
    const TPedido& p = *encerramento.GetPedido();
    TReceber& receber = *encerramento.GetReceber();
    receber.SetValor(encerramento.GetVlrReceber());
    receber.SetCodCliente(encerramento.GetCliente()->GetCodCliente());
    // Without a payment condition code, the instalments can only be those typed in the order.
    if (p.GetCodPrazo().isEmpty()) {
        CarregaParcelasPedido(encerramento);
        return;
    }
    auto condicao = BuscaCondPag(p.GetCodPrazo());
    // An empty code in the returned condition means that it was not found. The value is cleared in
    // the receivable and in the closing record together, so that the two keep agreeing.
    if (condicao->GetCodigo().isEmpty()) {
        sql::AvisaCodigoDesconhecido(QStringLiteral("Condição de pagamento"), p.GetCodPrazo());
        receber.SetValor(0);
        encerramento.SetVlrReceber(0);
        return;
    }
    // Ownership passes to the receivable here, so condicao must not be used below. The condition
    // is in place before the instalments are generated.
    receber.SetCondPag(std::move(condicao));
    receber.GeraParcelas(sql::MovimentoImpressora());
}

// The instalments typed in the order, up to the first without a due date.
void TDmFireBird::CarregaParcelasPedido(TEncerramento& encerramento)
{
    auto q = CriaQuery(QStringLiteral("select * from ParcPedC where ") + kChavePedido);
    DefinePedido(*q, *encerramento.GetPedido());
    q->Abre();
    // Without a row, the value and customer already set by CarregaReceberPedido stay, and the
    // instalment list is not touched.
    if (q->Eof())
        return;
    TReceber& receber = *encerramento.GetReceber();
    receber.SetDigitado(true);
    receber.GetCondPag()->SetCodigo(QString());
    receber.SetCodCliente(encerramento.GetCliente()->GetCodCliente());
    receber.GetParcelas()->Limpa();
    // One row holds up to 24 instalments in numbered column pairs. The suffix is padded to two
    // digits, so n = 3 reads VENCPARC03 and VLRPARC03.
    for (int n = 1; n <= 24; ++n) {
        const QString sufixo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString vencimento = Texto(*q, ("VENCPARC" + sufixo).toLatin1().constData());
        if (vencimento.isEmpty())
            break;
        auto parcela = std::make_unique<TParc>();
        parcela->SetDtVencimento(vencimento);
        parcela->SetValor(Numero(*q, ("VLRPARC" + sufixo).toLatin1().constData()));
        receber.GetParcelas()->Add(std::move(parcela));
    }
    // The receivable keeps the value of the billing row, whatever the typed instalments add up to.
    receber.SetValor(encerramento.GetVlrReceber());
}

void TDmFireBird::CarregaChequesPedido(TEncerramento& encerramento, const QString& origem)
{
    auto q = CriaQuery(QStringLiteral("select * from PreTerc where CodEmpresa = :PCodEmpresa and "
                                      "NumDocOrig = :PNumDocOrig"));
    // The cheques are searched under the module's company, not under the company the order
    // carries.
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
    q->DefineTexto(QStringLiteral("PNumDocOrig"), origem);
    q->Abre();
    for (; !q->Eof(); q->Proximo()) {
        auto cheque = std::make_unique<TCheque>();
        cheque->SetDtEmissao(Texto(*q, "Dt_Emissao"));
        cheque->SetDtEntrada(Texto(*q, "Dt_Entrada"));
        cheque->SetCliente(Texto(*q, "Sacado"));
        cheque->SetCnpjCpf(Texto(*q, "CgcCpf"));
        cheque->SetTelefone(Texto(*q, "TeleFone"));
        cheque->SetBanco(Texto(*q, "CodBanco"));
        cheque->SetNomeBanco(Texto(*q, "NomeBanco"));
        cheque->SetAgencia(Texto(*q, "CodAgen"));
        cheque->SetConta(Texto(*q, "Conta"));
        cheque->SetNumCheque(Texto(*q, "NumCheque"));
        cheque->SetValor(Numero(*q, "VlrCheque"));
        cheque->SetNumAutorizacao(Texto(*q, "NumAutorizacao"));
        encerramento.GetCheques()->Adiciona(std::move(cheque));
    }
}

// Each agreement row carries its own value; a row whose code the register does not know
// is left out and its value stays to be paid.
void TDmFireBird::CarregaConveniosPedido(TEncerramento& encerramento)
{
    // The left join keeps rows whose code is missing from CartCon, with a null tipo, so that the
    // loop can report them. An inner join would drop them without a word. Rows of tipo 1 are left
    // to CarregaCartoesPedido.
    auto q = CriaQuery(QStringLiteral("select c.Convenio, c.Matricula, c.Conveniado, c.Valor, k.tipo from "
                                      "ConvEnceFat c left join CartCon k on k.codigo = c.Convenio where "
                                      "c.CodEmpresa = :PCodEmpresa and c.TipoPedido = :PTipoPedido and "
                                      "c.CodPedido = :PCodPedido and (k.tipo = '2' or k.tipo is null) "
                                      "order by c.Convenio, c.Matricula"));
    DefinePedido(*q, *encerramento.GetPedido());
    q->Abre();
    const QString documento = sql::DocumentoCupom(sql::ChavesDoCupom());
    // The total from the billing row is replaced by the sum of the accepted rows. With a known row
    // of 100.00 and an unknown one of 50.00 it ends at 100.00.
    encerramento.SetVlrConvenio(0);
    for (int n = 0; !q->Eof(); q->Proximo()) {
        const QString codigo = Texto(*q, "Convenio");
        const double valor = Numero(*q, "Valor");
        auto c = BuscaConvenio(codigo);
        if (Texto(*q, "tipo").isEmpty() || c->GetCodConvenio().isEmpty()) {
            sql::AvisaCodigoDesconhecido(QStringLiteral("Convênio"), codigo);
            continue;
        }
        c->SetMatricula(Texto(*q, "Matricula"));
        c->SetNomeAssociado(Texto(*q, "Conveniado"));
        c->SetVlrConvenio(valor);
        c->SetValor(valor);
        // The counter moves only for accepted rows, so skipped ones leave no gap in the document
        // numbers.
        c->SetDocumento(sql::DocumentoConvenio(n++, documento));
        c->GeraParcelas(sql::MovimentoImpressora());
        encerramento.GetConvenios()->Add(std::move(c));
        encerramento.SetVlrConvenio(encerramento.GetVlrConvenio() + valor);
    }
}

void TDmFireBird::CarregaCartoesPedido(TEncerramento& encerramento)
{
    // The inner join can leave unknown codes out because the agreement loader has already reported
    // them.
    auto q = CriaQuery(QStringLiteral("select c.Convenio, c.Matricula, c.Conveniado, c.Valor from ConvEnceFat c "
                                      "inner join CartCon k on k.codigo = c.Convenio where c.CodEmpresa = "
                                      ":PCodEmpresa and c.TipoPedido = :PTipoPedido and c.CodPedido = :PCodPedido "
                                      "and k.tipo = '1' order by c.Convenio, c.Matricula"));
    DefinePedido(*q, *encerramento.GetPedido());
    q->Abre();
    TColCartoes& cartoes = *encerramento.GetCartoesImportados();
    for (; !q->Eof(); q->Proximo()) {
        auto cartao = std::make_unique<TCartao>();
        cartao->SetCodConvenio(Texto(*q, "Convenio"));
        cartao->SetMatricula(Texto(*q, "Matricula"));
        cartao->SetNomeAssociado(Texto(*q, "Conveniado"));
        cartao->SetVlrConvenio(Numero(*q, "Valor"));
        // Tested before the card is added, so only the first card entering an empty list fills the
        // single value and code fields. Both are read from the card before it is moved away.
        if (cartoes.Vazia()) {
            encerramento.SetVlrCartaoImportado(cartao->GetVlrConvenio());
            encerramento.SetCodCartaoImportado(cartao->GetCodConvenio());
        }
        cartoes.Add(std::move(cartao));
    }
}
