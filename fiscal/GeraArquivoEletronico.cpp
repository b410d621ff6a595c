/*
 * Writes the product table for either goods or services, as a header, one P2 line per product and
 * a trailer. The table chosen decides the file name, the selection sent to the data module and the
 * text shown when nothing is found; the rest of the path is common. The branch and the rounding
 * setting are read once and shared by all the lines.
 */
#include "fiscal/GeraArquivoEletronico.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classProduto.h"
#include "fiscal/CamposFiscais.h"
#include "fiscal/Filial.h"

namespace fiscal {

namespace {

// The Referencia when there is one, else the code; the last 13 characters of a longer one.
QString CodigoP2(const TProduto& p)
{
    // A reference made only of blanks counts as missing. Trimming comes after the choice, so it
    // applies to whichever code was taken.
    const QString codigo = (p.GetReferencia().trimmed().isEmpty() ? p.GetCodProd() : p.GetReferencia()).trimmed();
    // Cutting from the left keeps the end of the code: "12345678901234" becomes "2345678901234".
    return Z(codigo, 13).right(13);
}

void EscreveP2(TArquivoFiscal& a, const Campo& cnpj, const QString& iat, const TProduto& p)
{
    // The rate is only rounded to a whole number, with no scaling here, while the price is first
    // turned into cents: 12.34 goes in as 1234.
    a.Adiciona(QStringLiteral("P2"),
               {cnpj,
                {QStringLiteral("código"), 13, CodigoP2(p)},
                {QStringLiteral("separador"), 1, QStringLiteral(" ")},
                {QStringLiteral("descrição"), 50, XAparado(p.GetDescricao(), 50)},
                {QStringLiteral("unidade"), 6, XAparado(p.GetUnidadeSaida(), 6)},
                {QStringLiteral("arredondamento ou truncamento"), 1, iat, QStringLiteral("AT")},
                {QStringLiteral("produção própria ou de terceiros"), 1, XAparado(p.GetTipoProd(), 1)},
                {QStringLiteral("situação tributária"), 1, p.GetCodAliquota(), QStringLiteral("SFTIN")},
                {QStringLiteral("alíquota"), 4, N(qRound64(p.GetAliquota()), 4)},
                {QStringLiteral("valor unitário"), 12, V(double(EmCentavos(p.GetPreco())), 12)}});
}

} // namespace

bool GeraTabelaProdutos(Tabela tabela, const QString& inscMunicipal, const Avanco& avanco)
{
    const bool mercadorias = tabela == Tabela::Mercadorias;
    const QString caminho = Funcoes()->PastaArquivosFiscais()
                            + (mercadorias ? QStringLiteral("TabMerc.txt") : QStringLiteral("TabServ.txt"));
    RemoveAnterior(caminho);
    const std::unique_ptr<TFilial> filial = ExigeFilial();
    // The enum's numeric value is itself the selection the data module receives, so renumbering
    // Tabela would change which products are fetched.
    const int selecao = int(tabela);
    // Serves only as the total shown by the progress callback. The loop below is bounded by the
    // collection really fetched.
    const int total = DmPdvFisc()->ContaProdutosAtivos(selecao);
    const std::unique_ptr<TColProdutos> produtos = DmPdvFisc()->BuscaProdutosAtivos(selecao);
    // A null collection and an empty one end alike, before any TArquivoFiscal is made.
    if (!produtos || produtos->NumeroItens() == 0) {
        MostraMensagem(mercadorias ? QStringLiteral("Não existem produtos cadastrados na base de dados!")
                                   : QStringLiteral("Não existem serviços cadastrados na base de dados!"),
                       mtInformacao);
        return false;
    }
    TArquivoFiscal arquivo(caminho, TamanhosEletronicos(QStringLiteral("P"), 105));
    EscreveCabecalho(arquivo, QStringLiteral("P1"), *filial, InscricaoEstadual::SemPontoNemHifen, inscMunicipal);
    const Campo cnpj = CampoCnpj(*filial);
    // Only the first letter of the setting goes into the file, the same one in each P2 line.
    const QString iat = ParamsEcf()->LocalConfig.TRUNCARRED.left(1);
    for (int i = 0; i < produtos->NumeroItens(); ++i) {
        EscreveP2(arquivo, cnpj, iat, *produtos->GetItem(i));
        if (avanco)
            avanco(i + 1, total);
    }
    EscreveTrailer(arquivo, QStringLiteral("P9"), *filial, InscricaoEstadual::SemPontoNemHifen, QStringLiteral("P2"));
    arquivo.Grava();
    MostraMensagem(QStringLiteral("Arquivo gerado com sucesso em ") + caminho, mtInformacao);
    return true;
}

} // namespace fiscal
