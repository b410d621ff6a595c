/*
 * Runs a loop inside one dialog: a company code loads the company with its plans, a plan fills
 * fees and coefficients, and Calcula turns plan, amount and day column into total, entry and
 * instalments. PodeConfirmar then moves the loaded company into the closing record's list and,
 * while money is left to finance, resets the form and keeps the dialog open for the next company.
 * The loaded company lives in financeira_, which is null between companies, so the handlers that
 * run while typing test it first. Amounts are compared in whole cents, while the fields and the
 * records hold doubles.
 */
#include "closing/pagamentos/forms/EncFinanceira.h"

#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/pagamentos/CalculoFinanciamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classFinanciamento.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The sign goes into the name as a word: -5 days gives CoeficienteMenos5, 5 days gives
// CoeficienteMais5, and 0 counts as Mais.
QString NomeCoeficiente(int k)
{
    const int dias = CalculoFinanciamento::DiasDaColuna(k);
    return (dias < 0 ? QStringLiteral("CoeficienteMenos") : QStringLiteral("CoeficienteMais"))
           + QString::number(std::abs(dias));
}

// Days are padded to two digits and zero gets a blank instead of a sign, so the labels line up: -5
// gives "(-05 Dias):" and 0 gives "( 00 Dias):".
QString RotuloColuna(int k)
{
    const int dias = CalculoFinanciamento::DiasDaColuna(k);
    const QChar sinal = dias < 0 ? u'-' : dias > 0 ? u'+' : u' ';
    return QStringLiteral("(%1%2 Dias):").arg(sinal).arg(std::abs(dias), 2, 10, QLatin1Char('0'));
}

// Gives the closing record's own list, not a copy, so what PodeConfirmar adds is in the sale at
// once.
TColFinanciamento& Financiamentos()
{
    return *ImpressoraFiscal()->Encerramento()->GetFinanciamentos();
}

} // namespace

