/*
 * Works out amounts and the customer for the closing screen from the sale's items and the
 * database. The price-table adjustment and the customer lookup only return their findings, while
 * the benefit agreement is written into the closing record. That record also holds the share last
 * entered, which is how a repeated call finds the agreement to replace.
 */
#include "closing/encerramento/PdvEncBeneficio.h"

#include "closing/kit/ChaveDocumento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/ColunasPermitidas.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"

namespace {

const QString kSemCliente = QStringLiteral("00000000");

} // namespace

std::optional<qint64> AjusteTabelaPreco(int tabela, const TColProdutos& itens, TDmPdvFisc& dados)
{
    if (tabela == 1)
        return std::nullopt;
    const std::optional<TColunaProduto> coluna = TColunaProduto::De(QStringLiteral("PRECO") + QString::number(tabela));
    if (!coluna)
        return std::nullopt;
    double soma = 0;
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        const TProduto* item = itens.GetItem(i);
        if (!item->GetCancelado())
            soma += dados.BuscaValorCampoProduto(*coluna, item->GetCodProd()) * item->GetQuantidade();
    }
    // A table sum of 18.00 against a gross total of 20.00 gives 1800 - 2000 = -200 cents; a dearer
    // table gives a positive figure.
    return EmCentavos(soma) - EmCentavos(itens.TotalBruto());
}

ClienteDoDocumento BuscaClienteDoDocumento(const QString& documento, TDmPdvFisc& dados)
{
    QString digitos = documento;
    digitos.remove(u'-').remove(u'/').remove(u'.');
    const TFuncoesVorpane& f = *Funcoes();
    // The punctuation is already gone, so "123.456.789-09" is checked as "12345678909", first as
    // one kind of document and then as the other.
    if (!f.ValidaCpfCnpj(digitos, QStringLiteral("F")) && !f.ValidaCpfCnpj(digitos, QStringLiteral("J")))
        return {kSemCliente, false};
    ClienteDoDocumento r;
    dados.BuscaClientePorCpf(digitos, r.codigo);
    // Set for a valid document whatever the lookup found.
    r.documentoUsado = true;
    return r;
}

namespace {

// Finds the agreement an earlier call entered by its code and by the recorded share, compared in
// whole cents so that fractions of a double cannot hide a match. Gives -1 when no share is
// recorded or nothing matches.
int IndiceDoBeneficio(const TEncerramento& enc, const QString& convenio)
{
    const qint64 lancado = EmCentavos(enc.GetVlrConvenioBeneficio());
    if (lancado == 0)
        return -1;
    const TColConvenios& convenios = *enc.GetConvenios();
    for (int i = convenios.Count() - 1; i >= 0; --i) {
        const TConvenio* c = convenios.GetItem(i);
        if (c->GetCodConvenio() == convenio && EmCentavos(c->GetVlrConvenio()) == lancado)
            return i;
    }
    return -1;
}

} // namespace

std::optional<qint64> LancaConvenioBeneficio(TEncerramento& enc, const TColProdutos& itens, TDmPdvFisc& dados,
                                             const DadosConvenioBeneficio& d)
{
    // This exit and the next come before any change, so the closing record stays as it was.
    if (EmCentavos(itens.TotalClienteNovartis()) == 0)
        return std::nullopt;
    std::unique_ptr<TConvenio> convenio = dados.BuscaConvenio(d.convenio);
    if (!convenio) // an agreement without its register could not be recorded
        return std::nullopt;
    TColConvenios& convenios = *enc.GetConvenios();
    if (const int anterior = IndiceDoBeneficio(enc, convenio->GetCodConvenio()); anterior >= 0)
        convenios.Remove(anterior);
    const double valor = itens.TotalPrecoNovartis() - itens.TotalClienteNovartis();
    convenio->SetVlrConvenio(valor);
    convenio->SetValor(valor);
    // The count is taken after the removal: with two agreements, one of them the earlier benefit,
    // the key is built from 1, not 2.
    convenio->SetDocumento(ChaveDocumento(convenios.Count(), d.pdv, d.coo));
    convenio->GeraParcelas(d.movimento);
    convenios.Add(std::move(convenio));
    // The next call looks for this amount, so it must equal the one given to the agreement above.
    enc.SetVlrConvenioBeneficio(valor);
    return EmCentavos(valor);
}
