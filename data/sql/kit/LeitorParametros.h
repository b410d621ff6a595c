#pragma once
// The shop's parameter tables read into the settings object, once, right after the local
// database is connected: ParamEcf (with the branch's price table while UsaSistemaWeb is on),
// ParaWEB, ParaWEB2, ParamPDV, ParaFat, ParaCad, ParaPesq, ParaRec, ParaTlm, ParaLiv, and
// ParaPosto in fuel-station mode.
//
// Each table is one statement (the company bound where the table has a row per company),
// read column by column by name from its first row: a missing column stops that table
// there, and the settings already read keep their new values. A table without a row gives
// empty texts, 0 and False. A required table that cannot be read shows its message and asks
// the program to end, yet the later tables are still read; an optional one only shows its
// message.
#include "data/firebird/Conexao.h"

#include <QtCore/QString>

class TParamsEcf;

void CarregaParametrosBanco(TConexaoSql& con, TParamsEcf& params);

// The product-search order from ParaPesq's three choices: "C" code, "R" reference, "F"
// maker's reference, in the order chosen; "CRF" when fewer than three are recognised.
QString OrdemPesquisa(const QString& chave1, const QString& chave2, const QString& chave3);
