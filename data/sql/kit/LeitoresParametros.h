#pragma once
// One reader per parameter table: the columns in the order the table is read, each into
// the setting of the same name. Used by CarregaParametrosBanco.
#include "data/sql/kit/LinhaParametros.h"

#include <functional>

class TParamsEcf;
struct TParamTabelaEcf;

// leFilial runs as soon as UsaSistemaWeb has been read as True.
void LeParamEcf(const LinhaParametros& l, TParamTabelaEcf& e, const std::function<void()>& leFilial);
void LeParaWeb(const LinhaParametros& l, TParamsEcf& p);
void LeParamPdv(const LinhaParametros& l, TParamsEcf& p);
void LeParaFat(const LinhaParametros& l, TParamsEcf& p);
void LeParaCad(const LinhaParametros& l, TParamsEcf& p);
void LeParaRec(const LinhaParametros& l, TParamsEcf& p);
void LeParaTlm(const LinhaParametros& l, TParamsEcf& p);
void LeParaPosto(const LinhaParametros& l, TParamsEcf& p);
