#pragma once
// TFLancaAbastecimento ("Lançamento de combustível"): a fuelling typed by hand, when the
// station has no pump controller. Its rules are TLancaAbastecimento's.
#include "closing/kit/forms/PosDialog.h"
#include "fuel/LancaAbastecimento.h"

#include <memory>

class CamposBico;
class QComboBox;
class QLineEdit;
class TColAbastecimento;
class TNumEdit;

class TFLancaAbastecimento : public PosDialog {
    Q_OBJECT
public:
    explicit TFLancaAbastecimento(QWidget* parent = nullptr);
    ~TFLancaAbastecimento() override;

    // Every pending fuelling afterwards; null when none. A nozzle list that cannot be read
    // keeps the dialog from opening (the operator is told).
    static std::unique_ptr<TColAbastecimento> LancaAbastecimento(QWidget* dono);

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool SaiBico();
    void EscolheBico(int indice);
    void BicoMudou(const QString& texto);
    void QuantidadeDigitada();
    void ValorDigitado();
    void Mostra();
    void Esc();

    TLancaAbastecimento lanca_;
    std::unique_ptr<CamposBico> bico_;
    QLineEdit* EdtBico;
    QComboBox* CmbBico;
    TNumEdit* EdtValor;
    TNumEdit* EdtQuantidade;
    TNumEdit* EdtDesconto;
    TNumEdit* EdtValorUnitario;
    TNumEdit* EdtPrecoPromocional;
    TNumEdit* EdtValorLiquido;
    TNumEdit* EdtEncerranteFinal;
};
