#pragma once
// The rules of the reading and report dialogs that do not need a widget, so they are
// tested alone: the COO range of the MFD mirror, the counters of the management
// readings and the ECF number of the per-ECF file.
#include <QtCore/QString>

namespace fiscal {

// A COO field left with Enter: the text to put back (zero-filled to 6 when valid) and the
// message to show (empty when the field passes).
struct VerificacaoCoo {
    QString texto;
    QString mensagem;
};
// Empty: "Informe o COO inicial" or "Informe o COO final"; not an integer: "Valor inválido !".
VerificacaoCoo VerificaCoo(const QString& texto, bool inicial);
// "COO inicial é maior que COO final" when the final one is below; empty otherwise.
QString VerificaOrdemCoo(const QString& inicial, const QString& final);

// The message of a negative counter; the two fields have always differed in the full stop.
QString MensagemContadorNegativo(double valor, bool inicial);

// The ECF field left with Enter: a number zero-filled to 4 digits, empty stays empty.
QString CompletaEcf(const QString& texto);
// The machine asked for: 0 (all machines) when empty, else characters 2 to 4 of the
// 4-digit text as an integer ("0001" gives 1).
int MaquinaDoEcf(const QString& texto);

} // namespace fiscal