TFEncFinanceira::TFEncFinanceira(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FEncFinanceira"));
    setWindowTitle(QStringLiteral("Encerramento com Financeira"));
    CodFinanc = NovoCampo(this, "CodFinanc", 2);
    MostraFinanc = new QComboBox(this);
    MostraFinanc->setObjectName(QStringLiteral("MostraFinanc"));
    // Enter walks from the code to the plan; the list takes the focus only when dropped.
    MostraFinanc->setFocusPolicy(Qt::ClickFocus);
    financeiras_ = new CodeLookupWidget(CodFinanc, MostraFinanc);
    financeiras_->Configura(DmPdvFisc()->ConfiguraLookupFinanceiras());
    MostraPlano_ = new QComboBox(this);
    MostraPlano_->setObjectName(QStringLiteral("MostraPlano"));

    auto* rgFormaPgto = new QGroupBox(QStringLiteral(" Forma de Pagamento "), this);
    rgFormaPgto->setObjectName(QStringLiteral("rgFormaPgto"));
    auto* formas = new QHBoxLayout(rgFormaPgto);
    const QString nomesFormas[] = {QStringLiteral("Carnet"), QStringLiteral("Cheque"), QStringLiteral("Cartão")};
    for (int i = 0; i < 3; ++i) {
        formas_[i] = new QRadioButton(nomesFormas[i], rgFormaPgto);
        formas->addWidget(formas_[i]);
    }
    // The form of payment belongs to the plan: MostraPlano checks the matching button and the
    // operator can only read it.
    rgFormaPgto->setEnabled(false);

    auto* rgCoeficientes = new QGroupBox(QStringLiteral(" Coeficientes usados para cálculo do financiamento "), this);
    rgCoeficientes->setObjectName(QStringLiteral("rgCoeficientes"));
    auto* grade = new QGridLayout(rgCoeficientes);
    for (int k = 0; k < CalculoFinanciamento::Colunas; ++k) {
        colunas_[k] = new QRadioButton(RotuloColuna(k), rgCoeficientes);
        colunas_[k]->setFocusPolicy(Qt::NoFocus);
        coeficientes_[k] = NovoCampo(rgCoeficientes, NomeCoeficiente(k).toLatin1().constData());
        coeficientes_[k]->setReadOnly(true);
        coeficientes_[k]->setFocusPolicy(Qt::NoFocus);
        // Eight rows to a block, each block taking a button column and a field column: k = 10
        // lands in row 2, with its button in column 2 and its field in column 3.
        grade->addWidget(colunas_[k], k % 8, (k / 8) * 2);
        grade->addWidget(coeficientes_[k], k % 8, (k / 8) * 2 + 1);
        // The clicked signal comes from the operator's click and not from setChecked, so the
        // initial choice below does not start a calculation.
        connect(colunas_[k], &QRadioButton::clicked, this, &TFEncFinanceira::Calcula);
    }
    // One column has to be checked from the start for ColunaEscolhida to find it. Reinicia leaves
    // the choice alone, so it carries over to the next company.
    colunas_[3]->setChecked(true);

    // The fees come from the plan: the net financed amount is worked out from the plan's
    // own fees, so they are not typed here.
    Tac = NovoValor(this, "Tac", 2, true);
    TacPromo = NovoValor(this, "TacPromo", 2, true);
    Seguro = NovoValor(this, "Seguro", 2, true);
    VlrFinanciar = NovoValor(this, "VlrFinanciar", 2, false);
    TotalFinanc = NovoValor(this, "TotalFinanc", 2, true);
    EntradaF = NovoValor(this, "EntradaF", 0, true);
    NumParc = NovoValor(this, "NumParc", 0, true);
    Mensalidade = NovoValor(this, "Mensalidade", 2, false);
    TotalParc = NovoValor(this, "TotalParc", 2, true);
    RetenValor = NovoValor(this, "RetenValor", 2, true);
    RetenValor->setVisible(false);

    auto* empresa = new QHBoxLayout;
    empresa->addWidget(CodFinanc);
    empresa->addWidget(MostraFinanc, 1);
    auto* topo = new QFormLayout;
    topo->addRow(QStringLiteral("Financeira:"), empresa);
    topo->addRow(QStringLiteral("Plano:"), MostraPlano_);
    auto* valores = new QFormLayout;
    valores->addRow(QStringLiteral("TAC:"), Tac);
    valores->addRow(QStringLiteral("TAC Promocional:"), TacPromo);
    valores->addRow(QStringLiteral("Seguro:"), Seguro);
    valores->addRow(QStringLiteral("Valor a Financiar:"), VlrFinanciar);
    valores->addRow(QStringLiteral("Total a Financiar:"), TotalFinanc);
    auto* grupoMensalidade = new QGroupBox(QStringLiteral(" Mensalidade "), this);
    auto* linhaMensalidade = new QHBoxLayout(grupoMensalidade);
    linhaMensalidade->addWidget(EntradaF);
    linhaMensalidade->addWidget(new QLabel(QStringLiteral("+"), grupoMensalidade));
    linhaMensalidade->addWidget(NumParc);
    linhaMensalidade->addWidget(new QLabel(QStringLiteral("x"), grupoMensalidade));
    linhaMensalidade->addWidget(Mensalidade);
    linhaMensalidade->addWidget(new QLabel(QStringLiteral(" Total "), grupoMensalidade));
    linhaMensalidade->addWidget(TotalParc);

    btOkFinanc = NovoBotao(this, "btOkFinanc", QStringLiteral("F4 - &Ok"));
    btCancFinanc = NovoBotao(this, "btCancFinanc", QStringLiteral("&Cancelar"));
    connect(btOkFinanc, &QPushButton::clicked, this, &TFEncFinanceira::Ok);
    connect(btCancFinanc, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOkFinanc);
    botoes->addWidget(btCancFinanc);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(rgFormaPgto);
    tudo->addWidget(rgCoeficientes);
    tudo->addLayout(valores);
    tudo->addWidget(grupoMensalidade);
    tudo->addLayout(botoes);

    DefineVerificacao(CodFinanc, [this] { return CodFinancExit(); });
    DefineVerificacao(VlrFinanciar, [this] { return VlrFinanciarExit(); });
    DefineVerificacao(Mensalidade, [this] { return MensalidadeExit(); });
    // Picking from the list goes through the same check as typing a code, so the focus moves on to
    // the plan only after the company has been loaded.
    connect(financeiras_, &CodeLookupWidget::Escolhido, this, [this] {
        if (CodFinancExit())
            MostraPlano_->setFocus();
    });
    // The activated signal is sent for the operator's choice only; code that fills the list or
    // sets its index has to call MostraPlano itself.
    connect(MostraPlano_, &QComboBox::activated, this, &TFEncFinanceira::MostraPlano);
    // Typing shows the bare amount as the total until VlrFinanciarExit has it recalculated. With
    // textEdited, values set by code do not come through here, so Calcula's total is not
    // overwritten.
    connect(VlrFinanciar, &QLineEdit::textEdited, this, [this] { TotalFinanc->SetValue(VlrFinanciar->Value()); });
    connect(NumParc, &QLineEdit::textChanged, this, &TFEncFinanceira::AtualizaTotalParc);
    connect(Mensalidade, &QLineEdit::textChanged, this, &TFEncFinanceira::AtualizaTotalParc);
    MostraPlano_->installEventFilter(this);
}

