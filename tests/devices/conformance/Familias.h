#pragma once
// What each printer family's documents promise, by driver class: its stand-in libraries and
// what the cross-family scenarios (and the coupon benchmark) expect of it.
#include "harness/DriverEcfTeste.h"
#include "harness/MessageScript.h"

#include <QtCore/QStringList>
#include <functional>

class TEncerramento;

namespace conformidade {

// What a family's documents say its driver does, as the scenarios check it.
struct Familia {
    const char* classe;
    QList<teste_ecf::BibliotecaSubstituta> bibliotecas;
    // The closing's payment forms as the printer prints them, for a coupon paid in cash,
    // cheque, an agreement and two cards.
    QStringList ordemPagamentos;
    int linhasMensagem; // closing-message lines sent
    int colunas;        // characters of a report line
    // The description the printer registers for an item of 47 characters with a grade.
    QString descricaoLonga;
    bool ccfDaImpressora;          // RetornaCCF reads the printer (else it answers 0)
    bool cooContaProximoDocumento; // RetornaNumeroCOO with no coupon open names the next document
    bool dadosReducaoZ;            // RetornaDadosReducaoZ reads the last Z (else nil)
    int documentosAberturaDia;     // non-fiscal documents the day opening prints (not its X reading)
    bool vinculadoPorCartao;       // one voucher per card (else one for all of them)
    bool memoriaFita;              // journal memory: simplified readings and its mirror to file
    bool arquivosDoDiaAssinados;   // GeraArquivoMFDData: one signed file per day (else unsupported)
    // The adapter's commands for an item, for the closing's last step and for the open
    // coupon's cancellation, for its faults and its crash points.
    QString comandoItem;
    QString comandoFechamento;
    QString comandoCancelamento;
    // The messages the driver shows when the printer refuses a command, and a cancellation.
    std::function<void(MessageScript&)> recusa;
    std::function<void(MessageScript&)> recusaCancelamento;
    // ... and when a command got no answer.
    std::function<void(MessageScript&)> semResposta;
    // The serial the printer is given (empty: the simulator's), for a family whose printer
    // reports fewer characters.
    QString serie = {};
    // The family that makes one signed file per range names them (by date, by COO); empty:
    // one file per day.
    QString arquivoPorData = {}, arquivoPorCoo = {};
    // VerificaReducaoZPendente reads the printer (else it always answers False).
    bool reducaoPendenteDaImpressora = true;
    // The printer as the family's driver first meets it (none: the simulator's fresh one).
    std::function<void(simecf::Estado&)> preparaImpressora;
    // Why the till cannot start on this family's printer in the crash suite (empty: it can).
    const char* semPartida = nullptr;
    // The driver prints the change-credit voucher (else the base body, which prints nothing).
    bool vinculadosDaVenda = true;
    // The driver prints the sale's collection of vouchers (else the base body, which prints
    // nothing).
    bool colecaoVinculados = true;
    // ValidaValorSangria holds a withdrawal to the day's cash (else it always answers True).
    bool limiteSangria = true;
    // A journal printer mirrors its journal to file (else it gives only the simplified readings).
    bool espelhoMfd = true;
    // The day files stay unsigned in this folder under the base folder, where the maker's
    // library writes them (empty: signed into the fiscal folder, as arquivosDoDiaAssinados says).
    QString pastaArquivosDoDia = {};
    // The settings files the family's libraries read beside them: name and contents.
    QList<QPair<QString, QByteArray>> arquivosBiblioteca = {};
    // The settings the family's printer needs beyond the suite's (none: the suite's own).
    std::function<void(IniBuilder&)> ajustaIni;
    // The printer prints a card or cheque voucher's second copy itself, with no pause between
    // the copies (else the driver prints [TEF] NUMEROVIAS copies with its INTERVALO between).
    bool segundaViaDaImpressora = false;
    // The receipt's voucher goes on in the receipt's own non-fiscal document, and the sale's
    // voucher collection prints in non-fiscal vouchers (else each a CCD).
    bool reciboNoComprovante = false;
    // RetornaDadosReducaoZ gives the surcharges and the non-fiscal operations (else 0: the
    // family's reading of the Z holds neither).
    bool foraDasAliquotasDaReducaoZ = true;
    // The adapter's commands that open and close the receivable's voucher, and whether the
    // driver shows the printer's refusal of the close (a close sent without reply handling
    // only answers False).
    QString aberturaVinculadoReceber = {}, fechamentoVinculadoReceber = {};
    bool avisaFechamentoVinculado = true;
    // The printer itself keeps a non-fiscal receipt open between its commands (else the
    // maker's library holds it until it prints it whole).
    bool comprovanteAbertoNaImpressora = false;
    // GeraArquivoMFDData signs the library's file in place under this name in the base folder,
    // and the COO range has no file (empty: as arquivosDoDiaAssinados says).
    QString arquivoDoDiaNaBase = {};
};

// The scenario's closing: cash 20, cheque 10, an agreement of 5 and two cards (5 and 10),
// with the subtotal adjusted by `ajuste` (negative a discount).
void PagaComTodasAsFormas(TEncerramento& enc, double ajuste);

// The family of a driver class; null for a class the suite does not describe.
const Familia* FamiliaDe(const char* classe);

} // namespace conformidade
