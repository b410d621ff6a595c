/*
 * Shows the operator's services as a tick list and hands back the ticked ones as a new collection.
 * Each row carries its service only as text: the text is compared with the earlier choice to set
 * the tick, and parsed back into a service after OK. The writing and the reading of that text must
 * therefore change together. RegistraServicosTim has to run before the closing screen can open the
 * dialog through DialogosFechamento.
 */
#include "services/forms/ServicosTim.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classServicoTim.h"
#include "services/ServicosOperadora.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFServicosTim::TFServicosTim(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FServicosTim"));
    setWindowTitle(QStringLiteral("Serviços Operadora"));
    const QString titulo = QStringLiteral("Selecione os Serviços ") + ParamsEcf()->GetNomeOperadora();
    LbTitulo = new QLabel(titulo, this);
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    LbTituloSombra = new QLabel(titulo, this);
    LbTituloSombra->setObjectName(QStringLiteral("LbTituloSombra"));
    ListaServicosTim = new QListWidget(this);
    ListaServicosTim->setObjectName(QStringLiteral("ListaServicosTim"));
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F4 - &Ok"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbTitulo);
    layout->addWidget(LbTituloSombra);
    layout->addWidget(ListaServicosTim);
    layout->addLayout(botoes);
    connect(BtOk, &QPushButton::clicked, this, &TFServicosTim::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &TFServicosTim::reject);
}

std::unique_ptr<TColServicosTim> TFServicosTim::SelecionaServicos(const TColServicosTim& todos,
                                                                  const TColServicosTim* atuais)
{
    ListaServicosTim->clear();
    for (const auto& servico : todos) {
        // Built with the list as parent, the item appends itself and belongs to the list, so
        // clear() deletes it on the next call.
        auto* linha = new QListWidgetItem(LinhaServico(*servico), ListaServicosTim);
        linha->setFlags(linha->flags() | Qt::ItemIsUserCheckable);
        linha->setCheckState(ServicoEscolhido(linha->text(), atuais) ? Qt::Checked : Qt::Unchecked);
    }
    // An empty list has no row to make current.
    if (ListaServicosTim->count() > 0)
        ListaServicosTim->setCurrentRow(0);
    // Null means cancelled; OK with nothing ticked gives an empty collection instead, so callers
    // must tell the two apart.
    if (!Executa())
        return nullptr;
    auto escolhidos = std::make_unique<TColServicosTim>();
    for (int i = 0; i < ListaServicosTim->count(); ++i)
        if (ListaServicosTim->item(i)->checkState() == Qt::Checked)
            escolhidos->Add(ServicoDaLinha(ListaServicosTim->item(i)->text()));
    return escolhidos;
}

void RegistraServicosTim()
{
    DialogosFechamento::SelecionaServicosTim.Registra([](const TColServicosTim* atuais) {
        // A new dialog serves each opening, and the returned collection outlives it.
        TFServicosTim dialogo(QApplication::activeWindow());
        return dialogo.SelecionaServicos(*DmPdvFisc()->ServicosOperadora(), atuais);
    });
}
