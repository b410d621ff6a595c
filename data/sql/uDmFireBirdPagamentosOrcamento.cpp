// The payments a quote carries, loaded into the closing record when the sale is closed:
// agreements, a card network, financing, cash, receivable and its instalments.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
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

// Rounds to two decimals, so that amounts are subtracted from each other as whole cents.
double R2(double valor)
{
    return sql::FuncoesModulo().ArredondaDecimais(2, valor);
}

// A quote read from a DAV file brings its agreements: each gets its document and instalment.
void NumeraConveniosDav(TColConvenios& convenios, const QString& documento)
{
    // The position goes to DocumentoConvenio counted from zero, which gives each agreement its own
    // argument.
    for (int n = 0; n < convenios.Count(); ++n) {
        TConvenio& c = *convenios.GetItem(n);
        c.SetDocumento(sql::DocumentoConvenio(n, documento));
        c.GeraParcelas(sql::MovimentoImpressora());
        // An agreement that brought no registration takes its place in the list, counted from 1:
        // the third one gets "3".
        if (c.GetMatricula().isEmpty())
            c.SetMatricula(QString::number(n + 1));
    }
}

} // namespace

// Three routes fill the record: a quote from a DAV file, the normal closing and the quick closing.
// They all end in CarregaReceberOrcamento, which works from the receivable amount left by the
// route taken. The closing record must already hold a quote, since it is used without a test.
void TDmFireBird::CarregaPagamentosOrcamento(TEncerramento& encerramento)
{
    TOrcamento& o = *encerramento.GetOrcamento();
    // Set before the loading starts, so it stays set even when a code is refused further on.
    o.SetPagamentosCarregados(true);
    const QString documento = sql::DocumentoCupom(sql::ChavesDoCupom());
    // The agreements are already in the closing record on this route; they get their numbers here,
    // and no amount is divided.
    if (o.GetArquivoDav()) {
        NumeraConveniosDav(*encerramento.GetConvenios(), documento);
    } else if (Params().ParamEcf.EncerramentoRapido != u"S") {
        // A closing screen opened again loads the quote once more: its lists start over.
        encerramento.GetConvenios()->Limpa();
        encerramento.GetFinanciamentos()->Limpa();
        // Agreements and financing are loaded before the rest is divided, because
        // DivideRestoOrcamento subtracts what these two put in the record. Each answers the amount
        // it could not load, and the two are added up.
        double naoCarregado = CarregaConveniosOrcamento(encerramento, documento);
        naoCarregado += CarregaFinanciamentos(encerramento, o.GetCodEmpresa(), o.GetCodigo(), QStringLiteral("99"));
        // DivideRestoOrcamento reads this net amount, so it has to be set first.
        encerramento.SetVlrFinLiq(encerramento.GetFinanciamentos()->TotalLiquido());
        DivideRestoOrcamento(encerramento, naoCarregado);
    } else {
        PagamentoRapidoOrcamento(encerramento);
    }
    // Comes last because the routes above decide how much is receivable.
    CarregaReceberOrcamento(encerramento);
}

// The card network and the agreements of the quote's terms; answers the amount of the rows
// whose code the register does not know, which stays to be paid.
double TDmFireBird::CarregaConveniosOrcamento(TEncerramento& encerramento, const QString& documento)
{
    const TOrcamento& o = *encerramento.GetOrcamento();
    // The left join keeps agreements whose code is not in CartCon. Their type comes back empty, so
    // they are reported and counted below; an inner join would lose them without a word.
    auto q = CriaQuery(QStringLiteral(
        "select c.CodConvenio, c.Valor, k.tipo from OrcConvenio c left join CartCon k on k.codigo = c.CodConvenio "
        "where c.CodEmpresa = :PCodEmpresa and c.CodOrc = :PCodOrc and c.Sequencia = 2 and "
        "(c.CodPrazo = :PCodPrazo or c.CodPrazo = :PCodPrazo2) order by c.Sequencia"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), o.GetCodEmpresa());
    q->DefineTexto(QStringLiteral("PCodOrc"), o.GetCodigo());
    q->DefineTexto(QStringLiteral("PCodPrazo"), o.GetCodPrazo());
    q->DefineTexto(QStringLiteral("PCodPrazo2"), o.GetCodPrazo2());
    q->Abre();
    // Starts from zero because the loop adds each agreement to it.
    encerramento.SetVlrConvenio(0);
    double naoCarregado = 0;
    bool temCartao = false;
    for (; !q->Eof(); q->Proximo()) {
        const QString codigo = Texto(*q, "CodConvenio");
        const QString tipo = Texto(*q, "tipo");
        const double valor = Numero(*q, "Valor");
        if (tipo == u"1") {
            // Only the first card code is kept. The amounts of these rows go into neither the
            // agreements nor the returned sum, so they stay in the rest that DivideRestoOrcamento
            // shares out.
            if (!temCartao)
                encerramento.SetCodCartaoImportado(codigo);
            temCartao = true;
            continue;
        }
        // A code of another type, one the register does not return and one that comes back with an
        // empty code are treated alike: a notice is shown and the amount goes into the returned
        // sum.
        auto c = tipo == u"2" ? BuscaConvenio(codigo) : nullptr;
        if (!c || c->GetCodConvenio().isEmpty()) {
            sql::AvisaCodigoDesconhecido(QStringLiteral("Convênio"), codigo);
            naoCarregado += valor;
            continue;
        }
        c->SetNomeAssociado(o.GetCodCliente());
        c->SetMatricula(QString());
        c->SetVlrConvenio(valor);
        c->SetValor(valor);
        c->SetDocumento(documento);
        c->GeraParcelas(sql::MovimentoImpressora());
        encerramento.GetConvenios()->Add(std::move(c));
        // Uses the local amount, because c was moved into the list on the line before and is now
        // null.
        encerramento.SetVlrConvenio(encerramento.GetVlrConvenio() + valor);
    }
    return naoCarregado;
}

