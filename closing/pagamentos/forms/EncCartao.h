#pragma once
// TFEncCartao: the coupon's card payments, one transaction per card through the TEF client
// or, for the benefit card (Bandeira 4), its network. Each approved card is recorded and
// listed before the next starts, and confirmed to its manager before the next one too.
// Leaving after approved cards finishes the sale through the closing's context.
#include "closing/kit/forms/PosDialog.h"

#include <memory>

class CodeLookupWidget;
class PaymentContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TCartao;
class TColCartoes;
class TNumEdit;

class TFEncCartao : public PosDialog {
    Q_OBJECT
public:
    TFEncCartao(PaymentContext& contexto, QWidget* parent = nullptr);
    ~TFEncCartao() override;

    // A preset network starts its transaction once, a second after the first paint.
    void InformaCartoes(const QString& cupom, const QString& rede, qint64 restante);

    // OK, telling the operator that nothing was charged when it fails before the request.
    void Ok() override;
    void btOkClick();
    void btCancClick();
    qint64 Restante() const { return restante_; }
    // How long the dialog waits, handling events, while the TEF client's message window is
    // open before the next card (a window that never closes cannot hold the operator).
    static int EsperaMensagemMs;

protected:
    bool PodeConfirmar() override;
    void paintEvent(QPaintEvent* evento) override;
    void reject() override;
    void done(int resultado) override;

private:
    bool CodAdmExit();
    bool VlrCartaoExit();
    void AtualizaAcrescimo();
    void HabilitaControles(bool habilita);
    std::unique_ptr<TCartao> TransacaoBeneficio();
    std::unique_ptr<TCartao> TransacaoTef();
    bool Grava(std::unique_ptr<TCartao> cartao);
    void ProximoCartao(int bandeira, bool tefAprovado);
    bool TemAprovados() const;
    void NaoCobrado(const std::exception& erro);
    TColCartoes& Cartoes() const;

    PaymentContext& contexto_;
    QString cupom_;
    qint64 restante_ = 0;
    bool autoInicio_ = false;
    bool pintado_ = false;
    bool emTransacao_ = false;
    bool saindo_ = false;        // a close the dialog itself allows
    bool pedidoEnviado_ = false; // this OK asked the card's network for a charge
    std::unique_ptr<TCartao> rede_;

    QLineEdit* CodAdm;
    QComboBox* MostraAdm;
    CodeLookupWidget* redes_;
    TNumEdit* VlrCartao;
    QLabel* LbAcrescimo;
    TNumEdit* VlrAcrescimo;
    QLabel* LbTotal;
    TNumEdit* VlrTotal;
    QLineEdit* RedeCartao;
    QLineEdit* DocCartao;
    QLineEdit* DataCartao;
    QLineEdit* HoraCartao;
    QLineEdit* FinalizaCartao;
    QLabel* PMsgTef;
    QPushButton* btOk;
    QPushButton* btCanc;
    QTimer* TimerInicio; // the preset network's start
};
