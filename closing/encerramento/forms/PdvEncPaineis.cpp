// The closing screen's controls: the strips of the means of payment in their slots, the
// customer and salesman strips, the totals along the bottom and the hidden input panel.
#include "closing/encerramento/forms/PdvEnc.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/config/forms/RotuloValor.h"
#include "core/interfaces/classZuvImp.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

namespace {

// Colours as the settings and the look give them: Windows colour values (blue in the high byte).
QColor CorWindows(int valor)
{
    // The low byte is red: 15722980 gives red 228, green 233 and blue 239.
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

constexpr int kCorHabilitado = 15722980;
constexpr int kCorDesabilitado = 14405057;
constexpr int kCinza = 8421504;
// Also passed to the slot layout in MontaPaineis, so the strips and the places worked out for them
// keep the same width.
constexpr int kLarguraFaixa = 336;
// The amounts along the bottom are in large type (the till's style sheet).
constexpr int kAlturaValor = 42;

// The parent given here owns the control and deletes it. The object name is more than a label:
// AlteraEstadoCampo recognises the cash field by it.
template <class W> W* Novo(QWidget* pai, const QString& nome)
{
    auto* w = new W(pai);
    w->setObjectName(nome);
    return w;
}

QFrame* NovaForma(QWidget* pai, const QString& nome, QFrame::Shape forma)
{
    auto* f = Novo<QFrame>(pai, nome);
    f->setFrameShape(forma);
    // Without this the frame would not paint its Window colour, and PintaFundo would have no
    // visible effect.
    f->setAutoFillBackground(true);
    return f;
}

void PintaFundo(QWidget* w, int cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, CorWindows(cor));
    w->setPalette(p);
}

void PintaTexto(QWidget* w, QColor cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    w->setPalette(p);
}

bool TemFormaPagto(const QString& chave)
{
    // The position in this list is cast to the printer's enum, so the order must follow
    // TFormaPagtoEcf: "CHEQUE", at index 1, is looked up as form 1. Inserting a key in the middle
    // would shift those after it.
    static const QStringList chaves = {
        QStringLiteral("DINHEIRO"),    QStringLiteral("CHEQUE"),          QStringLiteral("CARTAO"),
        QStringLiteral("CONVENIO"),    QStringLiteral("RECEBER"),         QStringLiteral("PREDATADO"),
        QStringLiteral("TICKET"),      QStringLiteral("CREDITO"),         QStringLiteral("FINANCEIRA"),
        QStringLiteral("RECEBIMENTO"), QStringLiteral("FARMACIAPOPULAR"), QStringLiteral("CARTAFRETE")};
    const int i = chaves.indexOf(chave);
    // An unknown key must stop here, before -1 is cast to a form. A known one counts only when the
    // printer has both a code and a name for it.
    if (i < 0)
        return false;
    const TParFormaPagto& forma = ImpressoraFiscal()->FormaPagto(static_cast<TFormaPagtoEcf>(i));
    return !forma.codigo.isEmpty() && !forma.nome.isEmpty();
}

} // namespace

void TFPdvEnc::CriaControles()
{
    setObjectName(QStringLiteral("FPdvEnc"));
    setWindowTitle(QStringLiteral("Finalizando Venda."));
    // The controls are placed at absolute coordinates, so the size is fixed and must grow with any
    // row added below.
    setFixedSize(684, 535);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint);
    // Qt focuses only controls that are shown, so the input panel stays shown but out of sight.
    PanelControle = Novo<QWidget>(this, QStringLiteral("PanelControle"));
    PanelControle->setGeometry(0, -1000, 684, 40);
    // The input panel has to exist by now, since CriaPessoas makes the customer and salesman
    // fields its children. The strips are only created here; MontaPaineis places them later.
    for (const MeioPagamento& m : MeiosPagamento())
        CriaFaixa(m.meio, m);
    CriaPessoas();
    CriaRodape();
}

