/*
 * Keeps the mask of a telephone box in step with the number of digits in it. DefineFone picks the
 * mask for a given value, the event filter changes it while the operator types or leaves, and
 * LeFone reads the result back. All of them work on the bare digits, since the masked text carries
 * its separators even when empty.
 */
#include "closing/kit/forms/CampoFone.h"

#include "closing/kit/Telefone.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

namespace {

const QString kMascaraFixo = QStringLiteral("(99) 9999-9999;_");
const QString kMascaraCelular = QStringLiteral("(99) 99999-9999;_");

void PoeDigitos(QLineEdit* campo, const QString& digitos)
{
    // The mask goes first: under the landline's ten places an eleventh digit would be lost.
    campo->setInputMask(digitos.size() == 11 ? kMascaraCelular : kMascaraFixo);
    campo->setText(digitos);
}

// The eleventh digit typed at the end of a full landline number makes it a mobile one;
// leaving the box with ten digits puts them back in the landline's places.
class TMascaraFone : public QObject {
public:
    explicit TMascaraFone(QLineEdit* campo) : QObject(campo), campo_(campo) { campo->installEventFilter(this); }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo != campo_)
            return false;
        // Under the mobile mask ten digits read "(11) 33334-444"; laid out again they become "(11)
        // 3333-4444". The event is passed on, as the edit must still handle losing the focus.
        if (evento->type() == QEvent::FocusOut && campo_->inputMask() == kMascaraCelular) {
            const QString digitos = DigitosFone(campo_->text());
            if (digitos.size() < 11)
                PoeDigitos(campo_, digitos);
            return false;
        }
        if (evento->type() != QEvent::KeyPress || campo_->inputMask() != kMascaraFixo)
            return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString digitos = DigitosFone(campo_->text());
        if (tecla->text().size() != 1 || !tecla->text().at(0).isDigit() || digitos.size() != 10
            || campo_->hasSelectedText() || campo_->cursorPosition() < campo_->text().size())
            return false;
        // The digit is placed here and the key consumed, or the edit would handle it again: "(11)
        // 9888-8777" and a 7 become "(11) 98888-7777".
        PoeDigitos(campo_, digitos + tecla->text());
        campo_->end(false);
        return true;
    }

private:
    QLineEdit* campo_;
};

} // namespace

void ConfiguraFone(QLineEdit* campo)
{
    campo->setInputMask(kMascaraFixo);
    // The filter is a child of the box and is destroyed with it.
    new TMascaraFone(campo);
}

void DefineFone(QLineEdit* campo, const QString& fone)
{
    const QString digitos = DigitosFone(fone);
    if (digitos.size() > 11) {
        campo->setInputMask(QString());
        campo->setText(fone);
        return;
    }
    PoeDigitos(campo, digitos);
}

QString LeFone(const QLineEdit* campo)
{
    const QString digitos = DigitosFone(campo->text());
    if (digitos.isEmpty())
        return QString();
    if (digitos.size() == 10 || digitos.size() == 11)
        return FormataFone(digitos);
    return campo->text();
}
