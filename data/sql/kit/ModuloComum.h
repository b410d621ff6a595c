#pragma once
// What every operation of the data module reads besides its statements: the settings
// object of the context, the shared routines and the company of the till.
#include "core/config/Mensagem.h"

#include <QtCore/QDate>
#include <QtCore/QString>

class TFuncoesVorpane;
class TParamsEcf;

namespace sql {

class Consulta;

// The settings object of the context; the module cannot work without it.
TParamsEcf& ConfigModulo();
// The context's shared routines, or routines over the context's settings while none is
// installed (they round and pad by the same settings either way).
const TFuncoesVorpane& FuncoesModulo();
// [LOCALCONFIG] CODEMPRESA.
QString EmpresaModulo();
// The code filled on the left with "0" to the register's width, then cut to it.
QString CodigoCadastro(const QString& codigo, int largura);
// The fiscal printer's movement date; the printer must be installed.
QDate MovimentoImpressora();
// A message the operator only acknowledges.
void Alerta(const QString& texto, int tipo = mtAlerta);

// Columns of the current row by name.
QString Texto(const Consulta& q, const char* coluna);
double Numero(const Consulta& q, const char* coluna);
bool Sim(const Consulta& q, const char* coluna); // the column holds "S"

} // namespace sql
