/*
 * Derives closing amounts from the sale's items and finds the customer behind a typed document.
 * Sums are made in reais and turned into cents before they are compared or returned. The benefit
 * agreement is kept between calls by address, document and amount, so a later call can take the
 * earlier one out of both the collection and the running amount before adding its replacement.
 */
#include "closing/PdvEncBeneficio.h"

#include "closing/kit/ChaveDocumento.h"
#include "core/ColunasPermitidas.h"
#include "core/Contexto.h"
#include "core/FuncoesNumeros.h"
#include "core/classConvenio.h"
#include "core/classEncerramento.h"
#include "core/classFuncoesVorpane.h"
#include "core/classProduto.h"
#include "core/uDmPdvFisc.h"

namespace {

const QString kSemCliente = QStringLiteral("00000000");

} // namespace

std::optional<qint64> AjusteTabelaPreco(int tabela, const TColProdutos& itens, TDmPdvFisc& dados)
{
    if (tabela == 1)
        return std::nullopt;
    // The number becomes a column name, 3 giving PRECO3, and only a name the column type accepts
    // reaches the query.
    const std::optional<TColunaProduto> coluna = TColunaProduto::De(QStringLiteral("PRECO") + QString::number(tabela));
    if (!coluna)
        return std::nullopt;
    double soma = 0;
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        const TProduto* item = itens.GetItem(i);
        if (!item->GetCancelado())
            soma += dados.BuscaValorCampoProduto(*coluna, item->GetCodProd()) * item->GetQuantidade();
    }
    // Negative when the table is cheaper: 2 units at 9.50 against a gross of 20.00 give 1900 -
    // 2000 = -100.
    return EmCentavos(soma) - EmCentavos(itens.TotalBruto());
}

ClienteDoDocumento BuscaClienteDoDocumento(const QString& documento, TDmPdvFisc& dados)
{
    QString digitos = documento;
    digitos.remove(u'-').remove(u'/').remove(u'.');
    const TFuncoesVorpane& f = *Funcoes();
    if (!f.ValidaCpfCnpj(digitos, QStringLiteral("F")) && !f.ValidaCpfCnpj(digitos, QStringLiteral("J")))
        return {kSemCliente, false};
    ClienteDoDocumento r;
    dados.BuscaClientePorCpf(digitos, r.codigo);
    // Set for a valid document whatever the lookup returns.
    r.documentoUsado = true;
    return r;
}

int TConvenioBeneficio::IndiceLancado(TEncerramento& enc) const
{
    const TColConvenios& convenios = *enc.GetConvenios();
    for (int i = 0; i < convenios.Count(); ++i) {
        const TConvenio* c = convenios.GetItem(i);
        // The remembered pointer is only compared, never followed, as its agreement may be gone;
        // the document guards against another agreement at the same address.
        if (c == lancado_ && c->GetDocumento() == documento_)
            return i;
    }
    return -1;
}

qint64 TConvenioBeneficio::Lanca(TEncerramento& enc, const TColProdutos& itens, TDmPdvFisc& dados, const Dados& d,
                                 qint64 atual)
{
    if (EmCentavos(itens.TotalClienteNovartis()) == 0)
        return atual;
    TColConvenios& convenios = *enc.GetConvenios();
    if (const int anterior = IndiceLancado(enc); anterior >= 0) {
        convenios.Remove(anterior);
        // With 5000 shown and 1200 added earlier, 3800 remains; a new share of 1500 then returns
        // 5300. If the register lookup fails, 3800 is returned.
        atual -= valor_;
    }
    std::unique_ptr<TConvenio> convenio = dados.BuscaConvenio(d.convenio);
    if (!convenio) // an agreement without its register could not be recorded
        return atual;
    const double valor = itens.TotalPrecoNovartis() - itens.TotalClienteNovartis();
    convenio->SetVlrConvenio(valor);
    convenio->SetValor(valor);
    convenio->SetDocumento(ChaveDocumento(convenios.Count(), d.pdv, d.coo));
    convenio->GeraParcelas(d.movimento);
    // Address and document are taken before the move below, which hands ownership to the
    // collection and leaves this pointer null.
    lancado_ = convenio.get();
    documento_ = convenio->GetDocumento();
    valor_ = EmCentavos(valor);
    convenios.Add(std::move(convenio));
    return atual + valor_;
}
