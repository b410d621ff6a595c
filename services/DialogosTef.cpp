/*
 * Defines the four dialog openings of the SiTef client, constructed with the names of the forms or
 * window behind them.
 */
#include "services/DialogosTef.h"

namespace DialogosTef {

TDialogo<TRespostaTef(const QString&, const QString&, int, int, int, int)> SolicitaDado("TFInfTefDedicado");
TDialogo<TRespostaTef(const QString&)> ConsultaCheque("TFInfConsultaChequeTEF");
TDialogo<void(const QString&)> MostraConsultaCDC("TFInfConsultaCDC");
TDialogo<std::unique_ptr<IJanelaSiTef>()> JanelaMensagem("JanelaSiTef");

} // namespace DialogosTef
