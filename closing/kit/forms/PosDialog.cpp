/*
 * Passes the keys of the dialog's controls through one event filter before the controls see them.
 * eventFilter records the key, and TrataTecla has it classified and carries out the action. The
 * registered checks serve twice: SaiComEnter runs the one of the field being left, and Ok runs
 * those of all enabled fields. Controls join the filter when the dialog is shown, so one created
 * while it is visible is not filtered itself until the next show.
 */
#include "closing/kit/forms/PosDialog.h"

#include "closing/kit/NavegadorTeclas.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

PosDialog::PosDialog(QWidget* parent) : QDialog(parent)
{
    installEventFilter(this);
}

void PosDialog::DefineVerificacao(QWidget* campo, std::function<bool()> verificacao)
{
    verificacoes_.push_back({campo, std::move(verificacao)});
}

void PosDialog::DefineAtalho(QChar letra, std::function<void()> acao)
{
    atalhos_[letra.toUpper()] = std::move(acao);
}

bool PosDialog::Executa()
{
    return exec() == QDialog::Accepted;
}

void PosDialog::Ok()
{
    for (Verificacao& v : verificacoes_) {
        // A field destroyed since its registration, or disabled, is not checked: the operator
        // could not be sent back to it.
        if (!v.campo || !v.campo->isEnabled())
            continue;
        if (!v.verifica()) {
            v.campo->setFocus();
            return;
        }
    }
    if (PodeConfirmar())
        accept();
}

// Controls added after construction are caught here, before the first key can reach them.
void PosDialog::showEvent(QShowEvent* evento)
{
    for (QWidget* filho : findChildren<QWidget*>())
        if (filho->window() == this)
            filho->installEventFilter(this);
    QDialog::showEvent(evento);
}

bool PosDialog::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(alvo);
    if (!widget || widget->window() != this)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (evento->type() == QEvent::KeyRelease) {
        // A held key sends repeated releases too; only the real one clears the record.
        if (!tecla->isAutoRepeat())
            ultimaTecla_ = 0;
        return false;
    }
    // Recorded before the key is handled, so a check or shortcut run from TrataTecla can already
    // read it through UltimaTecla.
    ultimaTecla_ = tecla->key();
    return TrataTecla(tecla->key(), tecla->modifiers());
}

bool PosDialog::TrataTecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    const DecisaoTecla decisao = ClassificaTecla(tecla, modificadores, teclaOk_, UpLivre());
    switch (decisao.acao) {
    case AcaoTecla::Proximo:
        SaiComEnter();
        return true;
    case AcaoTecla::Anterior:
        // Going back runs no check, so the operator can leave a field that is still wrong.
        focusPreviousChild();
        return true;
    case AcaoTecla::Cancela:
        reject();
        return true;
    case AcaoTecla::Ok:
        Ok();
        return true;
    case AcaoTecla::Atalho: {
        const auto atalho = atalhos_.find(decisao.letra);
        // A letter without a registered action goes on to the control: Ctrl+C still copies unless
        // the dialog took C.
        if (atalho == atalhos_.end())
            return false;
        atalho->second();
        return true;
    }
    case AcaoTecla::Nenhuma:
        break;
    }
    return false;
}

void PosDialog::SaiComEnter()
{
    QWidget* campo = focusWidget();
    std::function<bool()>* verifica = VerificacaoDe(campo);
    if (verifica && !(*verifica)())
        return;
    // A check that locks its control has already sent the focus to the next one: moving on
    // again would skip that control.
    if (focusWidget() == campo)
        focusNextChild();
}

// A composite control (a spin box, an editable list) has an inner editor in focus.
std::function<bool()>* PosDialog::VerificacaoDe(QWidget* campo)
{
    for (QWidget* w = campo; w && w != this; w = w->parentWidget()) {
        for (Verificacao& v : verificacoes_)
            if (v.campo == w)
                return &v.verifica;
    }
    return nullptr;
}

bool PosDialog::UpLivre() const
{
    QWidget* foco = focusWidget();
    if (qobject_cast<QAbstractItemView*>(foco))
        return true;
    auto* lista = qobject_cast<QComboBox*>(foco);
    // A closed list does not keep Up: the key then goes back a control instead of changing the
    // choice.
    return lista && lista->view()->isVisible();
}
