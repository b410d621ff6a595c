#include "fuel/forms/LancaAbastecimento.h"

#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classAbastecimento.h"
#include "fuel/forms/CamposCombustivel.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

TFLancaAbastecimento::TFLancaAbastecimento(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FLancaAbastecimento"));
    setWindowTitle(QStringLiteral("Lançamento de combustível"));
    DefineTeclaOk(Qt::Key_F9);
    lanca_.Carrega();
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    bico_ = std::make_unique<CamposBico>(this, campos, lanca_.Bicos());
    EdtBico = bico_->EdtBico;
    CmbBico = bico_->CmbBico;
    EdtValor = NovoValor(this, "EdtValor", 3);
    EdtQuantidade = NovoValor(this, "EdtQuantidade", 3);
    EdtDesconto = NovoValor(this, "EdtDesconto", 3);
    EdtValorUnitario = NovoValor(this, "EdtValorUnitario", 3, true);
    EdtPrecoPromocional = NovoValor(this, "EdtPrecoPromocional", 3, true);
    EdtValorLiquido = NovoValor(this, "EdtValorLiquido", 3, true);
    EdtEncerranteFinal = NovoValor(this, "EdtEncerranteFinal", 3);
    campos->addRow(QStringLiteral("Valor R$"), EdtValor);
    campos->addRow(QStringLiteral("Quantidade"), EdtQuantidade);
    campos->addRow(QStringLiteral("Desconto"), EdtDesconto);
    campos->addRow(QStringLiteral("Valor Unitário R$"), EdtValorUnitario);
    campos->addRow(QStringLiteral("Preço Promocional"), EdtPrecoPromocional);
    campos->addRow(QStringLiteral("Valor Líquido R$"), EdtValorLiquido);
    campos->addRow(QStringLiteral("Enc. Final"), EdtEncerranteFinal);
    layout->addLayout(campos);
    NovosBotoes(this, layout, "BtnCancelar", QStringLiteral("&Cancelar"));
    connect(CmbBico, &QComboBox::activated, this, &TFLancaAbastecimento::EscolheBico);
    connect(EdtBico, &QLineEdit::textEdited, this, &TFLancaAbastecimento::BicoMudou);
    // The numeric edits rewrite their text themselves; only what the operator changes in
    // the focused edit recomputes the others.
    connect(EdtQuantidade, &QLineEdit::textChanged, this, [this] {
        if (EdtQuantidade->hasFocus() && EdtQuantidade->Value() != lanca_.Quantidade())
            QuantidadeDigitada();
    });
    connect(EdtValor, &QLineEdit::textChanged, this, [this] {
        if (EdtValor->hasFocus() && EdtValor->Value() != lanca_.Valor())
            ValorDigitado();
    });
    connect(EdtDesconto, &QLineEdit::textChanged, this, [this] {
        if (!EdtDesconto->hasFocus() || EdtDesconto->Value() == lanca_.Desconto())
            return;
        lanca_.DigitaDesconto(EdtDesconto->Value());
        Mostra();
    });
    connect(EdtEncerranteFinal, &QLineEdit::textChanged, this,
            [this] { lanca_.DigitaEncerrante(EdtEncerranteFinal->Value()); });
    // Leaving the number with Enter places the focus itself (on the next field to fill,
    // or back on the number), so the navigator moves it no further.
    DefineVerificacao(EdtBico, [this] {
        if (!EhEnter(UltimaTecla()))
            return true;
        SaiBico();
        return false;
    });
    EdtBico->setFocus();
}

TFLancaAbastecimento::~TFLancaAbastecimento() = default;

bool TFLancaAbastecimento::SaiBico()
{
    const bool achou = lanca_.EntraBico(EdtBico->text(), CmbBico->hasFocus());
    EdtBico->setText(lanca_.Numero());
    Mostra();
    if (achou && lanca_.Bico())
        EdtValor->setFocus();
    return achou && lanca_.Bico();
}

void TFLancaAbastecimento::EscolheBico(int indice)
{
    lanca_.EscolheBico(indice);
    EdtBico->setText(lanca_.Numero());
    EdtValor->SetValue(0);
    EdtQuantidade->SetValue(0);
    EdtDesconto->SetValue(0);
    Mostra();
}

void TFLancaAbastecimento::BicoMudou(const QString& texto)
{
    if (!texto.trimmed().isEmpty())
        return;
    lanca_.LimpaBico();
    EdtValor->SetValue(0);
    EdtQuantidade->SetValue(0);
    EdtDesconto->SetValue(0);
    Mostra();
}

void TFLancaAbastecimento::QuantidadeDigitada()
{
    if (lanca_.Numero().isEmpty() && !SaiBico())
        return;
    lanca_.DigitaQuantidade(EdtQuantidade->Value());
    EdtValor->SetValue(lanca_.Valor());
    EdtDesconto->SetValue(lanca_.Desconto());
    Mostra();
}

void TFLancaAbastecimento::ValorDigitado()
{
    lanca_.DigitaValor(EdtValor->Value());
    if (lanca_.Numero().isEmpty() || lanca_.PrecoUnitario() <= 0)
        return;
    EdtQuantidade->SetValue(lanca_.Quantidade());
    EdtDesconto->SetValue(lanca_.Desconto());
    Mostra();
}

void TFLancaAbastecimento::Mostra()
{
    bico_->Mostra(lanca_.Bicos());
    EdtValorUnitario->SetValue(lanca_.PrecoUnitario());
    EdtPrecoPromocional->SetValue(lanca_.PrecoPromocional());
    EdtValorLiquido->SetValue(lanca_.Liquido());
}

// With something typed Esc starts over; on an empty form it leaves.
void TFLancaAbastecimento::Esc()
{
    if (lanca_.Numero().isEmpty() && EdtBico->text().isEmpty() && lanca_.Liquido() == 0) {
        reject();
        return;
    }
    EdtBico->clear();
    BicoMudou(QString());
    EdtBico->setFocus();
}

bool TFLancaAbastecimento::PodeConfirmar()
{
    const auto recusa = lanca_.Confere(EdtBico->text(), CmbBico->currentIndex());
    if (recusa) {
        EdtBico->setText(lanca_.Numero());
        Mostra();
        using R = Combustivel::Recusa;
        QWidget* foco = recusa->acao == R::FocoQuantidade   ? EdtQuantidade
                        : recusa->acao == R::FocoValor      ? EdtValor
                        : recusa->acao == R::FocoDesconto   ? EdtDesconto
                        : recusa->acao == R::FocoEncerrante ? static_cast<QWidget*>(EdtEncerranteFinal)
                                                            : EdtBico;
        foco->setFocus();
        return false;
    }
    lanca_.Grava();
    return true; // closes after the attempt; a failure was told by the database
}

bool TFLancaAbastecimento::eventFilter(QObject* alvo, QEvent* evento)
{
    if (bico_->EhEsc(this, alvo, evento)) {
        Esc();
        return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

std::unique_ptr<TColAbastecimento> TFLancaAbastecimento::LancaAbastecimento(QWidget* dono)
{
    return ExecutaSobreBicos([dono] {
        TFLancaAbastecimento dialogo(dono);
        dialogo.Executa();
    });
}
