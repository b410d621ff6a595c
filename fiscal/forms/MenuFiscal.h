#pragma once
// TFMenuFiscal, "Menu Fiscal": the readings and the PAF-ECF files and reports the fiscal
// rules ask of the till. Each button runs under the working guard (buttons disabled while
// the printer works, the error shown, cursor and status line restored) and the operation
// guard. Esc closes, Up moves back, Enter or Space presses the focused button and a
// button's accelerator letter presses it.
#include "closing/kit/forms/PosDialog.h"

#include <functional>

class QGroupBox;
class QPushButton;
class QStatusBar;

class TFMenuFiscal : public PosDialog {
    Q_OBJECT
public:
    explicit TFMenuFiscal(QWidget* parent = nullptr);

    QPushButton* BtLeituraX;
    QPushButton* BtLMFC;
    QPushButton* BtLMFS;
    QPushButton* BtMFDporData;
    QPushButton* BtDAVEmitidos;
    QPushButton* BtGeraCat52;
    QPushButton* BtArqMFD;
    QPushButton* BtArqMercadorias;
    QPushButton* BtVendaPeriodo;
    QPushButton* BtTabIndiceTec;
    QPushButton* BtArqEstoque;
    QPushButton* BtMovPorECF;
    QPushButton* BtArqDAVEmitidos;
    QPushButton* BtMeiosPgto;
    QPushButton* BtIdentECF;
    QPushButton* BtAbastPendente;
    QPushButton* BtEncerrantes;
    QStatusBar* Mensagem;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QPushButton* Botao(QGroupBox* grupo, const char* nome, const QString& texto, const QString& dica,
                       void (TFMenuFiscal::*acao)());
    // The button's work under both guards.
    void ExecutaBotao(const std::function<void()>& trabalho);

    void LeituraX();
    void LeituraMemoriaFiscal(bool completa);
    void LMFC() { LeituraMemoriaFiscal(true); }
    void LMFS() { LeituraMemoriaFiscal(false); }
    void EspelhoMFD();
    void ArquivoMFD();
    void DAVEmitidos();
    void ArqDAVEmitidos();
    void ArqMercadorias();
    void ArqEstoque();
    void MovimentoPorECF();
    void MeiosPagamento();
    void Identificacao();
    void IndiceTecnico();
    void AbastecimentosPendentes();
    void Encerrantes();
    void NotaLegal();
    void VendasPeriodo();

    QList<QPushButton*> botoes_;
    QGroupBox* leituras_;
    QGroupBox* arquivos_;
};

// "Ven&das do Período": the sales-of-the-period dialog installs its opening here; the button
// stays disabled while there is none. Returns the opening it replaces.
using AberturaVendasPeriodo = std::function<void(QWidget* dono)>;
AberturaVendasPeriodo DefineVendasPeriodo(AberturaVendasPeriodo abertura);

// Registers the fiscal menu where the sale screen, the login, the functions menu and the
// waiting room open it, and the printer-made Sintegra dialog of the functions menu.
void RegistraDialogosFiscais();
