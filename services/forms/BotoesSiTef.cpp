/*
 * Builds the three buttons and the row holding them, and wires the two that close the dialog. The
 * row has no parent yet, so the caller must add it to a layout.
 */
#include "services/forms/BotoesSiTef.h"

#include "closing/kit/forms/NovosControles.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

BotoesSiTef NovosBotoesSiTef(QDialog* dialogo)
{
    BotoesSiTef b{NovoBotao(dialogo, "BtOk", QStringLiteral("F4 - &Ok")),
                  NovoBotao(dialogo, "BtCanc", QStringLiteral("&Cancelar")),
                  NovoBotao(dialogo, "BtVoltar", QStringLiteral("&Voltar")), new QHBoxLayout};
    b.linha->addWidget(b.ok);
    b.linha->addWidget(b.cancela);
    b.linha->addWidget(b.volta);
    QObject::connect(b.cancela, &QPushButton::clicked, dialogo, &QDialog::reject);
    // The value 4 differs from QDialog's Rejected (0) and Accepted (1), so the result tells going
    // back from cancelling.
    QObject::connect(b.volta, &QPushButton::clicked, dialogo, [dialogo] { dialogo->done(kVoltarSiTef); });
    return b;
}
