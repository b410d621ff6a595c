#pragma once
// TFHistoricoCli: the customer's history on the customer search's history page, in
// eleven tabs. Each tab loads when it becomes active (credits and exchanges when shown),
// so a tab keeps the previous customer's rows until it is selected again. The rules and
// the statements are THistoricoCli's; the frame moves its rows into the grids and labels.
#include "closing/historico/HistoricoCli.h"
#include "closing/historico/forms/HistoricoCliPagina.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;

class TFHistoricoCli : public QObject, public IHistoricoCli {
    Q_OBJECT
public:
    explicit TFHistoricoCli(QWidget* pai);
    ~TFHistoricoCli() override;

    QWidget* Widget() override { return frame_; }
    void SetCodCliente(const QString& codigo) override { codigo_ = codigo; }
    QString GetCodCliente() const override { return codigo_; }
    void SetPainelNome(const QString& texto) override;
    QString GetPainelNome() const override;
    bool Disponivel() const override;
    void Inicializa() override;
    void CarregaCliente() override;

    void CarregaHistorico();
    void CarregaVencimentos();
    void CarregaMovimentos();
    void CarregaVendas();
    void CarregaOrcamentos();
    void CarregaNotasFiscais();
    void SomaCheques();
    void MostraAnotacoes(const QString& texto);

private:
    void MontaHistorico();
    void MontaReceber();
    void MontaVendas();
    void MontaOrcamentos();
    void MontaCheques();
    void MontaOutras();
    void MontaNotas();
    void MontaFotos();
    QTableView* NovaGrade(QWidget* pai, const char* nome);
    struct TNomesCabecalhoItens {
        const char* paginas;
        const char* abaCabecalhos;
        QString tituloCabecalhos;
        const char* gradeCabecalhos;
        const char* abaItens;
        QString tituloItens;
        const char* gradeItens;
        const char* caixa;
        QString tituloCaixa;
    };
    struct TCabecalhoItens {
        QTabWidget* paginas;
        QTableView* cabecalhos;
        QTableView* itens;
        QCheckBox* caixa;
    };
    TCabecalhoItens MontaCabecalhoItens(QWidget* aba, const TNomesCabecalhoItens& nomes);
    static void Preenche(QTableView* grade, const historico::TGrade& dados);
    // Runs a load; a database failure is shown and leaves what the tab showed.
    bool Executa(const std::function<void()>& carga);
    void FHistoricoCliChange(int indice);
    void MarcaVisao(historico::VisaoHistorico visao);
    void MostraResumo(const historico::TResumoHistorico& r);
    void LimpaCompras();
    void AlteraMedia(bool tresMeses);
    void ExibeAnotacoesVencimento();
    void ExibeAnotacoesNota();
    void GridOrcamentoDblClick();
    void GridCabecDblClick();
    void PageCreditoShow();
    void TrocasShow();
    void PMostraFotos();
    void PCarregaImagem();
    bool Pronto() const { return historico_ && !codigo_.isEmpty(); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QWidget* frame_;
    QLabel* PNomeCliente;
    QLabel* ImgCliBloq;
    QTabWidget* PageHistorico;
    QPlainTextEdit* MAnotacoes;
    QPlainTextEdit* Observacao;
    // "Histórico"
    QWidget* FichaHistorico;
    QCheckBox* CheckPedido;
    QCheckBox* CheckOrcamento;
    QMenu* PopupMedia;
    QLabel* LbMediaMensal;
    QMap<QString, QLabel*> valores_;
    // The other tabs
    QWidget *FichaVencimentos, *FichaMovimentos, *FichaVendas, *FichaOrcamento, *FichaChegues, *PageCredito, *Trocas,
        *FichaNf, *PageObs, *PageFotos;
    QTableView *GridVencCli, *GridMovCliente, *DBGrid1, *GridOrcamento, *GirdItens, *GridCredito, *GridTrocas,
        *GridCabec, *GridItens;
    QList<QTableView*> gradesCheques_;
    QList<QLabel*> totaisCheques_;
    QLabel *LbTotalGeral, *LbTotVendido, *LbTotVendidoFat, *CredGer, *CredApv, *CredDis;
    QTabWidget *PageOrcamento, *PageCheques, *PageNF;
    QCheckBox *ListarOrcamento, *CkNfCanc;
    QLabel* Imagem;
    QPushButton *BtAnterior, *BtProximo;

    std::unique_ptr<historico::THistoricoCli> historico_;
    historico::TGrade vencimentos_, notas_, orcamentos_;
    historico::TFoto foto_;
    QString codigo_;
    double totalCheques_ = 0;
};

// Puts the frame on the customer search's history page.
void RegistraHistoricoCli();
