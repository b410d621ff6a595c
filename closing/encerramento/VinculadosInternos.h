#pragma once
// The steps of the linked documents, one per document kind, reachable by the tests.
#include <QtCore/QStringList>

struct TelaVinculados;
class TEncerramento;

// The closing record of the coupon just closed.
TEncerramento& EncerramentoVinculados();
// Window messages handled after a status, so that the operator sees it before the print.
void StatusVinculados(int codigo);

bool ImprimeVinculados(TelaVinculados& tela);
bool ImprimeVouchersTef();
bool ImprimeChequesTef();
bool ImprimeColecaoCupons();
bool ImprimeCupomBeneficio();
QStringList MontaVinculadoReceber(bool vendaContrato);
QStringList MontaVinculadoCredito(double valor);
