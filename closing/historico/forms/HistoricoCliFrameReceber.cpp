// The frame's first three tabs: purchases and delays, due dates with interest, and
// receivable movements, with the notes window of a due date.
#include "closing/historico/forms/HistoricoCliFrame.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using namespace historico;

namespace {

#define T QStringLiteral

// These names are halves of the keys in valores_: joined to Data, Codigo or Valor they give nine
// keys, such as DataPrimeira. The labels are created and looked up with the same lists, because a
// key spelled differently in one place would make value() return a null label.
const QStringList kCompras{T("Primeira"), T("Ultima"), T("Maior")};
const QStringList kValores{T("TotalCompra"), T("TotalPedidos"), T("MediaPedidos"), T("MediaMensal")};

} // namespace

void TFHistoricoCli::MontaHistorico()
{
    FichaHistorico = new QWidget;
    FichaHistorico->setObjectName(T("FichaHistorico"));
    PageHistorico->addTab(FichaHistorico, T("Histórico"));
    CheckPedido = new QCheckBox(T("Visualizar Pedido"), FichaHistorico);
    CheckPedido->setObjectName(T("CheckPedido"));
    CheckOrcamento = new QCheckBox(T("Visualizar Orçamento"), FichaHistorico);
    CheckOrcamento->setObjectName(T("CheckOrcamento"));
    // clicked is used rather than toggled because MarcaVisao calls setChecked on both boxes: that
    // emits toggled but not clicked, so the handler does not set itself off again.
    connect(CheckPedido, &QCheckBox::clicked, this, [this] { MarcaVisao(VisaoHistorico::Pedido); });
    connect(CheckOrcamento, &QCheckBox::clicked, this, [this] { MarcaVisao(VisaoHistorico::Orcamento); });

    auto* grade = new QGridLayout;
    // Creates a value label and files it in valores_ under its key; the object name has Lb in
    // front, so the key DataMaior belongs to the label LbDataMaior.
    auto valor = [&](const QString& nome, int linha, int coluna) {
        auto* r = new QLabel(FichaHistorico);
        r->setObjectName(T("Lb") + nome);
        r->setFrameShape(QFrame::Panel);
        r->setFrameShadow(QFrame::Sunken);
        r->setMinimumWidth(90);
        valores_.insert(nome, r);
        grade->addWidget(r, linha, coluna);
    };
    const QStringList titulosCompras{T("Primeira Compra"), T("Última Compra"), T("Maior Compra")};
    grade->addWidget(new QLabel(T("Data"), FichaHistorico), 0, 1);
    grade->addWidget(new QLabel(T("Número"), FichaHistorico), 0, 2);
    grade->addWidget(new QLabel(T("Valor"), FichaHistorico), 0, 3);
    // Row 0 holds the headings and rows 1 to 3 the purchases. From row 4 on, two blocks share the
    // grid: totals and averages in columns 0 and 1 down to row 7, delays in columns 2 and 3 down
    // to row 8.
    for (int i = 0; i < kCompras.size(); ++i) {
        grade->addWidget(new QLabel(titulosCompras[i], FichaHistorico), i + 1, 0);
        valor(T("Data") + kCompras[i], i + 1, 1);
        valor(T("Codigo") + kCompras[i], i + 1, 2);
        valor(T("Valor") + kCompras[i], i + 1, 3);
    }
    const QStringList titulos{T("Total Compra"), T("Total Pedidos"), T("Média dos Pedidos:"), T("Média Mensal:")};
    for (int i = 0; i < kValores.size(); ++i) {
        auto* titulo = new QLabel(titulos[i], FichaHistorico);
        // This title alone is kept in a member, because MostraResumo rewrites it according to the
        // average in use.
        if (kValores[i] == QLatin1String("MediaMensal")) {
            LbMediaMensal = titulo;
            titulo->setObjectName(T("LbTituloMediaMensal"));
        }
        grade->addWidget(titulo, 4 + i, 0);
        valor(kValores[i], 4 + i, 1);
    }
    const QStringList atrasos{T("Média de Atraso"), T("Maior Atraso"), T("Documento"), T("Já Foi Protestado ?"),
                              T("Já Pagou em Cartório ?")};
    const QStringList nomes{T("MediaAtraso"), T("MaiorAtraso"), T("Documento"), T("Protestado"), T("Cartorio")};
    for (int i = 0; i < atrasos.size(); ++i) {
        grade->addWidget(new QLabel(atrasos[i], FichaHistorico), 4 + i, 2);
        valor(nomes[i], 4 + i, 3);
    }
    auto* caixas = new QHBoxLayout;
    caixas->addWidget(CheckPedido);
    caixas->addWidget(CheckOrcamento);
    caixas->addStretch();
    auto* layout = new QVBoxLayout(FichaHistorico);
    layout->addLayout(caixas);
    layout->addLayout(grade);
    layout->addStretch();

    PopupMedia = new QMenu(FichaHistorico);
    PopupMedia->setObjectName(T("PopupMedia"));
    QAction* geral = PopupMedia->addAction(T("Usa Média de Compra Geral"));
    geral->setObjectName(T("UsaMdiaGeral1"));
    QAction* tres = PopupMedia->addAction(T("Usa Média de Compra dos Últimos 3 Meses"));
    tres->setObjectName(T("UsaMedia1"));
    connect(geral, &QAction::triggered, this, [this] { AlteraMedia(false); });
    connect(tres, &QAction::triggered, this, [this] { AlteraMedia(true); });
    FichaHistorico->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the page's own coordinates, while popup() expects screen
    // coordinates.
    connect(FichaHistorico, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMedia->popup(FichaHistorico->mapToGlobal(ponto)); });
}

