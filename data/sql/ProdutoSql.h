#pragma once
// The product statement of the lookup and the searches built on it. One text per
// combination of settings and key column, so each is prepared once per attachment; the
// company and the key are always bound.
#include "core/config/classParamEcfTabelas.h"
#include "data/firebird/Consulta.h"

#include <memory>

class TDmFireBird;
class TProduto;

namespace sql {

enum class ChaveProduto { CodProd, Referencia, RefFabricante, Grade };

// The product statement's columns in the order of its select list. A sale reads one
// product per item, so the row is read by position, with no look-up of names.
enum class ColunaProduto {
    CodProd,
    Referencia,
    RefFabricante,
    Descricao,
    TipoProd,
    AliqIss,
    AliqIcmsPdv,
    AliqIcmsReg00,
    BaseIcmsReg00,
    SubsTrib,
    Grade,
    ControleSerie,
    UnidadeSaida,
    Ativo,
    ProdBloqueado,
    CodProdBaixa,
    FatorConvBaixa,
    MultDivBaixa,
    CodGrupo,
    ControleLote,
    Descricao2,
    PrecoPromo,
    DataIniPromo,
    DataFimPromo,
    Fracionado,
    FarmaciaPopular,
    PisConfRetido,
    IsentoOutras,
    AliqICMSEmpresa,
    AliqICMSECFEmpresa,
    BaseICMSEmpresa,
    SubsTribEmpresa,
    CodClasFisEmpresa,
    TipoPisCofinsEmpresa,
    EhKit,
    Preco
};
// A column of the current row of a product statement.
inline Campo CampoProduto(const Consulta& produto, ColunaProduto coluna)
{
    return produto.CampoNaPosicao(int(coluna));
}

// The statement's text for the key and PrecoPorFilial; ChaveProduto::Grade joins
// ProdGrade and keys on :PCodProd and :PCodGrade.
QString SqlProduto(ChaveProduto chave, bool precoPorFilial);

// The product statement run on the work connection for one key value.
std::unique_ptr<Consulta> AbreProduto(TDmFireBird& dm, ChaveProduto chave, const QString& valor);
std::unique_ptr<Consulta> AbreProdutoGrade(TDmFireBird& dm, const QString& codProd, const QString& codGrade);
// Grade description (DescGrade) and prices (PrecoGrade, PrecoProduto) of the product's
// grade: kind 1 from Grade, kind 3 from the two sub-grades of the code.
std::unique_ptr<Consulta> AbreGrade(TDmFireBird& dm, const QString& codProd, const QString& codGrade, int tipoGrade);
// The searches of the configured order, first to third letter; the first statement
// with a row, or null.
std::unique_ptr<Consulta> BuscaPorChaves(TDmFireBird& dm, const QString& texto);
// The product of a serial number in stock, carrying that serial; null when none.
std::unique_ptr<TProduto> BuscaPorSerie(TDmFireBird& dm, const QString& numSerie);

// The layout of the bar codes the shop's scales print.
class EtiquetaBalanca {
public:
    explicit EtiquetaBalanca(const TParamTabelaPdv& p);
    bool Reconhece(const QString& texto) const;
    // The marker and the product's identification.
    QString Identificacao(const QString& texto) const { return texto.left(digsRef_); }
    // The value field with its decimals; a field that is no number raises ErroConversao.
    double Valor(const QString& texto) const;
    bool PorValor() const { return porValor_; }

private:
    QString marca_;
    int digsRef_ = 0;
    int digsValor_ = 0;
    int decimais_ = 0;
    bool porValor_ = false;
};

} // namespace sql
