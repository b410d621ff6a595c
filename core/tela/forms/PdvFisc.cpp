#include "core/tela/forms/PdvFisc.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/tela/forms/AnimacaoLogo.h"
#include "core/tela/forms/GradeVendas.h"
#include "core/tela/forms/RetencaoTeclas.h"

#include <QtGui/QMovie>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <QtCore/QTimer>

const char* const TFPdvFisc::kCaption = "Vorpane For Windows - VorpaneECF v14.10e";

namespace {

// The real entry boxes sit this far above the window: they keep focus and values while the
// large labels show them.
constexpr int kTopoForaDeVista = -1000;

template <class T>
T* Nomeado(T* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

// The bevel around a box's label and the highlight under it: the focused box shows its
// bevel lowered and its highlight.
QFrame* Moldura(QWidget* pai, const char* bevel, const char* realce, QLabel* rotulo, QFrame*& destaque)
{
    auto* moldura = Nomeado(new QFrame(pai), bevel);
    moldura->setFrameShape(QFrame::Panel);
    moldura->setFrameShadow(QFrame::Raised);
    destaque = Nomeado(new QFrame(moldura), realce);
    destaque->setFixedHeight(3);
    destaque->setStyleSheet(QStringLiteral("background-color: rgb(255, 200, 0);"));
    destaque->setVisible(false);
    auto* coluna = new QVBoxLayout(moldura);
    rotulo->setParent(moldura);
    coluna->addWidget(rotulo);
    coluna->addWidget(destaque);
    return moldura;
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto = {}, int tamanho = 0)
{
    auto* r = Nomeado(new QLabel(texto, pai), nome);
    if (tamanho > 0) {
        QFont f = r->font();
        f.setPointSize(tamanho);
        f.setBold(true);
        r->setFont(f);
    }
    return r;
}

TNumEdit* CaixaNumerica(QWidget* pai, const char* nome)
{
    auto* e = Nomeado(new TNumEdit(pai), nome);
    e->SetDecimals(3);
    e->SetShowSeparator(true);
    return e;
}

} // namespace

TFPdvFisc::TFPdvFisc(QWidget* parent) : QMainWindow(parent), validacao_(*this)
{
    setObjectName(QStringLiteral("FPdvFisc"));
    setWindowTitle(QStringLiteral("Vorpane ECF"));
    MontaTela();
    MontaTimers();
    MontaTeclas();
    retencao_ = new TRetencaoTeclas(this, PassoItemEmCurso);
    DefineAvisoFimPasso([this] { retencao_->Agenda(); });
    qApp->installEventFilter(this);
}

TFPdvFisc::~TFPdvFisc()
{
    qApp->removeEventFilter(this);
    Encerra();
    DefineAvisoFimPasso({});
    if (ControlePDV() && ControlePDV()->Porta() == this)
        ControlePDV()->DefinePorta(nullptr);
    DefineReceptorStatus({});
}

void TFPdvFisc::MontaEntrada()
{
    PanelControle = Nomeado(new QWidget(this), "PanelControle");
    EdtProduto = Nomeado(new QLineEdit(PanelControle), "EdtProduto");
    EdtQuantidade = CaixaNumerica(PanelControle, "EdtQuantidade");
    EdtDesconto = CaixaNumerica(PanelControle, "EdtDesconto");
    EdtTotalVenda = CaixaNumerica(PanelControle, "EdtTotalVenda");
    EdtTotalDescontos = CaixaNumerica(PanelControle, "EdtTotalDescontos");
    EdtTotalVenda->setFocusPolicy(Qt::NoFocus);
    EdtTotalDescontos->setFocusPolicy(Qt::NoFocus);
    EdtQuantidade->SetValue(1);
    EdtDesconto->setEnabled(false);
    auto* linha = new QHBoxLayout(PanelControle);
    for (QWidget* w : {static_cast<QWidget*>(EdtProduto), static_cast<QWidget*>(EdtQuantidade),
                       static_cast<QWidget*>(EdtDesconto), static_cast<QWidget*>(EdtTotalVenda),
                       static_cast<QWidget*>(EdtTotalDescontos)})
        linha->addWidget(w);
    PanelControle->setGeometry(0, kTopoForaDeVista, 600, 30);
    setTabOrder(EdtQuantidade, EdtProduto);
    setTabOrder(EdtProduto, EdtDesconto);
    connect(EdtProduto, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString maiusculo = t.toUpper();
        if (maiusculo != t) {
            const int pos = EdtProduto->cursorPosition();
            EdtProduto->setText(maiusculo);
            EdtProduto->setCursorPosition(pos);
            return;
        }
        LbProduto->setText(t);
    });
    connect(EdtQuantidade, &QLineEdit::textChanged, this, [this] {
        LbQuantidade->setText(Funcoes()->FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISQUANT, EdtQuantidade->Value()));
    });
    connect(EdtDesconto, &QLineEdit::textChanged, this, &TFPdvFisc::EdtDescontoChange);
    connect(EdtTotalVenda, &QLineEdit::textChanged, this,
            [this] { LbTotalVenda->setText(Funcoes()->FormataDecimais(2, EdtTotalVenda->Value())); });
    connect(EdtTotalDescontos, &QLineEdit::textChanged, this,
            [this] { LbTotalDescontos->setText(Funcoes()->FormataDecimais(2, EdtTotalDescontos->Value())); });
}

