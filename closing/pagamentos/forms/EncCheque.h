#pragma once
// TFEncCheque: the cheques that pay the sale, kept straight in the closing record's list.
// The list tab lists, removes and captures; the entry tab types one cheque, which goes
// through ChequeValidator, the bureau and the TEF consultation before it is listed. The
// caller reads the list's totals after the dialog closes.
#include "closing/kit/ChequeValidator.h"
#include "closing/kit/forms/PosDialog.h"

#include <memory>

class CodeLookupWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TCartao;
class TCheque;
class TColCheques;
class TNumEdit;

class TFEncCheque : public PosDialog {
    Q_OBJECT
public:
    explicit TFEncCheque(QWidget* parent = nullptr);
    ~TFEncCheque() override;

    // Works from the remaining amount (cents); the first two are the caller's current cheque
    // amounts, kept for nothing further. True when the cheque just listed was consulted
    // through the TEF.
    bool InformaCheques(qint64 cheques, qint64 preDatados, qint64 restante);

    void btIncChequeClick();
    void btAltChequeClick();
    void btExcChequeClick();
    void BtCapturaClick();
    bool AdicionaCapturado(std::unique_ptr<TCheque>& cheque);
    void btOkLancChequeClick();
    void btCancLancChequeClick();
    void btLimpaLancChequeClick();

    qint64 Restante() const { return restante_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void CriaLista(QWidget* pagina);
    void CriaLancamento(QWidget* pagina);
    bool TrataTeclaLista(int tecla);
    void MostraLista();
    void MostraLancamento();
    void AtualizaLista();
    void AtualizaRestante();
    void LimpaCampos();

    DadosCheque LeCampos() const;
    void EscreveCampos(const DadosCheque& dados);
    // F3 loads the whole cheque; F2 only its issuer and account.
    void CarregaCheque(const TCheque& cheque, bool inteiro);
    void MostraDocumento(const QString& documento, const QString& pessoa);
    bool Mostra(const ResultadoCheque& recusa);
    QWidget* Campo(CampoCheque campo) const;

    // Exit checks of the entry fields.
    bool DataExit(const QString& lado);
    void AtualizaPrazo();
    bool CodClienteExit();
    bool PessoaExit();
    bool CnpjCpfExit();
    void CnpjCpfEnter();
    bool CodBancoExit();
    bool ObrigatorioExit(CampoCheque campo);
    bool ValorExit();
    SituacaoCheque Situacao() const;
    bool CodAdmExit();

    std::unique_ptr<TCheque> MontaCheque() const;
    bool ConsultaTef(TCheque& cheque);
    bool IndiceGerenciador(int& indice);
    void Lista(std::unique_ptr<TCheque> cheque);
    void Substitui(std::unique_ptr<TCheque> cheque);
    void PerguntaImpressao(const TCheque& cheque);
    TColCheques& Cheques() const;

    ChequeValidator regras_;
    qint64 restante_ = 0;
    int alterado_ = -1;
    bool consultadoTef_ = false;
    std::unique_ptr<TCartao> rede_; // the network chosen for the TEF consultation

    QTabWidget* abas_;
    QWidget* TabLista;
    QWidget* TabLancamento;
    QTableWidget* GridCheques;
    QLabel* VlrCheques;
    QLabel* VlrChPreDatado;
    QPushButton* btIncCheque;
    QPushButton* btAltCheque;
    QPushButton* btExcCheque;
    QPushButton* BtCaptura;

    QLineEdit* DtEmissaoCheque;
    QLineEdit* DtEntradaCheque;
    QLineEdit* PrazoCheque;
    QLineEdit* CodCliente;
    QLineEdit* MostraClienteCheque;
    QLineEdit* PessoaCheque;
    QLineEdit* CnpjCpfCheque;
    QLineEdit* FoneCheque;
    QLineEdit* CodBancoCheque;
    QLineEdit* NomeBancoCheque;
    QLineEdit* CodAgenCheque;
    QLineEdit* DigAgenCheque;
    QLineEdit* ContaCheque;
    QLineEdit* DigContaCheque;
    QLineEdit* NumeroCheque;
    QLineEdit* DigNumCheque;
    TNumEdit* ValorCheque;
    QLabel* LbAdm;
    QLineEdit* CodAdm;
    QComboBox* MostraAdm;
    CodeLookupWidget* redes_;
    QPushButton* btOkLancCheque;
    QPushButton* btCancLancCheque;
    QPushButton* btLimpaLancCheque;

    QLabel* StValorRestante;
    QLabel* LbVlrRestante;
    QPushButton* btOkCheques;
};
