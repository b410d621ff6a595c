#pragma once
// Reading the fields an operation needs from a TrnCentre reply. A field the reply lacks,
// or a number that is not one, is shown ("Resposta inválida do autorizador TrnCentre: ...",
// Alerta) and answers false, so the operation stops before applying anything.
#include "core/interfaces/ProdutosNovartis.h"
#include "services/MensagemNovartis.h"

#include <QtCore/QStringList>
#include <optional>

bool LeCampoNovartis(const TDadosMensagem& retorno, const QString& codigo, QString& valor);
// A blank value reads as 0.
bool LeInteiroNovartis(const TDadosMensagem& retorno, const QString& codigo, int& valor);
// Shows that the reply's field holds what cannot be.
void CampoInvalidoNovartis(const QString& codigo);
// The product line of item n: 902, 905, 910, 911, 912, 909 and 919.
std::optional<TDadosProdutoNovartis> LeProdutoNovartis(const TDadosMensagem& retorno, int n);
// Every line of items 0 .. quantidade-1, or none when any is unreadable.
std::optional<std::vector<TDadosProdutoNovartis>> LeProdutosNovartis(const TDadosMensagem& retorno, int quantidade);
// The receipt lines 029-NNN below 028-000 (none when the reply has no 028-000).
std::optional<QStringList> LeComprovanteNovartis(const TDadosMensagem& retorno);
