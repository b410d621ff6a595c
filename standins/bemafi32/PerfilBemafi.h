#pragma once
// What differs between the makers whose libraries are built from this adapter. The build
// picks the maker: BEMAFI32 takes the default below; a maker whose printer answers
// otherwise defines BEMAFI_PERFIL_PROPRIO and gives its own Perfil in its own file.
#include "standins/simecf/EstadoEcf.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QString>
#include <optional>

namespace bemafi {

struct Perfil {
    int larguraSerie = 20;              // characters of NumeroSerie's reply
    bool arquivoRetorno = true;         // the library has the reply-file mode
    bool cooDoProximoDocumento = false; // NumeroCupom without an open document
    bool gavetaPorNivel = false;        // VerificaEstadoGaveta: the caller names the "open" level
    bool recebimentoEmCentavos = false; // RecebimentoNaoFiscal's amount: digits in cents ("00000000001235")
    // Where the readings to file go, and whether a reading with no kind argument is the
    // simplified one (both read on every call: the maker may keep them in its settings).
    QString (*arquivoLeituras)() = nullptr;  // null: C:\Retorno.txt
    bool (*leituraSimplificada)() = nullptr; // null: complete
    int larguraFirmwareMfd = 6;              // characters of VersaoFirmwareMFD's reply
    int codigoDesligada = -6;                // the answer while the printer is off
    // The maker's own result code for a refusal of this kind; none keeps BEMAFI32's.
    std::optional<int> (*codigoRecusa)(simecf::Motivo) = nullptr;
    // The CAT 52 file of a day, where the maker writes it (null: the base folder, NomeCat52),
    // and whether a day without documents is refused instead of written empty.
    QString (*arquivoCat52)(const simecf::Estado&, QDate) = nullptr;
    bool cat52ExigeMovimento = false;
};

const Perfil& PerfilAtual();

// The COO the printer names: the open document's, or with nothing open the last one's (or,
// for a printer that counts ahead, the next one's).
int CooRespondido(const simecf::Estado& e);

} // namespace bemafi
