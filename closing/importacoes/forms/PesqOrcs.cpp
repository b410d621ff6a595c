/*
 * Configures the period search for quotes: the columns, a start two days before the movement date,
 * and a customer name that is wiped while the code is typed. The base runs the dialog and calls
 * Busca, which adds the company.
 */
#include "closing/importacoes/forms/PesqOrcs.h"

#include "core/config/Contexto.h"

TFPesqOrcs::TFPesqOrcs(const QString& empresa, QWidget* parent)
    : TPesquisaPeriodo({"FPesqOrcs",
                        QStringLiteral("Pesquisa de Orçamentos"),
                        "GridOrcs",
                        {{QStringLiteral("CODORC"), QStringLiteral("Orçamento"), 80},
                         {QStringLiteral("DATAORCAMENTO"), QStringLiteral("Data"), 0},
                         {QStringLiteral("TOTALORCAMENTO"), QStringLiteral("Total"), 0},
                         {QStringLiteral("NOMECLIENTE"), QStringLiteral("Cliente"), 260},
                         {QStringLiteral("CONTATO"), QStringLiteral("Contato"), 0}},
                        2,
                        true},
                       parent),
      empresa_(empresa)
{
    // PreencheGrade calls the virtual Busca, so it must wait for this constructor's body, when the
    // override is in force and empresa_ is set.
    PreencheGrade();
}

QString TFPesqOrcs::PesquisaOrcamento()
{
    return Executa() ? Escolhido(QStringLiteral("CODORC")) : QString();
}

QAbstractItemModel* TFPesqOrcs::Busca(const QString& inicio, const QString& fim, const QString& cliente)
{
    return DmPdvFisc()->PesquisaOrcamentos(inicio, fim, cliente, empresa_);
}
