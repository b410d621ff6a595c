#pragma once
// The closing's messages in the few shapes its dialogs use, so that each call names only
// its text. Texts are passed exactly as the operator must read them.
#include <QtCore/QString>

void Alerta(const QString& texto);
void Erro(const QString& texto);
void Informa(const QString& texto);
// Sim/Não question of kind Confirmação; true only for Sim.
bool Confirma(const QString& texto);
// Sim/Não question of kind Informação (the printer retries ask this way).
bool PerguntaInforma(const QString& texto);
