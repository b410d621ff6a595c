#pragma once
// The rules of the printer-made Sintegra dialog: the month and year typed, the printer
// driver the dialog makes for itself when the process has none, the branch's postal code,
// and the run that has the printer write SINTEGRA.TXT and the database store it.
#include <QtCore/QString>
#include <memory>

class TZuvImp;

namespace fiscal {

// A two-digit year completed: below 70 in the 2000s, 70 to 99 in the 1900s; 0 stays 0.
int MontaAno(int ano);
// False (after its message) when the field holds 0.
bool ValidaMes(int mes);
bool ValidaAno(int ano);

// The maker library's own settings in the system folder, as the dialog leaves them before
// it loads the library: BemaFi32.Ini (port, brand, whether the model keeps a MFD) for
// BEMATECH and YANCO, CIF.Ini (the port's digit) for DIGIARTE; nothing for other brands.
void ConfiguraBibliotecaEcf(const QString& marca, const QString& modelo, const QString& porta);
// The driver of the configured printer, its library loaded, or none: the demonstration
// printer has none, an unknown brand none, a library that does not load none after its
// message. The settings object is kept as it is.
std::unique_ptr<TZuvImp> RetornaImpressora();
// What the run needs besides month and year: a driver (made when the process has none),
// the sale controller, the data module and the company, whose postal code must have digits.
bool ValidaGeracao();
// True when the printer wrote the month's records and the database stored them (the
// success message shown); false leaves the dialog open, the failure told.
bool GeraSintegra(int mes, int ano);

} // namespace fiscal
