#pragma once
// MostraMensagem: every message and yes/no question of the till goes through here.
// The presenter is replaceable: the program installs the modal dialog, tests a strict script.
#include <QtCore/QString>
#include <functional>

enum TipoMensagem : int { mtAlerta = 0, mtErro = 1, mtInformacao = 2, mtConfirmacao = 3 };

// Button sets and answers.
constexpr int mbSimNao = 3; // "&Sim - F4" / "&Não - F5"
constexpr int mbOk = 4;     // "F4 -Ok"
constexpr int mrOk = 1;
constexpr int mrCancelado = 2; // closed through the window's close button
constexpr int mrSim = 6;
constexpr int mrNao = 7;

using ApresentadorMensagem = std::function<int(const QString& texto, int tipo, int botoes)>;

int MostraMensagem(const QString& texto, int tipo, int botoes = mbOk);
// How many messages were shown so far: a step that failed compares it with the count before
// the step to tell whether its operator was already told why.
int MensagensMostradas();
// Installs a presenter and returns the previous one.
ApresentadorMensagem DefineApresentadorMensagem(ApresentadorMensagem apresentador);

// Caption of each kind ("Alerta", "Erro", "Informação", "Confirmação").
QString TituloTipoMensagem(int tipo);

// Status line of the sale screen (codes 0..65). Idle until the sale screen installs a receiver.
using ReceptorStatus = std::function<void(int codigo)>;
void MensagemStatus(int codigo);
ReceptorStatus DefineReceptorStatus(ReceptorStatus receptor);
// The code last sent to the status line (0 before any), so that a screen that shows its
// own status can put the earlier one back.
int StatusAtual();
