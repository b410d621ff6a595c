/*
 * Gathers the stock of the products and writes it as one header, one E2 line per item and one
 * trailer. The items come from a registered reader when it delivers them, and otherwise from the
 * data module's product and stock queries. Both sources return the same list type, so the writing
 * loop does not depend on which one answered. The reader is shared by the whole process and has to
 * be registered before the run that should use it.
 */
#include "fiscal/GeraArqEletronicoEstoque.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classProduto.h"
#include "fiscal/CamposFiscais.h"
#include "fiscal/Filial.h"

#include <cmath>

namespace fiscal {

namespace {

LeitorItensEstoque& LeitorInstalado()
{
    // Built on first use, so registration does not depend on the order in which static objects
    // start. Until then it is an empty function.
    static LeitorItensEstoque leitor;
    return leitor;
}

TItensEstoque ItensDoCadastro(TDmPdvFisc& dm)
{
    TItensEstoque itens;
    // A null collection is treated as no products and gives an empty list.
    const std::unique_ptr<TColProdutos> produtos = dm.BuscaProdutosAtivos(2);
    if (!produtos)
        return itens;
    // Stocks are matched to products by position, so the list must keep the order of the
    // collection. A missing entry reads as 0 through value(i).
    const QList<double> estoques = dm.ConsultaEstoques(*produtos);
    itens.reserve(size_t(produtos->NumeroItens()));
    for (int i = 0; i < produtos->NumeroItens(); ++i) {
        const TProduto& p = *produtos->GetItem(i);
        itens.push_back({p.GetCodProd(), p.GetDescricao(), p.GetUnidadeSaida(), estoques.value(i)});
    }
    return itens;
}

TItensEstoque ItensEstoque(TDmPdvFisc& dm)
{
    // Two cases lead to the fallback: no reader registered, or a reader answering nullopt. A
    // reader that answers with an empty list is believed, and the queries are not run.
    if (LeitorInstalado())
        if (std::optional<TItensEstoque> itens = LeitorInstalado()(dm))
            return std::move(*itens);
    return ItensDoCadastro(dm);
}

} // namespace

void RegistraLeitorEstoque(LeitorItensEstoque leitor)
{
    LeitorInstalado() = std::move(leitor);
}

void GeraArquivoEstoque(const QString& inscMunicipal, const Avanco& avanco)
{
    const QString caminho = Funcoes()->PastaArquivosFiscais() + QStringLiteral("ArqEstoque.txt");
    // Done before the branch and the items are looked up, so a failure there cannot leave an old
    // file to be taken for the new one.
    RemoveAnterior(caminho);
    const std::unique_ptr<TFilial> filial = ExigeFilial();
    const TItensEstoque itens = ItensEstoque(*DmPdvFisc());
    TArquivoFiscal arquivo(caminho, TamanhosEletronicos(QStringLiteral("E"), 103));
    EscreveCabecalho(arquivo, QStringLiteral("E1"), *filial, InscricaoEstadual::SemPontoNemHifen, inscMunicipal);
    const Campo cnpj = CampoCnpj(*filial);
    const QString data = ImpressoraFiscal()->DataMovimento().toString(QStringLiteral("ddMMyyyy"));
    const int n = int(itens.size());
    for (int i = 0; i < n; ++i) {
        const TItemEstoque& item = itens[size_t(i)];
        // The layout has no sign: the quantity is written as its absolute value.
        arquivo.Adiciona(QStringLiteral("E2"), {cnpj,
                                                {QStringLiteral("código"), 14, X(item.codProd, 14)},
                                                {QStringLiteral("descrição"), 50, X(item.descricao, 50)},
                                                {QStringLiteral("unidade"), 6, X(item.unidade, 6)},
                                                {QStringLiteral("quantidade"), 9, V(std::fabs(item.estoque), 9)},
                                                {QStringLiteral("data do movimento"), 8, data}});
        // The callback is optional. It counts from 1, so the last call reports n of n.
        if (avanco)
            avanco(i + 1, n);
    }
    EscreveTrailer(arquivo, QStringLiteral("E9"), *filial, InscricaoEstadual::SemPontoNemHifen, QStringLiteral("E2"));
    arquivo.Grava();
    MostraMensagem(QStringLiteral("Arquivo gerado com sucesso em ") + caminho + QLatin1Char('.'), mtInformacao);
}

} // namespace fiscal
