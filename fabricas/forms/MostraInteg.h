#pragma once
// TFMostraInteg: the small window that uploads the local database to the server. Modal; a
// second after it shows, the upload starts on its worker; it closes by itself when the
// upload ends, OK only on success, and refuses to close before.
#include "data/integracao/uDmIntegracao.h"

#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;
class QTimer;
class TIntegracaoTrabalho;

class TFMostraInteg : public QDialog {
    Q_OBJECT
public:
    explicit TFMostraInteg(const TDmIntegracao::Ligacoes& ligacoes, QWidget* pai = nullptr);
    ~TFMostraInteg() override;

    TIntegracaoTrabalho& Trabalho() { return *trabalho_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Inicia();
    void MostraProgresso(int posicao, int maximo, const QString& dica);
    void Termina(bool sucesso);

    TIntegracaoTrabalho* trabalho_;
    QTimer* Timer1;
    QProgressBar* Barra;
    QLabel* LblAguarde;
    QLabel* LblIntegracao;
    bool cursorEspera_ = false;
};

// Registers the window as Dialogos::MostraIntegracao, over the settings' connections.
void RegistraMostraInteg();