// Defined here, where TFinanciamento is complete: the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
TFEncFinanceira::~TFEncFinanceira() = default;

// Loads the company for the typed code and gives true only when one with plans is in place. An
// empty code hands over to the lookup. A failed search also drops the company loaded before, so a
// plan of the old company cannot stay on screen beside a refused code.
bool TFEncFinanceira::CodFinancExit()
{
    const QString codigo = CodFinanc->text().trimmed();
    if (codigo.isEmpty()) {
        financeiras_->Enter();
        return false;
    }
    // The code already loaded passes without a new search, which keeps the chosen plan and an
    // adjusted instalment as they are.
    if (financeira_ && codigo == financeira_->GetCodEmpresa())
        return true;
    auto encontrada = DmPdvFisc()->BuscaFinanceira(codigo);
    if (!encontrada || encontrada->GetCodEmpresa().isEmpty()) {
        Alerta(QStringLiteral("Financeira não encontrada!"));
        DescartaFinanceira();
        return false;
    }
    if (!encontrada->GetPlanos() || encontrada->GetPlanos()->Count() == 0) {
        Alerta(QStringLiteral("Não existem planos cadastrados para esta financeira!"));
        DescartaFinanceira();
        return false;
    }
    // Taken over only after both checks. The plans are read through financeira_ from here on,
    // because encontrada is empty after the move.
    financeira_ = std::move(encontrada);
    MostraPlano_->clear();
    const TColPlanos& planos = *financeira_->GetPlanos();
    for (int i = 0; i < planos.Count(); ++i)
        MostraPlano_->addItem(planos.GetItem(i)->GetCodPlano());
    MostraPlano_->setCurrentIndex(0);
    MostraPlano(0);
    return true;
}

void TFEncFinanceira::DescartaFinanceira()
{
    financeira_.reset();
    CodFinanc->clear();
    MostraPlano_->clear();
    CodFinanc->setFocus();
}

// Puts a plan's fees and coefficients on screen and recalculates. The range test also covers the
// -1 that an empty combo box gives as its current index.
void TFEncFinanceira::MostraPlano(int indice)
{
    if (!financeira_ || indice < 0 || indice >= financeira_->GetPlanos()->Count())
        return;
    const TPlano& plano = *financeira_->GetPlanos()->GetItem(indice);
    // Shows the code as the company record has it, which is the text CodFinancExit compares with
    // to skip a second search.
    CodFinanc->setText(financeira_->GetCodEmpresa());
    // Form codes count from 1 and the buttons from 0: code "2" gives index 1, Cheque.
    const int forma = plano.GetCodForma().toInt() - 1;
    for (int i = 0; i < 3; ++i)
        formas_[i]->setChecked(i == forma);
    for (int k = 0; k < CalculoFinanciamento::Colunas; ++k)
        coeficientes_[k]->setText(TextoGeralBr(plano.GetCoeficientesPorDia()[k]));
    Tac->SetValue(plano.GetTac());
    TacPromo->SetValue(plano.GetTacLoja());
    Seguro->SetValue(plano.GetSeguroFinanciamento());
    RetenValor->SetValue(plano.GetRetencaoValor());
    // The instalment can be edited only when the company allows a positive adjustment; otherwise
    // the calculated one stands.
    Mensalidade->setReadOnly(financeira_->GetLimiteAjusteParcela() <= 0);
    Calcula();
}

// Gives the index of the checked day column, or -1 when none is checked.
int TFEncFinanceira::ColunaEscolhida() const
{
    for (int k = 0; k < CalculoFinanciamento::Colunas; ++k)
        if (colunas_[k]->isChecked())
            return k;
    return -1;
}

