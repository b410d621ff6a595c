#pragma once
// The controls the fuel dialogs share: the nozzle rows of the manual fuelling and the
// manual calibration (the number, the drop-down list of the nozzles showing their
// descriptions, the fuel and tank displays), read-only displays, and the button row.
#include <QtCore/QString>

#include <functional>
#include <memory>

class PosDialog;
class QBoxLayout;
class QComboBox;
class QEvent;
class QFormLayout;
class QLineEdit;
class QObject;
class QWidget;
class TColAbastecimento;
class TEntradaBico;

QLineEdit* NovoMostrador(QWidget* pai, const char* nome);

struct CamposBico {
    CamposBico(QWidget* pai, QFormLayout* campos, const TEntradaBico& bicos);
    // The list's choice and the displays as the nozzle entry stands.
    void Mostra(const TEntradaBico& bicos);
    // Esc pressed in the dialog while the drop-down list is closed (an open list takes
    // its own Esc).
    bool EhEsc(const QWidget* dialogo, QObject* alvo, QEvent* evento) const;

    QLineEdit* EdtBico;
    QComboBox* CmbBico;
    QLineEdit* EdtCombustivel;
    QLineEdit* EdtTanque;
};

// "&Ok" (the dialog's checks) and the button that leaves, side by side.
void NovosBotoes(PosDialog* dialogo, QBoxLayout* layout, const char* nomeSaida, const QString& textoSaida);

// Runs a dialog that loads the nozzle list first (a list that cannot be read keeps it from
// opening, and the operator is told) and hands back every pending fuelling afterwards;
// null when none.
std::unique_ptr<TColAbastecimento> ExecutaSobreBicos(const std::function<void()>& executa);
