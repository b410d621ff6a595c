#pragma once
// TFPdvEnc: the closing screen. The operator names the customer and the salesmen, pays the
// total with any mix of means, gives a final discount or surcharge and finishes with F12.
// The amounts live in a ClosingModel; the inputs are flat edits on a panel kept out of
// sight, mirrored by the labels. Payment dialogs reach the screen only as PaymentContext.
#include "closing/encerramento/FinalizaVenda.h"
#include "closing/encerramento/PdvEncBeneficio.h"
#include "closing/kit/ClosingModel.h"
#include "closing/kit/ConfiguracaoFechamento.h"
#include "closing/kit/PaymentContext.h"
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QMap>
#include <memory>

class CodeLookupWidget;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TEncerramento;
class TFormaPagto;
class TNumEdit;

class TFPdvEnc : public PosDialog, public PaymentContext, public TelaEncerramento {
    Q_OBJECT
public:
    explicit TFPdvEnc(QWidget* parent = nullptr);
    ~TFPdvEnc() override;

    // Opens the screen modally over the owner (F11 of the sale screen), in a fuel station's
    // sale by contract when the sale screen has one open.
    static void Executa(QWidget* dono, bool vendaContrato = false);

    // PaymentContext.
    qint64 remaining() const override;
    void addTicket(qint64 centavos) override;
    void recalc() override;
    void finishSale() override;
    bool finishRestInCash(const QString& cupom) override;

    // TelaEncerramento: what finalising reads and asks of the screen.
    ClosingModel& Modelo() override { return modelo_; }
    QString Observacao() const override;
    // The acceptance rules in order; the first refusal shows its message.
    bool ValidaRegras() override;
    void PressionaLimpar() override { BtLimparClick(); }
    // While F12 runs the close waits until it ends, as the settings it resets (the closing
    // that must be finished) decide whether the screen may close.
    void SolicitaFechar() override;
    bool VendaContrato() const override { return vendaContrato_; }

    void CalculaTotais();
    void BtFinalizarClick();
    void BtLimparClick();
    void BtDescClick();
    void BtAcresClick();
    void PainelClick(Meio meio);

    bool ConfereCliente();
    bool VerificaClienteAvulso();
    void AjustaClienteAvulso();
    bool ConfereVendedor();
    bool ConfereVendedor2();
    void SugereVendedorOperador();
    void LimpaTela();
    void LimpaPagamentos(bool mesmoImportado);

    // Payment form, customer data and agreements (PdvEncFormaPagto.cpp).
    void BtAlterarClienteClick();
    void BtFormPagClick();
    void BtServicoTimClick();
    void AplicaFormaPagto(std::unique_ptr<TFormaPagto> forma);
    void AplicaTabelaPreco(int tabela);
    bool TemServicosOperadora() const;
    void LancaConvenioBeneficio();
    // The imported quote or order (PdvEncImportado.cpp).
    void CarregaOrcamento();
    void CarregaPedido();
    bool ValoresDoPedido();
    void GeraReceberOrcamento();
    void GeraReceberPedido();
    void RestringeFormaPagto(const QString& nomeMeio);
    void VerificaCartoesPedido();
    // Clicks the card panel once, a second after the first activation, for a DAV paid by card.
    QTimer* TimerCartoes() const { return Timer1; }

