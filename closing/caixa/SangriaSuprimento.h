#pragma once
// Cash withdrawal, supply and day opening: the printer command comes first and its records
// follow in a transaction of their own. The operation is noted before the printer is asked
// (core/controle/DocumentosAnotados.h), so a database that refuses after the paper came out,
// or a till stopped there, leaves it to be recorded later instead of lost. The dialog only
// takes the amount and reason.
#include <QtCore/QString>
#include <memory>

class TSangriaSuprimento;

// The dialog's Tag.
enum TOperacaoCaixa : int { ocSangria = 0, ocSuprimento = 1, ocAberturaDia = 2 };

// "Sangria", "Suprimento" or "Abertura do Dia".
QString LegendaOperacaoCaixa(int tag);
// The sale screen's status while the dialog is open: 16, 17 or 18.
int StatusOperacaoCaixa(int tag);
// The day opening never asks a reason; the others when the cash opening or the web system is in use.
bool ExigeMotivo(int tag);
// The record stored for the operation: operator, printer's movement date, time, amount,
// "D" for a withdrawal and "C" otherwise, who released it, the reason.
std::unique_ptr<TSangriaSuprimento> MontaSangriaSuprimento(int tag, double valor, const QString& motivo);

// The amount must be above 0 cents; otherwise the operator is told and false comes back.
bool ConfereValorCaixa(double valor);

enum class TResultadoCaixa {
    NaoExecutada, // refused before or by the printer: nothing printed is left unrecorded
    Gravada,
    NaoGravada // printed, its records not written yet (noted for later) or never kept by this back
               // end; the operator was told which
};
// Everything after the amount check: the printer's command, the drawer and the records.
TResultadoCaixa ExecutaOperacaoCaixa(int tag, double valor, const QString& motivo);