void TFPdvEnc::CriaFaixa(Meio meio, const MeioPagamento& dados)
{
    const QString nome = QLatin1String(dados.nome);
    Faixa f;
    // Creation order is stacking order: background, box, bevel, then amount, each over the one
    // before. DestacaControle relies on the bevel covering the box.
    f.fundo = NovaForma(this, QStringLiteral("ShapeFundo") + nome, QFrame::Box);
    f.fundo->resize(kLarguraFaixa, 44);
    f.shape = NovaForma(this, QStringLiteral("Shape") + nome, QFrame::Box);
    f.shape->resize(150, 36);
    f.bevel = NovaForma(this, QStringLiteral("Bevel") + nome, QFrame::Panel);
    f.bevel->resize(150, 36);
    f.total = Novo<TRotuloValor>(this, QStringLiteral("LbTotal") + nome);
    f.total->resize(138, 26);
    f.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.painel = NovoBotao(this, "", TextoPainel(QString::fromUtf8(dados.texto)));
    f.painel->setObjectName(QStringLiteral("Panel") + nome);
    f.painel->setProperty("papel", QStringLiteral("meio"));
    f.painel->setFocusPolicy(Qt::NoFocus); // a panel passes the focus on
    f.painel->resize(kLarguraFaixa - 162, 36);
    // The means is captured by value, since the parameter is gone by the time the button is
    // clicked.
    connect(f.painel, &QPushButton::clicked, this, [this, meio] { PainelClick(meio); });
    for (QWidget* w : {static_cast<QWidget*>(f.fundo), static_cast<QWidget*>(f.shape), static_cast<QWidget*>(f.bevel),
                       static_cast<QWidget*>(f.total), static_cast<QWidget*>(f.painel)}) {
        // Strips start hidden and disabled; those that get no slot in MontaPaineis stay so, and
        // other methods read that from the panel's visibility.
        w->setVisible(false);
        w->setEnabled(false);
    }
    static const char* const campos[] = {"EdtDinheiro",   "EdtCheque",     "EdtReceber",    "EdtConvenio",
                                         "EdtTicket",     "EdtCartao",     "EdtFinanceira", "EdtCredito",
                                         "EdtCartaFrete", "EdtChequeTroco"};
    // The field's name is picked by the enum's value, so the table above must keep the order of
    // Meio. Only the cheque strip has a second field, for post-dated cheques; in the others campo2
    // must be tested before use.
    f.campo = NovoCampo(campos[static_cast<int>(meio)]);
    if (meio == Meio::CHE)
        f.campo2 = NovoCampo("EdtPreDatado");
    // The map keeps a copy of the pointers, so the strip is inserted only once its fields are set.
    faixas_.insert(meio, f);
}

TFPdvEnc::Vendedor TFPdvEnc::CriaVendedor(const char* sufixo, const QString& titulo, int topo)
{
    const QString s = QLatin1String(sufixo);
    Vendedor v;
    v.titulo = Novo<QLabel>(this, QStringLiteral("LbTitulo") + s);
    v.titulo->setText(titulo);
    v.titulo->setGeometry(345, topo, 150, 16);
    v.shape = NovaForma(this, QStringLiteral("Shape") + s, QFrame::Box);
    v.shape->setGeometry(345, topo + 16, 330, 26);
    v.rotulo = Novo<QLabel>(this, QStringLiteral("Lb") + s);
    v.rotulo->setGeometry(350, topo + 18, 320, 22);
    // The field lives on the off-screen input panel: it takes the keys, while the operator reads
    // the label over the box.
    v.codigo = Novo<QLineEdit>(PanelControle, QStringLiteral("Cod") + s);
    v.codigo->setMaxLength(4);
    v.codigo->setFrame(false);
    v.lista = Novo<QComboBox>(this, QStringLiteral("DbMostra") + s);
    // The list covers the same place as the box and stays hidden until MostraListaVendedores needs
    // it.
    v.lista->setGeometry(345, topo + 16, 330, 26);
    v.lista->setVisible(false);
    // Shows the code as it is typed; once it is confirmed, ConfereVendedorDe writes the name over
    // it.
    connect(v.codigo, &QLineEdit::textChanged, v.rotulo, &QLabel::setText);
    return v;
}

