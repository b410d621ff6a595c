/*
 * Converts stored quote and order rows into the values the sale uses, and words the alerts for
 * what is left out. The company and the rounding routines come from the module's shared state, and
 * the prices are written straight into the caller's item.
 */
#include "data/sql/kit/ImportacaoDav.h"

#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/registros/classProduto.h"
#include "data/sql/kit/ModuloComum.h"

namespace sql {

QString EmpresaOuPadrao(const QString& empresa)
{
    return empresa.isEmpty() ? EmpresaModulo() : empresa;
}

QDate DataDaPesquisa(const QString& texto, const QDate& padrao)
{
    // Only the exact blank mask gives padrao; other text that is not a full date gives an invalid
    // QDate.
    if (texto == QLatin1String("  /  /    "))
        return padrao;
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString CodigoComGrade(const QString& codProd, const QString& codGrade)
{
    // "0000" stands for a product without grades, so it is not appended.
    if (codGrade.isEmpty() || codGrade == QLatin1String("0000"))
        return codProd;
    return codProd + codGrade;
}

void PrecosDaLinha(TProduto& item, double precoUnit, double quantidadeLinha, double descontoUnit)
{
    const TFuncoesVorpane& f = FuncoesModulo();
    item.SetPreco(f.AjustaValor(precoUnit));
    // The item's quantity must already be set: 3 units with 0,50 off each store a discount of
    // 1,50.
    item.SetVlrDesc(f.AjustaDecimais(2, item.GetQuantidade() * descontoUnit));
    item.SetPrecoLiquido(precoUnit - descontoUnit / quantidadeLinha);
}

QString DocumentoConvenio(int n, const QString& documento)
{
    // n counts from 0, so the second agreement gets prefix 1: "000123" becomes "1000123".
    return n == 0 ? documento : QString::number(n) + documento;
}

void AvisaCodigoDesconhecido(const QString& cadastro, const QString& codigo)
{
    MostraMensagem(QStringLiteral("Código não encontrado no cadastro (") + cadastro + QStringLiteral(" ") + codigo
                       + QStringLiteral(").\nO valor fica a pagar no encerramento."),
                   mtAlerta, mbOk);
}

void AvisaQuantidadeZero(const TProduto& item)
{
    MostraMensagem(QStringLiteral("O Produto ") + item.GetCodProd() + QStringLiteral(" - ") + item.GetDescricao()
                       + QStringLiteral("\nestá com quantidade zero e não foi importado!"),
                   mtAlerta, mbOk);
}

} // namespace sql
