#pragma once
// What the quote import and the order import share: the period of their search grids,
// the product lookup of a stored row, its prices, and the alerts for stored codes the
// registers no longer know.
#include <QtCore/QDate>
#include <QtCore/QString>

class TProduto;

namespace sql {

class Consulta;

// The company asked for; empty means the till's own.
QString EmpresaOuPadrao(const QString& empresa);
// A date of the search dialog ("dd/mm/yyyy"); the empty mask "  /  /    " means padrao.
QDate DataDaPesquisa(const QString& texto, const QDate& padrao);
// The product code of a stored row, followed by its grade when it has one.
QString CodigoComGrade(const QString& codProd, const QString& codGrade);
// The unit price and the discount of a stored row for the item's quantity (the stored
// discount is per unit): the amounts go through the shared rounding routines.
void PrecosDaLinha(TProduto& item, double precoUnit, double quantidadeLinha, double descontoUnit);
// The agreement's document text: the coupon's document, numbered from the second on.
QString DocumentoConvenio(int n, const QString& documento);
// The payment whose code the register does not know is left out; its amount stays to be
// paid in the closing screen. Tells the operator so.
void AvisaCodigoDesconhecido(const QString& cadastro, const QString& codigo);
// A stored row with no quantity cannot give a unit price; it is left out with an alert.
void AvisaQuantidadeZero(const TProduto& item);

} // namespace sql