// What agreements and financing leave goes to cash or receivable by the quote's terms.
void TDmFireBird::DivideRestoOrcamento(TEncerramento& encerramento, double naoCarregado)
{
    const TOrcamento& o = *encerramento.GetOrcamento();
    const double financiado = encerramento.GetVlrFinLiq();
    const double convenios = encerramento.GetConvenios()->Total();
    // With a total of 100.00, 30.00 financed, 20.00 in agreements and 10.00 not loaded, the rest
    // is 40.00. The amount not loaded is taken off too, so that it is not quietly put on cash or
    // receivable.
    const double resto = R2(o.GetTotal()) - R2(financiado) - R2(convenios) - R2(naoCarregado);
    // The codes are compared as text, so "000" falls in this cash branch and "001" does not. An
    // empty code would also sort below "001"; the first test sends it to the receivable branch
    // instead.
    if (!o.GetCodPrazo().isEmpty() && o.GetCodPrazo() < QLatin1String("001")) {
        encerramento.SetVlrDinheiro(resto);
        // Second terms split the cash only when there is neither financing nor agreement. A rest
        // of 100.00 with an instalment of 60.00 gives 60.00 receivable and 40.00 cash; an
        // instalment of 0 leaves it all in cash.
        if (o.GetCodPrazo2() != u"000" && financiado == 0 && convenios == 0) {
            const double parcela = ParcelaEntradaOrcamento(o);
            encerramento.SetVlrReceber(parcela);
            encerramento.SetVlrDinheiro(R2(resto) - R2(parcela));
        }
        return;
    }
    encerramento.SetVlrReceber(resto);
    // The mirror case: the instalment is the cash part and the remainder is receivable, so 100.00
    // with an instalment of 30.00 gives 30.00 cash and 70.00 receivable. The remainder is rounded
    // to the configured number of decimals, not to a fixed two.
    if (o.GetCodPrazo2() == u"000") {
        const double parcela = ParcelaEntradaOrcamento(o);
        encerramento.SetVlrDinheiro(parcela);
        encerramento.SetVlrReceber(
            sql::FuncoesModulo().ArredondaDecimais(Params().LocalConfig.NDECIMAISVALOR, R2(resto) - parcela));
    }
}

// The first instalment of the quote's second terms.
double TDmFireBird::ParcelaEntradaOrcamento(const TOrcamento& orcamento)
{
    auto q = CriaQuery(QStringLiteral("select VlrParc01_2 from OrcCabe where CodEmpresa = :PCodEmpresa and "
                                      "CodOrc = :PCodOrc and (CodPrazo = :PCodPrazo or CodPrazo2 = :PCodPrazo2)"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), orcamento.GetCodEmpresa());
    q->DefineTexto(QStringLiteral("PCodOrc"), orcamento.GetCodigo());
    q->DefineTexto(QStringLiteral("PCodPrazo"), orcamento.GetCodPrazo());
    q->DefineTexto(QStringLiteral("PCodPrazo2"), orcamento.GetCodPrazo2());
    q->Abre();
    // A quote that is not found answers 0, so the callers split nothing off.
    return q->Eof() ? 0 : Numero(*q, "VlrParc01_2");
}

