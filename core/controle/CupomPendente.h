#pragma once
// A coupon the printer still holds open from an earlier run: cancelled on the printer and
// in the database together, as the start-up does and as a driver does when its printer
// reports the coupon only when the next one is opened. The cancellation is one transaction
// of its own, so it runs only while no other is active.
enum class TCancelamentoPendente {
    SemPermissao, // no CancelaAtual right and the supervisor refused the release
    Falhou,       // the database or the printer refused; everything was rolled back
    Cancelado,
};

// The logged operator's CancelaAtual right, or a supervisor's release.
bool PodeCancelarCupomPendente();
// Right or release, the database's cancellation, the printer's, the commit, then the sales
// export and the stored grand total (a failure of those two is shown, never undone).
TCancelamentoPendente CancelaCupomPendente();
