#pragma once
// TFBicoEspecifico ("Localizar bico"): asks a nozzle number and clicks that nozzle's
// button in the waiting room.
#include "closing/kit/forms/PosDialog.h"

#include <functional>

class QLineEdit;

class TFBicoEspecifico : public PosDialog {
    Q_OBJECT
public:
    using ClicaBico = std::function<bool(const QString& codBico)>;
    TFBicoEspecifico(ClicaBico clica, QWidget* parent = nullptr);

    static void LocalizaBico(const ClicaBico& clica, QWidget* dono);

protected:
    bool PodeConfirmar() override;

private:
    void Completa();

    ClicaBico clica_;
    QLineEdit* EdtBico;
};
