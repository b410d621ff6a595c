/*
 * Collects an expense from the operator and passes it to a rules object, which either records it
 * or answers with a refusal naming the field to correct. The account can be typed as a code or
 * picked from a list, and each handler carries its side over to the other. Enter on the date,
 * account or history runs that field's check before the focus moves on, while OK gathers the
 * fields into a single Lancamento. After a success the fields are reset for another entry.
 */
#include "fuel/forms/LancaDespesa.h"

#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classContaCx.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <optional>

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Opening the list while it shows no account starts it at the first one.
class ListaContas : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        // The change of index also fires currentIndexChanged, so when the list has the focus the
        // first account's code reaches the code field too.
        if (currentIndex() < 0 && count() > 0)
            setCurrentIndex(0);
        QComboBox::showPopup();
    }
};

// Wide enough for the text and the frame, no wider.
int LarguraDe(const QLineEdit* campo, const QString& texto)
{
    return campo->fontMetrics().horizontalAdvance(texto) + 16;
}

} // namespace

TFLancaDespesa::TFLancaDespesa(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FLancaDespesa"));
    setWindowTitle(QStringLiteral("Lançamento de despesas"));
    // The accounts and the histories must be loaded before MontaCampos, which fills both lists
    // from lanca_.
    lanca_.Carrega();
    MontaCampos();
    connect(BtnOk, &QPushButton::clicked, this, &PosDialog::Ok);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(EdtConta, &QLineEdit::textEdited, this, &TFLancaDespesa::ContaDigitada);
    // activated comes from a choice by the operator and not from setCurrentIndex, so a code being
    // typed does not send the focus to the history.
    connect(CmbConta, &QComboBox::activated, this, [this](int indice) {
        ContaEscolhida(indice);
        CmbHistorico->setFocus();
    });
    // Moving through the list with the arrows shows each account's code as it goes.
    connect(CmbConta, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // Without the focus test a half-typed code could be overwritten: ContaDigitada sets the
        // index, which fires this signal while the operator is still in the code field.
        if (CmbConta->hasFocus())
            ContaEscolhida(indice);
    });
    // The checks hold the operator back just on Enter; leaving by other means passes, and the
    // rules can still refuse the expense at OK.
    DefineVerificacao(EdtData, [this] { return EhEnter(UltimaTecla()) ? SaiData() : true; });
    DefineVerificacao(EdtConta, [this] { return EhEnter(UltimaTecla()) ? SaiConta() : true; });
    DefineVerificacao(CmbHistorico, [this] { return EhEnter(UltimaTecla()) ? SaiHistorico() : true; });
    Limpa();
}

