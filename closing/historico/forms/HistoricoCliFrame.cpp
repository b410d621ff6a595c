/*
 * Builds the customer's history page and decides when its tabs query the database. The constructor
 * creates the name panel, the blocked banner, the notes memo and the tab widget, and connects the
 * tab change last, so that building the page starts no load. Inicializa must have created
 * historico_ before a customer can be loaded; CarregaCliente then hands it the code and the dates,
 * fills the heading and loads the first tab. Later tab changes arrive at FHistoricoCliChange. The
 * loads run inside Executa, which turns an exception into a message.
 */
#include "closing/historico/forms/HistoricoCliFrame.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using namespace historico;

namespace {

#define T QStringLiteral

QLabel* NovoRotulo(QWidget* pai, const char* nome)
{
    auto* r = new QLabel(pai);
    r->setObjectName(QLatin1String(nome));
    return r;
}

} // namespace

// The rows of a statement into a grid; the red rows carry their colour in the model.
void TFHistoricoCli::Preenche(QTableView* grade, const TGrade& dados)
{
    // The cast holds because NovaGrade gives its grids a QStandardItemModel; a grid built
    // otherwise would yield null here.
    auto* modelo = qobject_cast<QStandardItemModel*>(grade->model());
    // clear() drops the headers along with the rows, so the titles are set after it; a statement
    // without rows still shows its column names.
    modelo->clear();
    modelo->setHorizontalHeaderLabels(dados.titulos);
    for (int i = 0; i < dados.celulas.size(); ++i) {
        QList<QStandardItem*> linha;
        for (const QString& texto : dados.celulas[i]) {
            auto* item = new QStandardItem(texto);
            item->setEditable(false);
            // value() gives false for an index without an entry, so a short or empty list simply
            // marks nothing.
            if (dados.vermelha.value(i))
                item->setForeground(Qt::red);
            // linha.size() is the column of the cell in hand, because the item is appended only
            // afterwards: with two items already in linha, this is column 2, counted from 0.
            if (dados.numerica.value(linha.size()))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << item;
        }
        modelo->appendRow(linha);
    }
    grade->resizeColumnsToContents();
}

// The widgets belong to frame_, whose Qt parent is pai. This object gets no QObject parent: it
// lives as long as the unique_ptr handed out by the factory in RegistraHistoricoCli.
TFHistoricoCli::TFHistoricoCli(QWidget* pai) : frame_(new QWidget(pai))
{
    frame_->setObjectName(T("FHistoricoCli"));
    PNomeCliente = NovoRotulo(frame_, "PNomeCliente");
    PNomeCliente->setAlignment(Qt::AlignCenter);
    PNomeCliente->setWordWrap(true);
    PNomeCliente->setFrameShape(QFrame::StyledPanel);
    QFont fonte = PNomeCliente->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 2);
    PNomeCliente->setFont(fonte);
    ImgCliBloq = NovoRotulo(frame_, "ImgCliBloq");
    ImgCliBloq->setText(T("CLIENTE BLOQUEADO"));
    ImgCliBloq->setStyleSheet(T("color: white; background: #b00000; font-weight: bold; padding: 2px 8px;"));
    ImgCliBloq->setVisible(false);
    MAnotacoes = new QPlainTextEdit(frame_);
    MAnotacoes->setObjectName(T("MAnotacoes"));
    MAnotacoes->setReadOnly(true);
    MAnotacoes->setVisible(false);
    MAnotacoes->installEventFilter(this);

    PageHistorico = new QTabWidget(frame_);
    PageHistorico->setObjectName(T("PageHistorico"));
    // The order of these calls is the order of the tabs. MontaReceber, MontaOutras and MontaNotas
    // add two tabs each, the others one.
    MontaHistorico();
    MontaReceber();
    MontaVendas();
    MontaOrcamentos();
    MontaCheques();
    MontaOutras();
    MontaNotas();
    MontaFotos();
    // Connected after the tabs exist: the first addTab makes its page current and would emit the
    // signal while the members of the later tabs are still unset.
    connect(PageHistorico, &QTabWidget::currentChanged, this, &TFHistoricoCli::FHistoricoCliChange);

    auto* topo = new QHBoxLayout;
    topo->addWidget(PNomeCliente, 1);
    topo->addWidget(ImgCliBloq);
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(topo);
    layout->addWidget(PageHistorico, 1);
}

TFHistoricoCli::~TFHistoricoCli() = default;

