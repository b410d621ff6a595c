#pragma once
// Base of the quote and order imports: the company and payment-term lookups, the product
// groups line, OK and cancel, and the wait while the item-sale thread sells what the
// import handed to the queue, during which the dialog cannot be closed.
#include "closing/kit/EsperaFila.h"
#include "closing/kit/forms/PosDialog.h"

#include <memory>

class CodeLookupWidget;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TColProdutos;

class TImportacaoDialogo : public PosDialog {
    Q_OBJECT
public:
    // Tests step the sale of the queue without real time.
    void DefineEspera(ITemporizadorEspera* temporizador, TLimiteEspera limite);
    bool Importando() const { return importando_; }

    // Hidden fields pass; a typed code is zero-filled to 2 and must be a company.
    bool ValidaEmpresa();

protected:
    explicit TImportacaoDialogo(QWidget* parent);
    // The company of the lookups: the field's, or the configured one while it is hidden.
    QString Empresa() const;
    // The SQL back end opens the search on an empty number; the table files do not.
    static bool BancoSql();
    // What a loaded quote or order shows: its date, customer, total and item count, named
    // as each dialog names them.
    struct CamposCarga {
        QLineEdit* data;
        QLineEdit* cliente;
        QLineEdit* total;
        QLabel* rotuloItens;
        QLineEdit* itens;
    };
    CamposCarga NovosCamposCarga(const char* data, const char* cliente, const char* total);
    // The number's row with the date beside it, then the customer, the total and the item
    // count, the payment term and the product groups; answers the next free row.
    int MontaCarga(QGridLayout* grade, int linha, const QString& rotuloNumero, QLineEdit* numero,
                   const CamposCarga& carga);
    // Forgets the total, the item count, the payment term and the groups of a failed load.
    void LimpaTotais(const CamposCarga& carga);
    // The dialog's fields above the OK and cancel buttons.
    void Monta(QGridLayout* campos);
    QLabel* Rotulo(const QString& texto);
    void MostraPrazo(const QString& codigo);
    void MostraGrupos(const QString& grupos);
    // Hides the dialog, hands the items to the sale queue and waits until they are sold; the
    // dialog then closes whatever the outcome (a mismatch has already asked the program to
    // end).
    void EntregaEAguarda(TColProdutos& itens, int statusImportando, int statusImportado);
    void done(int resultado) override;
    void closeEvent(QCloseEvent* evento) override;
    // F4 is the OK button's own click (the import), not the base's checks and close.
    bool eventFilter(QObject* alvo, QEvent* evento) override;

    QLabel* LbEmpresa;
    QLineEdit* CodEmpresa;
    QComboBox* MostraEmpresa;
    QLineEdit* CodPrazo;
    QComboBox* MostraPrazoLista;
    QLabel* LbMostraProd;
    QLineEdit* MostraGruposCampo;
    QPushButton* btOk;
    QPushButton* btCanc;

private:
    CodeLookupWidget* empresas_;
    CodeLookupWidget* prazos_;
    TTemporizadorEventos temporizadorReal_;
    ITemporizadorEspera* temporizador_ = &temporizadorReal_;
    TLimiteEspera limite_;
    bool importando_ = false;
};

// A read-only field of what was loaded.
QLineEdit* NovoCampoExibicao(QWidget* pai, const char* nome);
