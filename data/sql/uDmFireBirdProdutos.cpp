// Product lookup: the roads from a typed or scanned text to a product ready for sale, in
// the order the shop's settings give them, and the filling of the product from its row.
#include "data/sql/uDmFireBird.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classProduto.h"
#include "data/sql/ProdutoSql.h"
#include "data/sql/kit/ModuloComum.h"

#include <cmath>

using sql::Alerta;
using sql::ChaveProduto;

namespace {

bool Sim(const QString& v)
{
    return v == QLatin1String("S");
}

} // namespace

std::unique_ptr<TProduto> TDmFireBird::BuscaProduto(const QString& codigoDigitado)
{
    const QString texto = codigoDigitado.left(kTamanhoCodigoDigitado);
    const TParamsEcf& p = Params();
    if (p.ParamEcf.VenderSomenteCodBarra && p.Execucao.ChecaVendaAssistida) {
        auto q = sql::AbreProduto(*this, ChaveProduto::Referencia, texto);
        if (q->Eof()) {
            Alerta(QStringLiteral("Código de Barras não cadastrado ou digitado incorretamente."), mtInformacao);
            return nullptr;
        }
        return MontaProduto(*q);
    }
    bool recusada = false;
    if (auto produto = BuscaProdutoBalanca(texto, &recusada); produto || recusada)
        return produto;
    if (Sim(p.ParaFat.ControleGrade)) {
        auto q = CriaQuery(QStringLiteral("select CodProd, CodGrade from ProdGrade where CodBarra = :PCodBarra"));
        q->DefineTexto(QStringLiteral("PCodBarra"), texto);
        q->Abre();
        // A grade bar code names its product: nothing else may answer for it.
        if (!q->Eof())
            return BuscaProdutoGrade(q->CampoPorNome(QStringLiteral("CodProd")).Texto(),
                                     q->CampoPorNome(QStringLiteral("CodGrade")).Texto());
        if (texto.size() == 10)
            if (auto produto = BuscaProdutoGrade(texto.left(6), texto.mid(6, 4)))
                return produto;
    }
    if (Sim(p.ParaFat.ControleSerie))
        if (auto produto = sql::BuscaPorSerie(*this, texto))
            return produto;
    auto q = sql::BuscaPorChaves(*this, texto);
    if (!q) {
        Alerta(QStringLiteral("Produto ") + texto + QStringLiteral(" não encontrado!"));
        return nullptr;
    }
    if (sql::CampoProduto(*q, sql::ColunaProduto::Ativo).Texto() == QLatin1String("N")) {
        Alerta(QStringLiteral("Produto ") + texto + QStringLiteral(" Desativado!"));
        return nullptr;
    }
    if (Sim(sql::CampoProduto(*q, sql::ColunaProduto::ProdBloqueado).Texto())) {
        Alerta(QStringLiteral("Produto ") + texto + QStringLiteral(" Bloqueado!"));
        return nullptr;
    }
    return MontaProduto(*q);
}

std::unique_ptr<TProduto> TDmFireBird::BuscaProdutoBalanca(const QString& texto, bool* recusada)
{
    const sql::EtiquetaBalanca etiqueta(Params().ParamPDV);
    if (!etiqueta.Reconhece(texto))
        return nullptr;
    auto q = sql::AbreProduto(*this, ChaveProduto::Referencia, etiqueta.Identificacao(texto));
    if (q->Eof())
        return nullptr;
    auto produto = MontaProduto(*q);
    if (!produto) {
        if (recusada)
            *recusada = true; // its message was shown
        return nullptr;
    }
    if (produto->GetUnidadeSaida() != QLatin1String("UNID")) {
        const double valor = etiqueta.Valor(texto);
        if (!etiqueta.PorValor()) {
            produto->SetQuantidade(valor);
        } else if (produto->GetPreco() <= 0) {
            // The label holds a total: without a unit price no quantity can make it.
            Alerta(QStringLiteral("O Produto ") + produto->GetCodProd() + QStringLiteral(" está sem preço de venda!"));
            if (recusada)
                *recusada = true;
            return nullptr;
        } else {
            produto->SetQuantidade(CalculaQuantidadePreco(produto->GetPreco(), valor));
        }
    }
    produto->SetLidoEtiquetaBalanca(true);
    return produto;
}

std::unique_ptr<TProduto> TDmFireBird::BuscaProdutoGrade(const QString& codProd, const QString& codGrade)
{
    auto q = sql::AbreProdutoGrade(*this, codProd, codGrade);
    if (q->Eof())
        return nullptr;
    auto produto = MontaProduto(*q);
    if (!produto || (produto->GetGrade() != 1 && produto->GetGrade() != 3))
        return produto;
    auto g = sql::AbreGrade(*this, codProd, codGrade, produto->GetGrade());
    if (g->Eof())
        return produto;
    produto->SetCodGrade(codGrade);
    produto->SetDescGrade(g->CampoPorNome(QStringLiteral("DescGrade")).Texto());
    // The grade's own price, else the register's, as stored: the branch price and the
    // rounding of the product's price do not apply to it.
    const double precoGrade = g->CampoPorNome(QStringLiteral("PrecoGrade")).Double();
    produto->SetPreco(precoGrade > 0 ? precoGrade : g->CampoPorNome(QStringLiteral("PrecoProduto")).Double());
    return produto;
}

// The quantity whose total, in cents, is the label's value; when no quantity step hits
// it, the value is lowered cent by cent so the printed total never exceeds the label.
double TDmFireBird::CalculaQuantidadePreco(double preco, double valor) const
{
    const TFuncoesVorpane& f = sql::FuncoesModulo();
    const int casas = Params().LocalConfig.NDECIMAISQUANT;
    const double passo = 1.0 / std::pow(10.0, casas);
    const auto centavos = [&f](double v) { return EmCentavos(f.AjustaDecimais(2, v)); };
    for (qint64 alvo = centavos(valor); alvo > 0; --alvo) {
        double q = f.AjustaQuantidade(double(alvo) / 100.0 / preco);
        while (centavos(preco * q) < alvo)
            q = ArredondaDecimais(casas, q + passo);
        if (centavos(preco * q) == alvo)
            return q;
    }
    return 0;
}

void TDmFireBird::BuscaTipoPisCofins(const QString& codClasFis, QString& tipo)
{
    tipo.clear();
    // The class counts when any company row names it; a shop has thousands of them per
    // class, so the engine stops at the first instead of joining them all.
    auto q = CriaQuery(QStringLiteral("select c.PisConfRetido from ClasFisc c "
                                      "where c.CodClasFis = :PCodClasFis and exists (select 1 from "
                                      "TributacaoICMSEmpresa t where t.CodClasFis = c.CodClasFis)"));
    q->DefineTexto(QStringLiteral("PCodClasFis"), codClasFis);
    q->Abre();
    if (!q->Eof())
        tipo = q->CampoPorNome(QStringLiteral("PisConfRetido")).Texto() == QLatin1String("0") ? QStringLiteral("R")
                                                                                              : QStringLiteral("N");
}
