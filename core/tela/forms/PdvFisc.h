#pragma once
// The sale screen, the program's only main window: the hidden entry boxes mirrored by large
// labels, the sold-items grid, the status line and the timers. The start-up and the item
// validation are QtCore classes; this window moves values between them and its widgets.
#include "core/controle/PortaTelaVenda.h"
#include "core/tela/ImpressaoAutomatica.h"
#include "core/tela/InicioPdv.h"
#include "core/tela/MsgPadrao.h"
#include "core/tela/TeclasFuncao.h"
#include "core/tela/ValidaProduto.h"
#include "core/tela/VigiaPendencias.h"

#include <QtCore/QEvent>
#include <QtWidgets/QMainWindow>

class QLabel;
class QMovie;
class QLineEdit;
class QListView;
class QProgressBar;
class QTimer;
class QFrame;
class QWidget;
class TNumEdit;
class TRetencaoTeclas;

class TFPdvFisc : public QMainWindow, public IPortaTelaVenda, public ITelaInicio, public ITelaItem, public ITelaTeclas {
    Q_OBJECT
public:
    // The form's own caption, given to the printer as the application's identity.
    static const char* const kCaption;

    explicit TFPdvFisc(QWidget* parent = nullptr);
    ~TFPdvFisc() override;

    // FormCreate: the process-wide objects and the screen; false when the program must end.
    bool FormCreate();
    // FormShow and FormActivate, also called by the show and activation events.
    void FormShow();
    void FormActivate();
    // Timers off and the item-sale thread stopped and joined (FormClose's shut-down half).
    void Encerra();

    TInicioPdv& Inicio() { return inicio_; }
    TValidaProduto& Validacao() { return validacao_; }
    TTeclasFuncao& Teclas() { return teclas_; }

    // Item entry.
    void PExitProduto(const QString& codigo, const QString& codGrade = QStringLiteral("0000"), int = 0, int = 0);
    void LimpaEntrada(bool zeraTotais, bool limpaItens);
    void PreparaTela();
    void MostraFoto(const QString& codigo);
    int UltimaTecla() const { return ultimaTecla_; }
    QLineEdit* PrimeiroCampo() const { return primeiroCampo_; }

    // Status line.
    void MensagemStatus(int codigo, TMsgPadrao& msg) const;
    void MostraStatus(const TMsgPadrao& msg);

    // Timer handlers; tests call them directly.
    void AtualizaRelogioTimer();
    void TimerItemsRestantesTimer();
    void TimerEscondeFotoTimer();
    void TimerDocAuxVendaTimer();
    void TimerPendenciasTimer();
    QTimer* TimerDocAuxVenda() const { return timerDocAuxVenda_; }
    // The watch over what waits for the database (VigiaPendencias.h); tests of the keys that
    // record it stop it.
    QTimer* TimerPendencias() const { return timerPendencias_; }

    // IPortaTelaVenda
    void MostraCOO(bool visivel, const QString& coo) override;
    void MostraFotoPadrao() override;
    void LimpaEntrada() override { LimpaEntrada(true, true); }
    void MostraConexao(int imagem) override;
    void HabilitaEntrada() override;
    void TrazParaFrente() override;
    void EscondeAutenticacaoNovartis() override;
    void MostraAjusteFinal(qint64 centavos) override;
    void RegistraProduto(const QString& codigo, std::optional<double> quantidade) override;

    // ITelaInicio
    void HabilitaTela(bool habilitada) override;
    void PreparaVenda() override;
    void IniciaTimerFoto() override;

    // ITelaItem
    double Quantidade() const override;
    void DefineQuantidade(double quantidade) override;
    double Desconto() const override;
    void DefineDesconto(double desconto) override;
    bool TiraModoPercentual() override;
    void MostraDescricao(const QString& descricao) override;
    void MostraItem(const TProduto& item) override;
    void FocaQuantidade() override;
    void FocaDesconto() override;
    bool VendaContrato() const override { return teclas_.GetVendaContrato(); }

    // The fuel station's sale by contract in progress: one flag, kept by the keys that the
    // waiting room, F11 and the functions menu set, read by the item prices and the closing.
    void SetVendaContrato(bool emContrato) { teclas_.SetVendaContrato(emContrato); }
    bool GetVendaContrato() const { return teclas_.GetVendaContrato(); }

