/*
 * Lets the operator pick one grade of a product and writes the choice into the item it was given.
 * SelecionaGrade() binds the grid to that product's grades, runs the dialog, copies the row's
 * values and unbinds the grid, so the same form can serve the next item.
 */
#include "closing/pesquisas/forms/PesqGrade.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

TFPesqGrade::TFPesqGrade(QWidget* parent) : SearchDialog(parent)
{
    setObjectName(QStringLiteral("FPesqGrade"));
    setWindowTitle(QStringLiteral("Grades do Produto"));
    Grade()->setObjectName(QStringLiteral("GridGrade"));
    btOk = NovoBotao(this, "btOk", QStringLiteral("F4 - &Ok"));
    btCanc = NovoBotao(this, "btCanc", QStringLiteral("&Cancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grade(), 1);
    layout->addLayout(LinhaBotoes(btOk, btCanc));
    resize(460, 300);
}

void TFPesqGrade::SelecionaGrade(TProduto& item)
{
    DefineFonte(DmPdvFisc()->PesquisaGrades(item.GetCodProd(), item.GetGrade()),
                {{QStringLiteral("Codigo"), QStringLiteral("Código"), 70},
                 {QStringLiteral("Grade"), QStringLiteral("Grade"), 220},
                 {QStringLiteral("PrecoGrade"), QStringLiteral("Preço"), 100}});
    Grade()->setFocus();
    const bool escolhida = Executa() && LinhaAtual() >= 0;
    // Yes with no current row counts as no choice, just like a cancel.
    if (!escolhida) {
        item.SetCodGrade(QStringLiteral("0000"));
        item.SetDescGrade(QString());
    } else {
        item.SetCodGrade(Valor(QStringLiteral("Codigo")).toString());
        item.SetDescGrade(Valor(QStringLiteral("Grade")).toString());
        // A grade price of 0 leaves the item's own, say 12.50; one of 14.90 replaces it.
        const double preco = Valor(QStringLiteral("PrecoGrade")).toDouble();
        if (preco > 0)
            item.SetPreco(preco);
    }
    // Released last, because Valor() reads from the bound source.
    DefineFonte(nullptr, {});
}
