#pragma once
// What the price check shows of a product beside its plain fields.
#include <QtCore/QString>

// The tax-situation digit of the product (0 to 3) as a word; empty for any other digit.
QString TextoSituacaoTributaria(const QString& digito);
// The PAF production mark: "P" for the product type "V", "T" for "R", the type otherwise.
QString TextoIPPT(const QString& tipoProd);

// The window's height with and without the product's photo.
constexpr int kAlturaPrecoComFoto = 510;
constexpr int kAlturaPrecoSemFoto = 275;
constexpr int kTopoPreco = 54;
