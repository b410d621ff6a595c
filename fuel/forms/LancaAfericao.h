#pragma once
// TFLancaAfericao ("Lançamento de aferição"): litres drawn from a nozzle by hand to check
// the pump, when the station has no pump controller. Its rules are TLancaAfericao's.
#include "closing/kit/forms/PosDialog.h"
#include "fuel/LancaAfericao.h"

#include <memory>

class CamposBico;
class QComboBox;
class QLineEdit;
class TColAbastecimento;
class TNumEdit;

class TFLancaAfericao : public PosDialog {
    Q_OBJECT
public:
    explicit TFLancaAfericao(QWidget* parent = nullptr);
    ~TFLancaAfericao() override;

    // Every pending fuelling afterwards; null when none. A nozzle list that cannot be read
    // keeps the dialog from opening (the operator is told).
    static std::unique_ptr<TColAbastecimento> LancaAfericao(QWidget* dono);

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool SaiBico();
    void EscolheBico(int indice);
    void BicoMudou(const QString& texto);
    void Mostra();

    TLancaAfericao afericao_;
    std::unique_ptr<CamposBico> bico_;
    QLineEdit* EdtBico;
    QComboBox* CmbBico;
    TNumEdit* EdtQuantidade;
};
