#pragma once
// The product search statement, built from the shop's search configuration: each token
// of Campos adds its columns to the select list and to the grouping, a table is joined
// only when a column of it is listed, and the rows are grouped only when a COMPPROD
// column is shown. Every value travels as a bound parameter; a token that is neither
// known nor a real column of PRODUTO is left out (and reported), so the configuration
// table can never put text of its own into the statement.
#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>
#include <vector>

namespace sql {
class Consulta;
}

struct TEntradaSelectProdutos {
    QString campos;             // ConfPesquisa.Campos of COMBOPRODUTO; empty takes the default
    QString somenteFilialAtiva; // "S": only the codes of this company
    QString codEmpresaProd;     // "E": a company is the code's first character
    bool precoPorFilial = false;
    QString empresa;
    QDate dataMovimento;
    QString truncarRed;           // [LOCALCONFIG] TRUNCARRED as the file has it ("" when missing)
    QStringList colunasProduto;   // PRODUTO's real columns, upper case
    bool textoComCuringa = false; // the typed text holds % or _
    // The tax codes whose CST row has IsentoOutras "0", when the caller read them: the
    // situation then compares the product's code with them instead of looking into CST
    // for each row. Unset, the statement asks CST itself.
    std::optional<QStringList> cstIsentos;
};

struct TParametroSelect {
    QString nome;
    QVariant valor; // text or date
};

struct TSelectProdutos {
    QString sql; // its text parameter PDESCRICAO is the typed text
    std::vector<TParametroSelect> parametros;
    QStringList recusados; // tokens left out
    void Vincula(sql::Consulta& q) const;
};

inline constexpr char16_t kCamposPadraoProduto[] = u"CODPROD#DESCRICAO#UNIDADESAIDA#PRECO";

// The tokens of a Campos text: the text before each "#", in order.
QStringList TokensCampos(const QString& campos);

TSelectProdutos MontaSelectProdutos(const TEntradaSelectProdutos& entrada);
