#pragma once
// TFListaAbastecimento ("Listagem de abastecimento"): the pending fuellings of one nozzle,
// newest first; the operator marks those to sell, to calibrate or to delete. Its rules are
// TListaAbastecimento's.
#include "closing/kit/forms/PosDialog.h"
#include "fuel/ListaAbastecimento.h"

class QLabel;
class QTableWidget;

class TFListaAbastecimento : public PosDialog {
    Q_OBJECT
public:
    TFListaAbastecimento(const QString& codTanque, const QString& descTanque, const QString& codBico,
                         const QString& descBico, QWidget* parent = nullptr);

    // Runs the dialog over AbastecimentosSelecionados, which it brings in line with the marks.
    static void SelecionaAbastecimentos(const QString& codTanque, const QString& descTanque, const QString& codBico,
                                        const QString& descBico, QWidget* dono);

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool TrataTecla(int tecla, Qt::KeyboardModifiers modificadores);
    void Preenche();
    void PintaLinha(int linha);
    void AlternaMarca();
    void Recarrega();
    void Afere();
    void Exclui();

    TListaAbastecimento lista_;
    QTableWidget* GrdAbastecimentos;
    QLabel* LblTanque;
    QLabel* LblBico;
};
