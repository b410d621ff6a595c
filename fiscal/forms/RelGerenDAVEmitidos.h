#pragma once
// TFRelGerenDAVEmitidos, "DAV Emitidos": the issued-DAV report of a period. Its period
// fields, keys and checks are kept by the issued-DAV file dialog, which descends from it.
#include "closing/kit/forms/PosDialog.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TFRelGerenDAVEmitidos : public PosDialog {
    Q_OBJECT
public:
    explicit TFRelGerenDAVEmitidos(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    // Both checks, then the work; the dialog stays open.
    bool PodeConfirmar() override;
    // Prints the report; the file dialog writes its file instead.
    virtual void Confirma();
    // Where the focus goes after a run or a cleared period.
    virtual QWidget* CampoInicial() const;

    bool VerificaDataInicial();
    bool VerificaDataFinal();
    void LimpaDatas();

    QVBoxLayout* Layout;
    QGroupBox* Periodo;
    QLineEdit* DataIni;
    QLineEdit* DataFim;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};
