/*
 * Shows the fuellings picked for the coupon and lets the operator drop one or calibrate them all.
 * The list itself belongs to TVisualizaAbast; the grid is a copy that Preenche rebuilds after each
 * change. Grid rows follow the order of Linhas(), and the removal relies on this, since it passes
 * the current row's number as the index.
 */
#include "fuel/forms/VisualizaAbast.h"

#include "closing/kit/forms/NovosControles.h"
#include "fuel/forms/GradeCombustivel.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TFVisualizaAbast::TFVisualizaAbast(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FVisualizaAbast"));
    setWindowTitle(QStringLiteral("Visualização de abastecimento"));
    auto* layout = new QVBoxLayout(this);
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("Número de abastecimentos selecionados:"), this));
    LblQuantidade = new QLabel(this);
    LblQuantidade->setObjectName(QStringLiteral("LblQuantidade"));
    cabecalho->addWidget(LblQuantidade);
    cabecalho->addStretch();
    layout->addLayout(cabecalho);
    GrdSelecao = NovaGradeCombustivel(this, "GrdSelecao",
                                      {QStringLiteral("Bico"), QStringLiteral("Litragem"), QStringLiteral("Valor"),
                                       QStringLiteral("Data"), QStringLiteral("Hora")});
    // The nozzle's two digits need no full column: with it the row fits without scrolling.
    GrdSelecao->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(GrdSelecao);
    auto* botoes = new QHBoxLayout;
    QPushButton* afericao = NovoBotao(this, "BtnAfericao", QStringLiteral("F6 - Aferição"));
    QPushButton* sair = NovoBotao(this, "BtnSair", QStringLiteral("Esc - Sair"));
    botoes->addWidget(afericao);
    botoes->addWidget(sair);
    layout->addLayout(botoes);
    connect(afericao, &QPushButton::clicked, this, &TFVisualizaAbast::Afere);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 380);
    // Filled only now, because Preenche writes to both the grid and the label created above.
    Preenche();
    // Delete is taken only when the grid receives the key, so the grid starts with the focus.
    GrdSelecao->setFocus();
}

void TFVisualizaAbast::Preenche()
{
    const std::vector<TVisualizaAbast::Linha> linhas = visualiza_.Linhas();
    // Shrinking the grid deletes the surplus rows; setItem below replaces the cells of the rows
    // that stay.
    GrdSelecao->setRowCount(static_cast<int>(linhas.size()));
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        const auto& l = linhas[static_cast<size_t>(i)];
        const QStringList textos{l.bico, l.litragem, l.valor, l.data, l.hora};
        for (int c = 0; c < textos.size(); ++c) {
            auto* celula = new QTableWidgetItem(textos[c]);
            // Columns 1 and 2, the litres and the value, are right-aligned so that their figures
            // line up.
            if (c == 1 || c == 2)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GrdSelecao->setItem(i, c, celula);
        }
    }
    // After a removal the cursor returns to the first row. An empty list has no cell to select.
    if (!linhas.empty())
        GrdSelecao->setCurrentCell(0, 0);
    LblQuantidade->setText(QString::number(visualiza_.Quantidade()));
}

void TFVisualizaAbast::Afere()
{
    // When the calibration returns false the window stays open with the list untouched; otherwise
    // it closes, whether it came from the button or F6.
    if (!visualiza_.Afere())
        return;
    Preenche();
    reject();
}

bool TFVisualizaAbast::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && alvo == GrdSelecao) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Delete && tecla->modifiers() == Qt::NoModifier) {
            // currentRow() is -1 when the grid is empty, and Remove is called with that value too.
            visualiza_.Remove(GrdSelecao->currentRow());
            Preenche();
            // Returning true consumes the key, so neither the grid nor the base dialog acts on it
            // again.
            return true;
        }
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* widget = qobject_cast<QWidget*>(alvo);
        // F6 works from any widget of this window, but a key bound for another window is left
        // alone. The cast gives null for a target that is not a widget.
        if (widget && widget->window() == this && tecla->key() == Qt::Key_F6 && tecla->modifiers() == Qt::NoModifier) {
            Afere();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

void TFVisualizaAbast::VisualizaSelecao(QWidget* dono)
{
    TFVisualizaAbast dialogo(dono);
    dialogo.Executa();
}
