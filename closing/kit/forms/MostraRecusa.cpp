/*
 * Shows the message first, then empties the field and gives it the focus; only a line edit can be
 * emptied.
 */
#include "closing/kit/forms/MostraRecusa.h"

#include <QtWidgets/QLineEdit>

bool MostraRecusa(const ResultadoCheque& recusa, QWidget* campo, const QLineEdit* documento,
                  const std::function<void()>& antesDoFoco)
{
    if (!recusa)
        return true;
    if (!recusa->texto.isEmpty())
        MostraMensagem(recusa->texto, recusa->tipo, mbOk);
    if (auto* edit = qobject_cast<QLineEdit*>(campo); edit && recusa->limpaCampo) {
        if (edit == documento)
            edit->setInputMask(QString());
        edit->clear();
    }
    // Without a field the message is all there is to do, and the answer is still a refusal.
    if (!campo)
        return false;
    if (antesDoFoco)
        antesDoFoco();
    campo->setFocus();
    return false;
}
