#include "fuel/forms/LancaAfericao.h"

#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classAbastecimento.h"
#include "fuel/forms/CamposCombustivel.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

TFLancaAfericao::TFLancaAfericao(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FLancaAfericao"));
    setWindowTitle(QStringLiteral("Lançamento de aferição"));
    DefineTeclaOk(Qt::Key_F9);
    afericao_.Carrega();
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    bico_ = std::make_unique<CamposBico>(this, campos, afericao_.Bicos());
    EdtBico = bico_->EdtBico;
    CmbBico = bico_->CmbBico;
    EdtQuantidade = NovoValor(this, "EdtQuantidade", 3);
    campos->addRow(QStringLiteral("Quantidade"), EdtQuantidade);
    layout->addLayout(campos);
    NovosBotoes(this, layout, "BtnCancelar", QStringLiteral("&Cancelar"));
    connect(CmbBico, &QComboBox::activated, this, &TFLancaAfericao::EscolheBico);
    connect(EdtBico, &QLineEdit::textEdited, this, &TFLancaAfericao::BicoMudou);
    // A quantity typed before any nozzle names the nozzle first, as leaving the number does.
    connect(EdtQuantidade, &QLineEdit::textEdited, this, [this] {
        if (EdtBico->text().trimmed().isEmpty() || afericao_.Bicos().Atual())
            return;
        SaiBico();
    });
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

TFLancaAfericao::~TFLancaAfericao() = default;

bool TFLancaAfericao::SaiBico()
{
    const bool achou = afericao_.Bicos().Entra(EdtBico->text(), CmbBico->hasFocus());
    EdtBico->setText(afericao_.Bicos().Numero());
    Mostra();
    if (achou && afericao_.Bicos().Atual())
        EdtQuantidade->setFocus();
    return achou && afericao_.Bicos().Atual();
}

void TFLancaAfericao::EscolheBico(int indice)
{
    afericao_.Bicos().Escolhe(indice);
    EdtBico->setText(afericao_.Bicos().Numero());
    EdtQuantidade->SetValue(0);
    Mostra();
}

void TFLancaAfericao::BicoMudou(const QString& texto)
{
    if (!texto.trimmed().isEmpty())
        return;
    afericao_.LimpaBico();
    EdtQuantidade->SetValue(0);
    Mostra();
}

void TFLancaAfericao::Mostra()
{
    bico_->Mostra(afericao_.Bicos());
}

bool TFLancaAfericao::PodeConfirmar()
{
    const double quantidade = EdtQuantidade->Value();
    const auto recusa = afericao_.Confere(EdtBico->text(), CmbBico->currentIndex(), quantidade);
    if (recusa) {
        EdtBico->setText(afericao_.Bicos().Numero());
        Mostra();
        if (recusa->acao == Combustivel::Recusa::FocoQuantidade)
            EdtQuantidade->setFocus();
        else
            EdtBico->setFocus();
        return false;
    }
    afericao_.Grava(quantidade);
    return true; // closes after the attempt; a failure was told by the database
}

// With a number typed Esc clears it; with none it leaves.
bool TFLancaAfericao::eventFilter(QObject* alvo, QEvent* evento)
{
    if (!bico_->EhEsc(this, alvo, evento))
        return PosDialog::eventFilter(alvo, evento);
    if (EdtBico->text().trimmed().isEmpty()) {
        reject();
        return true;
    }
    EdtBico->clear();
    BicoMudou(QString());
    EdtBico->setFocus();
    return true;
}

std::unique_ptr<TColAbastecimento> TFLancaAfericao::LancaAfericao(QWidget* dono)
{
    return ExecutaSobreBicos([dono] {
        TFLancaAfericao dialogo(dono);
        dialogo.Executa();
    });
}
