#pragma once
// TFVendasPeriodo, "Vendas do Período": the Convênio 57/95 file of a month on its first
// tab, the Ato Cotepe 09/08 file of a period of days on its second. Each "&Gerar" is
// disabled while its file is built; a file made closes the dialog naming it, a failure
// leaves the dialog open with its reason and no file.
#include "closing/kit/forms/PosDialog.h"
#include "core/interfaces/GeradorConvenio.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;

class TFVendasPeriodo : public PosDialog, private convenio::TProgressoConvenio {
    Q_OBJECT
public:
    explicit TFVendasPeriodo(QWidget* parent = nullptr);

    // The text of a panel of the status bar (0 the step, 1 its rows).
    QString TextoBarra(int painel) const;

    QTabWidget* Paginas;
    QLineEdit* EdtMes;
    QLineEdit* EdtAno;
    QPushButton* BtGerarConvenio;
    QProgressBar* Status;
    QStatusBar* Barra;
    QLineEdit* EdIni;
    QLineEdit* EdFim;
    QPushButton* BtGerarAtoCotepe;
    QProgressBar* StatusAto;

private:
    void GerarConvenio();
    void GerarAtoCotepe();
    void Painel(int painel, const QString& texto) override;
    void Medidor(int posicao, int maximo, bool visivel) override;

    QLabel* paineis_[2];
};

// Installs the dialog as the fiscal menu's "Ven&das do Período".
void RegistraVendasPeriodo();
