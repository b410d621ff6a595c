#pragma once
// "Funções Administrativas" and "Pagamentos Diversos TEF": the card network typed by its
// code or chosen in the list, then the TEF function run on it (see services/FuncaoTef.h).
// Enter moves on, Up goes back, F4 runs the function, Esc closes.
#include "closing/kit/EsperaFila.h"
#include "closing/kit/forms/PosDialog.h"
#include "services/FuncaoTef.h"

#include <memory>

class CodeLookupWidget;
class QComboBox;
class QLineEdit;
class QPushButton;

class TFAdminTEF : public PosDialog {
    Q_OBJECT
public:
    explicit TFAdminTEF(TFuncaoTef::Tipo tipo = TFuncaoTef::Tipo::Administrativa,
                        std::unique_ptr<ITemporizadorEspera> espera = nullptr, QWidget* parent = nullptr);
    ~TFAdminTEF() override;

    void done(int resultado) override;

protected:
    bool PodeConfirmar() override;

private:
    bool CodAdmExit();
    void Habilita(bool habilita);

    TFuncaoTef::Tipo tipo_;
    std::unique_ptr<ITemporizadorEspera> espera_;
    TFuncaoTef funcao_;
    QLineEdit* CodAdm;
    QComboBox* MostraAdm;
    QPushButton* btOk;
    QPushButton* btCanc;
    CodeLookupWidget* redes_;
};

// The miscellaneous payments are the same dialog with another TEF function and caption.
class TFPagamentosTEF : public TFAdminTEF {
    Q_OBJECT
public:
    explicit TFPagamentosTEF(std::unique_ptr<ITemporizadorEspera> espera = nullptr, QWidget* parent = nullptr)
        : TFAdminTEF(TFuncaoTef::Tipo::Pagamentos, std::move(espera), parent)
    {
    }
};
