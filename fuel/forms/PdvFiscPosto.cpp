/*
 * Runs the waiting room: a window with one button per nozzle, the totalisers, a clock and the
 * function buttons. TSalaEspera holds the state and takes the decisions, while the window paints
 * what it answers and closes with accept when a sale, a direct finish or a contract sale is
 * accepted. MostraSalaEspera sets the order: load the rules, run the window, then turn the outcome
 * into items and flags. Object names link a nozzle's code to its button and frame, so the naming
 * functions of BotoesBicos must agree with each other. A timer can refresh the nozzles meanwhile.
 */
#include "fuel/forms/PdvFiscPosto.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Relogio.h"
#include "core/registros/classBico.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/AnimacaoLogo.h"
#include "fuel/BotoesBicos.h"
#include "fuel/DialogosPosto.h"
#include "fuel/SalaEspera.h"
#include "fuel/forms/GlifosBico.h"
#include "fuel/forms/InfClienteVendaContrato.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMovie>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <exception>

// The totalisers of the nozzles, read-only, one row per nozzle.
class ModeloEncerrantes : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Define(std::vector<TSalaEspera::Encerrante> linhas)
    {
        // The reset calls must enclose the swap: they make the view drop its old indexes and read
        // the row count again.
        beginResetModel();
        linhas_ = std::move(linhas);
        endResetModel();
    }
    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(linhas_.size()); }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : 5; }
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        // The titles follow the column order of the switch in data(). A new column also changes
        // the 5 in columnCount and the limit of 4 below.
        static const char* const kTitulos[] = {"Bico", "Combustível", "Inicial", "Final", "Aferição"};
        if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao > 4)
            return {};
        return QString::fromUtf8(kTitulos[secao]);
    }
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // Checked before the row is read, since it indexes the vector directly.
        if (!indice.isValid() || indice.row() >= int(linhas_.size()))
            return {};
        if (papel == Qt::TextAlignmentRole && indice.column() >= 2)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (papel != Qt::DisplayRole)
            return {};
        const TSalaEspera::Encerrante& l = linhas_[size_t(indice.row())];
        const QString mascara = QStringLiteral("#,###,##0.000");
        switch (indice.column()) {
        case 0:
            return l.bico;
        case 1:
            return l.descricao;
        case 2:
            return FormataMascaraBr(mascara, l.inicial);
        case 3:
            return FormataMascaraBr(mascara, l.final);
        default:
            return FormataMascaraBr(mascara, l.afericao);
        }
    }

private:
    std::vector<TSalaEspera::Encerrante> linhas_;
};

namespace {

QString Rgb(unsigned cor)
{
    // Padding with zeros to six digits keeps the colour valid in a style sheet: 0xFF gives
    // #0000ff, where without it the text would be #ff.
    return QStringLiteral("#%1").arg(cor, 6, 16, QLatin1Char('0'));
}

QLabel* MolduraDe(QToolButton* botao)
{
    // The frame is the button's sibling inside the same PainelBico, so the search covers just the
    // panel's direct children. It gives null when there is none, which PintaMoldura accepts.
    return botao->parentWidget()->findChild<QLabel*>(
        BotoesBicos::NomeMoldura(BotoesBicos::CodBicoDoBotao(botao->objectName())), Qt::FindDirectChildrenOnly);
}

void PintaMoldura(QLabel* moldura, unsigned cor)
{
    if (moldura)
        moldura->setStyleSheet(QStringLiteral("background-color: %1;").arg(Rgb(cor)));
}

// A nozzle's panel: the frame fills it and the button sits 2 pixels inside. Six share a row's
// width (170 pixels each on a 1024-pixel screen, more on a wider one), and the caption is
// broken again for the width the button has.
class PainelBico : public QWidget {
public:
    PainelBico(const TBico& bico, QWidget* pai)
        : QWidget(pai), codBico_(bico.GetCodBico()), descricao_(bico.GetDescBico())
    {
        setObjectName(BotoesBicos::NomePainel(codBico_));
        // The 4 extra pixels are the frame's visible edge, 2 above the button and 2 below.
        setMinimumSize(BotoesBicos::kLarguraBotao, BotoesBicos::kAlturaBotao + 4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        moldura_ = new QLabel(this);
        moldura_->setObjectName(BotoesBicos::NomeMoldura(codBico_));
        botao_ = new QToolButton(this);
        botao_->setObjectName(BotoesBicos::NomeBotao(codBico_));
        botao_->setIconSize(QSize(32, 32));
        botao_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Ajusta();
    }
    QToolButton* Botao() const { return botao_; }
    // A widget without a layout has no size hint of its own, and the fixed vertical policy takes
    // the panel's height from this one.
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QWidget::resizeEvent(evento);
        // Each new width changes the room for the caption, so the text is broken again and not
        // just moved.
        Ajusta();
    }

private:
    void Ajusta()
    {
        moldura_->setGeometry(rect());
        // In a panel 170 pixels wide the button gets 166; less the 32 of the picture and 16 of
        // margins, 118 remain for a line of the caption. The function given to Legenda measures
        // each candidate line against that room.
        botao_->setGeometry(2, 2, width() - 4, BotoesBicos::kAlturaBotao);
        // The text's room: the button less its picture and the style's margins around both.
        const int largura = botao_->width() - botao_->iconSize().width() - 16;
        const QFontMetrics metricas = botao_->fontMetrics();
        botao_->setText(BotoesBicos::Legenda(
            codBico_, descricao_, [&](const QString& linha) { return metricas.horizontalAdvance(linha) <= largura; }));
    }

