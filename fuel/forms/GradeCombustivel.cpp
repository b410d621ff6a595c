/*
 * Creates an empty grid with one column per title, owned by its parent, for the dialogs to fill
 * with rows.
 */
#include "fuel/forms/GradeCombustivel.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

QTableWidget* NovaGradeCombustivel(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* grade = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    grade->setObjectName(QLatin1String(nome));
    // The columns already exist here, their number taken from the same list of titles.
    grade->setHorizontalHeaderLabels(titulos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}