// A click only checks its box (never clears it) and clears the other one.
void TFHistoricoCli::MarcaVisao(VisaoHistorico visao)
{
    // Qt has already toggled the box when clicked arrives, so a click on a checked box has just
    // cleared it, and this line checks it again.
    CheckPedido->setChecked(visao == VisaoHistorico::Pedido);
    CheckOrcamento->setChecked(visao == VisaoHistorico::Orcamento);
    if (Pronto())
        CarregaHistorico();
}

// Clears the nine purchase labels and the four totals and averages. The delay labels are left out
// because MostraResumo writes them on every call.
void TFHistoricoCli::LimpaCompras()
{
    for (const QString& nome : kCompras)
        for (const char* campo : {"Data", "Codigo", "Valor"})
            valores_.value(QLatin1String(campo) + nome)->clear();
    for (const QString& nome : kValores)
        valores_.value(nome)->clear();
}

void TFHistoricoCli::CarregaHistorico()
{
    if (!Pronto())
        return;
    // With both boxes checked the first would win, but MarcaVisao leaves at most one checked.
    // Nenhuma is the state before the first click, and no click leads back to it.
    const VisaoHistorico visao = CheckPedido->isChecked()      ? VisaoHistorico::Pedido
                                 : CheckOrcamento->isChecked() ? VisaoHistorico::Orcamento
                                                               : VisaoHistorico::Nenhuma;
    TResumoHistorico r;
    // r is shown only after a complete load; on a failure the labels keep what they had.
    if (Executa([&] { r = historico_->CarregaHistorico(visao); }))
        MostraResumo(r);
}

void TFHistoricoCli::MostraResumo(const TResumoHistorico& r)
{
    // Must come before the filling below. With a box checked, an empty summary then leaves the
    // purchase labels blank.
    if (CheckPedido->isChecked() || CheckOrcamento->isChecked())
        LimpaCompras();
    if (!r.compras.vazio) {
        // Same order as kCompras, so that the index pairs each purchase with its three labels.
        const TCompra* compras[] = {&r.compras.primeira, &r.compras.ultima, &r.compras.maior};
        for (int i = 0; i < kCompras.size(); ++i) {
            valores_.value(T("Data") + kCompras[i])->setText(compras[i]->data.toString(T("dd/MM/yyyy")));
            valores_.value(T("Codigo") + kCompras[i])->setText(compras[i]->codigo);
            valores_.value(T("Valor") + kCompras[i])->setText(Dinheiro(compras[i]->total));
        }
        valores_.value(T("TotalCompra"))->setText(Dinheiro(r.compras.total));
        valores_.value(T("TotalPedidos"))->setText(QString::number(r.compras.quantidade));
        valores_.value(T("MediaPedidos"))->setText(Dinheiro(r.compras.media));
    }
    if (r.temMedia) {
        // Title and figure are written together, so the label names the average that was
        // calculated: a legend of "Média (3 meses)" appears as "Média (3 meses):".
        LbMediaMensal->setText(r.media.legenda + QLatin1Char(':'));
        valores_.value(T("MediaMensal"))->setText(Dinheiro(r.media.valor));
    }
    // Written without a condition, so a customer with no late documents shows 0 for both figures.
    valores_.value(T("MediaAtraso"))->setText(QString::number(r.atrasos.media));
    valores_.value(T("MaiorAtraso"))->setText(QString::number(r.atrasos.maior));
    valores_.value(T("Documento"))->setText(r.documentoMaiorAtraso);
    valores_.value(T("Protestado"))->setText(r.protestado ? T("Sim") : T("Não"));
    valores_.value(T("Cartorio"))->setText(r.pagouCartorio ? T("Sim") : T("Não"));
}

