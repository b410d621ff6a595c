#include "closing/kit/forms/NovosControles.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

QLineEdit* NovoCampo(QWidget* pai, const char* nome, int maximo)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QLatin1String(nome));
    if (maximo > 0)
        campo->setMaxLength(maximo);
    return campo;
}

QPushButton* NovoBotao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setAutoDefault(false);
    return botao;
}
