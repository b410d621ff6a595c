#pragma once
// What the consultation dialog decides, without a window: the typed CPF/CNPJ, the request
// from the cheque, the consultation itself, its failure with the diagnostics file, and the
// reply handed to the reply dialog.
#include "closing/kit/FabricaDialogos.h"
#include "services/RespostaCDL.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class ITemporizadorEspera;
class TCheque;
struct TParametrosCDL;

namespace cdl {

struct TDocumentoDigitado {
    QString tipoPessoa; // "F" or "J"
    QString mascara;
};
// 11 digits are a CPF, 14 a CNPJ; anything else is none.
std::optional<TDocumentoDigitado> ConfereCpfCnpjDigitado(const QString& texto);

// The reply as the reply dialog shows it: numbers with thousands separators, the
// guaranteed amount from cents; a field that is not a number stays as it came (or empty
// for the amounts).
QString FormataProtocolo(const QString& texto);
QString FormataContador(const QString& texto);
QString FormataAutorizacao(const QString& texto);
QString FormataValorGarantido(const QString& centavos);
// The SPC total, when above 0, is shown in bold red.
bool SpcDestacado(const QString& total);

inline constexpr const char* kArquivoDiagnostico = "C:\\StringChequesCDL.txt";
// Told after the reply window whenever the bureau refused, whatever key closed it.
inline constexpr const char* kChequeRecusado = "Cheque recusado pelo CDL.";

// Writes the diagnostics file for the bureau's support, the password columns covered,
// readable by the owner only.
void GravaDiagnostico(const QString& enviada, const QString& recebida);

class TConsultaOperador {
public:
    // Shows the reply; true when the operator accepted the cheque.
    using MostraResposta = std::function<bool(const TRespostaConsultaChequeCDL&, TCheque&)>;
    using FabricaTemporizador = std::function<std::unique_ptr<ITemporizadorEspera>()>;

    // The consultation's timer; the real one lets the window run. Returns the previous.
    static FabricaTemporizador DefineTemporizador(FabricaTemporizador fabrica);

    // The cheque without a CPF/CNPJ takes the typed one. Accepted when the bureau accepted
    // and the operator confirmed the reply; not made when the bureau gave no verdict.
    static ResultadoConsultaCDL Consulta(TCheque& cheque, const QString& servico, const TParametrosCDL& params,
                                         bool sintetica, const QString& cpfCnpjDigitado,
                                         const QString& tipoPessoaDigitado, const MostraResposta& mostra);
};

} // namespace cdl
