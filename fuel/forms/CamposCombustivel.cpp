#include "fuel/forms/CamposCombustivel.h"

#include "core/registros/classBico.h"
#include "fuel/EntradaBico.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

QComboBox* NovaListaBicos(QWidget* pai, const TEntradaBico& bicos)
{
    auto* lista = new QComboBox(pai);
    lista->setObjectName(QStringLiteral("CmbBico"));
    for (int i = 0; i < bicos.Quantidade(); ++i)
        lista->addItem(bicos.Bico(i).GetDescBico(), bicos.Bico(i).GetCodBico());
    lista->setCurrentIndex(-1);
    return lista;
}

QLineEdit* NovoMostrador(QWidget* pai, const char* nome)
{
    auto* mostrador = new QLineEdit(pai);
    mostrador->setObjectName(QLatin1String(nome));
    mostrador->setReadOnly(true);
    mostrador->setFocusPolicy(Qt::NoFocus);
    return mostrador;
}
