#include "fuel/forms/LancaAbastecimento.h"

#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classAbastecimento.h"
#include "fuel/forms/CamposCombustivel.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFLancaAbastecimento::TFLancaAbastecimento(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FLancaAbastecimento"));
    setWindowTitle(QStringLiteral("Lançamento de combustível"));
    DefineTeclaOk(Qt::Key_F9);
    lanca_.Carrega();
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EdtBico = NovoCampo(this, "EdtBico", 2);
    CmbBico = NovaListaBicos(this, lanca_.Bicos());
    EdtCombustivel = NovoMostrador(this, "EdtCombustivel");
    EdtTanque = NovoMostrador(this, "EdtTanque");
    EdtValor = NovoValor(this, "EdtValor", 3);
    EdtQuantidade = NovoValor(this, "EdtQuantidade", 3);
    EdtDesconto = NovoValor(this, "EdtDesconto", 3);
    EdtValorUnitario = NovoValor(this, "EdtValorUnitario", 3, true);
    EdtPrecoPromocional = NovoValor(this, "EdtPrecoPromocional", 3, true);
    EdtValorLiquido = NovoValor(this, "EdtValorLiquido", 3, true);
    EdtEncerranteFinal = NovoValor(this, "EdtEncerranteFinal", 3);
    auto* linhaBico = new QHBoxLayout;
    linhaBico->addWidget(EdtBico);
    linhaBico->addWidget(CmbBico, 1);
    campos->addRow(QStringLiteral("Bico"), linhaBico);
    campos->addRow(QStringLiteral("Combustível"), EdtCombustivel);
    campos->addRow(QStringLiteral("Tanque"), EdtTanque);
    campos->addRow(QStringLiteral("Valor R$"), EdtValor);
    campos->addRow(QStringLiteral("Quantidade"), EdtQuantidade);
    campos->addRow(QStringLiteral("Desconto"), EdtDesconto);
    campos->addRow(QStringLiteral("Valor Unitário R$"), EdtValorUnitario);
    campos->addRow(QStringLiteral("Preço Promocional"), EdtPrecoPromocional);
    campos->addRow(QStringLiteral("Valor Líquido R$"), EdtValorLiquido);
    campos->addRow(QStringLiteral("Enc. Final"), EdtEncerranteFinal);
    layout->addLayout(campos);
    QPushButton* ok = NovoBotao(this, "BtnOk", QStringLiteral("&Ok"));
    QPushButton* cancelar = NovoBotao(this, "BtnCancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &PosDialog::Ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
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
    DefineVerificacao(EdtBico, [this] { return EhEnter(UltimaTecla()) ? SaiBico() : true; });
    EdtBico->setFocus();
}

bool TFLancaAbastecimento::SaiBico()
{
    const bool achou = lanca_.EntraBico(EdtBico->text(), CmbBico->hasFocus());
    EdtBico->setText(lanca_.Numero());
    Mostra();
    if (achou && lanca_.Bico())
        EdtValor->setFocus();
    return achou && lanca_.Bico(); // on EdtValor already, the navigator moves no further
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
    CmbBico->setCurrentIndex(lanca_.Bicos().IndiceDe(lanca_.Bico()));
    EdtCombustivel->setText(lanca_.Bicos().TextoCombustivel());
    EdtTanque->setText(lanca_.Bicos().TextoTanque());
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
    const auto recusa = lanca_.Confere(CmbBico->currentIndex() >= 0);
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
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* widget = qobject_cast<QWidget*>(alvo);
        if (widget && widget->window() == this && tecla->key() == Qt::Key_Escape
            && !CmbBico->view()->isVisible()) {
            Esc();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

std::unique_ptr<TColAbastecimento> TFLancaAbastecimento::LancaAbastecimento(QWidget* dono)
{
    try {
        TFLancaAbastecimento dialogo(dono);
        dialogo.Executa();
    } catch (const ErroLeituraBombas&) {
        MostraMensagem(ErroLeituraBombas::Texto(), mtErro);
    }
    return DmPdvFisc()->BuscaAbastecimentosBico(QString());
}
