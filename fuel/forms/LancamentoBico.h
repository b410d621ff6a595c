#pragma once
// The dialogs of a fuelling or a calibration typed by hand share their nozzle rows and how
// the operator moves through them: the number entered with Enter, the drop-down list's
// choice, a cleared number clearing what was typed, and Esc that starts over first.
#include "closing/kit/forms/PosDialog.h"

#include <memory>

class CamposBico;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QVBoxLayout;
class TLancamentoBico;

class TFLancamentoBico : public PosDialog {
    Q_OBJECT
public:
    ~TFLancamentoBico() override;

protected:
    // Loads the nozzle list (raises ErroLeituraBombas) and lays out the nozzle rows; the
    // dialog then adds its own rows to Campos() and calls Conclui.
    TFLancamentoBico(std::unique_ptr<TLancamentoBico> regras, const char* nome, const QString& titulo, QWidget* parent);
    QFormLayout* Campos() const { return campos_; }
    TLancamentoBico& Regras() const { return *regras_; }
    // The buttons under the rows, the number's entry, and the focus on the number; a nozzle
    // found moves the focus to proximo.
    void Conclui(QWidget* proximo);

    // The fields typed for the nozzle, zeroed when the nozzle changes or is cleared.
    virtual void ZeraDigitados() = 0;
    // Shows what the rules hold.
    virtual void Mostra();
    // Whether Esc clears the form instead of leaving it.
    virtual bool TemDigitado() const;
    // The nozzle's entry, as leaving the number with Enter does; true when one was found.
    bool SaiBico();
    // After a refusal at OK: the number as the rules kept it, and the focus on the field.
    void VoltaAoCampo(QWidget* campo);
    bool eventFilter(QObject* alvo, QEvent* evento) override;

    QLineEdit* EdtBico;
    QComboBox* CmbBico;

private:
    void EscolheBico(int indice);
    void BicoMudou(const QString& texto);

    std::unique_ptr<TLancamentoBico> regras_;
    std::unique_ptr<CamposBico> bico_;
    QVBoxLayout* layout_;
    QFormLayout* campos_;
    QWidget* proximo_ = nullptr;
};
