#pragma once
// TFConfProdFarmaPop: shows the review of a Farmácia Popular authorisation while it runs;
// it takes no input, the operator answers through the questions the review asks.
#include "services/ConfereAutorizacao.h"

#include <QtWidgets/QWidget>

class ITemporizadorEspera;
class QLabel;

class TFConfProdFarmaPop : public QWidget, public IJanelaConferencia {
    Q_OBJECT
public:
    // `sobre` is the window it stands above: the closing's dialog.
    explicit TFConfProdFarmaPop(QWidget* sobre = nullptr);

    // Shown without being modal, disabled, over the sale queue and the process-wide client.
    static void ConfereAutorizacao(ITemporizadorEspera& espera);

    void MostraAutorizacao(const QString& numero, const QString& paciente) override;
    void MostraItem(const TextosConferencia& textos) override;
    void MostraNovamente() override;

private:
    QLabel* Valor(const char* nome);

    QLabel* LbNumAutorizacao;
    QLabel* LbNomePaciente;
    QLabel* LbCodBarras;
    QLabel* LbDescricao;
    QLabel* LbQtdeSolicitada;
    QLabel* LbQtdeAutorizada;
    QLabel* LbParcelaPaciente;
    QLabel* LbParcelaMS;
};
