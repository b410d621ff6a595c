/*
 * Searches customers by name and shows the history of the one on the current grid row. The
 * constructor builds both tabs; Pesquisa() then binds the grid to each new result, and its current
 * row is what PesquisaCliente(), the history page and NomeDaLinha() read. OK and a double-click in
 * a consultation, and the grid's menu, reach the history through MostraHistorico(). That method
 * asks NivelHistorico() afresh: level 0 shows nothing, level 1 needs a release, level 2 or more
 * opens the page at once.
 */
#include "closing/pesquisas/forms/PesqClienteECF.h"

#include "closing/historico/forms/HistoricoCliPagina.h"
#include "closing/kit/CampoModelo.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classOperador.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

// Shown in the history's name panel when the page opens with no customer row current.
const QString kEscolhaCliente = QStringLiteral("Escolha um Cliente na guia de Pesquisa para visualizar seu Histórico.");

} // namespace

TFPesqClienteECF::TFPesqClienteECF(Uso uso, QWidget* parent) : SearchDialog(parent), uso_(uso)
{
    setObjectName(QStringLiteral("FPesqClienteECF"));
    setWindowTitle(QStringLiteral("Pesquisa de Clientes"));
    PagePesquisa = new QTabWidget(this);
    PagePesquisa->setObjectName(QStringLiteral("PagePesquisa"));
    TabPesquisa = new QWidget;
    TabPesquisa->setObjectName(QStringLiteral("TabPesquisa"));
    TabHistorico = new QWidget;
    TabHistorico->setObjectName(QStringLiteral("TabHistorico"));
    PagePesquisa->addTab(TabPesquisa, QStringLiteral("&Pesquisa"));
    PagePesquisa->addTab(TabHistorico, QStringLiteral("&Histórico"));

    EdtCliente = NovoCampo(TabPesquisa, "EdtCliente", 60);
    CampoMaiusculo(EdtCliente);
    Grade()->setObjectName(QStringLiteral("DbGridCliente"));
    btOk = NovoBotao(TabPesquisa, "btOk", QStringLiteral("F4 - &Ok"));
    btCanc = NovoBotao(TabPesquisa, "btCanc", QStringLiteral("C&ancelar"));
    auto* pesquisa = new QVBoxLayout(TabPesquisa);
    pesquisa->addWidget(new QLabel(QStringLiteral("Digite o Nome do Cliente:"), TabPesquisa));
    pesquisa->addWidget(EdtCliente);
    // Adding the base class's grid to this layout makes it a child of TabPesquisa, so it shows and
    // hides with that tab.
    pesquisa->addWidget(Grade(), 1);
    pesquisa->addLayout(LinhaBotoes(btOk, btCanc));

    FHistoricoCli = NovoHistoricoCli(TabHistorico, [this](const QString& codigo) { return NomeDaLinha(codigo); });
    BtVoltar = NovoBotao(TabHistorico, "BtVoltar", QStringLiteral("&Voltar"));
    connect(BtVoltar, &QPushButton::clicked, this, [this] { PagePesquisa->setCurrentWidget(TabPesquisa); });
    auto* historico = new QVBoxLayout(TabHistorico);
    historico->addWidget(FHistoricoCli->Widget(), 1);
    auto* voltar = new QHBoxLayout;
    voltar->addStretch();
    voltar->addWidget(BtVoltar);
    historico->addLayout(voltar);

    LbServidorOnline = new QLabel(this);
    LbServidorOnline->setObjectName(QStringLiteral("LbServidorOnline"));
    LbServidorOnline->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbServidorOnline);
    layout->addWidget(PagePesquisa, 1);
    resize(760, 440);

    TDmPdvFisc& banco = *DmPdvFisc();
    colunas_ = banco.MontaColunasPesqCliente();
    DefineFonte(banco.PesquisaClientes(TColunaCliente::Nome(), SemPesquisa()), colunas_);
    DefinePesquisa(EdtCliente, [this] { Pesquisa(); });

    // Read only after FHistoricoCli exists, because the level also depends on its Disponivel().
    // Level 2 or more sees the tab from the start; level 1 gets just the menu, and the tab appears
    // once a release is given; level 0 gets neither.
    const int nivel = NivelHistorico();
    PagePesquisa->setTabVisible(PagePesquisa->indexOf(TabHistorico), nivel >= 2);
    if (nivel > 0) {
        PopUpGridCliente = new QMenu(Grade());
        PopUpGridCliente->setObjectName(QStringLiteral("PopUpGridCliente"));
        QAction* mostra = PopUpGridCliente->addAction(QStringLiteral("&Mostrar Histórico"));
        mostra->setObjectName(QStringLiteral("BtMostraHist"));
        connect(mostra, &QAction::triggered, this, &TFPesqClienteECF::MostraHistorico);
        Grade()->setContextMenuPolicy(Qt::CustomContextMenu);
        // A table view reports this point in viewport coordinates, so the viewport does the
        // mapping; mapping from the grid itself would shift the menu by the headers.
        connect(Grade(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& ponto) { PopUpGridCliente->popup(Grade()->viewport()->mapToGlobal(ponto)); });
    }
    PagePesquisa->setCurrentWidget(TabPesquisa);
    EdtCliente->setFocus();
}