void TFPdvFisc::MontaTela()
{
    auto* centro = Nomeado(new QWidget(this), "PanelPrincipal");
    setCentralWidget(centro);
    auto* grade = new QGridLayout(centro);
    LbProduto = Rotulo(centro, "LbProduto", {}, 22);
    LbQuantidade = Rotulo(centro, "LbQuantidade", {}, 18);
    LbPreco = Rotulo(centro, "LbPreco", {}, 18);
    LbUnidade = Rotulo(centro, "LbUnidade", {}, 14);
    TabControlDesconto = Nomeado(new QWidget(centro), "TabControlDesconto");
    auto* desconto = new QHBoxLayout(TabControlDesconto);
    LbDescDesconto = Rotulo(TabControlDesconto, "LbDescDesconto", QStringLiteral("Desconto"));
    LbRSDesconto = Rotulo(TabControlDesconto, "LbRSDesconto", QStringLiteral("R$"));
    LbDesconto = Rotulo(TabControlDesconto, "LbDesconto", {}, 18);
    desconto->addWidget(LbDescDesconto);
    desconto->addWidget(LbRSDesconto);
    BvDesconto = Moldura(TabControlDesconto, "BvDesconto", "ShapeDesconto", LbDesconto, ShapeDesconto);
    desconto->addWidget(BvDesconto);
    // The grid is placed by hand inside the items area: its size follows the area's rules.
    TabControlItems = Nomeado(new QWidget(centro), "TabControlItems");
    TabControlItems->setMinimumHeight(TGradeVendasDelegate::kAlturaLinha + 62);
    GridVendas = Nomeado(new QListView(TabControlItems), "GridVendas");
    GridVendas->setItemDelegate(new TGradeVendasDelegate(GridVendas));
    GridVendas->setUniformItemSizes(true);
    BvProduto = Moldura(centro, "BvProduto", "ShapeProduto", LbProduto, ShapeProduto);
    BvQuantidade = Moldura(centro, "BvQuantidade", "ShapeQuantidade", LbQuantidade, ShapeQuantidade);
    grade->addWidget(BvProduto, 0, 0, 1, 3);
    grade->addWidget(BvQuantidade, 1, 0);
    grade->addWidget(LbPreco, 1, 1);
    grade->addWidget(LbUnidade, 1, 2);
    grade->addWidget(TabControlDesconto, 2, 0, 1, 3);
    grade->addWidget(TabControlItems, 3, 0, 1, 3);
    grade->setRowStretch(3, 1);
    PanelImg = Nomeado(new QWidget(centro), "PanelImg");
    ImgFotoProd = Rotulo(PanelImg, "ImgFotoProd");
    ImgFotoProd->setScaledContents(true);
    (new QVBoxLayout(PanelImg))->addWidget(ImgFotoProd);
    MontaRodape();
    grade->addWidget(PanelLogoZuv, 4, 0, 1, 3);
    MontaEntrada();
}

