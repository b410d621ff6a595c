#pragma once
// The settlement of receivable documents once nothing remains to pay: every document written
// off and the payment recorded in one transaction, possibly on the server database, committed
// only after the printer printed the non-fiscal receipt, its linked voucher and the card
// receipts. The TEF is confirmed after the commit, so a settlement that is undone never leaves
// a card charge confirmed for it. What the printer issued is noted around each print and
// recorded afterwards on the till's own database, also when the settlement is undone; a stop
// before the commit is told at the next start (core/controle/DocumentosAnotados.h).
#include "closing/kit/ClosingModel.h"
#include "core/controle/NotaDocumento.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TColDocuRec;
class TEncerramento;
class TGuardaOperacao;

class TLiquidacaoReceber {
public:
    enum class Resultado { Gravada, Falhou };

    struct Acoes {
        // The pause before the receivable voucher; empty → a real pause.
        std::function<void(int milissegundos)> espera;
        // Held while window messages run between the steps, so that F12 and the panels
        // cannot start anything meanwhile; empty → the busy token alone.
        std::function<std::unique_ptr<TGuardaOperacao>()> guarda;
    };

    explicit TLiquidacaoReceber(Acoes acoes = {});

    // The settlement dialog's amounts, in cents, with the totals computed from them.
    Resultado GravaLiquidacao(const ClosingModel& modelo);

    static void CopiaValoresEncerramento(TEncerramento& enc, const ClosingModel& modelo);
    // The final surcharge (or discount) shared by the documents in proportion to their value;
    // the cent left over by the rounding goes to the last document, so the shares add up.
    static void RateiaDescAcre(TColDocuRec& documentos, double descAcre);
    // The receipt text of the linked voucher, one string per line.
    static QStringList MontaRecibo(const TEncerramento& enc, double valorRecebido);
    // Clears what the settlement put into the closing record, the agreements included, so
    // that a second settlement from the same consultation records nothing twice.
    static void LimpaEncerramento(TEncerramento& enc);

private:
    void Grava(TEncerramento& enc, const ClosingModel& modelo);
    bool ImprimeComprovantes(const TEncerramento& enc);
    bool ImprimeComprovantesTef(const TEncerramento& enc);
    void MensagensPendentes(int status);
    // A print noted, whose documents join the settlement's list; the print's answer.
    bool Imprime(const QString& denominacao, TContadorDocumento contador, const TDadosAnotados& dados,
                 const std::function<bool()>& imprime);
    void GravaImpressos();

    Acoes acoes_;
    // The notes of the receipt, the vouchers and the card receipts the printer issued in this
    // settlement, for the register of the printer's other documents.
    QList<TNotaDocumento> anotados_;
};
