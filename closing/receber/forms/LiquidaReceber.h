#pragma once
// TFLiquidaReceber: how the customer pays the receivable documents chosen in the
// consultation. A reduced closing: cash, cheques and agreement (each must cover the whole
// remaining amount) and the card (which may pay part), a final surcharge, and F12, which
// records the settlement and prints its receipts. The payments go into the closing record
// through the closing's own dialogs, which reach this dialog as their PaymentContext.
#include "closing/kit/ClosingModel.h"
#include "closing/kit/PaymentContext.h"
#include "closing/kit/forms/PosDialog.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TLiquidacaoReceber;

class TFLiquidaReceber : public PosDialog, public PaymentContext {
    Q_OBJECT
public:
    // How the dialog ended: the consultation closes too after a settlement that was
    // recorded or failed, and stays after Esc or the close box.
    enum class Resultado { Abandonada, Gravada, Falhou };

    explicit TFLiquidaReceber(QWidget* parent = nullptr);
    ~TFLiquidaReceber() override;

    void SetCliente(const QString& texto);
    void SetTotalPagar(double valor);
    // Shows the dialog modally.
    Resultado Liquida();

    // The recording F12 runs (tests give one with an instant pause).
    void DefineGravacao(std::function<Resultado(const ClosingModel&)> gravacao) { gravacao_ = std::move(gravacao); }
    const ClosingModel& Modelo() const { return modelo_; }

    void BtDinheiroClick();
    void BtChequeClick();
    void BtConvenioClick();
    void BtCartaoClick();
    void BtAcresClick();
    void BtLimparClick();
    void BtFinalizarClick();

    // PaymentContext.
    qint64 remaining() const override;
    void addTicket(qint64) override {}
    void recalc() override { MostraValores(); }
    void finishSale() override { BtFinalizarClick(); }
    bool finishRestInCash(const QString& cupom) override;
    QString openDocument(const QString& cupom) const override;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void done(int resultado) override;

private:
    struct Painel {
        QPushButton* botao = nullptr;
        QLabel* total = nullptr;
        bool ativo = false;
    };
    Painel NovoPainel(const char* nome, const QString& texto, int forma);
    bool TrataTecla(int tecla);
    bool ValorQuitado() const;
    void PreparaRecebimento(int forma);
    void MostraValores();
    QLabel* NovoValor(const char* nome);

    ClosingModel modelo_;
    Resultado resultado_ = Resultado::Abandonada;
    std::function<Resultado(const ClosingModel&)> gravacao_;
    bool gravando_ = false;

    QLabel* LbCliente;
    Painel dinheiro_, cheque_, convenio_, cartao_;
    QLabel* LbTotalPagar;
    QLabel* LbTotalPago;
    QLabel* LbTroco;
    QLabel* LbValorRestante;
    QFrame* TabDescAcreFin;
    QLabel* LbDescAcresDescricao;
    QLabel* LbDescAcreFin;
    QPushButton* BtLimpar;
    QPushButton* BtDesc;
    QPushButton* BtAcres;
    QPushButton* BtFinalizar;
};