    const QString codBico_;
    const QString descricao_;
    QLabel* moldura_ = nullptr;
    QToolButton* botao_ = nullptr;
};

} // namespace

TFPdvFiscPosto::TFPdvFiscPosto(TSalaEspera& sala, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), sala_(sala)
{
    setObjectName(QStringLiteral("FPdvFiscPosto"));
    setWindowTitle(QStringLiteral("Sala de espera"));
    // Six nozzle panels of 170 pixels make a row as wide as a 1024-pixel screen: no margin
    // or frame may take from it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    CriaCabecalho(layout);
    ScrBicos = new QScrollArea(this);
    ScrBicos->setObjectName(QStringLiteral("ScrBicos"));
    // The nozzle panel follows the width of the scroll area, which lets the buttons of a row grow
    // on a wider screen.
    ScrBicos->setWidgetResizable(true);
    ScrBicos->setFrameShape(QFrame::NoFrame);
    PnlBicos = new QWidget(ScrBicos);
    PnlBicos->setObjectName(QStringLiteral("PnlBicos"));
    auto* linhas = new QVBoxLayout(PnlBicos);
    linhas->setContentsMargins(0, 0, 0, 0);
    // A few rows stay together at the top and do not spread over the height.
    linhas->setAlignment(Qt::AlignTop);
    ScrBicos->setWidget(PnlBicos);
    // With the stretch of 2 given to the totalisers, the free height is shared 3 to 2: of 500
    // pixels, 300 go to the nozzles and 200 to the grid, minimum sizes permitting.
    layout->addWidget(ScrBicos, 3);
    GrdEncerrantes = new QTableView(this);
    GrdEncerrantes->setObjectName(QStringLiteral("GrdEncerrantes"));
    // setModel does not take ownership, so the view is made the model's parent and deletes it.
    modeloEncerrantes_ = new ModeloEncerrantes(GrdEncerrantes);
    GrdEncerrantes->setModel(modeloEncerrantes_);
    GrdEncerrantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdEncerrantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdEncerrantes->verticalHeader()->hide();
    GrdEncerrantes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(GrdEncerrantes, 2);
    CriaBotoesFuncao(layout);
    CriaLegenda(layout);

    // The buttons must exist before AtualizaBicos paints them, as it walks the list that
    // MontaBicos fills.
    MontaBicos();
    AtualizaBicos();
    PreencheEncerrantes();
    LblInformacao->setText(sala_.InformacaoTurno());
    // Disabling a button also turns off its key, because TrataTecla clicks just buttons that are
    // enabled.
    BtnLancaAbastecimento->setEnabled(sala_.LancamentoManual());
    BtnAfericao->setEnabled(sala_.LancamentoManual());
    BtnVendaContrato->setEnabled(sala_.ContratoDisponivel());
    PnlLegenda->setVisible(sala_.LegendaVisivel());

    TmrRelogio = new QTimer(this);
    TmrRelogio->setInterval(1000);
    connect(TmrRelogio, &QTimer::timeout, this,
            [this] { PnlRelogio->setText(Relogio().Agora().time().toString(QStringLiteral("hh:mm:ss"))); });
    TmrRelogio->start();
    // The first tick comes a second later, so the clock is filled in once by hand.
    PnlRelogio->setText(Relogio().Agora().time().toString(QStringLiteral("hh:mm:ss")));
    TmrAtualizaStatus = new QTimer(this);
    TmrAtualizaStatus->setObjectName(QStringLiteral("TmrAtualizaStatus"));
    TmrAtualizaStatus->setInterval(sala_.IntervaloAtualizacao());
    connect(TmrAtualizaStatus, &QTimer::timeout, this, &TFPdvFiscPosto::TickAtualizacao);
    // Nothing else starts this timer, apart from TickAtualizacao, which the timer itself calls.
    // When AtualizaStatus is false there are no periodic refreshes at all.
    if (sala_.AtualizaStatus())
        TmrAtualizaStatus->start();
    // Covers keys sent to the window itself; showEvent adds the filter to its children.
    installEventFilter(this);
}

