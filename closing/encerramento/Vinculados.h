#pragma once
// The documents that belong to a coupon already closed and committed: TEF and cheque
// consultation vouchers, the receivable voucher, an imported DAV's linked vouchers, the
// customer credit made from a cheque's change, the benefit-card coupon, the Farmácia
// Popular patient coupon and the DAV's management reports. A failed print never undoes the
// coupon; it only decides whether the outside transactions are confirmed.
// Everything is read from the closing record of the printer in the context, except the
// few amounts that live on the closing screen and come in TelaVinculados.
#include <QtCore/QtGlobal>
#include <functional>

struct TelaVinculados {
    // EdtCreditoTrocoCheque and EdtTroco, in cents. When the credit cannot be recorded
    // it becomes change: troco grows by it and the credit drops to 0.
    qint64 creditoTrocoCheque = 0;
    qint64 troco = 0;
    // A fuel-station contract sale: the receivable voucher reads the customer afresh.
    bool vendaContrato = false;
    // The pause of SLEEPVINCULADO before the first print; empty → a real pause.
    std::function<void(int milissegundos)> espera;
};

// After the commit, when the coupon has linked documents.
void ImprimeDocumentosVinculados(TelaVinculados& tela);
// Right after the commit: the patient's coupon, printed twice.
void ImprimeCupomFarmaciaPopular();
// After the linked documents: the imported DAV's management reports.
void ImprimeRelatoriosGerenciais();
