/*
 * Looks up one product at a time and shows its price, stock and tax data. Enter on the code runs
 * ConsultaProduto(), which fills the fields and then either shows the price through MostraPreco()
 * or, for a product sold by grade, moves the focus to the grade list. That focus makes
 * eventFilter() call EntraGrade(), and the pick ends in EscolheGrade(), which shows price and
 * stock. These steps share produto_, which is null while no product is shown. ConsultaPreco() runs
 * the dialog and returns the code if it was accepted.
 */
#include "closing/pesquisas/forms/PesqPreco.h"

#include "closing/kit/forms/NovosControles.h"
#include "closing/pesquisas/PesqPrecoTextos.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Pixel positions of the hand-placed controls. A field 176 wide in the right column ends at 410 +
// 176 = 586, and one 476 wide in the left column at 110 + 476 = 586, so both edges line up inside
// the width of 600.
constexpr int kLargura = 600;
constexpr int kColunaRotulo = 12;
constexpr int kColunaCampo = 110;
constexpr int kColunaRotulo2 = 310;
constexpr int kColunaCampo2 = 410;
constexpr int kLinha = 26;

QLabel* Rotulo(QWidget* pai, const QString& texto, int x, int linha)
{
    auto* r = new QLabel(texto, pai);
    // Row 3, for example, starts at y = 10 + 3 * 26 = 88.
    r->setGeometry(x, 10 + linha * kLinha, 96, 22);
    return r;
}

// [LOCALCONFIG] TRUNCARRED as the file holds it now, empty when absent.
QString LeArredondamento()
{
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")))
        .ReadString(QStringLiteral("LOCALCONFIG"), QStringLiteral("TRUNCARRED"));
}

} // namespace