    // A fuel station's contract sale keeps its customer when the customer's data are cancelled
    // and when the payments are cleared, and its receivable voucher reads the customer afresh.
    void DefineVendaContrato(bool vendaContrato) { vendaContrato_ = vendaContrato; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    // The five controls of a means' strip and its amount field(s).
    struct Faixa {
        QFrame* fundo = nullptr;
        QFrame* shape = nullptr;
        QFrame* bevel = nullptr;
        QLabel* total = nullptr;
        QPushButton* painel = nullptr;
        TNumEdit* campo = nullptr;
        TNumEdit* campo2 = nullptr; // post-dated cheques
    };
    struct Vendedor {
        QLineEdit* codigo = nullptr;
        QLabel* rotulo = nullptr;
        QLabel* titulo = nullptr;
        QFrame* shape = nullptr;
        QComboBox* lista = nullptr;
        CodeLookupWidget* lookup = nullptr;
    };

    // Layout (PdvEncPaineis.cpp).
    void CriaControles();
    void CriaFaixa(Meio meio, const MeioPagamento& dados);
    void CriaRodape();
    void CriaPessoas();
    Vendedor CriaVendedor(const char* sufixo, const QString& titulo, int topo);
    void MontaPaineis();
    void ConfiguraEncerramentoRapido();
    void AlteraEstadoCampo(bool habilitado, QFrame* shape, QWidget* campo, QLabel* rotulo);
    void DestacaControle(QFrame* shape, QFrame* fundo);
    void DestacaFoco(QWidget* foco);
    bool PainelDisponivel(Meio meio) const;
    // A panel's caption, blanks first to leave the icon its room on the left.
    static QString TextoPainel(const QString& texto);

    // Amounts (PdvEncValores.cpp).
    TNumEdit* NovoCampo(const char* nome);
    void LigaCampo(TNumEdit* campo, qint64 ClosingModel::Valores::*membro);
    void CampoAlterado(TNumEdit* campo);
    void CampoSaiu(TNumEdit* campo);
    void AtualizaRotulos();
    void AtualizaDescAcre();
    void DefineValor(qint64 ClosingModel::Valores::*membro, qint64 centavos);
    void DefineDescAcre(qint64 centavos);
    void FocaFinalizarQuandoPago(QWidget* campo);
    Meio MeioDoCampo(const TNumEdit* campo) const;

    // Panels and keys (PdvEncTeclas.cpp).
    bool TrataTeclaEncerramento(QKeyEvent* tecla);
    bool PreparaPainel(Meio meio);
    void AbreDialogo(Meio meio);
    void AbreCheques();
    void AbreReceber();
    void AbreConvenios();
    void AbreCartoes();
    void AbreCreditos();
    void AplicaCreditoTrocoCheque();
    bool ClienteBloqueadoRecusado();
    bool VerificaFormaPagto(const QString& nomeMeio, bool permitido);

    // Customer and salesmen (PdvEncCliente.cpp).
    void ConfiguraVendedores();
    void ConfiguraDescontoAcrescimo();
    bool ConfereVendedorDe(Vendedor& v, int indice);
    void MostraListaVendedores(Vendedor& v);
    void EscolheVendedor(Vendedor& v, const QString& codigo);
    void ReabreCliente();
    bool Importado() const;

    void ConfiguraFormaPagamento();
    void AplicaDocumentoConsumidor();

    // Lifecycle (PdvEncCiclo.cpp).
    void PrimeiraAtivacao();
    void PedeDescAcre(const QString& tipo);
    // The payment term as receivable or cash; the quote's also zeroes the receivable for cash.
    void GeraReceber(const QString& codPrazo, bool orcamento);
    void TravaImportado(bool vendedor2);
    // The DAV's card network for the card dialog: only when it billed one card at most.
    QString RedeCartaoImportado() const;

    TEncerramento& Enc() const;

    ClosingModel modelo_;
    ConfiguracaoFechamento config_;
    QMap<Meio, Faixa> faixas_;
    QMap<TNumEdit*, qint64 ClosingModel::Valores::*> membros_;
    QWidget* PanelControle = nullptr;
    QLineEdit* CodCliente = nullptr;
    QLabel* LbCliente = nullptr;
    QFrame* ShapeCliente = nullptr;
    QPushButton* BtAlterarCliente = nullptr;
    Vendedor vendedor1_;
    Vendedor vendedor2_;
    QLabel* LbValorRestante = nullptr;
    QLabel* LbTotalPagar = nullptr;
    QLabel* LbTotalPago = nullptr;
    QLabel* LbTroco = nullptr;
    QFrame* TabDescAcreFin = nullptr;
    QLabel* LbDescAcreFin = nullptr;
    QLabel* LbDescAcresDescricao = nullptr;
    QLineEdit* EdtObservacao = nullptr;
    QPushButton* BtLimpar = nullptr;
    QPushButton* BtServicoTim = nullptr;
    QPushButton* BtFormPag = nullptr;
    QPushButton* BtDesc = nullptr;
    QPushButton* BtAcres = nullptr;
    QPushButton* BtFinalizar = nullptr;
    QTimer* Timer1 = nullptr;

    int guardaStatus_ = 0;
    bool finalizando_ = false;
    bool fecharPedido_ = false;
    bool primeiraAtivacao_ = true;
    bool atualizando_ = false;
    qint64 creditoImportado_ = 0; // the imported order's exchange credit and its own credit
    bool vendaContrato_ = false;
    bool fechouPeloCartao_ = false; // the card dialog finished the sale itself
    qint64 beneficioNaTela_ = 0;    // the benefit agreement's share in the shown amount
};

// Registers the closing screen with the sale core's dialog seam.
void RegistraTelaEncerramento();