// The quick closing puts the whole total on the one means of the quote's payment form.
void TDmFireBird::PagamentoRapidoOrcamento(TEncerramento& encerramento)
{
    const TOrcamento& o = *encerramento.GetOrcamento();
    auto q = CriaQuery(QStringLiteral("select TipoPagto from ForPgto where CodForma = :PCodForma"));
    q->DefineTexto(QStringLiteral("PCodForma"), o.GetCodForma());
    q->Abre();
    // A payment form that is not registered counts as type 0 and so is paid in cash.
    const int tipo = q->Eof() ? 0 : q->CampoPorNome(QStringLiteral("TipoPagto")).Inteiro();
    const double total = o.GetTotal();
    switch (tipo) {
    case 0:
    case 1:
    case 6:
        encerramento.SetVlrDinheiro(total);
        break;
    case 2:
        encerramento.SetVlrConvenio(total);
        break;
    case 3:
        // The gross and the net financed amounts are both set, as no financing rows are read on
        // this route to work out a net total.
        encerramento.SetVlrFinanceira(total);
        encerramento.SetVlrFinLiq(total);
        break;
    case 4:
        encerramento.SetVlrCheque(total);
        break;
    case 5:
        encerramento.SetVlrReceber(total);
        break;
    // Another type puts the total on no means of payment, so it is still to be paid.
    default:
        break;
    }
}

// Turns the receivable amount into instalments. A quote from the database may have instalments of
// its own, while one from a DAV file gets them from its payment terms.
void TDmFireBird::CarregaReceberOrcamento(TEncerramento& encerramento)
{
    // A rest below zero is brought to zero, so -5.00 becomes 0, and the receivable record is left
    // untouched.
    if (encerramento.GetVlrReceber() <= 0) {
        encerramento.SetVlrReceber(0);
        return;
    }
    TOrcamento& o = *encerramento.GetOrcamento();
    TReceber& receber = *encerramento.GetReceber();
    // The client is the one of the closing record, not the one written in the quote.
    receber.SetCodCliente(encerramento.GetCliente()->GetCodCliente());
    if (!o.GetArquivoDav()) {
        CarregaParcelasOrcamento(encerramento);
        return;
    }
    auto condicao = BuscaCondPag(o.GetCodPrazo());
    // Terms that are not found are recognised by an empty code. The amount is then taken off
    // receivable and put on no other means, so it stays to be paid.
    if (condicao->GetCodigo().isEmpty()) {
        sql::AvisaCodigoDesconhecido(QStringLiteral("Condição de pagamento"), o.GetCodPrazo());
        encerramento.SetVlrReceber(0);
        return;
    }
    receber.SetCondPag(std::move(condicao));
    // Terms and amount are both in the record before the instalments are generated from it.
    receber.SetValor(encerramento.GetVlrReceber());
    receber.GeraParcelas(sql::MovimentoImpressora());
}