TFPesqPreco::TFPesqPreco(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FPesqPreco"));
    setWindowTitle(QStringLiteral("Pesquisa de Preços"));

    // The product look-up uses the first 20 characters of a code, the length of the product's
    // code and references.
    CodProd = NovoCampo(this, "CodProd", 20);
    CampoMaiusculo(CodProd);
    Rotulo(this, QStringLiteral("Código:"), kColunaRotulo, 0);
    CodProd->setGeometry(kColunaCampo, 10, 180, 22);
    Rotulo(this, QStringLiteral("Referência:"), kColunaRotulo2, 0);
    Referencia = Exibe("Referencia");
    Referencia->setGeometry(kColunaCampo2, 10, 176, 22);
    Rotulo(this, QStringLiteral("Descrição:"), kColunaRotulo, 1);
    DescProd = Exibe("DescProd");
    DescProd->setGeometry(kColunaCampo, 10 + kLinha, 476, 22);

    // Each entry holds the address of a member pointer, so the loop both creates the field and
    // stores it. The members are unset until then, which is why Preco's font is read only after
    // the loop.
    const struct {
        const char* rotulo;
        QLineEdit** campo;
        const char* nome;
        int coluna;
        int linha;
    } campos[] = {
        {"Preço:", &Preco, "Preco", 0, 2},
        {"Unidade:", &Unidade, "Unidade", 1, 2},
        {"Sit. Tributária:", &SituacaoTributaria, "SituacaoTributaria", 0, 3},
        {"Alíquota ICMS:", &AliquotaICMS, "AliquotaICMS", 1, 3},
        {"Cód. Alíquota:", &CodigoAliquotaICMS, "CodigoAliquotaICMS", 0, 4},
        {"Estoque:", &Estoque, "Estoque", 1, 4},
        {"IAT:", &IAT, "IAT", 0, 5},
        {"IPPT:", &IPPT, "IPPT", 1, 5},
    };
    for (const auto& c : campos) {
        Rotulo(this, QString::fromUtf8(c.rotulo), c.coluna ? kColunaRotulo2 : kColunaRotulo, c.linha);
        *c.campo = Exibe(c.nome);
        (*c.campo)->setGeometry(c.coluna ? kColunaCampo2 : kColunaCampo, 10 + c.linha * kLinha, 176, 22);
    }
    QFont grande = Preco->font();
    grande.setBold(true);
    Preco->setFont(grande);

    LbDesc2 = Rotulo(this, QStringLiteral("Descição 2:"), kColunaRotulo, 6);
    LbDesc2->setObjectName(QStringLiteral("LbDesc2"));
    Descricao2 = Exibe("Descricao2");
    Descricao2->setGeometry(kColunaCampo, 10 + 6 * kLinha, 476, 22);
    LbPrecoPromocional = Rotulo(this, QStringLiteral("Promoção: "), kColunaRotulo, 7);
    LbPrecoPromocional->setObjectName(QStringLiteral("LbPrecoPromocional"));
    PrecoPromocional = Exibe("PrecoPromocional");
    PrecoPromocional->setGeometry(kColunaCampo, 10 + 7 * kLinha, 176, 22);
    PrecoPromocional->setFont(grande);
    LbGrade = Rotulo(this, QStringLiteral("Grade:"), kColunaRotulo2, 7);
    LbGrade->setObjectName(QStringLiteral("LbGrade"));
    ComboGrade = new QComboBox(this);
    ComboGrade->setObjectName(QStringLiteral("ComboGrade"));
    ComboGrade->setGeometry(kColunaCampo2, 10 + 7 * kLinha, 176, 22);

    BtNovo = NovoBotao(this, "BtNovo", QStringLiteral("&Limpar"));
    BtVender = NovoBotao(this, "BtVender", QStringLiteral("&Vende Item"));
    btOk = NovoBotao(this, "btOk", QStringLiteral("&Sair"));
    // Three steps of 110 from the right edge: the buttons start at x 270, 380 and 490, and the
    // last ends at 590.
    int x = kLargura - 3 * 110;
    for (QPushButton* b : {BtNovo, BtVender, btOk}) {
        b->setGeometry(x, 224, 100, 30);
        x += 110;
    }
    ImgProd = new QLabel(this);
    ImgProd->setObjectName(QStringLiteral("ImgProd"));
    ImgProd->setAlignment(Qt::AlignCenter);
    ImgProd->setGeometry(12, 270, kLargura - 24, 228);

    connect(BtNovo, &QPushButton::clicked, this, &TFPesqPreco::BtNovoClick);
    connect(BtVender, &QPushButton::clicked, this, &TFPesqPreco::BtVenderClick);
    // Despite its name, btOk leaves by reject(), so ConsultaPreco() returns an empty code.
    connect(btOk, &QPushButton::clicked, this, &QDialog::reject);
    DefineAtalho(u'L', [this] { BtNovoClick(); });
    DefineAtalho(u'V', [this] { BtVenderClick(); });
    DefineAtalho(u'S', [this] { reject(); });
    // The activated signal comes from the user's own pick, even of the entry already current, and
    // not from filling the list in code.
    connect(ComboGrade, &QComboBox::activated, this, &TFPesqPreco::EscolheGrade);
    ComboGrade->installEventFilter(this);
    DefineVerificacao(CodProd, [this] { return ConsultaProduto(); });
    // Leaving the grade list with Enter goes to "&Limpar".
    DefineVerificacao(ComboGrade, [this] {
        BtNovo->setFocus();
        return false;
    });
    // No OK key: the check ends by "&Vende Item" or "&Sair".
    DefineTeclaOk(0);

    setFixedWidth(kLargura);
    // Must stay after all controls are created, since it clears or hides them through their
    // pointers.
    LimpaCampos();
}

// TProduto is only declared in the header; the unique_ptr needs the complete type included here to
// delete it.
TFPesqPreco::~TFPesqPreco() = default;

