#pragma once
// Lookups in the fuel station's lists. A fuelling is known by its date, time and nozzle
// everywhere; two with the same three cannot be told apart, so the first one stands for both.
#include <QtCore/QDateTime>
#include <QtCore/QString>

class TBico;
class TColAbastecimento;
class TColBicos;

// TColBicos.LocalizaBico: the company's nozzle of that code; an empty code names no
// nozzle, even when a row was stored with one.
TBico* LocalizaBico(const TColBicos& bicos, const QString& codBico, const QString& codEmpresa);
// TColAbastecimento.IndiceDe and Contem: exact date-time, nozzle and time as stored.
int IndiceDe(const TColAbastecimento& lista, const QString& codBico, const QString& hora, const QDateTime& data);
bool Contem(const TColAbastecimento& lista, const QString& codBico, const QString& hora, const QDateTime& data);