TFPdvFiscPosto::~TFPdvFiscPosto() = default;

void TFPdvFiscPosto::CriaCabecalho(QVBoxLayout* layout)
{
    auto* cabecalho = new QHBoxLayout;
    auto* logo = new QLabel(QStringLiteral("VORPANE POSTO"), this);
    logo->setObjectName(QStringLiteral("LblLogo"));
    logo->setStyleSheet(QStringLiteral("font: bold 18pt; color: #004080;"));
    LblInformacao = new QLabel(this);
    LblInformacao->setObjectName(QStringLiteral("LblInformacao"));
    LblInformacao->setStyleSheet(QStringLiteral("font: bold 12pt;"));
    PnlRelogio = new QLabel(this);
    PnlRelogio->setObjectName(QStringLiteral("PnlRelogio"));
    PnlRelogio->setStyleSheet(QStringLiteral("font: bold 14pt;"));
    auto* animacao = new QLabel(this);
    animacao->setObjectName(QStringLiteral("Animate1"));
    animacao_ = CriaAnimacaoLogo(this);
    animacao->setMovie(animacao_);
    cabecalho->addWidget(animacao);
    cabecalho->addWidget(logo);
    cabecalho->addStretch();
    cabecalho->addWidget(LblInformacao);
    cabecalho->addStretch();
    cabecalho->addWidget(PnlRelogio);
    layout->addLayout(cabecalho);
}

QPushButton* TFPdvFiscPosto::BotaoFuncao(const char* nome, const QString& texto, int tecla,
                                         void (TFPdvFiscPosto::*acao)())
{
    auto* botao = new QPushButton(texto, this);
    botao->setObjectName(QLatin1String(nome));
    botao->setAutoDefault(false);
    // The button never takes the focus by click or Tab, so the operator stays on the same nozzle
    // after using it.
    botao->setFocusPolicy(Qt::NoFocus);
    connect(botao, &QPushButton::clicked, this, acao);
    // Letters are registered with Ctrl and other keys without a modifier: Key_T is stored as
    // {Key_T, Ctrl} and Key_F1 as {Key_F1, 0}. TrataTecla builds the same pair to find the button.
    const bool ctrl = tecla >= Qt::Key_A && tecla <= Qt::Key_Z;
    // Each key pair can serve one button; registering it again would replace the earlier one in
    // the map.
    teclas_[{tecla, ctrl ? int(Qt::ControlModifier) : 0}] = botao;
    return botao;
}

