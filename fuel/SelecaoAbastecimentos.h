#pragma once
// Changes to the coupon's selection of fuellings (AbastecimentosSelecionados), which keeps
// its own copies: a fuelling is known by its date, time and nozzle.
#include <QtCore/QDateTime>
#include <QtCore/QString>

class TAbastecimento;

// Looks the fuelling up in the database and adds it; false when it is gone meanwhile.
bool AdicionaASelecao(const QString& codBico, const QString& hora, const QDateTime& data);
// Takes the first entry with that date, time and nozzle out; false when none.
bool RetiraDaSelecao(const QString& codBico, const QString& hora, const QDateTime& data);
bool EstaNaSelecao(const TAbastecimento& a);