// Builds a field that only displays: read-only and unable to take the focus. LimpaCampos() finds
// it by type, so a new one is cleared without being listed there.
QLineEdit* TFPesqPreco::Exibe(const char* nome)
{
    QLineEdit* campo = NovoCampo(this, nome);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

QString TFPesqPreco::ConsultaPreco()
{
    // Read once for each opening and shown in IAT for every product looked up until the dialog
    // closes.
    truncarRed_ = LeArredondamento();
    CodProd->setFocus();
    if (!Executa())
        return {};
    // Only the code goes back, not a grade picked here. BtVenderClick() asks just for text that is
    // not blank, so the code may not have been looked up yet.
    return CodProd->text();
}

void TFPesqPreco::showEvent(QShowEvent* evento)
{
    PosDialog::showEvent(evento);
    const QWidget* dono = parentWidget() ? parentWidget()->window() : nullptr;
    const int centro = dono ? dono->geometry().center().x() : screen()->availableGeometry().center().x();
    // With the owner's centre at x = 800 and a width of 600, the left edge falls at 500. Without
    // an owner the screen's centre is used.
    move(centro - width() / 2, kTopoPreco);
}

void TFPesqPreco::DefineAltura(int altura)
{
    setFixedHeight(altura);
    // The height alone decides whether the photo shows, so callers pass one of the two height
    // constants.
    ImgProd->setVisible(altura == kAlturaPrecoComFoto);
}

void TFPesqPreco::LimpaCampos()
{
    // With no product, EntraGrade() and EscolheGrade() return at once.
    produto_.reset();
    for (QLineEdit* c : findChildren<QLineEdit*>())
        if (c != CodProd)
            c->clear();
    ImgProd->clear();
    ComboGrade->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{ComboGrade, LbGrade, Descricao2, LbDesc2, PrecoPromocional,
                                                      LbPrecoPromocional})
        w->hide();
    DefineAltura(kAlturaPrecoSemFoto);
}