// Recalculates from the current plan, amount and column, replacing an instalment the operator may
// have adjusted. It does nothing until a company and a plan are chosen.
void TFEncFinanceira::Calcula()
{
    const int indice = MostraPlano_->currentIndex();
    if (!financeira_ || indice < 0 || indice >= financeira_->GetPlanos()->Count())
        return;
    const auto c = CalculoFinanciamento::Calcula(*financeira_->GetPlanos()->GetItem(indice), VlrFinanciar->Value(),
                                                 ColunaEscolhida());
    TotalFinanc->SetValue(c.totalFinanciar);
    // Kept apart from the field as the reference for MensalidadeExit, which measures an adjustment
    // against it and falls back to it.
    mensalidadeCalculada_ = c.mensalidade;
    EntradaF->SetValue(c.entrada);
    NumParc->SetValue(c.numParcelas);
    Mensalidade->SetValue(c.mensalidade);
    // Remembers the total this calculation produced; VlrFinanciarExit compares it with the screen
    // to see whether the figures are out of date.
    financeira_->SetValorFinanciado(c.totalFinanciar);
    // Called directly because a change of EntradaF has no connection of its own, and textChanged
    // stays silent when the other two fields keep the same text.
    AtualizaTotalParc();
}

void TFEncFinanceira::AtualizaTotalParc()
{
    TotalParc->SetValue(
        CalculoFinanciamento::TotalParcelas(int(EntradaF->Value()), int(NumParc->Value()), Mensalidade->Value()));
}

// Once a company is in the list, the amount may not exceed what is left: with 1000.00 to finance
// and 600.00 accepted, 400.01 is refused. For the first company the upper limit is left to
// PodeConfirmar.
bool TFEncFinanceira::VlrFinanciarExit()
{
    const qint64 valor = EmCentavos(VlrFinanciar->Value());
    QString recusa;
    if (valor <= 0)
        recusa = QStringLiteral("O valor a financiar tem que ser maior que zero.");
    else if (Financiamentos().Count() > 0 && valor > restante_)
        recusa = QStringLiteral("O valor informado é superior ao restante.");
    if (!recusa.isEmpty()) {
        Informa(recusa);
        VlrFinanciar->setFocus();
        return false;
    }
    // Recalculates only when the total on screen differs from the last calculated one, so passing
    // through the field unchanged does not undo an adjusted instalment.
    if (financeira_ && EmCentavos(financeira_->GetValorFinanciado()) != EmCentavos(TotalFinanc->Value()))
        MostraPlano(MostraPlano_->currentIndex());
    return true;
}

// VerificaAjuste answers with a refusal text, empty when the adjustment is within the company's
// limit. A refused instalment goes back to the calculated value before the focus returns to it.
bool TFEncFinanceira::MensalidadeExit()
{
    if (!financeira_ || financeira_->GetLimiteAjusteParcela() == 0)
        return true;
    const QString recusa = CalculoFinanciamento::VerificaAjuste(Mensalidade->Value(), mensalidadeCalculada_,
                                                                financeira_->GetLimiteAjusteParcela());
    if (recusa.isEmpty())
        return true;
    Informa(recusa);
    Mensalidade->SetValue(mensalidadeCalculada_);
    Mensalidade->setFocus();
    return false;
}

