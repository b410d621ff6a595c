#pragma once
// TFPdvFiscPosto: the fuel station's waiting room, a maximised window without a frame.
// One button per nozzle in rows of six, the totalisers, and the station's functions on
// function keys; its rules are TSalaEspera's.
#include <QtWidgets/QDialog>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QMovie;
class QPushButton;
class QScrollArea;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TProduto;
class TSalaEspera;
class TTeclasFuncao;
class ModeloEncerrantes;

class TFPdvFiscPosto : public QDialog {
    Q_OBJECT
public:
    TFPdvFiscPosto(TSalaEspera& sala, QWidget* parent = nullptr);
    ~TFPdvFiscPosto() override;

    // Runs the room; the items when the operator left it to sell, and the three flags.
    static std::vector<std::unique_ptr<TProduto>> MostraSalaEspera(TTeclasFuncao& teclas, bool& vende,
                                                                   bool& finalizaDireto, bool& vendaContrato);

    // The glyphs and frames of every nozzle, as the refresh timer does.
    void AtualizaBicos();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void CriaCabecalho(QVBoxLayout* layout);
    void CriaBotoesFuncao(QVBoxLayout* layout);
    void CriaLegenda(QVBoxLayout* layout);
    QPushButton* BotaoFuncao(const char* nome, const QString& texto, int tecla, void (TFPdvFiscPosto::*acao)());
    void MontaBicos();
    void PreencheEncerrantes();
    void AtualizaMoldura(QToolButton* botao);
    void AposDialogo(bool recarregou);
    void TickAtualizacao();
    bool TrataTecla(QObject* alvo, int tecla, Qt::KeyboardModifiers modificadores);

    void Vende();
    void LancaAbastecimento();
    void LancaAfericao();
    void Clientes();
    void Cheques();
    void VendaContrato();
    void Precos();
    void Despesas();
    void MenuFiscal();
    void FinalizaDireto();
    void Funcoes();
    void SelecionaTodos();
    void LimpaSelecao();
    void VisualizaSelecao();
    void LocalizaBico();
    void ClicaBico(QToolButton* botao);

    TSalaEspera& sala_;
    QLabel* LblInformacao = nullptr;
    QLabel* PnlRelogio = nullptr;
    QScrollArea* ScrBicos = nullptr;
    QWidget* PnlBicos = nullptr;
    QTableView* GrdEncerrantes = nullptr;
    ModeloEncerrantes* modeloEncerrantes_ = nullptr;
    QWidget* PnlLegenda = nullptr;
    QPushButton* BtnVendaContrato = nullptr;
    QPushButton* BtnLancaAbastecimento = nullptr;
    QPushButton* BtnAfericao = nullptr;
    QTimer* TmrAtualizaStatus = nullptr;
    QTimer* TmrRelogio = nullptr;
    QMovie* animacao_ = nullptr; // the logo's, running while the room is shown
    std::vector<QToolButton*> botoesBicos_;
    // The function keys, each with the button that must be visible and enabled for it.
    std::map<std::pair<int, int>, QPushButton*> teclas_;
};

// Registers the waiting room and the contract customer on their openings.
void RegistraDialogosPosto();
