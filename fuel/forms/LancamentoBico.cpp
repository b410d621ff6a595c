/*
 * Carries the nozzle entry shared by the dialogs for movements typed by hand: the rules object
 * holds the chosen nozzle and the widgets show it. Construction has two stages, first the list and
 * the nozzle rows, then Conclui, called by the derived class after adding its fields. Before
 * Conclui there is no next field for SaiBico to focus and no signal is connected. Changes go to
 * the rules first, and the number and Mostra then bring the screen in line.
 */
#include "fuel/forms/LancamentoBico.h"

#include "closing/kit/NavegadorTeclas.h"
#include "fuel/LancamentoBico.h"
#include "fuel/forms/CamposCombustivel.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

TFLancamentoBico::TFLancamentoBico(std::unique_ptr<TLancamentoBico> regras, const char* nome, const QString& titulo,
                                   QWidget* parent)
    : PosDialog(parent), regras_(std::move(regras))
{
    setObjectName(QLatin1String(nome));
    setWindowTitle(titulo);
    DefineTeclaOk(Qt::Key_F9);
    regras_->Carrega();
    layout_ = new QVBoxLayout(this);
    campos_ = new QFormLayout;
    layout_->addLayout(campos_);
    bico_ = std::make_unique<CamposBico>(this, campos_, regras_->Bicos());
    EdtBico = bico_->EdtBico;
    CmbBico = bico_->CmbBico;
}

// Defined here because the unique_ptr members need the complete types to delete them.
TFLancamentoBico::~TFLancamentoBico() = default;

void TFLancamentoBico::Conclui(QWidget* proximo)
{
    proximo_ = proximo;
    NovosBotoes(this, layout_, "BtnCancelar", QStringLiteral("&Cancelar"));
    connect(CmbBico, &QComboBox::activated, this, &TFLancamentoBico::EscolheBico);
    connect(EdtBico, &QLineEdit::textEdited, this, &TFLancamentoBico::BicoMudou);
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

bool TFLancamentoBico::SaiBico()
{
    const bool achou = regras_->EntraBico(EdtBico->text(), CmbBico->hasFocus()) && regras_->Bicos().Atual();
    // The number is rewritten from the rules even when no nozzle was found.
    EdtBico->setText(regras_->Bicos().Numero());
    Mostra();
    if (achou)
        proximo_->setFocus();
    return achou;
}

void TFLancamentoBico::EscolheBico(int indice)
{
    regras_->EscolheBico(indice);
    EdtBico->setText(regras_->Bicos().Numero());
    ZeraDigitados();
    Mostra();
}

void TFLancamentoBico::BicoMudou(const QString& texto)
{
    // A number still being typed waits for Enter, since 1 may be the start of 12; just an emptied
    // field acts at once.
    if (!texto.trimmed().isEmpty())
        return;
    regras_->LimpaBico();
    ZeraDigitados();
    Mostra();
}

void TFLancamentoBico::Mostra()
{
    bico_->Mostra(regras_->Bicos());
}

bool TFLancamentoBico::TemDigitado() const
{
    return !EdtBico->text().trimmed().isEmpty();
}

void TFLancamentoBico::VoltaAoCampo(QWidget* campo)
{
    EdtBico->setText(regras_->Bicos().Numero());
    Mostra();
    campo->setFocus();
}

bool TFLancamentoBico::eventFilter(QObject* alvo, QEvent* evento)
{
    if (!bico_->EhEsc(this, alvo, evento))
        return PosDialog::eventFilter(alvo, evento);
    if (!TemDigitado()) {
        reject();
        return true;
    }
    EdtBico->clear();
    // clear() does not emit textEdited, so the rules and the typed fields are reset by this direct
    // call.
    BicoMudou(QString());
    EdtBico->setFocus();
    return true;
}
