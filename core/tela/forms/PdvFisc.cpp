/*
 * Builds the sale window and keeps its geometry. The constructor creates the widget tree, then the
 * timers and keys, and last hooks the window into the application through two callbacks and an
 * event filter, all of which the destructor takes back. Values are typed into real boxes placed
 * above the visible area, and their textChanged signals copy each one to a large label. Two parts
 * are sized in code instead of by a layout alone: ArrumaTeclas spreads the key panels over rows,
 * and AjustaGrade derives the item list's font, row height and height from the window. Both run
 * again whenever the widths or heights they depend on change.
 */
#include "core/tela/forms/PdvFisc.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaEventos.h"
#include "core/config/Mensagem.h"
#include "core/config/StatusLivre.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/EstiloPdv.h"
#include "core/config/forms/Nomeado.h"
#include "core/config/forms/NumEdit.h"
#include "core/config/forms/RetornoFoco.h"
#include "core/config/forms/RotuloAjustado.h"
#include "core/config/forms/RotuloValor.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/uDmPdvFisc.h"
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
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <QtCore/QTimer>
#include <algorithm>

// The header seeds legenda_ from this text with fromLatin1, so it has to stay within Latin-1. The
// window title set in the constructor is a separate text.
const char* const TFPdvFisc::kCaption = "Vorpane For Windows - VorpaneECF v14.10e";

