#pragma once
// The rules of the sale's customer data that need no widget: the city code as the city
// register keys it, and the registration that OK asks for.
#include <QtCore/QString>

class TCliente;
class TDmPdvFisc;
class TParamsEcf;

// A typed city code zero-filled as the register keys it: 5 digits, 4 over table files
// ([CONEXAO] DATABASE "DBF"). An empty code stays empty.
QString CodigoCidadeCadastro(const QString& codigo, const TParamsEcf& params);

// What became of the sale's customer at OK: kept as typed without a registration,
// registered under a new code, or refused (the reason already shown).
enum class GravacaoCliente { SemCadastro, Cadastrado, Recusada };

// Registers the sale's customer as ParamEcf.GravaCliente says: "N" never, "P" after the
// operator's Sim, anything else always, unless another customer holds the document. A
// registration gives the customer its new code.
GravacaoCliente GravaClienteVenda(TCliente& cliente, TDmPdvFisc& dm, const QString& gravaCliente);