// The instalments typed in the quote; without them the terms build them, or, for terms
// that need instalments, the amount is paid in cash.
void TDmFireBird::CarregaParcelasOrcamento(TEncerramento& encerramento)
{
    TOrcamento& o = *encerramento.GetOrcamento();
    TReceber& receber = *encerramento.GetReceber();
    // The subquery brings the list of terms from ParaFat along with the quote's row, limited to
    // one row because it stands as a single column.
    auto q = CriaQuery(QStringLiteral("select o.*, (select first 1 f.PrazosSemParcelas from ParaFat f) as "
                                      "PrazosSemParcelas from OrcCabe o where o.CodEmpresa = :PCodEmpresa and "
                                      "o.CodOrc = :PCodOrc"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
    q->DefineTexto(QStringLiteral("PCodOrc"), o.GetCodigo());
    q->Abre();
    const double primeira = q->Eof() ? 0 : Numero(*q, "VlrParc01");
    const QString semParcelas = q->Eof() ? QString() : Texto(*q, "PrazosSemParcelas");
    // No typed instalment and terms missing from PrazosSemParcelas: the receivable amount moves to
    // cash. With 20.00 already in cash and 50.00 receivable, cash becomes 70.00 and receivable 0.
    if (primeira <= 0 && !sql::FuncoesModulo().ContemTexto(o.GetCodPrazo(), semParcelas)) {
        // What an earlier rule already put in cash stays there.
        encerramento.SetVlrDinheiro(encerramento.GetVlrDinheiro() + encerramento.GetVlrReceber());
        encerramento.SetVlrReceber(0);
        // The quote stops naming terms, since nothing is left to be paid by them.
        o.SetCodPrazo(QString());
        return;
    }
    // Reached when the terms are in the list, so the instalments can be generated from them.
    if (primeira <= 0) {
        auto condicao = BuscaCondPag(o.GetCodPrazo());
        if (condicao->GetCodigo().isEmpty()) {
            sql::AvisaCodigoDesconhecido(QStringLiteral("Condição de pagamento"), o.GetCodPrazo());
            encerramento.SetVlrReceber(0);
            return;
        }
        receber.SetValor(encerramento.GetVlrReceber());
        receber.SetCondPag(std::move(condicao));
        receber.GeraParcelas(sql::MovimentoImpressora());
        return;
    }
    // From here the typed instalments stand in place of the terms: the record is marked as typed
    // and the terms code is emptied. Clearing the list keeps a second load from adding the same
    // instalments again.
    receber.SetDigitado(true);
    receber.GetCondPag()->SetCodigo(QString());
    receber.GetParcelas()->Limpa();
    // The columns end in 01 to 06, so n = 1 reads VLRPARC01 and VENCPARC01. The first column
    // without an amount ends the reading: 50, 50, 0, 30 gives two instalments.
    for (int n = 1; n <= 6; ++n) {
        const QString sufixo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        // The temporary byte array lives until the end of this statement, long enough for the
        // call; the pointer must not be kept in a variable.
        const double valor = Numero(*q, ("VLRPARC" + sufixo).toLatin1().constData());
        if (valor <= 0)
            break;
        auto parcela = std::make_unique<TParc>();
        parcela->SetDtVencimento(Texto(*q, ("VENCPARC" + sufixo).toLatin1().constData()));
        parcela->SetValor(valor);
        receber.GetParcelas()->Add(std::move(parcela));
    }
}

// Adds the financing rows of one sale to the closing record and answers the amount of those whose
// company is not registered. The list is not cleared here and the net total is not set;
// CarregaPagamentosOrcamento does both around the call.
double TDmFireBird::CarregaFinanciamentos(TEncerramento& encerramento, const QString& empresa, const QString& codigo,
                                          const QString& tipo)
{
    const bool web = Params().ParamEcf.UsaSistemaWeb;
    // TacEmpresa is asked for only with the web system, and the same flag guards its reading
    // below, so the two must change together. The join needs company, payment description and plan
    // to match; a financing row without such a plan is not returned and enters neither sum.
    auto q = CriaQuery(
        QStringLiteral(
            "select f.CodFinanceira, f.CodPlano, f.ValorFinanciado, f.ValorMensalidade, f.DescFormaPgto, "
            "p.SeguroFinanciamento, p.Tac%1 from Financiamento f inner join PlanosFinanc p on "
            "p.CodFinanceira = f.CodFinanceira and p.DescFormaPgto = f.DescFormaPgto and p.CodPlano = f.CodPlano "
            "where f.CodEmpresa = :PCodEmpresa and f.CodVenda = :PCodVenda and f.TipoVenda = :PTipoVenda")
            .arg(web ? QStringLiteral(", p.TacEmpresa") : QString()));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PCodVenda"), codigo);
    q->DefineTexto(QStringLiteral("PTipoVenda"), tipo);
    q->Abre();
    encerramento.SetVlrFinanceira(0);
    double naoCarregado = 0;
    for (; !q->Eof(); q->Proximo()) {
        const double financiado = Numero(*q, "ValorFinanciado");
        auto financiamento = BuscaFinanceira(Texto(*q, "CodFinanceira"));
        if (!financiamento) {
            sql::AvisaCodigoDesconhecido(QStringLiteral("Financeira"), Texto(*q, "CodFinanceira"));
            // Handed back to the caller so that the rest is reduced by it, as with an unknown
            // agreement.
            naoCarregado += financiado;
            continue;
        }
        auto plano = std::make_unique<TPlano>();
        plano->SetCodPlano(Texto(*q, "CodPlano"));
        plano->SetTac(Numero(*q, "Tac"));
        plano->SetDescricao(Texto(*q, "DescFormaPgto"));
        plano->SetSeguroFinanciamento(Numero(*q, "SeguroFinanciamento"));
        if (web)
            plano->SetTacLoja(Numero(*q, "TacEmpresa"));
        // The plan is complete before it is handed over; after the move the local pointer is null.
        financiamento->SetPlano(std::move(plano));
        financiamento->SetValorFinanciado(financiado);
        financiamento->SetValorMensalidade(Numero(*q, "ValorMensalidade"));
        encerramento.GetFinanciamentos()->Add(std::move(financiamento));
        // The gross total grows only by the rows that were loaded.
        encerramento.SetVlrFinanceira(encerramento.GetVlrFinanceira() + financiado);
    }
    return naoCarregado;
}