namespace {

// The real entry boxes sit this far above the window: they keep focus and values while the
// large labels show them.
constexpr int kTopoForaDeVista = -1000;
// The side column keeps room for the coupon's total at its full size.
constexpr int kLarguraLateral = 250;

// The bevel around a box's label and the highlight under it: the focused box shows its
// bevel lowered and its highlight.
QFrame* Moldura(QWidget* pai, const char* bevel, const char* realce, QLabel* rotulo, QFrame*& destaque)
{
    // The label arrives as a child of another widget and is reparented into the frame here, so the
    // frame owns both the label and the highlight. The highlight is handed back through destaque,
    // because TrataFocoEClique has to switch it later.
    auto* moldura = Nomeado(new QFrame(pai), bevel);
    moldura->setFrameShape(QFrame::Panel);
    moldura->setFrameShadow(QFrame::Raised);
    destaque = Nomeado(new QFrame(moldura), realce);
    destaque->setFixedHeight(3);
    destaque->setStyleSheet(QStringLiteral("background-color: rgb(255, 200, 0); border: none;"));
    // The highlight adds nothing to the frame's width and simply fills it. While hidden it takes
    // no room in the column, so showing it adds its 3 pixels to the height the frame asks for.
    destaque->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    destaque->setVisible(false);
    auto* coluna = new QVBoxLayout(moldura);
    coluna->setContentsMargins(6, 2, 6, 2);
    coluna->setSpacing(0);
    rotulo->setParent(moldura);
    coluna->addWidget(rotulo);
    coluna->addWidget(destaque);
    return moldura;
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto = {})
{
    return Nomeado(new QLabel(texto, pai), nome);
}

// A figure that changes with the sale: it takes the width the layout gives it, never asks
// the window for more, and shrinks rather than lose a digit.
QLabel* Valor(QWidget* pai, const char* nome)
{
    return Nomeado(new TRotuloValor(pai), nome);
}

QLabel* Ajustado(QWidget* pai, const char* nome, int linhas)
{
    auto* r = Nomeado(new TRotuloAjustado(pai, linhas), nome);
    // Left alignment is only the starting point; a caller that wants the text centred sets it
    // again, as MontaLateral does.
    r->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return r;
}

QLabel* Legenda(QWidget* pai, const char* nome, const QString& texto)
{
    auto* r = Rotulo(pai, nome, texto);
    r->setProperty("papel", QStringLiteral("legenda"));
    return r;
}

QVBoxLayout* Legendado(QWidget* pai, const char* nome, const QString& texto, QWidget* conteudo)
{
    // The column is returned without a parent and belongs to the layout the caller adds it to,
    // which also moves the caption and the content under its own widget. The closing stretch keeps
    // the pair together at the top when the row is taller.
    auto* coluna = new QVBoxLayout;
    coluna->setSpacing(0);
    coluna->addWidget(Legenda(pai, nome, texto));
    coluna->addWidget(conteudo);
    coluna->addStretch();
    return coluna;
}

TNumEdit* CaixaNumerica(QWidget* pai, const char* nome)
{
    // Three decimals are what the box itself holds. The label that mirrors it may show another
    // number of places, as the quantity's does.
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
    AplicaEstiloPdv();
    TRetornoFoco::Instala();
    // The screen comes before the timers and the key hold, whose callbacks work on its widgets.
    MontaTela();
    MontaTimers();
    MontaTeclas();
    retencao_ = new TRetencaoTeclas(this, PassoItemEmCurso);
    // The callback dereferences retencao_, so it is registered only once that object exists.
    DefineAvisoFimPasso([this] { retencao_->Agenda(); });
    DefineRecuperacaoEventos([this] { AbandonaItem(); });
    // Installed last: the filter sees the events of the whole application and reads retencao_ and
    // the panels without testing most of them for null.
    qApp->installEventFilter(this);
}

TFPdvFisc::~TFPdvFisc()
{
    // The filter goes first, so that no event reaches a window being taken apart. Encerra then
    // stops the work in progress before the callbacks holding this window's pointer are cleared.
    qApp->removeEventFilter(this);
    Encerra();
    DefineAvisoFimPasso({});
    DefineRecuperacaoEventos({});
    // The port is cleared only while it still points here; if another window has registered itself
    // since, its registration stays.
    if (ControlePDV() && ControlePDV()->Porta() == this)
        ControlePDV()->DefinePorta(nullptr);
    DefineReceptorStatus({});
    DefineReceptorStatusLivre({});
}

void TFPdvFisc::MontaEntrada()
{
    PanelControle = Nomeado(new QWidget(this), "PanelControle");
    EdtProduto = Nomeado(new QLineEdit(PanelControle), "EdtProduto");
    // The limit also applies to setText, so a code written by the program is cut at the same
    // length as a typed one.
    EdtProduto->setMaxLength(TDmPdvFisc::kTamanhoCodigoDigitado);
    EdtQuantidade = CaixaNumerica(PanelControle, "EdtQuantidade");
    EdtDesconto = CaixaNumerica(PanelControle, "EdtDesconto");
    EdtTotalVenda = CaixaNumerica(PanelControle, "EdtTotalVenda");
    EdtTotalDescontos = CaixaNumerica(PanelControle, "EdtTotalDescontos");
    // The two totals are never typed into. Without a focus policy they stay out of the focus chain
    // that Enter and the arrows walk.
    EdtTotalVenda->setFocusPolicy(Qt::NoFocus);
    EdtTotalDescontos->setFocusPolicy(Qt::NoFocus);
    // The first value is set before the signals are connected. The quantity's handler dereferences
    // Funcoes() and ParamsEcf(), and this way it does not run during construction.
    EdtQuantidade->SetValue(1);
    // An enabled discount box means that an item is waiting for its discount. PExitProduto enables
    // it, and EdtDescontoExit does nothing while it is disabled.
    EdtDesconto->setEnabled(false);
    auto* linha = new QHBoxLayout(PanelControle);
    for (QWidget* w :
         {static_cast<QWidget*>(EdtProduto), static_cast<QWidget*>(EdtQuantidade), static_cast<QWidget*>(EdtDesconto),
          static_cast<QWidget*>(EdtTotalVenda), static_cast<QWidget*>(EdtTotalDescontos)})
        linha->addWidget(w);
    // The panel is moved out of sight and not hidden, because a hidden box cannot take the focus
    // or receive keys. It is a child of the window itself, so no layout brings it back into view.
    PanelControle->setGeometry(0, kTopoForaDeVista, 600, 30);
    setTabOrder(EdtQuantidade, EdtProduto);
    setTabOrder(EdtProduto, EdtDesconto);
    // Writing the upper-case text fires this handler again. For "ab1" the outer call sets "AB1",
    // the nested call finds nothing to change and updates the label, and the outer call returns
    // after restoring the cursor, which setText had moved to the end.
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
        LbQuantidade->setText(
            Funcoes()->FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISQUANT, EdtQuantidade->Value()));
    });
    connect(EdtDesconto, &QLineEdit::textChanged, this, &TFPdvFisc::EdtDescontoChange);
    connect(EdtTotalVenda, &QLineEdit::textChanged, this,
            [this] { LbTotalVenda->setText(FormataDinheiroTela(EdtTotalVenda->Value())); });
    connect(EdtTotalDescontos, &QLineEdit::textChanged, this,
            [this] { LbTotalDescontos->setText(FormataDinheiroTela(EdtTotalDescontos->Value())); });
}

