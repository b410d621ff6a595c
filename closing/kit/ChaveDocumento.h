#pragma once
// Document key of a card or agreement payment: the first of the sale is PDV + coupon
// number; each later one is prefixed by how many the sale's list already holds.
#include <QtCore/QString>

QString ChaveDocumento(int jaNaLista, const QString& pdv, const QString& cupom);