// Leaving the code with Enter. The focus is placed here, so the navigator never moves it.
bool TFPesqPreco::ConsultaProduto()
{
    // A blank code opens the product search; cancelling that leaves the form as it was.
    if (CodProd->text().trimmed().isEmpty()) {
        const QString escolhido = Dialogos::PesquisaProduto.Abre();
        if (escolhido.isEmpty())
            return false;
        CodProd->setText(escolhido);
    }
    produto_ = DmPdvFisc()->BuscaProduto(CodProd->text().trimmed());
    if (!produto_) {
        LimpaCampos();
        CodProd->setFocus();
        return false;
    }
    const TProduto& p = *produto_;
    const TFuncoesVorpane& f = *Funcoes();
    // The product's own code replaces what was typed.
    CodProd->setText(p.GetCodProd());
    DescProd->setText(p.GetDescricao());
    Referencia->setText(p.GetReferencia());
    Unidade->setText(p.GetUnidadeSaida());
    SituacaoTributaria->setText(TextoSituacaoTributaria(p.GetSitTributaria()));
    AliquotaICMS->setText(FormataMascaraBr(QStringLiteral("#0.00"), p.GetAliquota()));
    Estoque->setText(
        f.FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISQUANT, DmPdvFisc()->ConsultaEstoque(*produto_)));
    CodigoAliquotaICMS->setText(p.GetCodAliquota());
    IAT->setText(truncarRed_);
    IPPT->setText(TextoIPPT(p.GetTipoProd()));
    // Emptied because a product sold by grade leaves this method without a price, and the previous
    // product's must not remain.
    Preco->clear();
    QByteArray foto;
    QPixmap imagem;
    const bool comFoto = DmPdvFisc()->CarregaFotoProduto(p.GetCodProd(), foto) && imagem.loadFromData(foto);
    // An 800 x 600 photo is limited by the label's height of 228 and becomes 304 x 228. A photo
    // that cannot be decoded counts as none.
    if (comFoto)
        ImgProd->setPixmap(imagem.scaled(ImgProd->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ImgProd->clear();
    DefineAltura(comFoto ? kAlturaPrecoComFoto : kAlturaPrecoSemFoto);
    // Both the product and the shop's setting must call for grades. The list is shown before it
    // gets the focus, as a hidden control cannot take it, and that focus fills it.
    if (p.GetGrade() > 0 && ParamsEcf()->ParaFat.ControleGrade == QLatin1String("S")) {
        ComboGrade->clear();
        LbGrade->show();
        ComboGrade->show();
        ComboGrade->setFocus();
        return false;
    }
    LbGrade->hide();
    ComboGrade->hide();
    BtNovo->setFocus();
    MostraPreco();
    return false;
}

void TFPesqPreco::MostraPreco()
{
    const TProduto& p = *produto_;
    const TFuncoesVorpane& f = *Funcoes();
    const int decimais = ParamsEcf()->LocalConfig.NDECIMAISVALOR;
    Preco->setText(f.FormataDecimais(decimais, p.GetPreco()));
    const double promocional = p.GetPrecoPromocional(ImpressoraFiscal()->DataMovimento());
    // Needs a product in produto_. A price of 10.00 with 8.50 on promotion shows 8.50 and hides
    // the second description; an equal price is no promotion.
    const bool promocao = promocional < p.GetPreco();
    LbPrecoPromocional->setVisible(promocao);
    PrecoPromocional->setVisible(promocao);
    PrecoPromocional->setText(promocao ? f.FormataDecimais(decimais, promocional) : QString());
    const bool segunda = !p.GetDescricao2().isEmpty() && !promocao;
    LbDesc2->setVisible(segunda);
    Descricao2->setVisible(segunda);
    Descricao2->setText(segunda ? p.GetDescricao2() : QString());
}

// Entering the grade list fills it with the product's grades and drops it down.
void TFPesqPreco::EntraGrade()
{
    if (!produto_)
        return;
    QStringList grades;
    DmPdvFisc()->CarregaGradesProduto(grades, QString(), *produto_);
    // Refilling the list is not a choice, so its signals are held back until this method ends.
    const QSignalBlocker bloqueio(ComboGrade);
    ComboGrade->clear();
    ComboGrade->addItems(grades);
    if (ComboGrade->currentIndex() < 0 && ComboGrade->count() > 0)
        ComboGrade->setCurrentIndex(0);
    ComboGrade->showPopup();
}

void TFPesqPreco::EscolheGrade(int indice)
{
    if (!produto_ || indice < 0)
        return;
    QStringList lista; // untouched when a grade is given
    TDmPdvFisc& banco = *DmPdvFisc();
    // Only the first four characters of the entry are passed on: "0003 AZUL" gives "0003". The
    // call receives the product itself, so price and stock must be read after it.
    banco.CarregaGradesProduto(lista, ComboGrade->itemText(indice).left(4), *produto_);
    const TFuncoesVorpane& f = *Funcoes();
    Preco->setText(f.FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISVALOR, produto_->GetPreco()));
    Estoque->setText(f.FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISQUANT, banco.ConsultaEstoque(*produto_)));
}

void TFPesqPreco::BtNovoClick()
{
    CodProd->clear();
    LimpaCampos();
    CodProd->setFocus();
}

void TFPesqPreco::BtVenderClick()
{
    if (!CodProd->text().trimmed().isEmpty())
        accept();
}

bool TFPesqPreco::eventFilter(QObject* alvo, QEvent* evento)
{
    // The event is not consumed, so the list still receives its focus normally.
    if (alvo == ComboGrade && evento->type() == QEvent::FocusIn)
        EntraGrade();
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Ctrl+M is Enter here, for every control.
        if (tecla->key() == Qt::Key_M && tecla->modifiers() == Qt::ControlModifier) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Delivered at once to the same control, so the local event is still alive. It carries
            // no Ctrl and cannot match this test again; returning true then swallows the original
            // key.
            QCoreApplication::sendEvent(alvo, &enter);
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}
