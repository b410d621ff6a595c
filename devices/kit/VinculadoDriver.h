#pragma once
// The linked voucher (comprovante não fiscal vinculado) every family prints the same way:
// open with the form name, the amount and the coupon's COO; the lines, each right-trimmed
// (an empty one sent as " ") after a pause; the copies with a pause between them; close.
// A failed line or copy sends the close, whose answer is then of no use, and answers False.
// Every pause goes through the sleeper, so tests record the pauses instead of waiting.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

struct TParamTef;
class TColCartoes;
class TColCheques;

// Pauses the user-interface thread for the given milliseconds.
using Dormidor = std::function<void(int ms)>;
Dormidor DormidorReal();

// The family's library calls, each already under its return-code check.
struct TComandosVinculado {
    std::function<bool(const QString& formaPagto, const QString& valor, const QString& coo)> abre;
    std::function<bool(const QString& linha)> linha;
    std::function<bool()> fecha;
    std::function<bool()> verificaStatus; // after the last line of a copy
};

// How many copies, the pause between them and the blank lines appended to the voucher's list.
struct TViasVinculado {
    int vias = 1;
    int intervaloMs = 0;
    int linhasBranco = 0;
};
// Card and cheque vouchers: [TEF] NUMEROVIAS, INTERVALO and ESPACOENTRELIN.
TViasVinculado ViasTef(const TParamTef& tef);
// Receipt vouchers: NumeroViasRecibo copies, no pause, 4 blank lines when above 1.
TViasVinculado ViasRecibo(int numeroViasRecibo);
// A TEF receipt as the management report prints it: the lines `vias` times, one empty line
// between copies per line break of `linhasBranco` (the driver's RetornaLinhasBranco).
QStringList ViasComprovanteTef(const QStringList& linhas, int vias, const QString& linhasBranco);

class TVinculado {
public:
    TVinculado(TComandosVinculado comandos, Dormidor dorme);

    // The pause before each line (a family that sends lines without one sets 0).
    int pausaLinhaMs = 200;

    // One copy of the lines; the status check answers after the last line. False at the
    // first failed line, without closing (the voucher's caller closes).
    bool ImprimeLinhas(const QStringList& linhas);
    // Open, the copies, close; the close's check is the answer. The blank lines are
    // appended to the caller's list itself, so printing the same list again adds them again.
    bool Imprime(const QString& formaPagto, const QString& valor, const QString& coo, QStringList& linhas,
                 const TViasVinculado& vias);
    // The copies of an open voucher, then the close; a failed copy closes it and answers False.
    bool ImprimeViasEFecha(QStringList& linhas, const TViasVinculado& vias);

private:
    void Fecha(); // answer ignored: the voucher already failed

    TComandosVinculado comandos_;
    Dormidor dorme_;
};

// One linked voucher per card, and per cheque that has consultation lines, each with the
// lines it holds; a voucher's blank lines stay on its record. The first that fails stops
// the rest.
using ImprimeVinculadoForma = std::function<bool(const QString& formaPagto, double valor, QStringList& linhas)>;
bool ImprimeVinculadosCartoes(TColCartoes& cartoes, const QString& formaPagto, const ImprimeVinculadoForma& imprime);
bool ImprimeVinculadosCheques(TColCheques& cheques, const QString& formaPagto, const ImprimeVinculadoForma& imprime);
