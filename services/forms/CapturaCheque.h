#pragma once
// A cheque read from the CMC7 reader, which types its line into `CodBarra` like a keyboard:
// the line gives bank, agency, number and account (by the bank's layout), the operator
// completes dates, amount and issuer, and "Ok" answers the cheque.
#include "closing/kit/forms/PosDialog.h"
#include "services/RegrasCapturaCheque.h"

#include <memory>

class QLineEdit;
class TCheque;
class TNumEdit;

class TFCapturaCheque : public PosDialog {
    Q_OBJECT
public:
    explicit TFCapturaCheque(QWidget* parent = nullptr);

    // The cheque captured (the caller owns it), or null when the operator gave up.
    // `anterior`, a cheque captured before whose consultation could not be made, is shown
    // again as it was, ready for "Ok".
    std::unique_ptr<TCheque> CapturaCheque(qint64 restante, const TCheque* anterior = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void CriaCampos();
    void CriaLayout();
    void CodBarraChange(const QString& texto);
    void PerguntaConfiguracao(const QString& pergunta);
    void HabilitaDigitacao(bool habilita);
    void Limpa();
    void MostraCheque(const TCheque& cheque);
    void BtOkClick();
    void BtConfigClick();

    bool CodBarraExit();
    bool DtContaExit();
    bool DtEmissaoExit();
    bool DtEntradaExit();
    bool VlrChequeExit();
    bool CodClienteExit();
    bool TipoPessoaExit();
    bool CnpjCpfExit();

    DadosCaptura LeCampos() const;
    bool Mostra(const ResultadoCheque& recusa);
    QWidget* Campo(CampoCheque campo) const;
    void CompletaData(QLineEdit* data);
    void MostraDocumento(const QString& digitos);

    TRegrasCapturaCheque regras_;
    bool mostraAnterior_ = false;
    QLineEdit* CodBarra;
    QLineEdit* CodBanco;
    QLineEdit* MostraBanco;
    QLineEdit* CodAgen;
    QLineEdit* NumCheque;
    QLineEdit* Conta;
    QLineEdit* DtConta;
    QLineEdit* DtEmissao;
    QLineEdit* DtEntrada;
    TNumEdit* VlrCheque;
    QLineEdit* CodCliente;
    QLineEdit* MostraCliente;
    QLineEdit* TipoPessoa;
    QLineEdit* CnpjCpf;
    QLineEdit* Fone;
    QLineEdit* Prazo;
    TNumEdit* VlrRestante;
};

// Puts the capture on the closing's opening.
void RegistraCapturaCheque();