void TFPdvEnc::CriaPessoas()
{
    auto* titulo = Novo<QLabel>(this, QStringLiteral("LbTituloCliente"));
    titulo->setText(QStringLiteral("Cliente"));
    titulo->setGeometry(3, 4, 150, 16);
    ShapeCliente = NovaForma(this, QStringLiteral("ShapeCliente"), QFrame::Box);
    ShapeCliente->setGeometry(3, 20, 335, 26);
    LbCliente = Novo<QLabel>(this, QStringLiteral("LbCliente"));
    // Ends at 8 + 260 = 268, just short of the edit button at 270, which in turn ends at 338,
    // level with the customer's box.
    LbCliente->setGeometry(8, 22, 260, 22);
    CodCliente = Novo<QLineEdit>(PanelControle, QStringLiteral("CodCliente"));
    CodCliente->setMaxLength(8);
    CodCliente->setFrame(false);
    // The customer's field is out of sight too, so this is what makes the typed code visible.
    connect(CodCliente, &QLineEdit::textChanged, LbCliente, &QLabel::setText);
    BtAlterarCliente = NovoBotao(this, "BtAlterarCliente", QStringLiteral("&Editar"));
    BtAlterarCliente->setGeometry(270, 20, 68, 26);
    BtAlterarCliente->setVisible(ParamsEcf()->ParamEcf.ImpDadosCliente == QLatin1String("S"));
    connect(BtAlterarCliente, &QPushButton::clicked, this, &TFPdvEnc::BtAlterarClienteClick);
    vendedor1_ = CriaVendedor("Vendedor", QStringLiteral("Vendedor"), 4);
    // The first salesman's box ends at 4 + 16 + 26 = 46, which leaves the second room to start at
    // 50.
    vendedor2_ = CriaVendedor("Vendedor2", QStringLiteral("Vendedor 2"), 50);
    auto* restante = Novo<QLabel>(this, QStringLiteral("LbTituloRestante"));
    restante->setText(QStringLiteral("Valor Restante"));
    restante->setGeometry(3, 50, 150, 16);
    LbValorRestante = Novo<TRotuloValor>(this, QStringLiteral("LbValorRestante"));
    LbValorRestante->setGeometry(3, 66, 335, 56);
    LbValorRestante->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TFPdvEnc::CriaRodape()
{
    const int topo = 365;
    // Builds a title with its amount 16 pixels below and returns only the amount's label, the one
    // that changes later. The title's name gets a suffix so that the two differ.
    auto rotulo = [this](const char* nome, const QString& titulo, int esquerda, int y) {
        auto* t = Novo<QLabel>(this, QLatin1String(nome) + QStringLiteral("Titulo"));
        t->setText(titulo);
        t->setGeometry(esquerda, y, 160, 16);
        auto* l = Novo<TRotuloValor>(this, QLatin1String(nome));
        l->setGeometry(esquerda, y + 16, 160, kAlturaValor);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LbTotalPagar = rotulo("LbTotalPagar", QStringLiteral("Total a Pagar"), 3, topo);
    LbTotalPago = rotulo("LbTotalPago", QStringLiteral("Total Pago"), 173, topo);
    LbTroco = rotulo("LbTroco", QStringLiteral("Troco"), 343, topo);
    TabDescAcreFin = NovaForma(this, QStringLiteral("TabDescAcreFin"), QFrame::Box);
    TabDescAcreFin->setGeometry(513, topo, 168, kAlturaValor + 18);
    LbDescAcresDescricao = Novo<QLabel>(TabDescAcreFin, QStringLiteral("LbDescAcresDescricao"));
    LbDescAcresDescricao->setGeometry(2, 0, 160, 16);
    LbDescAcreFin = Novo<TRotuloValor>(TabDescAcreFin, QStringLiteral("LbDescAcreFin"));
    LbDescAcreFin->setGeometry(2, 16, 160, kAlturaValor);
    LbDescAcreFin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The adjustment's box starts hidden, title included, although its place in the row is already
    // reserved.
    TabDescAcreFin->setVisible(false);
    LbDescAcresDescricao->setVisible(false);

    auto* obs = Novo<QLabel>(this, QStringLiteral("LbObservacao"));
    obs->setText(QStringLiteral("&Observação:"));
    obs->setGeometry(3, 430, 90, 22);
    EdtObservacao = Novo<QLineEdit>(this, QStringLiteral("EdtObservacao"));
    EdtObservacao->setMaxLength(50);
    EdtObservacao->setToolTip(QStringLiteral("Alt+O - Observação que sai impressa no cupom"));
    EdtObservacao->setGeometry(95, 430, 586, 24);
    // The ampersand in the label's text works only through this buddy: Alt+O moves the focus to
    // the observation field.
    obs->setBuddy(EdtObservacao);

    BtLimpar = NovoBotao(this, "BtLimpar", QStringLiteral("F2-Limpar"));
    // Alt+O belongs to the observation and Alt+F to the freight letter: these two buttons,
    // which share one place, take P.
    BtServicoTim = NovoBotao(this, "BtServicoTim", QStringLiteral("Serviços O&peradora"));
    BtFormPag = NovoBotao(this, "BtFormPag", QStringLiteral("Forma de &Pagamento"));
    BtDesc = NovoBotao(this, "BtDesc", QStringLiteral("F10-Desconto"));
    BtAcres = NovoBotao(this, "BtAcres", QStringLiteral("F11-Acréscimo"));
    BtFinalizar = NovoBotao(this, "BtFinalizar", QStringLiteral(" F12-Finalizar"));
    // Five buttons in steps of 136, from 3 to 547; the last ends at 677, inside the width of 684.
    int esquerda = 3;
    for (QPushButton* b : {BtLimpar, BtServicoTim, BtDesc, BtAcres, BtFinalizar}) {
        b->setGeometry(esquerda, 480, 130, 40);
        esquerda += 136;
    }
    // Only after the loop does the services button have its final place to copy. The payment
    // form's button is not in the loop, as it would take a place of its own.
    BtFormPag->setGeometry(BtServicoTim->geometry());
    BtFormPag->setVisible(false);
    BtServicoTim->setVisible(false);
    connect(BtLimpar, &QPushButton::clicked, this, &TFPdvEnc::BtLimparClick);
    connect(BtDesc, &QPushButton::clicked, this, &TFPdvEnc::BtDescClick);
    connect(BtAcres, &QPushButton::clicked, this, &TFPdvEnc::BtAcresClick);
    connect(BtFinalizar, &QPushButton::clicked, this, &TFPdvEnc::BtFinalizarClick);
    connect(BtServicoTim, &QPushButton::clicked, this, &TFPdvEnc::BtServicoTimClick);
}

void TFPdvEnc::MontaPaineis()
{
    // The free function decides which means get a slot, asking TemFormaPagto about the printer's
    // forms. Means it does not return keep the hidden state from CriaFaixa.
    for (const PainelSlot& p : ::MontaPaineis(TemFormaPagto, config_, kLarguraFaixa)) {
        Faixa& f = faixas_[p.meio];
        f.fundo->move(p.esquerda, p.topo);
        f.shape->move(p.esquerda + 5, p.topo + 4);
        f.bevel->move(p.esquerda + 5, p.topo + 4);
        f.total->move(p.esquerda + 6, p.topo + 5);
        // Starts right after the 150-wide bevel, at offset 5 + 150 + 1 = 156. With its width of
        // 174 it ends at 330 of the strip's 336.
        f.painel->move(f.bevel->x() + f.bevel->width() + 1, p.topo + 4);
        for (QWidget* w : {static_cast<QWidget*>(f.fundo), static_cast<QWidget*>(f.shape),
                           static_cast<QWidget*>(f.bevel), static_cast<QWidget*>(f.total)})
            w->setVisible(true);
        f.painel->setVisible(true);
        f.painel->setEnabled(PainelDisponivel(p.meio));
    }
}

QString TFPdvEnc::TextoPainel(const QString& texto)
{
    // The fixed indent is shared, so the F5 panel renamed in ConfereCliente lines up with the
    // texts given at creation.
    return QString(15, QLatin1Char(' ')) + texto;
}

// A means whose dialog no one registered yet can still be typed in quick closing, where
// the panel only focuses the amount.
bool TFPdvEnc::PainelDisponivel(Meio meio) const
{
    switch (meio) {
    case Meio::DIN:
        return true;
    case Meio::TIC:
        return config_.encerramentoRapido || DialogosFechamento::InformaTicket.Registrado();
    case Meio::CHE:
        return config_.encerramentoRapido || DialogosFechamento::InformaCheques.Registrado();
    case Meio::REC:
        return config_.encerramentoRapido || DialogosFechamento::InformaReceber.Registrado();
    case Meio::CON:
        return config_.encerramentoRapido || DialogosFechamento::InformaConvenios.Registrado();
    // Cards, like the freight letter and the change cheque below, need their dialog even in quick
    // closing; a typed amount is not enough for them.
    case Meio::CAR:
        return DialogosFechamento::InformaCartoes.Registrado();
    case Meio::FIN:
        return config_.encerramentoRapido || DialogosFechamento::InformaFinanciamento.Registrado();
    case Meio::CRE:
        return config_.encerramentoRapido || DialogosFechamento::InformaCreditos.Registrado();
    case Meio::CFR:
        return DialogosFechamento::InformaCartasFrete.Registrado();
    case Meio::CHT:
        return DialogosFechamento::InformaChequesTroco.Registrado();
    }
    // Reached only by a value outside the cases above, which then counts as unavailable.
    return false;
}

void TFPdvEnc::ConfiguraEncerramentoRapido()
{
    for (auto it = faixas_.begin(); it != faixas_.end(); ++it) {
        Faixa& f = it.value();
        // A strip without a slot has its fields disabled so that nothing can be typed into
        // something not shown. This relies on MontaPaineis having run first.
        if (!f.painel->isVisibleTo(this)) {
            AlteraEstadoCampo(false, nullptr, f.campo, nullptr);
            if (f.campo2)
                AlteraEstadoCampo(false, nullptr, f.campo2, nullptr);
            continue;
        }
        // Amounts are typed directly only in quick closing; otherwise the fields stay disabled and
        // the panels are the way in.
        AlteraEstadoCampo(config_.encerramentoRapido, nullptr, f.campo, f.total);
        if (f.campo2)
            AlteraEstadoCampo(config_.encerramentoRapido, nullptr, f.campo2, nullptr);
    }
}

// Cash can always be typed, whatever asks to switch it.
void TFPdvEnc::AlteraEstadoCampo(bool habilitado, QFrame* shape, QWidget* campo, QLabel* rotulo)
{
    // The exception goes by object name, so renaming the cash field would let it be locked. Each
    // pointer may be null, and that part is then skipped.
    if (campo && campo->objectName() != QLatin1String("EdtDinheiro"))
        campo->setEnabled(habilitado);
    if (shape)
        PintaFundo(shape, habilitado ? kCorHabilitado : kCorDesabilitado);
    // The colour follows the request even for cash, so its amount can turn grey while the field
    // still accepts typing.
    if (rotulo)
        PintaTexto(rotulo, habilitado ? QColor(Qt::black) : CorWindows(kCinza));
}

// The box that takes the keys wears the screens' focus frame (the property "foco" of the
// one style); the others their own look.
namespace {
void MarcaFocoEnc(QFrame* shape, bool foco)
{
    // An unset property reads as false, so a box never marked needs no work. Leaving early avoids
    // restyling each box whenever the focus moves.
    if (shape->property("foco").toBool() == foco)
        return;
    shape->setProperty("foco", foco);
    // A style sheet does not reevaluate a changed dynamic property by itself; unpolish and polish
    // make it apply the rule for the new value.
    shape->style()->unpolish(shape);
    shape->style()->polish(shape);
    shape->update();
}
} // namespace

void TFPdvEnc::DestacaControle(QFrame* shape, QFrame* fundo)
{
    // Resets every strip before marking one, so a single box is highlighted at a time; a null
    // shape leaves none marked.
    for (Faixa& f : faixas_) {
        f.fundo->setVisible(false);
        MarcaFocoEnc(f.shape, f.shape == shape);
        if (!f.painel->isVisibleTo(this))
            continue;
        // The plain box shows where the panel can be used but the amount cannot be typed. The
        // focused strip gets its box back at the end, whatever this decides.
        f.shape->setVisible(f.painel->isEnabled() && !f.campo->isEnabled());
        // The bevel lies over the box: the focused strip shows its framed box instead.
        f.bevel->setVisible(f.shape != shape);
    }
    // The customer's and salesmen's boxes stay in sight: an empty box that vanished when
    // the focus left it would hide where a customer is typed.
    ShapeCliente->setVisible(true);
    // The box follows its title, so a salesman the settings do not ask for stays hidden.
    vendedor1_.shape->setVisible(vendedor1_.titulo->isVisibleTo(this));
    vendedor2_.shape->setVisible(vendedor2_.titulo->isVisibleTo(this));
    for (QFrame* pessoa : {ShapeCliente, vendedor1_.shape, vendedor2_.shape})
        MarcaFocoEnc(pessoa, pessoa == shape);
    // Comes after the general rules, since they may have hidden the very box that has the focus.
    if (shape)
        shape->setVisible(true);
    if (fundo)
        fundo->setVisible(true);
}

void TFPdvEnc::DestacaFoco(QWidget* foco)
{
    // The second field is tested for null first: with no focused control, a null foco would
    // otherwise match a strip that has no second field.
    for (Faixa& f : faixas_)
        if (foco == f.campo || (f.campo2 && foco == f.campo2))
            return DestacaControle(f.shape, f.fundo);
    // The edit button counts as part of the customer's box, so the mark stays there while the
    // button has the focus.
    if (foco == CodCliente || foco == BtAlterarCliente)
        return DestacaControle(ShapeCliente, nullptr);
    // The list's inner controls count too, so the salesman's box keeps its mark while the operator
    // searches in the list.
    for (const Vendedor* v : {&vendedor1_, &vendedor2_})
        if (foco == v->codigo || v->lista->isAncestorOf(foco) || foco == v->lista)
            return DestacaControle(v->shape, nullptr);
    // Any other control (a button, the observation) wears its own focus: no box keeps a
    // mark left from before.
    DestacaControle(nullptr, nullptr);
}