// The average kind is the installation's, not the customer's: no right is asked.
void TFHistoricoCli::AlteraMedia(bool tresMeses)
{
    // Needs historico_ but no customer: without one the setting is still changed, and
    // CarregaHistorico returns at its own Pronto() test. With one, the reload lets the summary
    // follow the new setting.
    if (!historico_)
        return;
    if (Executa([&] { historico_->AlteraMedia3Meses(tresMeses); }))
        CarregaHistorico();
}

void TFHistoricoCli::MontaReceber()
{
    FichaVencimentos = new QWidget;
    FichaVencimentos->setObjectName(T("FichaVencimentos"));
    PageHistorico->addTab(FichaVencimentos, T("Vencimentos"));
    GridVencCli = NovaGrade(FichaVencimentos, "GridVencCli");
    LbTotalGeral = new QLabel(FichaVencimentos);
    LbTotalGeral->setObjectName(T("LbTotalGeral"));
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(T("Total Geral -->"), FichaVencimentos));
    total->addWidget(LbTotalGeral);
    auto* layout = new QVBoxLayout(FichaVencimentos);
    layout->addWidget(GridVencCli, 1);
    layout->addLayout(total);
    auto* anotacoes = new QAction(T("&Exibir Anotações"), GridVencCli);
    anotacoes->setObjectName(T("ExibirAnotacoes1"));
    GridVencCli->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The action is a child of the grid and appears in its right-click menu. It carries no row of
    // its own, so its handler works on the grid's current row.
    GridVencCli->addAction(anotacoes);
    connect(anotacoes, &QAction::triggered, this, &TFHistoricoCli::ExibeAnotacoesVencimento);

    FichaMovimentos = new QWidget;
    FichaMovimentos->setObjectName(T("FichaMovimentos"));
    PageHistorico->addTab(FichaMovimentos, T("Movimentos"));
    GridMovCliente = NovaGrade(FichaMovimentos, "GridMovCliente");
    // Stays hidden until CarregaMovimentos first succeeds, and visible from then on.
    GridMovCliente->setVisible(false);
    auto* mov = new QVBoxLayout(FichaMovimentos);
    mov->addWidget(GridMovCliente);
}

void TFHistoricoCli::CarregaVencimentos()
{
    if (!Pronto())
        return;
    double total = 0;
    TGrade grade;
    if (!Executa([&] { grade = historico_->CarregaVencimentos(total); }))
        return;
    // ExibeAnotacoesVencimento uses the grid's row number as an index into these rows, so they are
    // replaced together with the grid and only after a successful query. After a failure, the old
    // grid still matches the old rows.
    vencimentos_ = grade;
    Preenche(GridVencCli, grade);
    LbTotalGeral->setText(Dinheiro(total));
}

void TFHistoricoCli::CarregaMovimentos()
{
    if (!Pronto())
        return;
    TGrade grade;
    if (!Executa([&] { grade = historico_->CarregaMovimentos(); }))
        return;
    Preenche(GridMovCliente, grade);
    GridMovCliente->setVisible(true);
}

void TFHistoricoCli::ExibeAnotacoesVencimento()
{
    const int linha = GridVencCli->currentIndex().row();
    // Row -1 means that nothing is selected. The upper bound covers a grid row with no counterpart
    // in vencimentos_.
    if (!historico_ || linha < 0 || linha >= vencimentos_.linhas.NumLinhas())
        return;
    const TLinhasSql& l = vencimentos_.linhas;
    // Declared outside the lambda so that the modal window opens only after Executa has returned:
    // the query is then finished, and nothing raised while the window is open is caught as a
    // failed load.
    QString texto;
    if (Executa([&] {
            texto =
                historico_->AnotacoesDocumento(l.Valor(linha, T("Emp")).toString(), l.Valor(linha, T("TD")).toString(),
                                               l.Valor(linha, T("Documento")).toString());
        }))
        MostraAnotacoes(texto);
}

#undef T // the shorthand ends with this file, not with its unity batch