    // ITelaTeclas (PdvFiscTeclas.cpp)
    bool PainelDAVVisivel() const override;
    bool PainelNovartisVisivel() const override;
    void MostraAutenticacaoNovartis() override;
    void EscondeFoto() override;
    void FocaPrimeiroCampo() override;
    void EntraProduto(const QString& codigo, std::optional<double> quantidade) override;
    void DesabilitaEntrada() override;
    void IniciaTimerDocAuxVenda() override;
    void FechaTela() override;
    void CursorEspera(bool espera) override;
    void IniciaTimerDAVRelGerencial() override;
    void AbreSalaEspera() override;
    void TimerDAVRelGerencialTimer();
    QTimer* TimerDAVRelGerencial() const { return timerDAVRelGerencial_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void MontaTela();
    void MontaEntrada();
    void MontaLateral();
    void MontaRodape();
    QList<QLabel*> PaineisTeclas() const;
    void ArrumaTeclas();
    void MontaTimers();
    void AjustaGrade();
    void MontaTeclas();
    bool DaJanela(QObject* alvo) const;
    bool FormKeyDown(QObject* alvo, int& tecla, Qt::KeyboardModifiers modificadores);
    bool FormKeyPress(const QString& texto);
    bool EdtDescontoKeyPress(const QString& texto);
    // Focus feedback of the three boxes and the clicks on their labels.
    bool TrataFocoEClique(QObject* alvo, QEvent::Type tipo);
    void EnterProduto();
    void EnterVazio();
    void EdtQuantidadeExit();
    void EdtDescontoExit(bool porEnter);
    void AbandonaItem();
    void AtivaLeitorCodigoBarras();
    void AtualizaTotais();
    void EdtDescontoChange();
    void LegendaDesconto(const QString& texto);
    bool PodeFechar();

    TInicioPdv inicio_;
    TValidaProduto validacao_;
    TTeclasFuncao teclas_{*this};
    TImpressaoAutomatica automatica_;
    TRetencaoTeclas* retencao_ = nullptr;
    QTimer* timerDAVRelGerencial_ = nullptr;
    TMsgPadrao msg_;
    int ultimaTecla_ = 0;
    bool ativando_ = false;
    bool exibido_ = false;
    bool tratandoDesconto_ = false;
    bool descontoVisivel_ = true;
    qint64 ajusteFinal_ = 0; // the closing screen's final discount or surcharge, in cents
    // The caption given to the printer: the form's own, with the shift's suffix.
    QString legenda_ = QString::fromLatin1(kCaption);

    QWidget* PanelControle = nullptr;
    QLineEdit* EdtProduto = nullptr;
    TNumEdit* EdtQuantidade = nullptr;
    TNumEdit* EdtDesconto = nullptr;
    TNumEdit* EdtTotalVenda = nullptr;
    TNumEdit* EdtTotalDescontos = nullptr;
    QLineEdit* primeiroCampo_ = nullptr;
    QLabel* LbProduto = nullptr;
    QLabel* LbQuantidade = nullptr;
    QLabel* LbDesconto = nullptr;
    QLabel* LbPreco = nullptr;
    QLabel* LbUnidade = nullptr;
    QLabel* LbTotalVenda = nullptr;
    QLabel* LbTotalDescontos = nullptr;
    QLabel* LbDescDesconto = nullptr;
    QFrame* BvProduto = nullptr;
    QFrame* BvQuantidade = nullptr;
    QFrame* BvDesconto = nullptr;
    QFrame* ShapeProduto = nullptr;
    QFrame* ShapeQuantidade = nullptr;
    QFrame* ShapeDesconto = nullptr;
    QLabel* LbRSDesconto = nullptr;
    QLabel* LbDescTotalDesconto = nullptr;
    QLabel* LbRSTotalDesconto = nullptr;
    QWidget* TabControlDesconto = nullptr;
    QWidget* TabControlTotalDesconto = nullptr;
    QWidget* TabControlItems = nullptr;
    QListView* GridVendas = nullptr;
    QLabel* LbItensRestantes = nullptr;
    QLabel* LbCountItems = nullptr;
    QLabel* LbDescCOO = nullptr;
    QLabel* LbNumCupom = nullptr;
    QFrame* PMsgTef = nullptr;
    QLabel* LbInforma = nullptr;
    QLabel* LbSombraInforma = nullptr;
    QLabel* PanelHora = nullptr;
    QLabel* PanelData = nullptr;
    QLabel* LbDemonstracao = nullptr;
    QWidget* PanelTeclas = nullptr;
    QLabel* PanelFuncoes = nullptr;
    QLabel* PanelEncerramento = nullptr;
    QLabel* PanelMenuFiscal = nullptr;
    QLabel* PanelDAV = nullptr;
    QLabel* PanelPreco = nullptr;
    QLabel* PanelNovartis = nullptr;
    QLabel* PanelCliente = nullptr;
    QLabel* PanelSalaEspera = nullptr;
    QLabel* PnlAutenticacaoNovartis = nullptr;
    QWidget* lateral_ = nullptr;
    QFrame* PanelConexao = nullptr;
    QProgressBar* Barra = nullptr;
    QWidget* PanelImg = nullptr;
    QLabel* ImgFotoProd = nullptr;
    QWidget* PanelLogoZuv = nullptr;
    QLabel* ImgZuv = nullptr;
    QLabel* Animate1 = nullptr;
    QMovie* animacao_ = nullptr;
    QLabel* LbTelefoneContato = nullptr;
    QLabel* ImagemConexao = nullptr;

    QTimer* atualizaRelogio_ = nullptr;
    QTimer* timerItemsRestantes_ = nullptr;
    QTimer* timerEscondeFoto_ = nullptr;
    QTimer* timerDocAuxVenda_ = nullptr;
    QTimer* timerPendencias_ = nullptr;
    TVigiaPendencias vigia_;
};
