// The frame's other tabs: sales, quotes, cheques, credits, exchanges, invoices, notes and
// photos.
#include "closing/historico/forms/HistoricoCliFrame.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using namespace historico;

namespace {

#define T QStringLiteral

// addTab takes ownership of the parentless page and appends it, so the order of the calls fixes
// the tab indexes.
QWidget* NovaAba(QTabWidget* paginas, const char* nome, const QString& titulo)
{
    auto* aba = new QWidget;
    aba->setObjectName(QLatin1String(nome));
    paginas->addTab(aba, titulo);
    return aba;
}

QTabWidget* NovasPaginas(QWidget* pai, const char* nome)
{
    auto* p = new QTabWidget(pai);
    p->setObjectName(QLatin1String(nome));
    return p;
}

QLabel* Total(QWidget* pai, const char* nome)
{
    auto* r = new QLabel(pai);
    r->setObjectName(QLatin1String(nome));
    r->setMinimumWidth(100);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

// A shown widget's own show event, without subclassing it.
class AoMostrar : public QObject {
public:
    // The filter is a child of the widget it watches and is deleted with it, which is why callers
    // can write new and drop the pointer.
    AoMostrar(QWidget* alvo, std::function<void()> acao) : QObject(alvo), acao_(std::move(acao))
    {
        alvo->installEventFilter(this);
    }
    // Show arrives each time the page becomes visible, so the action is repeated on every visit.
    // Returning false lets the event go on to the page itself.
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

// The sales totals' own mask.
QString Texto(double valor)
{
    return FormataMascaraBr(T("####0.00"), valor);
}

} // namespace

// A tab of headers and their items on two sub-tabs, under a check box that filters them.
TFHistoricoCli::TCabecalhoItens TFHistoricoCli::MontaCabecalhoItens(QWidget* aba, const TNomesCabecalhoItens& n)
{
    // The pointers returned own nothing: the widgets belong to aba and its sub-pages. Connecting
    // the signals is left to the caller, who must first store the parts in the members that the
    // slots read.
    TCabecalhoItens partes;
    partes.paginas = NovasPaginas(aba, n.paginas);
    // The headers must be added first: the loaders take sub-tab 0 as the list and the other one as
    // the items.
    QWidget* cabecalhos = NovaAba(partes.paginas, n.abaCabecalhos, n.tituloCabecalhos);
    QWidget* itens = NovaAba(partes.paginas, n.abaItens, n.tituloItens);
    partes.cabecalhos = NovaGrade(cabecalhos, n.gradeCabecalhos);
    partes.itens = NovaGrade(itens, n.gradeItens);
    (new QVBoxLayout(cabecalhos))->addWidget(partes.cabecalhos);
    (new QVBoxLayout(itens))->addWidget(partes.itens);
    partes.caixa = new QCheckBox(n.tituloCaixa, aba);
    partes.caixa->setObjectName(QLatin1String(n.caixa));
    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(partes.caixa);
    layout->addWidget(partes.paginas, 1);
    return partes;
}

void TFHistoricoCli::MontaVendas()
{
    FichaVendas = NovaAba(PageHistorico, "FichaVendas", T("Vendas"));
    DBGrid1 = NovaGrade(FichaVendas, "DBGrid1");
    LbTotVendido = Total(FichaVendas, "LbTotVendido");
    LbTotVendidoFat = Total(FichaVendas, "LbTotVendidoFat");
    auto* totais = new QHBoxLayout;
    totais->addWidget(new QLabel(T("Total -->"), FichaVendas));
    totais->addWidget(LbTotVendido);
    totais->addWidget(new QLabel(T("Total Faturado -->"), FichaVendas));
    totais->addWidget(LbTotVendidoFat);
    totais->addWidget(
        new QLabel(T("<=(OBS: neste total não são considerados descontos em valor no pedido)"), FichaVendas));
    totais->addStretch();
    auto* layout = new QVBoxLayout(FichaVendas);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totais);
}

void TFHistoricoCli::CarregaVendas()
{
    if (!Pronto())
        return;
    // Both totals are filled by reference during the query and reach the labels only after it
    // succeeded, so the grid and its totals change together or not at all.
    double total = 0, faturado = 0;
    TGrade grade;
    if (!Executa([&] { grade = historico_->CarregaVendas(total, faturado); }))
        return;
    Preenche(DBGrid1, grade);
    LbTotVendido->setText(Texto(total));
    LbTotVendidoFat->setText(Texto(faturado));
}

void TFHistoricoCli::MontaOrcamentos()
{
    FichaOrcamento = NovaAba(PageHistorico, "FichaOrcamento", T("Orçamentos"));
    // The values follow the field order of TNomesCabecalhoItens. Most are plain strings, so two
    // swapped entries would still compile and show up only as wrong names or titles.
    const TCabecalhoItens partes = MontaCabecalhoItens(
        FichaOrcamento, {"PageOrcamento", "TabOrcamentos", T("Orçamentos"), "GridOrcamento", "TabItensOrcamento",
                         T("Itens orçamentos"), "GirdItens", "ListarOrcamento", T("Listar Orçamentos já Baixados")});
    PageOrcamento = partes.paginas;
    GridOrcamento = partes.cabecalhos;
    GirdItens = partes.itens;
    ListarOrcamento = partes.caixa;
    // The slot takes no parameters, so Qt drops the bool and the int that these signals carry;
    // CarregaOrcamentos reads the check box and the sub-tab itself. The sub-tabs were added before
    // this point, so creating them triggers no load.
    connect(ListarOrcamento, &QCheckBox::clicked, this, &TFHistoricoCli::CarregaOrcamentos);
    connect(PageOrcamento, &QTabWidget::currentChanged, this, &TFHistoricoCli::CarregaOrcamentos);
    connect(GridOrcamento, &QTableView::doubleClicked, this, &TFHistoricoCli::GridOrcamentoDblClick);
}

// Serves both sub-tabs: on the first it reloads the list of quotes, on the second the items of the
// quote selected in that list.
void TFHistoricoCli::CarregaOrcamentos()
{
    if (!Pronto())
        return;
    // -1 when no quote is selected. Reloading the list clears the model and the selection with it,
    // so the items sub-tab then has nothing to query until a row is chosen again.
    const int linha = GridOrcamento->currentIndex().row();
    if (PageOrcamento->currentIndex() == 0) {
        TGrade grade;
        if (!Executa([&] { grade = historico_->CarregaOrcamentos(ListarOrcamento->isChecked()); }))
            return;
        // Kept in step with the grid, because a grid row number is used as an index into
        // orcamentos_.linhas. Both are replaced only after a successful load.
        orcamentos_ = grade;
        Preenche(GridOrcamento, grade);
        return;
    }
    TGrade grade;
    // Without a selected row the query is skipped and the items grid stays as it was.
    if (linha >= 0 && Executa([&] {
            grade = historico_->ItensOrcamento(orcamentos_.linhas.Valor(linha, T("CODEMPRESA")).toString(),
                                               orcamentos_.linhas.Valor(linha, T("CODORC")).toString());
        }))
        Preenche(GirdItens, grade);
}

// Differs from changing the sub-tab by hand: the items come from ItensOrcamentoDoCliente, which
// also receives the state of the check box. They are loaded first, and the sub-tab changes only if
// that succeeded.
void TFHistoricoCli::GridOrcamentoDblClick()
{
    const int linha = GridOrcamento->currentIndex().row();
    if (!Pronto() || linha < 0 || linha >= orcamentos_.linhas.NumLinhas())
        return;
    TGrade grade;
    if (!Executa([&] {
            grade = historico_->ItensOrcamentoDoCliente(orcamentos_.linhas.Valor(linha, T("CODEMPRESA")).toString(),
                                                        orcamentos_.linhas.Valor(linha, T("CODORC")).toString(),
                                                        ListarOrcamento->isChecked());
        }))
        return;
    Preenche(GirdItens, grade);
    // Unblocked, the change would run CarregaOrcamentos, whose ItensOrcamento rows would replace
    // the ones just loaded.
    const QSignalBlocker bloqueio(PageOrcamento);
    PageOrcamento->setCurrentIndex(1);
}

void TFHistoricoCli::MontaCheques()
{
    FichaChegues = NovaAba(PageHistorico, "FichaChegues", T("Cheques"));
    PageCheques = NovasPaginas(FichaChegues, "PageCheques");
    const char* nomes[] = {"TabAmbos", "TabBaixados", "TabNaoBaixados", "TabDevolvidos"};
    const QStringList titulos{T("Ambos"), T("Baixados"), T("Não Baixados"), T("Devolvidos")};
    // The index ties everything together: name, title, grid, total label and the SubAbaCheques
    // value asked for in SomaCheques, with 3 as the returned cheques. A page added or moved has to
    // be changed in all of these places.
    for (int i = 0; i < 4; ++i) {
        QWidget* aba = NovaAba(PageCheques, nomes[i], titulos[i]);
        // append() returns the temporary array itself, which lives to the end of the statement, so
        // constData() stays valid while NovaGrade copies the name. With i = 2 the grid is called
        // GridCheques2.
        QTableView* grade = NovaGrade(aba, QByteArray("GridCheques").append(QByteArray::number(i)).constData());
        // Stays hidden until SomaCheques has completed a load.
        grade->setVisible(false);
        QLabel* total = Total(aba, QByteArray("LbTotalCheques").append(QByteArray::number(i)).constData());
        auto* linha = new QHBoxLayout;
        linha->addStretch();
        linha->addWidget(new QLabel(i == 0 ? T("Total Geral >>") : T("Total >>"), aba));
        linha->addWidget(total);
        auto* layout = new QVBoxLayout(aba);
        layout->addWidget(grade, 1);
        layout->addLayout(linha);
        gradesCheques_ << grade;
        totaisCheques_ << total;
    }
    (new QVBoxLayout(FichaChegues))->addWidget(PageCheques);
    // Connected after the loop, so that adding the first page does not start a query.
    connect(PageCheques, &QTabWidget::currentChanged, this, &TFHistoricoCli::SomaCheques);
}

// The column probe runs at the first visit, with or without a customer; the rows only
// with one.
void TFHistoricoCli::SomaCheques()
{
    if (!historico_)
        return;
    bool devolvidos = false;
    if (!Executa([&] { devolvidos = historico_->TemDevolvidos(); }))
        return;
    // Has to come before the current index is read: hiding the page in front makes Qt select
    // another one.
    PageCheques->setTabVisible(3, devolvidos);
    if (codigo_.isEmpty())
        return;
    // currentIndex() is -1 when no page is current; the lower bound keeps it usable as an index
    // into the lists below.
    const int aba = qMax(0, PageCheques->currentIndex());
    TGrade grade;
    if (!Executa([&] { grade = historico_->CarregaCheques(SubAbaCheques(aba), totalCheques_); }))
        return;
    Preenche(gradesCheques_[aba], grade);
    totaisCheques_[aba]->setText(Dinheiro(totalCheques_));
    // Only the sub-tab in front was queried, but the other grids are revealed too and fill when
    // their sub-tab is chosen. Without returned cheques, grids 0 to 2 appear and grid 3 stays
    // hidden.
    for (int i = 0; i < gradesCheques_.size(); ++i)
        gradesCheques_[i]->setVisible(i < 3 || devolvidos);
}

void TFHistoricoCli::MontaOutras()
{
    PageCredito = NovaAba(PageHistorico, "PageCredito", T("Crédito"));
    GridCredito = NovaGrade(PageCredito, "GridCredito");
    CredGer = Total(PageCredito, "CredGer");
    CredApv = Total(PageCredito, "CredApv");
    CredDis = Total(PageCredito, "CredDis");
    auto* totais = new QHBoxLayout;
    totais->addWidget(new QLabel(T("Total Gerado"), PageCredito));
    totais->addWidget(CredGer);
    totais->addWidget(new QLabel(T("Total Aproveitado"), PageCredito));
    totais->addWidget(CredApv);
    totais->addWidget(new QLabel(T("Disponível"), PageCredito));
    totais->addWidget(CredDis);
    totais->addStretch();
    auto* credito = new QVBoxLayout(PageCredito);
    credito->addWidget(GridCredito, 1);
    credito->addLayout(totais);
    // This is the tab's only trigger for loading, since FHistoricoCliChange has no branch for it.
    // The page owns the object, so no pointer is kept.
    new AoMostrar(PageCredito, [this] { PageCreditoShow(); });

    Trocas = NovaAba(PageHistorico, "Trocas", T("Trocas"));
    GridTrocas = NovaGrade(Trocas, "GridTrocas");
    (new QVBoxLayout(Trocas))->addWidget(GridTrocas);
    new AoMostrar(Trocas, [this] { TrocasShow(); });
}

void TFHistoricoCli::PageCreditoShow()
{
    if (!Pronto())
        return;
    double gerado = 0, aproveitado = 0;
    TGrade grade;
    if (!Executa([&] { grade = historico_->CarregaCreditos(gerado, aproveitado); }))
        return;
    Preenche(GridCredito, grade);
    CredGer->setText(Dinheiro(gerado));
    CredApv->setText(Dinheiro(aproveitado));
    // The available credit is not queried but derived from the two totals: 500 generated and 120
    // used show 380. It turns negative if more was used than generated.
    CredDis->setText(Dinheiro(gerado - aproveitado));
}

void TFHistoricoCli::TrocasShow()
{
    if (!Pronto())
        return;
    TGrade grade;
    if (Executa([&] { grade = historico_->CarregaTrocas(); }))
        Preenche(GridTrocas, grade);
}

void TFHistoricoCli::MontaNotas()
{
    FichaNf = NovaAba(PageHistorico, "FichaNf", T("NF's"));
    const TCabecalhoItens partes =
        MontaCabecalhoItens(FichaNf, {"PageNF", "TabNotas", T("Notas Fiscais"), "GridCabec", "TabItensNota", T("Itens"),
                                      "GridItens", "CkNfCanc", T("Exibir Nf's Canceladas")});
    PageNF = partes.paginas;
    GridCabec = partes.cabecalhos;
    GridItens = partes.itens;
    CkNfCanc = partes.caixa;
    connect(CkNfCanc, &QCheckBox::clicked, this, &TFHistoricoCli::CarregaNotasFiscais);
    connect(PageNF, &QTabWidget::currentChanged, this, &TFHistoricoCli::CarregaNotasFiscais);
    connect(GridCabec, &QTableView::doubleClicked, this, &TFHistoricoCli::GridCabecDblClick);
    auto* anotacoes = new QAction(T("&Exibir Anotações"), GridCabec);
    anotacoes->setObjectName(T("ExibirAnotacoesNf"));
    // With this policy Qt builds the right-click menu from the grid's own actions, so adding the
    // action is enough and no QMenu is needed.
    GridCabec->setContextMenuPolicy(Qt::ActionsContextMenu);
    GridCabec->addAction(anotacoes);
    connect(anotacoes, &QAction::triggered, this, &TFHistoricoCli::ExibeAnotacoesNota);

    PageObs = NovaAba(PageHistorico, "PageObs", T("Observação"));
    // CarregaCliente writes the text along with the customer's heading, so selecting this tab
    // queries nothing.
    Observacao = new QPlainTextEdit(PageObs);
    Observacao->setObjectName(T("Observacao"));
    Observacao->setReadOnly(true);
    (new QVBoxLayout(PageObs))->addWidget(Observacao);
}

void TFHistoricoCli::CarregaNotasFiscais()
{
    if (!Pronto())
        return;
    TGrade grade;
    if (PageNF->currentIndex() == 0) {
        if (!Executa([&] { grade = historico_->CarregaNotasFiscais(CkNfCanc->isChecked()); }))
            return;
        // Holds the rows behind the grid. The items query and the notes window both find their
        // invoice here by grid row number, so it must change together with the grid.
        notas_ = grade;
        Preenche(GridCabec, grade);
        return;
    }
    const int linha = GridCabec->currentIndex().row();
    // Covers a list with nothing selected (-1) and a row that notas_ does not hold; the items grid
    // then keeps its rows.
    if (linha < 0 || linha >= notas_.linhas.NumLinhas())
        return;
    if (Executa([&] {
            // An invoice is identified by company, number and series together; the number alone is
            // not what the query is given.
            grade = historico_->ItensNotaFiscal(notas_.linhas.Valor(linha, T("codempresa")).toString(),
                                                notas_.linhas.Valor(linha, T("numnf")).toString(),
                                                notas_.linhas.Valor(linha, T("serie")).toString());
        }))
        Preenche(GridItens, grade);
}

// Here the signals stay on, unlike in GridOrcamentoDblClick: the double click has made the row
// current, and CarregaNotasFiscais reads that row when the sub-tab changes.
void TFHistoricoCli::GridCabecDblClick()
{
    if (GridCabec->currentIndex().row() < 0)
        return;
    PageNF->setCurrentIndex(1); // its change loads the items
}

// The text came with the invoice list, so the window opens without another query; the notes of a
// due date, by contrast, are fetched on request.
void TFHistoricoCli::ExibeAnotacoesNota()
{
    const int linha = GridCabec->currentIndex().row();
    if (linha < 0 || linha >= notas_.linhas.NumLinhas())
        return;
    MostraAnotacoes(notas_.linhas.Valor(linha, T("anotacoes")).toString());
}

void TFHistoricoCli::MontaFotos()
{
    PageFotos = NovaAba(PageHistorico, "PageFotos", T("Fotos"));
    auto* painel = new QWidget(PageFotos);
    painel->setObjectName(T("PnImagem"));
    painel->setStyleSheet(T("background: black;"));
    Imagem = new QLabel(painel);
    Imagem->setObjectName(T("Imagem"));
    Imagem->setAlignment(Qt::AlignCenter);
    Imagem->setMinimumSize(200, 150);
    (new QVBoxLayout(painel))->addWidget(Imagem);
    BtAnterior = new QPushButton(T("Anterior"), PageFotos);
    BtAnterior->setObjectName(T("BtAnterior"));
    BtProximo = new QPushButton(T("Próximo"), PageFotos);
    BtProximo->setObjectName(T("BtProximo"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtAnterior);
    botoes->addWidget(BtProximo);
    botoes->addStretch();
    auto* layout = new QVBoxLayout(PageFotos);
    layout->addWidget(painel, 1);
    layout->addLayout(botoes);
    // foto_ is both the position to move from and the place for the answer. If the query throws,
    // the assignment does not happen and the photo on show stays. With no photo to start from, the
    // existe test makes both buttons do nothing.
    connect(BtAnterior, &QPushButton::clicked, this, [this] {
        if (Pronto() && foto_.existe && Executa([this] { foto_ = historico_->FotoAnterior(foto_); }))
            PCarregaImagem();
    });
    connect(BtProximo, &QPushButton::clicked, this, [this] {
        if (Pronto() && foto_.existe && Executa([this] { foto_ = historico_->FotoProxima(foto_); }))
            PCarregaImagem();
    });
}

// Uses historico_ without testing it: FHistoricoCliChange calls this only after Pronto() was true.
// When the customer has no photo, PCarregaImagem still runs and empties the picture.
void TFHistoricoCli::PMostraFotos()
{
    if (Executa([this] { foto_ = historico_->PrimeiraFoto(); }))
        PCarregaImagem();
}

// The back office stores a bitmap or a JPEG; anything else is reported, the picture left empty.
void TFHistoricoCli::PCarregaImagem()
{
    Imagem->clear();
    // Records on the label which photo is meant, or -1 for none. It is set before decoding, so it
    // also holds for an image that cannot be read.
    Imagem->setProperty("sequencia", foto_.existe ? foto_.sequencia : -1);
    if (!foto_.existe)
        return;
    QImage imagem;
    // The second format is tried only when the first fails, and the message appears only when both
    // do.
    if (!imagem.loadFromData(foto_.foto, "BMP") && !imagem.loadFromData(foto_.foto, "JPG")) {
        MostraMensagem(T("Não foi possível carregar a imagem!"), mtInformacao);
        return;
    }
    // The lower bound keeps the target usable even if the label is still smaller than its minimum.
    // The proportions are kept: a photo of 800 by 400 in an area of 400 by 300 becomes 400 by 200.
    const QSize area = Imagem->size().expandedTo(QSize(200, 150));
    Imagem->setPixmap(QPixmap::fromImage(imagem.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

#undef T // the shorthand ends with this file, not with its unity batch