void TFPdvFisc::MontaRodape()
{
    QWidget* centro = centralWidget();
    PanelLogoZuv = Nomeado(new QWidget(centro), "PanelLogoZuv");
    auto* rodape = new QGridLayout(PanelLogoZuv);
    ImgZuv = Rotulo(PanelLogoZuv, "ImgZuv");
    Animate1 = Rotulo(PanelLogoZuv, "Animate1");
    animacao_ = CriaAnimacaoLogo(this);
    Animate1->setMovie(animacao_);
    LbTelefoneContato = Rotulo(PanelLogoZuv, "LbTelefoneContato");
    TabControlTotalDesconto = Nomeado(new QWidget(PanelLogoZuv), "TabControlTotalDesconto");
    auto* totalDesconto = new QHBoxLayout(TabControlTotalDesconto);
    LbDescTotalDesconto = Rotulo(TabControlTotalDesconto, "LbDescTotalDesconto", QStringLiteral("Total Descontos"));
    LbRSTotalDesconto = Rotulo(TabControlTotalDesconto, "LbRSTotalDesconto", QStringLiteral("R$"));
    LbTotalDescontos = Rotulo(TabControlTotalDesconto, "LbTotalDescontos", {}, 16);
    totalDesconto->addWidget(LbDescTotalDesconto);
    totalDesconto->addWidget(LbRSTotalDesconto);
    totalDesconto->addWidget(LbTotalDescontos);
    LbTotalVenda = Rotulo(PanelLogoZuv, "LbTotalVenda", {}, 22);
    LbItensRestantes = Rotulo(PanelLogoZuv, "LbItensRestantes", QStringLiteral("Itens Restantes :"));
    LbCountItems = Rotulo(PanelLogoZuv, "LbCountItems");
    LbDescCOO = Rotulo(PanelLogoZuv, "LbDescCOO", QStringLiteral("COO:"));
    LbNumCupom = Rotulo(PanelLogoZuv, "LbNumCupom");
    PMsgTef = Nomeado(new QFrame(PanelLogoZuv), "PMsgTef");
    PMsgTef->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 96);"));
    LbSombraInforma = Rotulo(PMsgTef, "LbSombraInforma", {}, 16);
    LbInforma = Rotulo(PMsgTef, "LbInforma", {}, 16);
    LbSombraInforma->setStyleSheet(QStringLiteral("color: black;"));
    auto* status = new QGridLayout(PMsgTef);
    status->addWidget(LbSombraInforma, 0, 0);
    status->addWidget(LbInforma, 0, 0);
    PanelHora = Rotulo(PanelLogoZuv, "PanelHora");
    PanelData = Rotulo(PanelLogoZuv, "PanelData");
    LbDemonstracao = Rotulo(PanelLogoZuv, "LbDemonstracao", QStringLiteral("MODO   DEMONSTRAÇÃO"));
    LbDemonstracao->setVisible(false);
    PanelDAV = Rotulo(PanelLogoZuv, "PanelDAV", QStringLiteral("F9 - DAV"));
    PanelNovartis = Rotulo(PanelLogoZuv, "PanelNovartis", QStringLiteral("F7 - TRNCENTRE"));
    PanelSalaEspera = Rotulo(PanelLogoZuv, "PanelSalaEspera", QStringLiteral("F1 - Sl. Espera"));
    ImagemConexao = Rotulo(PanelLogoZuv, "ImagemConexao");
    ImagemConexao->setToolTip(QStringLiteral("Servidor On-Line/Off-Line"));
    rodape->addWidget(ImgZuv, 0, 0, 2, 1);
    rodape->addWidget(LbTelefoneContato, 2, 0);
    rodape->addWidget(Animate1, 2, 1);
    rodape->addWidget(TabControlTotalDesconto, 0, 1);
    rodape->addWidget(LbTotalVenda, 1, 1);
    rodape->addWidget(LbItensRestantes, 0, 2);
    rodape->addWidget(LbCountItems, 0, 3);
    rodape->addWidget(LbDescCOO, 1, 2);
    rodape->addWidget(LbNumCupom, 1, 3);
    rodape->addWidget(PMsgTef, 3, 0, 1, 4);
    rodape->addWidget(PanelHora, 4, 0);
    rodape->addWidget(PanelData, 4, 1);
    rodape->addWidget(LbDemonstracao, 4, 2);
    rodape->addWidget(ImagemConexao, 4, 3);
    rodape->addWidget(PanelDAV, 5, 0);
    rodape->addWidget(PanelNovartis, 5, 1);
    rodape->addWidget(PanelSalaEspera, 5, 2);
    for (QWidget* w : {static_cast<QWidget*>(PanelDAV), static_cast<QWidget*>(PanelNovartis),
                       static_cast<QWidget*>(PanelSalaEspera), static_cast<QWidget*>(LbItensRestantes),
                       static_cast<QWidget*>(LbCountItems), static_cast<QWidget*>(LbDescCOO),
                       static_cast<QWidget*>(LbNumCupom)})
        w->setVisible(false);
}

void TFPdvFisc::MontaTimers()
{
    const auto novo = [this](const char* nome, int intervalo, bool unico) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(nome));
        t->setInterval(intervalo);
        t->setSingleShot(unico);
        return t;
    };
    atualizaRelogio_ = novo("AtualizaRelogio", 1000, false);
    timerItemsRestantes_ = novo("TimerItemsRestantes", 700, false);
    timerEscondeFoto_ = novo("TimerEscondeFoto", 2000, true);
    timerDocAuxVenda_ = novo("TimerDocAuxVenda", 1000, false);
    connect(atualizaRelogio_, &QTimer::timeout, this, &TFPdvFisc::AtualizaRelogioTimer);
    connect(timerItemsRestantes_, &QTimer::timeout, this, &TFPdvFisc::TimerItemsRestantesTimer);
    connect(timerEscondeFoto_, &QTimer::timeout, this, &TFPdvFisc::TimerEscondeFotoTimer);
    connect(timerDocAuxVenda_, &QTimer::timeout, this, &TFPdvFisc::TimerDocAuxVendaTimer);
}

void TFPdvFisc::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    AjustaGrade();
}

void TFPdvFisc::AjustaGrade()
{
    const int linhas = TGradeVendasDelegate::LinhasVisiveis(TabControlItems->height());
    GridVendas->setGeometry(0, 0, std::max(0, TabControlItems->width() - 16), linhas * TGradeVendasDelegate::kAlturaLinha);
    PanelImg->setGeometry(TabControlItems->geometry());
}
