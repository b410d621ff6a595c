/*
 * Lets the operator pick one of the payment forms registered in the database. The constructor
 * builds the grid and its two buttons; SelecionaFormaPagto then loads the rows, runs the dialog
 * and turns the confirmed row into a form that the caller owns. A null answer means that nothing
 * was chosen.
 */
#include "closing/encerramento/forms/PesqFormPg.h"

#include "closing/encerramento/FormaPagtoEcf.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classFormaPagto.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

TFPesqFormPg::TFPesqFormPg(QWidget* parent) : SearchDialog(parent)
{
    setObjectName(QStringLiteral("FPesqFormPg"));
    setWindowTitle(QStringLiteral("Selecione a Forma de Pagamento"));
    Grade()->setObjectName(QStringLiteral("GridFormasPg"));
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F4 - &Ok"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    connect(BtOk, &QPushButton::clicked, this, &TFPesqFormPg::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grade());
    layout->addLayout(botoes);
    resize(520, 320);
}

std::unique_ptr<TFormaPagto> TFPesqFormPg::SelecionaFormaPagto()
{
    TDmPdvFisc& banco = *DmPdvFisc();
    if (!banco.ContaFormasPagtoEcf()) {
        Erro(QStringLiteral("Não existe formas de pagamento cadastradas"));
        return nullptr;
    }
    // The source is set before the dialog runs, so the grid already has its rows when it takes the
    // focus.
    DefineFonte(banco.RetornaDsFormasPagtoEcf(),
                {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 70},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 280},
                 {QStringLiteral("PRECOUTILIZAR"), QStringLiteral("Preço Utilizado"), 110}});
    Grade()->setFocus();
    // Confirming without a current row counts as cancelling, so the row is never read when there
    // is none.
    if (!Executa() || LinhaAtual() < 0)
        return nullptr;
    // The conversion receives a reader of the current row's fields by name, not the grid.
    return FormaPagtoDaLinha([this](const QString& campo) { return Valor(campo); });
}