// The model is a child of its grid and dies with it. Rows are selected whole and one at a time, so
// the handlers need only currentIndex().row() to know the chosen record.
QTableView* TFHistoricoCli::NovaGrade(QWidget* pai, const char* nome)
{
    auto* grade = new QTableView(pai);
    grade->setObjectName(QLatin1String(nome));
    grade->setModel(new QStandardItemModel(grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    return grade;
}

void TFHistoricoCli::SetPainelNome(const QString& texto)
{
    PNomeCliente->setText(texto);
}

QString TFHistoricoCli::GetPainelNome() const
{
    return PNomeCliente->text();
}

bool TFHistoricoCli::Disponivel() const
{
    return DmPdvFisc() && DmPdvFisc()->RetornaConexaoLocal();
}

// True only when carga ran to its end. Callers that fill widgets afterwards test the result first,
// and so keep the old content on a failure.
bool TFHistoricoCli::Executa(const std::function<void()>& carga)
{
    try {
        carga();
        return true;
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromUtf8(e.what()), mtErro);
    }
    return false;
}

// Requires the data module to exist, which Disponivel() tests. historico_ is assigned last: if the
// connection or the new object's own Inicializa throws, the previous state stays.
void TFHistoricoCli::Inicializa()
{
    Executa([this] {
        TDmPdvFisc& banco = *DmPdvFisc();
        auto consulta = THistoricoCli::EscolheConexao(banco, ParamsEcf()->ParamEcf.HistCliBdServ);
        if (!consulta)
            return;
        auto historico = std::make_unique<THistoricoCli>(std::move(consulta), ControlePDV()->GetCodEmpresa());
        historico->Inicializa();
        historico_ = std::move(historico);
    });
}

void TFHistoricoCli::CarregaCliente()
{
    if (!historico_ || codigo_.isEmpty())
        return;
    historico_->DefineCliente(codigo_);
    // Both dates are renewed with each customer, so a page left open past midnight does not go on
    // with yesterday's. Without a fiscal printer, today also serves as the movement date.
    historico_->DefineDatas(Relogio().Hoje(),
                            ImpressoraFiscal() ? ImpressoraFiscal()->DataMovimento() : Relogio().Hoje());
    Executa([this] {
        const TCabecalhoCliente c = historico_->CarregaCliente();
        PNomeCliente->setText(c.nome);
        Observacao->setPlainText(c.observacao);
        ImgCliBloq->setVisible(c.bloqueado);
    });
    // The first tab is shown with this customer's figures: a tab shown empty, or still
    // holding the customer seen before, would read as a customer with no history.
    {
        // Coming from another tab, the change would emit currentChanged and load the tab once
        // more; with the first tab already in front, no signal would come at all. Hence the
        // blocked signal and the explicit load.
        const QSignalBlocker bloqueio(PageHistorico);
        PageHistorico->setCurrentWidget(FichaHistorico);
    }
    CarregaHistorico();
}

// Finds the load by comparing page pointers, so it does not depend on tab positions. PageCredito
// and Trocas have no branch because their show event loads them, nor has PageObs, whose text
// CarregaCliente fills.
void TFHistoricoCli::FHistoricoCliChange(int indice)
{
    QWidget* aba = PageHistorico->widget(indice);
    if (aba == FichaChegues) {
        SomaCheques();
        return;
    }
    if (!Pronto())
        return;
    if (aba == FichaHistorico)
        CarregaHistorico();
    else if (aba == FichaVencimentos)
        CarregaVencimentos();
    else if (aba == FichaMovimentos)
        CarregaMovimentos();
    else if (aba == FichaVendas)
        CarregaVendas();
    else if (aba == PageFotos)
        PMostraFotos();
    else if (aba == FichaOrcamento) {
        // If the sub-tab is already 0, setCurrentIndex emits nothing, so the list has to be loaded
        // by the explicit call.
        PageOrcamento->setCurrentIndex(0);
        CarregaOrcamentos();
    } else if (aba == FichaNf) {
        PageNF->setCurrentIndex(0);
        CarregaNotasFiscais();
    }
}

// The notes window: the memo moved into a modal window of its own for the time it is open.
void TFHistoricoCli::MostraAnotacoes(const QString& texto)
{
    MAnotacoes->setPlainText(texto);
    QDialog janela(frame_->window());
    janela.setObjectName(T("FAnotacoes"));
    janela.setWindowTitle(T("Anotações"));
    janela.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(&janela);
    layout->setContentsMargins(0, 0, 0, 0);
    // setParent hides a widget, so the memo has to be shown again explicitly once it is in the
    // window.
    MAnotacoes->setParent(&janela);
    layout->addWidget(MAnotacoes);
    MAnotacoes->setVisible(true);
    janela.resize(397, 118);
    if (const QScreen* tela = janela.screen()) {
        // Only the corner of the centred rectangle is used: in an available area of 1920 by 1080
        // starting at 0,0 it falls at 761,481.
        QRect area(QPoint(), QSize(397, 118));
        area.moveCenter(tela->availableGeometry().center());
        janela.move(area.topLeft());
    }
    MAnotacoes->setFocus();
    janela.exec();
    MAnotacoes->setVisible(false);
    // The memo must go back to frame_ before janela is destroyed: a dialog deletes its children,
    // and MAnotacoes would dangle at the next call.
    MAnotacoes->setParent(frame_);
}

// Escape is caught at the memo because the memo has the focus while the window is open. Returning
// true ends the key's path here, so it closes the window once and reaches nothing else.
bool TFHistoricoCli::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == MAnotacoes && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        if (auto* janela = qobject_cast<QDialog*>(MAnotacoes->window()))
            janela->reject();
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}

void RegistraHistoricoCli()
{
    // The conversion gives the lambda the interface as its return type and passes ownership to the
    // caller. This frame makes no use of the second parameter.
    DefineHistoricoCli([](QWidget* pai, std::function<QString(const QString&)>) {
        return std::unique_ptr<IHistoricoCli>(std::make_unique<TFHistoricoCli>(pai));
    });
}

#undef T // the shorthand ends with this file, not with its unity batch
