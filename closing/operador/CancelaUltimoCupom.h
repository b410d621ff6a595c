#pragma once
// Cancelling the coupon open on the printer or, when none is open, the last one closed.
// The database cancellation and the printer's run in one transaction, committed only after
// the printer cancelled; the sales are synchronised afterwards whatever happened.
#include <functional>

// `encerraVendaContrato` ends the fuel station's sale by contract on the sale screen.
// True when the coupon was cancelled; the caller (the functions menu) closes in every case
// once this returns.
bool CancelaUltimoCupom(const std::function<void()>& encerraVendaContrato = {});
