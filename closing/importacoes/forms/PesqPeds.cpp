/*
 * Configures the period search for orders, starting one day before the movement date. The base
 * calls Busca, which adds the company and order type fixed at construction, so the operator cannot
 * switch to another type.
 */
#include "closing/importacoes/forms/PesqPeds.h"

#include "core/config/Contexto.h"

TFPesqPeds::TFPesqPeds(const QString& empresa, const QString& tipoPedido, QWidget* parent)
    : TPesquisaPeriodo({"FPesqPeds",
                        QStringLiteral("Pesquisa de Pedidos"),
                        "GridPedidos",
                        {{QStringLiteral("CODPEDIDO"), QStringLiteral("Cod. Pedido"), 90},
                         {QStringLiteral("DATAPEDIDO"), QStringLiteral("Data"), 0},
                         {QStringLiteral("TOTALPEDIDO"), QStringLiteral("Total do Pedido"), 110},
                         {QStringLiteral("NOME"), QStringLiteral("Nome do Cliente"), 300}},
                        1,
                        false},
                       parent),
      empresa_(empresa), tipoPedido_(tipoPedido)
{
}

QString TFPesqPeds::PesquisaPedido()
{
    // The row is read only after a confirmed dialog; confirming with no current row also gives an
    // empty number.
    return Executa() ? Escolhido(QStringLiteral("CODPEDIDO")) : QString();
}

QAbstractItemModel* TFPesqPeds::Busca(const QString& inicio, const QString& fim, const QString& cliente)
{
    return DmPdvFisc()->PesquisaPedidos(inicio, fim, cliente, empresa_, tipoPedido_);
}