void TFPdvFiscPosto::CriaBotoesFuncao(QVBoxLayout* layout)
{
    // Five a row: six of these captions side by side are wider than a 1024-pixel screen.
    constexpr int kBotoesPorLinha = 5;
    auto* grade = new QGridLayout;
    // The position in this list decides the place in the grid. Three of the buttons are also kept
    // in members, because the constructor enables or disables them according to the rules.
    const std::vector<QPushButton*> botoes = {
        BotaoFuncao("BtnVendaProd", QStringLiteral("Venda prod. <F1>"), Qt::Key_F1, &TFPdvFiscPosto::Vende),
        BtnLancaAbastecimento = BotaoFuncao("BtnLancaAbastecimento", QStringLiteral("Lan. abast. <F2>"), Qt::Key_F2,
                                            &TFPdvFiscPosto::LancaAbastecimento),
        BtnAfericao = BotaoFuncao("BtnAfericao", QStringLiteral("Aferição       <F3>"), Qt::Key_F3,
                                  &TFPdvFiscPosto::LancaAfericao),
        BotaoFuncao("BtnClientes", QStringLiteral("Clientes      <F5>"), Qt::Key_F5, &TFPdvFiscPosto::Clientes),
        BotaoFuncao("BtnCheques", QStringLiteral("Cheques    <F6>"), Qt::Key_F6, &TFPdvFiscPosto::Cheques),
        BtnVendaContrato = BotaoFuncao("BtnVendaContrato", QStringLiteral("Venda Cont. <F7>"), Qt::Key_F7,
                                       &TFPdvFiscPosto::VendaContrato),
        BotaoFuncao("BtnPrecos", QStringLiteral("Preços         <F8>"), Qt::Key_F8, &TFPdvFiscPosto::Precos),
        BotaoFuncao("BtnDespesas", QStringLiteral("Despesas   <F9>"), Qt::Key_F9, &TFPdvFiscPosto::Despesas),
        BotaoFuncao("BtnMenuFiscal", QStringLiteral("Menu fiscal <F10>"), Qt::Key_F10, &TFPdvFiscPosto::MenuFiscal),
        BotaoFuncao("BtnFinalizar", QStringLiteral("Finalizar <F11>"), Qt::Key_F11, &TFPdvFiscPosto::FinalizaDireto),
        BotaoFuncao("BtnFuncoes", QStringLiteral("Funções      <F12>"), Qt::Key_F12, &TFPdvFiscPosto::Funcoes),
        BotaoFuncao("BtnSelecionaTodos", QStringLiteral("Selecionar &todos - <Ctrl + T>"), Qt::Key_T,
                    &TFPdvFiscPosto::SelecionaTodos),
        BotaoFuncao("BtnLimpaSelecao", QStringLiteral("&Limpar seleção - <Ctrl + L>"), Qt::Key_L,
                    &TFPdvFiscPosto::LimpaSelecao),
        BotaoFuncao("BtnVisualizaSelecao", QStringLiteral("&Visualizar seleção - <Ctrl + V>"), Qt::Key_V,
                    &TFPdvFiscPosto::VisualizaSelecao),
        BotaoFuncao("BtnIrParaBico", QStringLiteral("Ir para o &bico - <Ctrl + B>"), Qt::Key_B,
                    &TFPdvFiscPosto::LocalizaBico),
    };
    // This button has no entry in teclas_; TrataTecla passes Alt+F4 on, for the platform to close
    // the window.
    auto* sair = new QPushButton(QStringLiteral("Sair <Alt + F4>"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    sair->setAutoDefault(false);
    sair->setFocusPolicy(Qt::NoFocus);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    int i = 0;
    for (QPushButton* botao : botoes) {
        // Button 7, counted from zero, goes to row 1, column 2. After the 15 buttons of the list i
        // is 15, which puts BtnSair in row 3, column 0.
        grade->addWidget(botao, i / kBotoesPorLinha, i % kBotoesPorLinha);
        ++i;
    }
    grade->addWidget(sair, i / kBotoesPorLinha, i % kBotoesPorLinha);
    layout->addLayout(grade);
}

// The hidden templates hold the six pictures; the legend shows them with their captions.
void TFPdvFiscPosto::CriaLegenda(QVBoxLayout* layout)
{
    PnlLegenda = new QWidget(this);
    PnlLegenda->setObjectName(QStringLiteral("PnlLegenda"));
    auto* legenda = new QHBoxLayout(PnlLegenda);
    // The loop counts through the enumerators, so the glyphs must keep consecutive values from
    // glFalha to glConcluido.
    for (int g = BotoesBicos::glFalha; g <= BotoesBicos::glConcluido; ++g) {
        const auto glifo = BotoesBicos::Glifo(g);
        auto* modelo = new QToolButton(this);
        modelo->setObjectName(QStringLiteral("BtnModelo%1").arg(g));
        modelo->setIcon(GlifoBico(glifo));
        modelo->hide();
        auto* item = new QToolButton(PnlLegenda);
        item->setObjectName(QStringLiteral("LblLegenda%1").arg(g));
        item->setIcon(modelo->icon());
        item->setIconSize(QSize(24, 24));
        item->setText(BotoesBicos::LegendaGlifo(glifo));
        item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        item->setAutoRaise(true);
        item->setFocusPolicy(Qt::NoFocus);
        legenda->addWidget(item);
    }
    legenda->addStretch();
    layout->addWidget(PnlLegenda);
}

void TFPdvFiscPosto::MontaBicos()
{
    // The cast relies on the constructor having given PnlBicos a vertical layout.
    auto* linhas = static_cast<QVBoxLayout*>(PnlBicos->layout());
    int numeroLinha = 0;
    QWidget* anterior = nullptr;
    for (const auto& linha : BotoesBicos::Linhas(sala_.Bicos())) {
        auto* painelLinha = new QWidget(PnlBicos);
        painelLinha->setObjectName(BotoesBicos::NomeLinha(++numeroLinha));
        // The panel inside is kAlturaBotao + 4 high, so 2 pixels are left over in each row.
        painelLinha->setFixedHeight(BotoesBicos::kAlturaBotao + 6);
        auto* fila = new QHBoxLayout(painelLinha);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(0);
        for (const TBico* bico : linha) {
            auto* painel = new PainelBico(*bico, painelLinha);
            QToolButton* botao = painel->Botao();
            // The tool tip is more than a hint: ClicaBico passes its text to the rules to say
            // which nozzle was clicked. Changing the wording here changes what ListaAbastecimentos
            // receives.
            botao->setToolTip(BotoesBicos::Dica(*bico));
            botao->setIcon(GlifoBico(BotoesBicos::glFalha));
            botao->setFocusPolicy(Qt::StrongFocus);
            botao->installEventFilter(this);
            connect(botao, &QToolButton::clicked, this, [this, botao] { ClicaBico(botao); });
            // Chains the nozzles across the rows, since the arrow keys and Enter move along the
            // tab order.
            if (anterior)
                setTabOrder(anterior, botao);
            anterior = botao;
            botoesBicos_.push_back(botao);
            // Panels and empty places have the same stretch. With six places to a row, a last row
            // of two nozzles gets four empty ones and each button still takes a sixth of the
            // width.
            fila->addWidget(painel, 1);
        }
        // A short last row keeps the full rows' button width.
        for (size_t vago = linha.size(); vago < size_t(BotoesBicos::kBicosPorLinha); ++vago)
            fila->addStretch(1);
        linhas->addWidget(painelLinha);
    }
}

void TFPdvFiscPosto::AtualizaBicos()
{
    for (QToolButton* botao : botoesBicos_) {
        const TSalaEspera::EstadoBico estado = sala_.Estado(BotoesBicos::CodBicoDoBotao(botao->objectName()));
        botao->setIcon(GlifoBico(estado.glifo));
        // An icon cannot tell which picture it holds, so the glyph's number is kept beside it as a
        // property.
        botao->setProperty("glifo", int(estado.glifo));
        PintaMoldura(MolduraDe(botao), estado.moldura);
    }
}

void TFPdvFiscPosto::AtualizaMoldura(QToolButton* botao)
{
    // Asks just whether this nozzle has pending fuellings, which is enough for the frame; the
    // picture stays as the last refresh left it.
    const bool pendentes = sala_.TemPendentes(BotoesBicos::CodBicoDoBotao(botao->objectName()));
    PintaMoldura(MolduraDe(botao), BotoesBicos::Moldura(pendentes));
}

void TFPdvFiscPosto::PreencheEncerrantes()
{
    modeloEncerrantes_->Define(sala_.Encerrantes());
}

// The timer stops while it works, so a slow database never stacks refreshes.
void TFPdvFiscPosto::TickAtualizacao()
{
    TmrAtualizaStatus->stop();
    // A failed refresh is logged and stops here. Otherwise the exception would leave through Qt's
    // event loop and the restart below would be skipped, ending the refreshes.
    try {
        AtualizaBicos();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Atualização dos bicos: ") + QString::fromUtf8(e.what()));
    }
    TmrAtualizaStatus->start();
}

void TFPdvFiscPosto::AposDialogo(bool recarregou)
{
    // Without a reload the window stays as it is; after one, both the nozzles and the totalisers
    // are drawn again and the window asks for the keyboard back.
    if (!recarregou)
        return;
    AtualizaBicos();
    PreencheEncerrantes();
    activateWindow();
}

void TFPdvFiscPosto::showEvent(QShowEvent* evento)
{
    // At this point the children exist, including those the views create for themselves. A widget
    // that already has the filter does not get it twice, because Qt drops the earlier
    // installation, so showing the window again is harmless.
    for (QWidget* filho : findChildren<QWidget*>())
        filho->installEventFilter(this);
    QDialog::showEvent(evento);
    animacao_->start();
    // The arrow keys work from the first moment because a nozzle has the focus; without nozzles
    // front() would have nothing to return.
    if (!botoesBicos_.empty())
        botoesBicos_.front()->setFocus();
}

void TFPdvFiscPosto::hideEvent(QHideEvent* evento)
{
    animacao_->stop();
    QDialog::hideEvent(evento);
}

bool TFPdvFiscPosto::eventFilter(QObject* alvo, QEvent* evento)
{
    // Leaving a nozzle brings its frame up to date. The event is not consumed and goes on to the
    // normal handling, so the button still learns that it lost the focus.
    if (evento->type() == QEvent::FocusOut)
        if (auto* botao = qobject_cast<QToolButton*>(alvo);
            botao && botao->objectName().startsWith(QLatin1String("btnBico")))
            AtualizaMoldura(botao);
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(alvo, evento);
    auto* widget = qobject_cast<QWidget*>(alvo);
    // Keys for widgets of another window are let through untouched.
    if (!widget || widget->window() != this)
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    return TrataTecla(alvo, tecla->key(), tecla->modifiers());
}

bool TFPdvFiscPosto::TrataTecla(QObject* alvo, int tecla, Qt::KeyboardModifiers modificadores)
{
    const bool noBico = alvo->objectName().startsWith(QLatin1String("btnBico"));
    const bool naGrade = qobject_cast<QAbstractItemView*>(alvo) != nullptr;
    const bool ctrlPressionado = modificadores.testFlag(Qt::ControlModifier);
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on like Tab and does not press the nozzle, which the space bar does. With
        // Ctrl it is consumed without effect.
        if (!ctrlPressionado)
            focusNextChild();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
        // Inside the totalisers the arrow belongs to the table, which moves its own row; elsewhere
        // it steps back one widget, not one row of nozzles.
        if (naGrade)
            return false;
        focusPreviousChild();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Outside the nozzle buttons these arrows keep their usual meaning for the focused widget.
        if (!noBico)
            return false;
        if (tecla == Qt::Key_Left)
            focusPreviousChild();
        else
            focusNextChild();
        return true;
    default:
        break;
    }
    // Ctrl alone tells the shortcuts apart: Shift+F1 acts as F1, while Ctrl+F1 and a plain T find
    // no entry and are passed on.
    const int ctrl = ctrlPressionado ? int(Qt::ControlModifier) : 0;
    const auto acao = teclas_.find({tecla, ctrl});
    if (acao == teclas_.end())
        return false;
    QPushButton* botao = acao->second;
    // The key is consumed even when its button is hidden or disabled, so it does nothing and does
    // not reach the focused widget.
    if (botao->isVisibleTo(this) && botao->isEnabled())
        botao->click();
    return true;
}

void TFPdvFiscPosto::Vende()
{
    // A false answer leaves the window open. The caller of the window does not look at the
    // dialog's result but at the flags kept in sala_.
    if (sala_.Vende())
        accept();
}

void TFPdvFiscPosto::FinalizaDireto()
{
    if (sala_.FinalizaDireto())
        accept();
}

void TFPdvFiscPosto::VendaContrato()
{
    if (sala_.VendaContrato())
        accept();
}

void TFPdvFiscPosto::LancaAbastecimento()
{
    // Here just the nozzles are redrawn; AposDialogo would fill the totalisers again as well.
    if (!sala_.LancaAbastecimento())
        return;
    AtualizaBicos();
    activateWindow();
}

void TFPdvFiscPosto::LancaAfericao()
{
    AposDialogo(sala_.LancaAfericao());
}

void TFPdvFiscPosto::Clientes()
{
    sala_.Clientes();
}

void TFPdvFiscPosto::Cheques()
{
    sala_.PesquisaCheque();
}

void TFPdvFiscPosto::Precos()
{
    sala_.Precos();
}

void TFPdvFiscPosto::Despesas()
{
    sala_.LancaDespesa();
}

void TFPdvFiscPosto::MenuFiscal()
{
    sala_.MenuFiscal();
    activateWindow();
}

void TFPdvFiscPosto::Funcoes()
{
    sala_.Funcoes();
    raise();
    activateWindow();
}

void TFPdvFiscPosto::SelecionaTodos()
{
    sala_.SelecionaTodos();
}

void TFPdvFiscPosto::LimpaSelecao()
{
    sala_.LimpaSelecao();
}

void TFPdvFiscPosto::VisualizaSelecao()
{
    AposDialogo(sala_.VisualizaSelecao());
}

void TFPdvFiscPosto::ClicaBico(QToolButton* botao)
{
    AposDialogo(sala_.ListaAbastecimentos(botao->toolTip()));
}

void TFPdvFiscPosto::LocalizaBico()
{
    // The dialog hands over the code it was given, and false tells it that no button answers to
    // it. click() runs ClicaBico before returning, so the nozzle's list is handled before the
    // dialog gets its true.
    DialogosPosto::LocalizaBico.Abre([this](const QString& codBico) {
        auto* botao = findChild<QToolButton*>(BotoesBicos::NomeBotao(codBico));
        if (!botao)
            return false;
        botao->click();
        return true;
    });
}

std::vector<std::unique_ptr<TProduto>> TFPdvFiscPosto::MostraSalaEspera(TTeclasFuncao& teclas, bool& vende,
                                                                        bool& finalizaDireto, bool& vendaContrato)
{
    TSalaEspera sala(teclas);
    // Loaded before the window is created, whose constructor already reads the nozzles, the
    // totalisers and the settings from it.
    sala.Carrega();
    std::vector<std::unique_ptr<TProduto>> itens;
    {
        // The window keeps a reference to sala, so sala is declared first and outlives it. The
        // block destroys the window before the items are generated.
        TFPdvFiscPosto janela(sala, QApplication::activeWindow());
        // Without a window manager nothing maximises the window, so it takes the screen itself.
        if (const QScreen* tela = janela.screen())
            janela.setGeometry(tela->availableGeometry());
        janela.setWindowState(Qt::WindowMaximized);
        janela.exec();
    }
    // Items are generated just when GetVende is true; for other outcomes the list returns empty
    // and the flags tell the caller what to do. If the generation throws, the caller's three flags
    // keep their former values.
    if (sala.GetVende())
        itens = sala.GeraItensAbastecimentos();
    vende = sala.GetVende();
    finalizaDireto = sala.GetFinalizaDireto();
    vendaContrato = sala.GetVendaContrato();
    return itens;
}

void RegistraDialogosPosto()
{
    // Ties the dialog entries to their windows, so it has to run before either is opened through
    // them. The active window is looked up at each opening and not at registration, which gives
    // the client dialog the parent of that moment.
    Dialogos::SalaEspera.Registra([](TTeclasFuncao& teclas, bool& vende, bool& finalizaDireto, bool& contrato) {
        return TFPdvFiscPosto::MostraSalaEspera(teclas, vende, finalizaDireto, contrato);
    });
    DialogosPosto::InformaClienteContrato.Registra(
        [] { return TFInfClienteVendaContrato::InformaCliente(QApplication::activeWindow()); });
}