void TFPdvFisc::MontaTela()
{
    auto* centro = Nomeado(new QWidget(this), "PanelPrincipal");
    setCentralWidget(centro);
    auto* grade = new QGridLayout(centro);
    grade->setContentsMargins(8, 8, 8, 8);
    grade->setSpacing(6);
    LbProduto = Ajustado(centro, "LbProduto", 2);
    LbQuantidade = Valor(centro, "LbQuantidade");
    LbPreco = Valor(centro, "LbPreco");
    LbUnidade = Valor(centro, "LbUnidade");
    // A word under its caption, apart from the discount's figure beside it.
    LbUnidade->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    BvProduto = Moldura(centro, "BvProduto", "ShapeProduto", LbProduto, ShapeProduto);
    BvQuantidade = Moldura(centro, "BvQuantidade", "ShapeQuantidade", LbQuantidade, ShapeQuantidade);
    auto* entrada = Nomeado(new QWidget(centro), "PanelEntrada");
    auto* linhaEntrada = new QHBoxLayout(entrada);
    linhaEntrada->setContentsMargins(0, 0, 0, 0);
    // The frames were created under the central widget, and adding these columns moves them under
    // PanelEntrada. The stretches are 3, 3 and 2, plus 3 for the discount, so of 1100 free pixels
    // they get about 300, 300, 200 and 300 as long as no minimum size interferes.
    linhaEntrada->addLayout(Legendado(entrada, "LbDescQuantidade", QStringLiteral("Quantidade"), BvQuantidade), 3);
    linhaEntrada->addLayout(Legendado(entrada, "LbDescPreco", QStringLiteral("Preço"), LbPreco), 3);
    linhaEntrada->addLayout(Legendado(entrada, "LbDescUnidade", QStringLiteral("Unidade"), LbUnidade), 2);
    TabControlDesconto = Nomeado(new QWidget(entrada), "TabControlDesconto");
    auto* desconto = new QGridLayout(TabControlDesconto);
    desconto->setContentsMargins(0, 0, 0, 0);
    desconto->setVerticalSpacing(0);
    LbDescDesconto = Legenda(TabControlDesconto, "LbDescDesconto", QStringLiteral("Desconto"));
    LbRSDesconto = Rotulo(TabControlDesconto, "LbRSDesconto", QStringLiteral("R$"));
    // Hidden while the discount is a percentage, the box beside it keeping its place.
    QSizePolicy politica = LbRSDesconto->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    LbRSDesconto->setSizePolicy(politica);
    LbDesconto = Valor(TabControlDesconto, "LbDesconto");
    BvDesconto = Moldura(TabControlDesconto, "BvDesconto", "ShapeDesconto", LbDesconto, ShapeDesconto);
    desconto->addWidget(LbDescDesconto, 0, 0, 1, 2);
    desconto->addWidget(LbRSDesconto, 1, 0);
    desconto->addWidget(BvDesconto, 1, 1);
    desconto->setColumnStretch(1, 1);
    linhaEntrada->addWidget(TabControlDesconto, 3);
    // The grid is placed by hand inside the items area: its size follows the area's rules.
    TabControlItems = Nomeado(new QFrame(centro), "TabControlItems");
    TabControlItems->setMinimumHeight(TGradeVendasDelegate::kAlturaLinha + 62);
    TabControlItems->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    GridVendas = Nomeado(new QListView(TabControlItems), "GridVendas");
    // A view does not own its delegate. Making the list its parent is what gets the delegate
    // deleted.
    GridVendas->setItemDelegate(new TGradeVendasDelegate(GridVendas));
    // The view measures one row and takes the others to be equal, which fits AjustaGrade's height
    // of whole rows of one size.
    GridVendas->setUniformItemSizes(true);
    GridVendas->setFrameShape(QFrame::NoFrame);
    GridVendas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridVendas->setResizeMode(QListView::Adjust);
    // PanelImg stays out of the grid layout: AjustaGrade gives it the rectangle of the items area.
    // It shares that area's parent and is created after it, so when shown it covers the items.
    PanelImg = Nomeado(new QWidget(centro), "PanelImg");
    ImgFotoProd = Rotulo(PanelImg, "ImgFotoProd");
    ImgFotoProd->setScaledContents(true);
    // A photo's own pixel size must not push the window's layout; the image is scaled to whatever
    // room the panel has.
    ImgFotoProd->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    (new QVBoxLayout(PanelImg))->addWidget(ImgFotoProd);
    // The side column comes before the footer, because MontaRodape also hides the coupon number
    // and remaining items labels created there. Both come before the grid below, which places what
    // they build.
    MontaLateral();
    MontaRodape();
    grade->addWidget(BvProduto, 0, 0, 1, 2);
    grade->addWidget(entrada, 1, 0);
    grade->addWidget(TabControlItems, 2, 0);
    grade->addWidget(lateral_, 1, 1, 2, 1);
    grade->addWidget(PMsgTef, 3, 0, 1, 2);
    grade->addWidget(PanelTeclas, 4, 0, 1, 2);
    grade->setRowStretch(2, 1);
    // The width is shared 3 to 1, but the side column never goes under 250 pixels. With 1178
    // pixels to share it gets about 294; with 878 its quarter would be 219, so it takes 250 and
    // the items get the other 628.
    grade->setColumnStretch(0, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnMinimumWidth(1, kLarguraLateral);
    // The handlers connected here write to labels made by the steps above, so this step closes the
    // construction.
    MontaEntrada();
}

// Logo, connection and the coupon's figures, beside the items.
void TFPdvFisc::MontaLateral()
{
    lateral_ = Nomeado(new QWidget(centralWidget()), "PanelLateral");
    // The contents do not decide this column's width; it follows the stretch and minimum that
    // MontaTela sets on the grid.
    lateral_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* coluna = new QVBoxLayout(lateral_);
    coluna->setContentsMargins(0, 0, 0, 0);
    PanelLogoZuv = Nomeado(new QWidget(lateral_), "PanelLogoZuv");
    auto* logo = new QGridLayout(PanelLogoZuv);
    logo->setContentsMargins(0, 0, 0, 0);
    ImgZuv = Rotulo(PanelLogoZuv, "ImgZuv");
    ImgZuv->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ImgZuv->setAlignment(Qt::AlignCenter);
    Animate1 = Rotulo(PanelLogoZuv, "Animate1");
    animacao_ = CriaAnimacaoLogo(this);
    // A label does not take ownership of its movie, so the pointer is also kept in animacao_.
    Animate1->setMovie(animacao_);
    LbTelefoneContato = Ajustado(PanelLogoZuv, "LbTelefoneContato", 1);
    Barra = Nomeado(new QProgressBar(PanelLogoZuv), "Barra");
    Barra->setTextVisible(false);
    Barra->setFixedHeight(4);
    Barra->setValue(0);
    PanelConexao = Nomeado(new QFrame(PanelLogoZuv), "PanelConexao");
    ImagemConexao = Rotulo(PanelConexao, "ImagemConexao");
    ImagemConexao->setToolTip(QStringLiteral("Servidor On-Line/Off-Line"));
    (new QHBoxLayout(PanelConexao))->addWidget(ImagemConexao);
    PanelConexao->layout()->setContentsMargins(0, 0, 0, 0);
    logo->addWidget(ImgZuv, 0, 0, 1, 2);
    logo->addWidget(Animate1, 1, 0, Qt::AlignLeft);
    logo->addWidget(PanelConexao, 1, 1, Qt::AlignRight);
    logo->addWidget(LbTelefoneContato, 2, 0, 1, 2);
    logo->addWidget(Barra, 3, 0, 1, 2);
    logo->setRowStretch(0, 1);

    auto* totais = Nomeado(new QFrame(lateral_), "PanelTotais");
    auto* figuras = new QGridLayout(totais);
    TabControlTotalDesconto = Nomeado(new QWidget(totais), "TabControlTotalDesconto");
    auto* totalDesconto = new QGridLayout(TabControlTotalDesconto);
    totalDesconto->setContentsMargins(0, 0, 0, 0);
    LbDescTotalDesconto = Legenda(TabControlTotalDesconto, "LbDescTotalDesconto", QStringLiteral("Total Descontos"));
    LbRSTotalDesconto = Rotulo(TabControlTotalDesconto, "LbRSTotalDesconto", QStringLiteral("R$"));
    LbTotalDescontos = Valor(TabControlTotalDesconto, "LbTotalDescontos");
    totalDesconto->addWidget(LbDescTotalDesconto, 0, 0, 1, 2);
    totalDesconto->addWidget(LbRSTotalDesconto, 1, 0);
    totalDesconto->addWidget(LbTotalDescontos, 1, 1);
    totalDesconto->setColumnStretch(1, 1);
    LbTotalVenda = Valor(totais, "LbTotalVenda");
    LbItensRestantes = Rotulo(totais, "LbItensRestantes", QStringLiteral("Itens Restantes :"));
    LbCountItems = Valor(totais, "LbCountItems");
    LbDescCOO = Rotulo(totais, "LbDescCOO", QStringLiteral("COO:"));
    LbNumCupom = Valor(totais, "LbNumCupom");
    figuras->addWidget(TabControlTotalDesconto, 0, 0, 1, 2);
    figuras->addWidget(Legenda(totais, "LbDescTotalVenda", QStringLiteral("Total do Cupom")), 1, 0, 1, 2);
    figuras->addWidget(LbTotalVenda, 2, 0, 1, 2);
    figuras->addWidget(LbDescCOO, 3, 0);
    figuras->addWidget(LbNumCupom, 3, 1);
    figuras->addWidget(LbItensRestantes, 4, 0);
    figuras->addWidget(LbCountItems, 4, 1);
    figuras->setColumnStretch(1, 1);
    PnlAutenticacaoNovartis = Ajustado(lateral_, "PnlAutenticacaoNovartis", 2);
    PnlAutenticacaoNovartis->setText(QStringLiteral("Eligibilidade de Portador OK [F7] para cancelar"));
    PnlAutenticacaoNovartis->setAlignment(Qt::AlignCenter);
    // Built hidden with its text already set, so that showing it later needs nothing but a change
    // of visibility.
    PnlAutenticacaoNovartis->setVisible(false);
    coluna->addWidget(PanelLogoZuv, 1);
    coluna->addWidget(PnlAutenticacaoNovartis);
    coluna->addWidget(totais);
}

void TFPdvFisc::MontaRodape()
{
    QWidget* centro = centralWidget();
    PMsgTef = Nomeado(new QFrame(centro), "PMsgTef");
    // The shadow is created before the text and both go into the same grid cell. Creation order
    // decides the stacking, so swapping these two lines would paint the shadow over the message.
    LbSombraInforma = Ajustado(PMsgTef, "LbSombraInforma", 1);
    LbInforma = Ajustado(PMsgTef, "LbInforma", 1);
    // The shadow sits two pixels below and to the right of the text.
    LbSombraInforma->setContentsMargins(2, 2, 0, 0);
    LbInforma->setContentsMargins(0, 0, 2, 2);
    PanelHora = Rotulo(PMsgTef, "PanelHora");
    PanelData = Rotulo(PMsgTef, "PanelData");
    LbDemonstracao = Rotulo(PMsgTef, "LbDemonstracao", QStringLiteral("MODO   DEMONSTRAÇÃO"));
    LbDemonstracao->setVisible(false);
    auto* status = new QGridLayout(PMsgTef);
    status->setContentsMargins(8, 4, 8, 4);
    status->addWidget(LbSombraInforma, 0, 0, 2, 1);
    status->addWidget(LbInforma, 0, 0, 2, 1);
    status->addWidget(LbDemonstracao, 0, 1, 2, 1);
    status->addWidget(PanelData, 0, 2);
    status->addWidget(PanelHora, 1, 2);
    status->setColumnStretch(0, 1);
    for (QLabel* r : {PanelHora, PanelData})
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    PanelTeclas = Nomeado(new QWidget(centro), "PanelTeclas");
    // The panel's width comes from the window and not from its texts. Otherwise the texts would
    // hold the window wide, and ArrumaTeclas would never see a narrower panel to wrap into.
    PanelTeclas->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* teclas = new QGridLayout(PanelTeclas);
    teclas->setContentsMargins(0, 0, 0, 0);
    teclas->setSpacing(4);
    // The texts carry accents and arrive as plain char strings, hence the UTF-8 conversion.
    const auto painel = [this](const char* nome, const char* texto) {
        auto* p = Rotulo(PanelTeclas, nome, QString::fromUtf8(texto));
        p->setProperty("papel", QStringLiteral("tecla"));
        p->setAlignment(Qt::AlignCenter);
        p->setCursor(Qt::PointingHandCursor);
        p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return p;
    };
    PanelFuncoes = painel("PanelFuncoes", "F12 - Funções");
    PanelEncerramento = painel("PanelEncerramento", "F11 - Encerramento");
    PanelMenuFiscal = painel("PanelMenuFiscal", "F10 - Menu Fiscal");
    PanelDAV = painel("PanelDAV", "F9 - DAV");
    PanelPreco = painel("PanelPreco", "F8 - Preços");
    PanelNovartis = painel("PanelNovartis", "F7 - TRNCENTRE");
    PanelCliente = painel("PanelCliente", "F5 - Clientes");
    PanelSalaEspera = painel("PanelSalaEspera", "F1 - Sl. Espera");
    // An explicit setVisible(false) marks each widget as hidden even before the window is shown,
    // which is the state ArrumaTeclas tests. The last four are the coupon figures from
    // MontaLateral.
    for (QWidget* w :
         {static_cast<QWidget*>(PanelDAV), static_cast<QWidget*>(PanelNovartis), static_cast<QWidget*>(PanelSalaEspera),
          static_cast<QWidget*>(LbItensRestantes), static_cast<QWidget*>(LbCountItems),
          static_cast<QWidget*>(LbDescCOO), static_cast<QWidget*>(LbNumCupom)})
        w->setVisible(false);
    // A first arrangement, made before the window has its final size. The event filter repeats it
    // on each resize of PanelTeclas and each time one of its panels is shown or hidden.
    ArrumaTeclas();
}

QList<QLabel*> TFPdvFisc::PaineisTeclas() const
{
    // The order here is the order on the screen, left to right and then down.
    return {PanelFuncoes, PanelEncerramento, PanelMenuFiscal, PanelDAV,
            PanelPreco,   PanelNovartis,     PanelCliente,    PanelSalaEspera};
}

// The shown panels in as few rows as their texts allow in the width there is.
void TFPdvFisc::ArrumaTeclas()
{
    auto* grade = static_cast<QGridLayout*>(PanelTeclas->layout());
    QList<QLabel*> visiveis;
    for (QLabel* p : PaineisTeclas()) {
        // Removing a panel from the layout neither hides nor deletes it. All leave first, so that
        // none keeps a cell from an earlier arrangement.
        grade->removeWidget(p);
        // isHidden tells whether the panel itself was hidden. isVisible would be false for all of
        // them while the window is not yet shown.
        if (!p->isHidden())
            visiveis << p;
    }
    if (visiveis.isEmpty())
        return;
    const int largura = PanelTeclas->width();
    int colunas = int(visiveis.size());
    // Columns are equally wide, so the widest text rules. With five panels, a widest hint of 140,
    // a spacing of 4 and a width of 600, five columns need 720 and do not fit, while four need 576
    // and do. One column is accepted whatever its width.
    while (colunas > 1) {
        int maior = 0;
        for (QLabel* p : visiveis)
            maior = std::max(maior, p->sizeHint().width());
        if ((maior + grade->horizontalSpacing()) * colunas <= largura)
            break;
        --colunas;
    }
    // As many rows as that takes, shared evenly: no lone panel on a last row.
    const int linhas = (int(visiveis.size()) + colunas - 1) / colunas;
    // Both divisions round up. Five panels in four columns need (5 + 3) / 4 = 2 rows, and two rows
    // need only (5 + 1) / 2 = 3 columns, which gives 3 and 2 instead of 4 and 1.
    colunas = (int(visiveis.size()) + linhas - 1) / linhas;
    // A grid layout does not give up columns it once had. Without this reset, a column left empty
    // by a wider arrangement would keep its stretch and its share of the width.
    for (int c = 0; c < grade->columnCount(); ++c)
        grade->setColumnStretch(c, 0);
    for (int i = 0; i < visiveis.size(); ++i)
        grade->addWidget(visiveis[i], i / colunas, i % colunas);
    for (int c = 0; c < colunas; ++c)
        grade->setColumnStretch(c, 1);
}

void TFPdvFisc::MontaTimers()
{
    // The timers are created stopped, and setting the interval does not start them. The photo's
    // timer is the only one that fires once per start; the others repeat until stopped.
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
    timerPendencias_ = novo("TimerPendencias", 2000, false);
    connect(atualizaRelogio_, &QTimer::timeout, this, &TFPdvFisc::AtualizaRelogioTimer);
    connect(timerItemsRestantes_, &QTimer::timeout, this, &TFPdvFisc::TimerItemsRestantesTimer);
    connect(timerEscondeFoto_, &QTimer::timeout, this, &TFPdvFisc::TimerEscondeFotoTimer);
    connect(timerDocAuxVenda_, &QTimer::timeout, this, &TFPdvFisc::TimerDocAuxVendaTimer);
    connect(timerPendencias_, &QTimer::timeout, this, &TFPdvFisc::TimerPendenciasTimer);
}

void TFPdvFisc::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    // The items area may not have its new height yet at this point. The event filter calls
    // AjustaGrade again when that area itself is resized.
    AjustaGrade();
}

void TFPdvFisc::AjustaGrade()
{
    // The steps depend on each other: the window's height gives the font, the font gives the row
    // height, and the row height gives how many rows fit in the area.
    QFont fonte = GridVendas->font();
    fonte.setPointSize(EstiloPdv::FonteItens(height()));
    GridVendas->setFont(fonte);
    const int altura = TGradeVendasDelegate::AlturaLinha(fonte);
    const int linhas = TGradeVendasDelegate::LinhasVisiveis(TabControlItems->height(), altura);
    // The height is a whole number of rows, so that no row is cut: 9 rows of 30 pixels make a list
    // of 270, whatever is left over below. The lower bound of zero covers an area still narrower
    // than 16 pixels.
    GridVendas->setGeometry(0, 0, std::max(0, TabControlItems->width() - 16), linhas * altura);
    PanelImg->setGeometry(TabControlItems->geometry());
}
