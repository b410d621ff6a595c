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

void GeraArquivoEstoque(const QString& inscMunicipal, const Avanco& avanco)
{
    const QString caminho = Funcoes()->PastaArquivosFiscais() + QStringLiteral("ArqEstoque.txt");
    RemoveAnterior(caminho);
    const std::unique_ptr<TFilial> filial = ExigeFilial();
    const std::unique_ptr<TColProdutos> produtos = DmPdvFisc()->BuscaProdutosAtivos(2);
    TArquivoFiscal arquivo(caminho, TamanhosEletronicos(QStringLiteral("E"), 103));
    EscreveCabecalho(arquivo, QStringLiteral("E1"), *filial, InscricaoEstadual::SemPontoNemHifen, inscMunicipal);
    const Campo cnpj = CampoCnpj(*filial);
    const QString data = ImpressoraFiscal()->DataMovimento().toString(QStringLiteral("ddMMyyyy"));
    const int n = produtos ? produtos->NumeroItens() : 0;
    const QList<double> estoques = produtos ? DmPdvFisc()->ConsultaEstoques(*produtos) : QList<double>();
    for (int i = 0; i < n; ++i) {
        TProduto& p = *produtos->GetItem(i);
        // The layout has no sign: the quantity is written as its absolute value.
        const double estoque = std::fabs(estoques.value(i));
        arquivo.Adiciona(QStringLiteral("E2"), {cnpj,
                                                {QStringLiteral("código"), 14, X(p.GetCodProd(), 14)},
                                                {QStringLiteral("descrição"), 50, X(p.GetDescricao(), 50)},
                                                {QStringLiteral("unidade"), 6, X(p.GetUnidadeSaida(), 6)},
                                                {QStringLiteral("quantidade"), 9, V(estoque, 9)},
                                                {QStringLiteral("data do movimento"), 8, data}});
        if (avanco)
            avanco(i + 1, n);
    }
    EscreveTrailer(arquivo, QStringLiteral("E9"), *filial, InscricaoEstadual::SemPontoNemHifen, QStringLiteral("E2"));
    arquivo.Grava();
    MostraMensagem(QStringLiteral("Arquivo gerado com sucesso em ") + caminho + QLatin1Char('.'), mtInformacao);
}

} // namespace fiscal