// Defined here, where IHistoricoCli is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TFPesqClienteECF::~TFPesqClienteECF() = default;

// Read from the operator logged now, never from one remembered by the form; a history
// with nothing to read counts as level 0.
int TFPesqClienteECF::NivelHistorico() const
{
    const TOperador* operador = ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
    if (!operador || (FHistoricoCli && !FHistoricoCli->Disponivel()))
        return 0;
    return operador->GetNivelHistorico();
}

bool TFPesqClienteECF::PesquisaCliente(QString& codigo)
{
    if (!Executa())
        return false;
    // Cleared only after a Yes. A caller that passes "00012" keeps it on a cancel, but gets an
    // empty code with true when no row is current, so it must test both.
    codigo.clear();
    if (LinhaAtual() >= 0)
        codigo = Valor(QStringLiteral("CodCliente")).toString();
    return true;
}

void TFPesqClienteECF::Pesquisa()
{
    DefineFonte(DmPdvFisc()->PesquisaClientes(TColunaCliente::Nome(), EdtCliente->text()), colunas_, true);
    if (LinhaAtual() < 0)
        EdtCliente->setFocus();
    else
        Grade()->setFocus();
}

bool TFPesqClienteECF::PodeConfirmar()
{
    const bool posto = ParamsEcf()->ParamEcf.UsaPosto == QLatin1String("S");
    // A picker, a shop with UsaPosto at "S" and an operator without history access all close with
    // Yes. Otherwise the history opens and false keeps the dialog on screen.
    if (uso_ == Uso::Selecao || posto || NivelHistorico() <= 0)
        return true;
    MostraHistorico();
    return false;
}

// In a consultation the operator's level decides here as it does for OK: a double-click
// is no way around it.
void TFPesqClienteECF::EscolheLinha()
{
    if (uso_ == Uso::Consulta)
        MostraHistorico();
    else
        Ok();
}

void TFPesqClienteECF::MostraHistorico()
{
    const int nivel = NivelHistorico();
    if (nivel <= 0) {
        Grade()->setFocus();
        return;
    }
    // The level is at least 1 here, so ControlePDV() is known to exist. Level 2 passes without
    // calling SolicitaLiberacao(); level 1 calls it, and a refusal ends in the message below.
    if (nivel > 1 || ControlePDV()->SolicitaLiberacao()) {
        MostraPaginaHistorico();
        return;
    }
    MostraMensagem(QStringLiteral("O Operador não tem permissão para visualizar o Historico do Cliente!"), mtAlerta);
}

void TFPesqClienteECF::MostraPaginaHistorico()
{
    // Emptied first, so that with no current row the previous customer's code does not remain and
    // the panel asks for a choice instead.
    FHistoricoCli->SetCodCliente(QString());
    if (LinhaAtual() >= 0)
        FHistoricoCli->SetCodCliente(Valor(QStringLiteral("CodCliente")).toString());
    if (FHistoricoCli->GetCodCliente().isEmpty())
        FHistoricoCli->SetPainelNome(kEscolhaCliente);
    // Inicializa() runs once, at the first opening, after the code is set and before
    // CarregaCliente(); later openings only load the customer.
    if (!historicoIniciado_) {
        historicoIniciado_ = true;
        FHistoricoCli->Inicializa();
    }
    FHistoricoCli->CarregaCliente();
    PagePesquisa->setTabVisible(PagePesquisa->indexOf(TabHistorico), true);
    PagePesquisa->setCurrentWidget(TabHistorico);
    BtVoltar->setFocus();
}

QString TFPesqClienteECF::NomeDaLinha(const QString& codigo) const
{
    // The name is known only for the current row. Asked for "00012" while the grid stands on
    // "00015", it answers with the code "00012" itself.
    if (Valor(QStringLiteral("CodCliente")).toString() == codigo)
        return Valor(QStringLiteral("Nome")).toString();
    return codigo;
}

void TFPesqClienteECF::showEvent(QShowEvent* evento)
{
    MostraStatusServidor(*Funcoes(), LbServidorOnline);
    SearchDialog::showEvent(evento);
}

// Esc on the history page goes back to the search, elsewhere it closes.
void TFPesqClienteECF::reject()
{
    if (PagePesquisa->currentWidget() == TabHistorico) {
        PagePesquisa->setCurrentWidget(TabPesquisa);
        Grade()->setFocus();
        // Leaving without the base call keeps the dialog open, so PesquisaCliente() does not
        // return yet.
        return;
    }
    SearchDialog::reject();
}
