#pragma once
// TFListaArquivosDAV, "DAVs a serem importados": the operator picks the DAV file to import.
#include "closing/kit/forms/PosDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class TFListaArquivosDAV : public PosDialog {
    Q_OBJECT
public:
    TFListaArquivosDAV(const QString& pasta, const QStringList& nomes, QWidget* parent = nullptr);

    // The chosen entry after OK, -1 otherwise.
    int Escolhido() const;

    QLineEdit* EdtCaminho;
    QListWidget* ListArquivos;
    QPushButton* BtOk;
    QPushButton* BtCancelar;

protected:
    bool PodeConfirmar() override;
    // Enter on the list chooses the file; elsewhere it moves on as in every dialog.
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};

// Registers the picker and the importer behind the sale screen's DAV import, the text
// reports' preview and the movement report of the functions menu.
void RegistraDialogosDAV();
