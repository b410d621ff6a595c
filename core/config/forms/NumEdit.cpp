#include "core/config/forms/NumEdit.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QFocusEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>

namespace {

// Edits that bypass the keys (the context menu's paste, a drop, the middle button) are
// refused whole when the edit could not hold the result.
class ValidadorNumEdit : public QValidator {
public:
    ValidadorNumEdit(const TNumEditModelo& modelo, QObject* pai) : QValidator(pai), modelo_(modelo) {}
    State validate(QString& texto, int&) const override { return modelo_.Cabe(texto) ? Acceptable : Invalid; }

private:
    const TNumEditModelo& modelo_;
};

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(modelo_.TextoFixo(0));
    setValidator(new ValidadorNumEdit(modelo_, this));
}

void TNumEdit::SetDecimals(int decimais)
{
    const double valor = Value();
    modelo_.Decimals = qMax(0, decimais);
    SetValue(valor);
}

void TNumEdit::SetShowSeparator(bool mostra)
{
    modelo_.ShowSeparator = mostra;
    update();
}

double TNumEdit::Value() const
{
    return TNumEditModelo::LeValor(text());
}

void TNumEdit::SetValue(double valor)
{
    setText(modelo_.TextoFixo(valor));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetAlignment(Qt::Alignment alinhamento)
{
    setAlignment(alinhamento);
    if (hasFocus())
        selectAll();
}

QString TNumEdit::TextoPintado() const
{
    return modelo_.TextoPintado(Value());
}

void TNumEdit::keyPressEvent(QKeyEvent* evento)
{
    if (evento->matches(QKeySequence::Paste) && !isReadOnly()) {
        TEstadoEdicao estado{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                             hasSelectedText() ? int(selectedText().size()) : 0};
        modelo_.Cola(estado, QGuiApplication::clipboard()->text());
        setText(estado.texto);
        setCursorPosition(estado.inicio);
        evento->accept();
        return;
    }
    const QString texto = evento->text();
    const bool atalho = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Keys without a character (arrows, Enter, Tab, function keys) and shortcuts keep
    // their usual meaning, so dialogs still see Enter and Esc.
    if (atalho || texto.size() != 1 || (!texto[0].isPrint() && texto[0] != QChar(8)))
        return QLineEdit::keyPressEvent(evento);
    TEstadoEdicao estado{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                         hasSelectedText() ? int(selectedText().size()) : 0};
    switch (modelo_.Tecla(estado, texto[0])) {
    case TResultadoTecla::Recusada:
        QApplication::beep();
        evento->accept();
        return;
    case TResultadoTecla::Feita:
        setText(estado.texto);
        setCursorPosition(estado.inicio);
        evento->accept();
        return;
    case TResultadoTecla::Padrao:
        return QLineEdit::keyPressEvent(evento);
    }
}

void TNumEdit::focusInEvent(QFocusEvent* evento)
{
    QLineEdit::focusInEvent(evento);
    setText(modelo_.TextoFixo(Value()));
    selectAll();
    selecionaNoClique_ = evento->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* evento)
{
    QLineEdit::mousePressEvent(evento);
    if (std::exchange(selecionaNoClique_, false))
        selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* evento)
{
    QLineEdit::focusOutEvent(evento);
    selecionaNoClique_ = false;
    // Another window or a context menu taking the focus is not leaving the edit.
    const auto motivo = evento->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason || modelo_.DentroDaFaixa(Value()))
        return update();
    // Qt cannot refuse a focus change: the edit takes the focus back once it has moved.
    QTimer::singleShot(0, this, &TNumEdit::RetomaFoco);
}

void TNumEdit::RetomaFoco()
{
    // A form that closed meanwhile takes its edit along: nothing to refuse then.
    if (!isVisible() || hasFocus() || modelo_.DentroDaFaixa(Value()))
        return;
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        QApplication::beep();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* evento)
{
    if (hasFocus())
        return QLineEdit::paintEvent(evento);
    QPainter pintor(this);
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &pintor, this);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcao, this).adjusted(2, 0, -2, 0);
    pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    pintor.setFont(font());
    pintor.drawText(area, int(alignment()), TextoPintado());
}
