#pragma once
// The consultation request as the cheque dialog fills it: the bureau's constants and
// credentials, the issuer, and either the CMC7 line (the cheque guarantee, service "50") or
// the typed bank data.
#include "services/RequisicaoCDL.h"

class TCheque;
struct TParametrosCDL;

namespace cdl {

inline constexpr const char* kServicoGarantia = "50";

TRequisicaoConsultaChequeCDL PreencheRequisicao(const TCheque& cheque, const QString& servico,
                                                const TParametrosCDL& params, bool sintetica);

} // namespace cdl