// Adds the company to the sale, yet gives true only when nothing is left to finance. False
// therefore means either a refusal, which leaves the record untouched, or a company accepted with
// more to come.
bool TFEncFinanceira::PodeConfirmar()
{
    TColFinanciamento& lista = Financiamentos();
    // One financing per company: a code already in the list is refused before anything is written.
    for (int i = 0; i < lista.Count(); ++i) {
        if (lista.GetItem(i)->GetCodEmpresa() == financeira_->GetCodEmpresa()) {
            Informa(QStringLiteral("Financiamento já informado!"));
            CodFinanc->setFocus();
            return false;
        }
    }
    const qint64 valor = EmCentavos(VlrFinanciar->Value());
    if (valor > restanteTela_) {
        Alerta(QStringLiteral("O valor a Financiar não Pode ultapassar o valor Restante!"));
        return false;
    }
    // The instalments must bring more than the TAC: a total of 50.00 with a TAC of 50.00 leaves 0
    // and is refused.
    if (EmCentavos(TotalParc->Value()) - EmCentavos(Tac->Value()) <= 0) {
        Alerta(QStringLiteral("O valor total das parcelas deve ser superior a 0(Zero)!"));
        return false;
    }
    const int coluna = ColunaEscolhida();
    // A copy, because SetPlano takes ownership while the original stays in the company's plan
    // list. The chosen column's coefficient is written into the copy only.
    auto plano = std::make_unique<TPlano>(*financeira_->GetPlanos()->GetItem(MostraPlano_->currentIndex()));
    if (coluna >= 0)
        plano->SetCoeficiente(plano->GetCoeficientesPorDia()[coluna]);
    financeira_->SetPlano(std::move(plano));
    financeira_->SetDiasPrimeiroVencimento(CalculoFinanciamento::DiasDaColuna(coluna));
    financeira_->SetValorFinanciado(TotalFinanc->Value());
    financeira_->SetValorMensalidade(Mensalidade->Value());
    TEncerramento& enc = *ImpressoraFiscal()->Encerramento();
    // Both amounts are added to what earlier companies left there: the total worked out from the
    // plan on one side, the amount typed on the other.
    enc.SetVlrFinanceira(enc.GetVlrFinanceira() + TotalFinanc->Value());
    enc.SetVlrFinLiq(enc.GetVlrFinLiq() + VlrFinanciar->Value());
    // This empties financeira_, so everything needed from it has to be set before this line.
    lista.Add(std::move(financeira_));
    // With 100000 cents to finance and 60000 accepted, 40000 remain: the form restarts and offers
    // 400.00. At zero the dialog may close.
    restante_ -= valor;
    if (restante_ <= 0)
        return true;
    Reinicia();
    CodFinanc->setFocus();
    return false;
}

// Clears the company and offers the whole remainder. The total is set separately because SetValue
// on the amount does not raise the textEdited signal that would copy it.
void TFEncFinanceira::Reinicia()
{
    financeira_.reset();
    CodFinanc->clear();
    MostraPlano_->clear();
    formas_[0]->setChecked(true);
    for (TNumEdit* campo : {Tac, TacPromo, Seguro})
        campo->SetValue(0);
    VlrFinanciar->SetValue(restante_ / 100.0);
    TotalFinanc->SetValue(restante_ / 100.0);
    for (QLineEdit* coeficiente : coeficientes_)
        coeficiente->clear();
}

// The plan chooser lists the chosen company's plans only: what is typed into it is
// swallowed, and while no company is chosen every key sends the operator to the code.
bool TFEncFinanceira::TeclaNoPlano(int tecla, const QString& texto)
{
    if (!financeira_) {
        Alerta(QStringLiteral("Financeira não encontrada!"));
        CodFinanc->setFocus();
        return true;
    }
    // Refills an emptied list from the loaded company, so there is something to choose from.
    if (MostraPlano_->count() == 0)
        for (int i = 0; i < financeira_->GetPlanos()->Count(); ++i)
            MostraPlano_->addItem(financeira_->GetPlanos()->GetItem(i)->GetCodPlano());
    // Caught by key code, so the result does not depend on the text the key brings along.
    if (tecla == Qt::Key_Delete)
        return true;
    // Keys without text, such as the arrows, go through, as do Tab, Enter and Esc; a letter gives
    // true and is swallowed.
    const bool passa = texto.isEmpty() || texto == u"\t" || texto == u"\r" || texto == QChar(0x1b);
    return !passa;
}

bool TFEncFinanceira::eventFilter(QObject* alvo, QEvent* evento)
{
    // The event type is tested before the cast, since only a key event may be read as QKeyEvent.
    // Returning true stops the key before the combo box sees it.
    if (alvo == MostraPlano_ && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (TeclaNoPlano(tecla->key(), tecla->text()))
            return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

// Accepting and rejecting both end here, so the list is closed on either way out and does not stay
// open over a finished dialog.
void TFEncFinanceira::done(int resultado)
{
    MostraFinanc->hidePopup();
    PosDialog::done(resultado);
}

qint64 TFEncFinanceira::InformaFinanciamento(qint64 restante)
{
    // restanteTela_ keeps the starting amount for the whole run, while restante_ shrinks with each
    // accepted company. Both must be set before Reinicia, which offers restante_.
    restanteTela_ = restante;
    restante_ = restante;
    Reinicia();
    CodFinanc->setFocus();
    // The result is not used: companies accepted before a cancel stay in the list, so the total is
    // read from the list on either outcome.
    Executa();
    return EmCentavos(Financiamentos().TotalLiquido());
}
