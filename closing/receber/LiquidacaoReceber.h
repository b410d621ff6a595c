#pragma once
// The settlement of receivable documents once nothing remains to pay: every document written
// off and the payment recorded in one transaction, possibly on the server database, committed
// after the printer printed the non-fiscal receipt, its linked voucher and the card receipts.
// A receipt the printer refused undoes it. Once the printer issued the receipt the customer's
// money is in its day totals, so the settlement is recorded whatever follows: a voucher the
// printer refuses is only told, and a commit the database refuses (or a stop of the till)
// leaves it to the figures noted with the receipt (core/controle/LiquidacaoAnotada.h). Only a
// card receipt left unprinted undoes it then, as its TEF is not confirmed. The TEF is
// confirmed once the card receipts printed, before the commit: the settlement is then
// recorded or noted, so a settlement that is undone never leaves a card charge confirmed for
// it, and a recorded one never has a card the next start undoes. What the printer issued is
// noted around each print and recorded afterwards on the till's own database, also when the
// settlement is undone.
#include "closing/kit/ClosingModel.h"
#include "core/controle/NotaDocumento.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>

class TColDocuRec;
class TEncerramento;
class TGuardaOperacao;

class TLiquidacaoReceber {
public:
    // Anotada: the receipt printed and the database refused the settlement, which its note
    // records once the database takes writes again.
    enum class Resultado { Gravada, Anotada, Falhou };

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
    // The customer whose documents the settlement pays, as its messages and notes name it
    // ("00000002 - NOME").
    static QString Cliente(const TEncerramento& enc);

private:
    // A print's answer, and whether the printer issued anything (a refusal may still leave a
    // document on the paper).
    struct Impressao {
        bool impresso = false;
        bool emitido = false;
    };

    void Grava(TEncerramento& enc, const ClosingModel& modelo);
    bool ImprimeComprovantes(const TEncerramento& enc);
    bool ImprimeComprovantesTef(const TEncerramento& enc);
    // A voucher of the receipt: one the printer refuses is told afterwards, the settlement goes on.
    void ImprimeVinculado(const TEncerramento& enc, const std::function<bool()>& imprime);
    void MensagensPendentes(int status);
    // A print noted, whose documents join the settlement's list.
    Impressao Imprime(const QString& denominacao, TContadorDocumento contador, const TDadosAnotados& dados,
                      const std::function<bool()>& imprime);
    // Why what the printer issued is not all in the database, empty when it is; what was
    // recorded of a settlement a receipt carried goes to `liquidacoes`.
    QString GravaImpressos(QStringList& liquidacoes);
    // The receipt's note still carries the settlement: the database has not taken it yet.
    bool LiquidacaoPendente() const;
    // A voucher of the receipt, its note tied to the receipt's.
    TDadosAnotados AnotacaoDoRecibo(const QString& documento, const TEncerramento& enc) const;

    Acoes acoes_;
    // The notes of the receipt, the vouchers and the card receipts the printer issued in this
    // settlement, for the register of the printer's other documents.
    QList<TNotaDocumento> anotados_;
    // The receipt's note among them, once the printer issued it.
    std::optional<qsizetype> recibo_;
    bool vinculadoRecusado_ = false;
    // The card receipts printed and the TEF confirmed: the settlement now stands on its note.
    bool cartoesConfirmados_ = false;
};