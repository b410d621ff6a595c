#pragma once
// A coupon the printer holds open that must go: cancelled on the printer and in the
// database together (one transaction of its own, so only while no other is active), as the
// start-up does with one an earlier run left open, as a driver does when its printer reports
// the coupon only when the next one is opened, and as an import that could not sell all its
// items does. A database that cannot take the cancellation does not keep the printer's coupon
// open: the cancellation is noted first and recorded once the database takes writes.
#include <QtCore/QString>

enum class TFimCupomAberto {
    Recusado, // the printer (or the note, or the coupon's number) refused; nothing changed
    Gravado,  // cancelled on the printer and in the database
    Anotado,  // cancelled on the printer; its record waits in the note
};

struct TCupomAbertoCancelado {
    TFimCupomAberto fim = TFimCupomAberto::Recusado;
    QString cupom;  // the coupon's number
    QString motivo; // why the database did not take the cancellation (Anotado)
};

// The database's cancellation first, then the printer's, then the commit; when the database
// refuses before the printer is asked, the note and the printer's cancellation. The
// operator's right is the caller's.
TCupomAbertoCancelado CancelaCupomAberto();

enum class TCancelamentoPendente {
    SemPermissao, // no CancelaAtual right and the supervisor refused the release
    Falhou,       // the database or the printer refused; everything was rolled back
    Cancelado,    // on the printer, and in the database now or once it takes writes (told)
};

// The logged operator's CancelaAtual right, or a supervisor's release.
bool PodeCancelarCupomPendente();
// Right or release, CancelaCupomAberto, then the sales export and the stored grand total (a
// failure of those two is shown, never undone).
TCancelamentoPendente CancelaCupomPendente();

// A run that ends asking its next start to cancel the coupon it leaves open (the printer
// would not cancel it, an item it printed could not be recorded, the start itself could not
// cancel it) notes the coupon, so that the start which cancels it never ends a second time
// for it. A settings file that refuses the note is only logged.
void AnotaReinicioPeloCupom(const QString& cupom);
// Whether the run before ended for `cupom`; the note goes either way.
bool ReinicioFeitoPeloCupom(const QString& cupom);
