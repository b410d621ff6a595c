#pragma once
// Which of the two Epson libraries holds the printer's serial port. The libraries are loaded
// apart (each with its own copy of this code), so the owner is a mark beside the simulated
// printer's state file, as a real port is held by one handle at a time.
#include <QtCore/QJsonArray>
#include <QtCore/QString>

namespace epson {

enum class DonoPorta { Nenhum, Fiscal, Protocolo };

DonoPorta DonoDaPorta();
void DefineDonoDaPorta(DonoPorta dono);

// Appends a call that never reaches the printer (the port's, the message layer's) to the
// call log, and answers `codigo`.
int RegistraSemImpressora(const char* funcao, const QJsonArray& argumentos, int codigo);

} // namespace epson