void TFLancaDespesa::MontaCampos()
{
    EdtData = NovoCampo(this, "EdtData");
    EdtData->setInputMask(QStringLiteral("99/99/9999;_"));
    // The sample is one digit longer than the mask (11 characters against 10), which leaves some
    // slack; the account's sample below does the same with 10 against 9.
    EdtData->setMaximumWidth(LarguraDe(EdtData, QStringLiteral("00/00/00000")));
    EdtConta = NovoCampo(this, "EdtConta");
    EdtConta->setInputMask(QStringLiteral("99.99.999;_"));
    EdtConta->setMaximumWidth(LarguraDe(EdtConta, QStringLiteral("00.00.0000")));
    CmbConta = new ListaContas(this);
    CmbConta->setObjectName(QStringLiteral("CmbConta"));
    // Room for the account descriptions, up to 40 characters.
    CmbConta->setMinimumContentsLength(40);
    CmbConta->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // An item's position equals the account's index in lanca_, and ContaDigitada, ContaEscolhida
    // and Lancamento rely on it. Sorting or filtering the list alone would pair codes with the
    // wrong accounts.
    for (int i = 0; i < lanca_.QuantidadeContas(); ++i)
        CmbConta->addItem(lanca_.Conta(i).GetDescricao(), lanca_.Conta(i).GetCodConta());
    CmbHistorico = new QComboBox(this);
    CmbHistorico->setObjectName(QStringLiteral("CmbHistorico"));
    CmbHistorico->setEditable(true);
    // Typed text is used for this expense but does not become a new item of the list when Enter is
    // pressed.
    CmbHistorico->setInsertPolicy(QComboBox::NoInsert);
    CmbHistorico->addItems(lanca_.Historicos());
    CampoMaiusculo(CmbHistorico->lineEdit());
    // What the expense row can hold, so a long text is cut while typed, not refused when saved.
    CmbHistorico->lineEdit()->setMaxLength(50);
    EdtValor = NovoValor(this, "EdtValor", 2);
    EdtChTroco = NovoValor(this, "EdtChTroco", 2);
    EdtDinheiro = NovoValor(this, "EdtDinheiro", 2);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Data"), EdtData);
    auto* linhaConta = new QHBoxLayout;
    linhaConta->addWidget(EdtConta);
    linhaConta->addWidget(CmbConta, 1);
    campos->addRow(QStringLiteral("Conta"), linhaConta);
    campos->addRow(QStringLiteral("Histórico"), CmbHistorico);
    campos->addRow(QStringLiteral("Valor R$"), EdtValor);
    campos->addRow(QStringLiteral("Ch. Troco"), EdtChTroco);
    campos->addRow(QStringLiteral("Dinheiro"), EdtDinheiro);
    BtnOk = NovoBotao(this, "BtnOk", QStringLiteral("&Ok"));
    BtnCancelar = NovoBotao(this, "BtnCancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
}

bool TFLancaDespesa::SaiData()
{
    if (!ValidaData(*Funcoes(), EdtData, QStringLiteral("Data"), true))
        return false;
    // ConfereData sees just the text that ValidaData has accepted.
    if (TLancaDespesa::ConfereData(QDate::fromString(EdtData->text(), kFormatoData)))
        return true;
    EdtData->setFocus();
    return false;
}

// An empty code is chosen from the list instead.
bool TFLancaDespesa::SaiConta()
{
    if (!CodigoConta().isEmpty())
        return true;
    // The list takes the focus itself, so false is returned to keep the navigator from moving
    // further.
    CmbConta->setFocus();
    CmbConta->showPopup();
    return false;
}

bool TFLancaDespesa::SaiHistorico()
{
    if (!CmbHistorico->currentText().trimmed().isEmpty())
        return true;
    CmbHistorico->showPopup();
    return false;
}

void TFLancaDespesa::ContaDigitada(const QString&)
{
    CmbConta->setCurrentIndex(lanca_.IndiceDaConta(CodigoConta()));
}

void TFLancaDespesa::ContaEscolhida(int indice)
{
    // Index -1 leaves the typed code as it is. setText does not emit textEdited, so ContaDigitada
    // is not called back from here.
    if (indice >= 0)
        EdtConta->setText(lanca_.Conta(indice).GetCodConta());
}

// The code without the mask's dots: its 7 digits.
QString TFLancaDespesa::CodigoConta() const
{
    // With nothing typed a masked field still returns its separators, "..", which would not count
    // as empty. A full 01.02.003 becomes 0102003.
    return QString(EdtConta->text()).remove(QLatin1Char('.')).trimmed();
}

Despesa::Lancamento TFLancaDespesa::Lancamento() const
{
    Despesa::Lancamento l;
    l.data = QDate::fromString(EdtData->text(), kFormatoData);
    l.conta = CodigoConta();
    const int indice = CmbConta->currentIndex();
    // A code that selects no account in the list goes to the rules with an empty description.
    l.descricaoConta = indice >= 0 ? lanca_.Conta(indice).GetDescricao() : QString();
    l.historico = CmbHistorico->currentText().trimmed();
    l.valor = EdtValor->Value();
    l.dinheiro = EdtDinheiro->Value();
    l.chequeTroco = EdtChTroco->Value();
    return l;
}

bool TFLancaDespesa::PodeConfirmar()
{
    // Declared outside the block so that the buttons are enabled again before the refusal is shown
    // or the form cleared.
    std::optional<Despesa::Recusa> recusa;
    {
        BtnOk->setEnabled(false);
        BtnCancelar->setEnabled(false);
        // A database that fails midway must not leave the dialog without its buttons.
        const auto reabilita = qScopeGuard([this] {
            BtnOk->setEnabled(true);
            BtnCancelar->setEnabled(true);
        });
        recusa = lanca_.Lanca(Lancamento());
    }
    if (recusa)
        MostraRecusa(*recusa);
    else
        Limpa();
    return false;
}

// Refused cash and change cheque amounts return to zero and a refused date to today, while the
// account, the history and the value keep what was typed, to be corrected.
void TFLancaDespesa::MostraRecusa(const Despesa::Recusa& recusa)
{
    using R = Despesa::Recusa;
    switch (recusa.campo) {
    case R::Dinheiro:
        EdtDinheiro->SetValue(0);
        EdtDinheiro->setFocus();
        return;
    case R::ChequeTroco:
        EdtChTroco->SetValue(0);
        EdtChTroco->setFocus();
        return;
    case R::Data:
        EdtData->setText(Relogio().Hoje().toString(kFormatoData));
        EdtData->setFocus();
        return;
    case R::Conta:
        EdtConta->setFocus();
        return;
    case R::Historico:
        CmbHistorico->setFocus();
        return;
    case R::Valor:
        EdtValor->setFocus();
        return;
    }
}

void TFLancaDespesa::Limpa()
{
    EdtData->setText(Relogio().Hoje().toString(kFormatoData));
    EdtConta->clear();
    CmbConta->setCurrentIndex(-1);
    // An editable list holds its text apart from the chosen item, so both are emptied.
    CmbHistorico->setCurrentIndex(-1);
    CmbHistorico->setEditText(QString());
    EdtValor->clear();
    EdtChTroco->clear();
    EdtDinheiro->clear();
    EdtData->setFocus();
}

void TFLancaDespesa::LancaDespesas(QWidget* dono)
{
    TFLancaDespesa dialogo(dono);
    dialogo.Executa();
}
