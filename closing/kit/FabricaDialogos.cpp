#include "closing/kit/FabricaDialogos.h"

namespace DialogosFechamento {

TDialogo<qint64()> InformaDinheiro("TFEncDinheiro");
TDialogo<void(PaymentContext&)> InformaTicket("TFEncTicket");
TDialogo<double(const QString&, double, double)> InformaDescontoAcrescimo("TFDescAcre");
TDialogo<bool()> PerguntaMidia("TFMidia");

} // namespace DialogosFechamento
