/*
 * Lets the operator pick a subsidised price row and writes it into the sale item once confirmed.
 * InformaSubsidio prepares the rules, the lists and the grid, runs the dialog and then reads the
 * chosen row. Meanwhile a change in a list is first told to regras_, which answers with an effect
 * that Aplica carries out on the controls before reloading the prices. A row counts as chosen only
 * after the grid has had the focus, which escolhido_ records. regras_ is empty until Prepara runs,
 * so no list handler may run before that.
 */
#include "services/forms/SubsidioCel.h"

#include "closing/kit/CodeLookup.h"
#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"
#include "services/PrecosGrade.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using namespace subsidio;

namespace {

// The selected price row once the grid is entered (0xF4EDEA as blue, green, red).
const QColor kCorLinhaSelecionada(0xEA, 0xED, 0xF4);
constexpr int kLinhasVisiveis = 7;

// Given items, the list starts on the first one, because filling an empty combo box selects index
// 0; without items nothing is current.
QComboBox* Lista(QWidget* pai, const char* nome, const QStringList& itens = {})
{
    auto* lista = new QComboBox(pai);
    lista->setObjectName(QLatin1String(nome));
    lista->addItems(itens);
    return lista;
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(QLatin1String(nome));
    return rotulo;
}

} // namespace

TFSubsidioCel::TFSubsidioCel(QWidget* parent) : PosDialog(parent), grade_(new TPrecosGrade(this))
{
    setObjectName(QStringLiteral("FSubsidioCel"));
    setWindowTitle(QStringLiteral("Selecione o Subsidio .:"));
    CriaControles();
    CriaLayout();
    // Connected only after CriaControles has filled the fixed lists: filling them changes their
    // index, and the handlers would then use regras_ while it is still empty.
    connect(Operacao, &QComboBox::currentIndexChanged, this, &TFSubsidioCel::OperacaoClick);
    connect(MostraTabela, &QComboBox::currentIndexChanged, this, &TFSubsidioCel::MostraTabelaChange);
    connect(TipoPreco, &QComboBox::currentIndexChanged, this, &TFSubsidioCel::TipoPrecoChange);
    connect(MostraPromocao, &QComboBox::currentIndexChanged, this, &TFSubsidioCel::MostraPromocaoChange);
    connect(GridSubsidio, &QTableView::doubleClicked, this, &TFSubsidioCel::Ok);
    connect(BtOk, &QPushButton::clicked, this, &TFSubsidioCel::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &TFSubsidioCel::reject);
    GridSubsidio->installEventFilter(this);
}

void TFSubsidioCel::CriaControles()
{
    PanelProduto = Rotulo(this, "PanelProduto", {});
    // Created before the lists and labels below, which take it as their parent.
    PanelOperacao = new QWidget(this);
    PanelOperacao->setObjectName(QStringLiteral("PanelOperacao"));
    Operacao = Lista(PanelOperacao, "Operacao");
    LbTabela = Rotulo(PanelOperacao, "LbTabela", QStringLiteral("Tabela"));
    MostraTabela = Lista(PanelOperacao, "MostraTabela", {kTabelaPadrao, kTabelaTradeIn});
    LbPromocao = Rotulo(PanelOperacao, "LbPromocao", QStringLiteral("Promoção"));
    MostraPromocao = Lista(PanelOperacao, "MostraPromocao");
    LbTipoPreco = Rotulo(PanelOperacao, "LbTipoPreco", QStringLiteral("Tipo Preço"));
    TipoPreco = Lista(PanelOperacao, "TipoPreco", {kAVista, kAPrazo});
    CkClaroTeste = new QCheckBox(PanelOperacao);
    CkClaroTeste->setObjectName(QStringLiteral("CkClaroTeste"));
    GridSubsidio = new QTableView(this);
    GridSubsidio->setObjectName(QStringLiteral("GridSubsidio"));
    GridSubsidio->setModel(grade_);
    GridSubsidio->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridSubsidio->setSelectionMode(QAbstractItemView::SingleSelection);
    GridSubsidio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSubsidio->verticalHeader()->hide();
    GridSubsidio->setWordWrap(false);
    GridSubsidio->setMinimumWidth(520);
    // Room for the visible rows plus one more for the column header, and the frame at top and
    // bottom. With rows of 30 pixels and a frame of 1, the height is 30 * 8 + 2 = 242.
    const int altura = GridSubsidio->verticalHeader()->defaultSectionSize();
    GridSubsidio->setFixedHeight(altura * (kLinhasVisiveis + 1) + 2 * GridSubsidio->frameWidth());
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F4 - &Ok"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
}

void TFSubsidioCel::CriaLayout()
{
    auto* painel = new QGridLayout(PanelOperacao);
    painel->addWidget(Rotulo(PanelOperacao, "LbOperacao", QStringLiteral("Operação")), 0, 0);
    painel->addWidget(Operacao, 0, 1);
    painel->addWidget(LbTabela, 1, 0);
    painel->addWidget(MostraTabela, 1, 1);
    painel->addWidget(LbPromocao, 2, 0);
    painel->addWidget(MostraPromocao, 2, 1);
    painel->addWidget(LbTipoPreco, 3, 0);
    painel->addWidget(TipoPreco, 3, 1);
    painel->addWidget(CkClaroTeste, 4, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelProduto);
    layout->addWidget(PanelOperacao);
    layout->addWidget(GridSubsidio);
    layout->addLayout(botoes);
}

bool TFSubsidioCel::InformaSubsidio(TProduto& item, const QString& codServico)
{
    Prepara(item, codServico);
    if (!Executa())
        return false;
    // Read after closing, which works because neither closing nor the loss of focus clears
    // escolhido_ or the grid's current row.
    const std::optional<TLinhaPreco> linha = LinhaEscolhida();
    if (!linha)
        return false;
    // isHidden reports only an explicit hide, so it still tells whether the promotion list was
    // offered; isVisible would be false for every control once the window has closed.
    regras_->Grava(item, *linha, CkClaroTeste->isChecked(), produtoChip_, !MostraPromocao->isHidden());
    return true;
}

// Order matters here: Recarrega reads referencia_, codServico_ and dataMovimento_, and both the
// first load and MontaPainel need regras_, so all of these are set first. The item is only read;
// it changes in InformaSubsidio after confirmation.
void TFSubsidioCel::Prepara(const TProduto& item, const QString& codServico)
{
    const TParamsEcf& p = *ParamsEcf();
    PanelProduto->setText(item.GetDescricao());
    referencia_ = item.GetReferencia();
    codServico_ = codServico;
    produtoChip_ = item.EhChip(p.ParaWEB.ProdutosChip);
    dataMovimento_ = ImpressoraFiscal()->DataMovimento();
    regras_.emplace(p.GetNomeOperadora(), p.ParaWEB.UFOperadora, p.ParaWEB2.ExibeClaroTeste, p.Filiais.Tabela);
    grade_->DefineMascara(MascaraValor(p.LocalConfig.NDECIMAISVALOR));
    const QString legenda = LegendaTeste(regras_->Operadora());
    if (!legenda.isEmpty())
        CkClaroTeste->setText(legenda);
    Recarrega(regras_->CargaInicial());
    MontaPainel();
    CkClaroTeste->setChecked(false);
    // Comes after MontaPainel, so the parameter has the last word over whatever visibility the
    // opening effect gave the box.
    CkClaroTeste->setVisible(p.ParaWEB2.ExibeClaroTeste);
    escolhido_ = false;
}

void TFSubsidioCel::MontaPainel()
{
    {
        // Clearing and refilling would otherwise run OperacaoClick and reload the prices at each
        // index change. The block ends with this scope, and the opening state is applied once,
        // through Inicio(), below.
        const QSignalBlocker bloqueio(Operacao);
        Operacao->clear();
        Operacao->addItems(regras_->Operacoes());
        Operacao->setCurrentIndex(0);
    }
    const bool claro = regras_->MostraControlesClaro();
    for (QWidget* w : {static_cast<QWidget*>(LbTabela), static_cast<QWidget*>(MostraTabela),
                       static_cast<QWidget*>(LbPromocao), static_cast<QWidget*>(MostraPromocao)})
        w->setVisible(claro);
    // The price kind needs both conditions: the table and promotion controls are shown and
    // PrecoParcela is "S".
    const bool tipoPreco = claro && ParamsEcf()->ParaWEB.PrecoParcela == QLatin1String("S");
    LbTipoPreco->setVisible(tipoPreco);
    TipoPreco->setVisible(tipoPreco);
    PanelOperacao->setFixedHeight(AlturaPainel(regras_->Operadora()));
    Aplica(regras_->Inicio());
}

void TFSubsidioCel::OperacaoClick()
{
    // The rules must learn the new value before they are asked for its effect; the other three
    // list handlers keep the same order.
    regras_->DefineOperacao(Operacao->currentText());
    Aplica(regras_->CliqueOperacao());
}

void TFSubsidioCel::MostraTabelaChange()
{
    regras_->DefineTabela(MostraTabela->currentText());
    Aplica(regras_->MudaTabela());
}

void TFSubsidioCel::TipoPrecoChange()
{
    regras_->DefineTipoPreco(TipoPreco->currentText());
    Aplica(regras_->MudaTipoPreco());
}

void TFSubsidioCel::MostraPromocaoChange()
{
    // With no promotion selected, the text is empty and the missing data converts to 0, the same
    // pair that LimpaPromocao passes.
    regras_->DefinePromocao(MostraPromocao->currentText(), MostraPromocao->currentData().toInt());
    Aplica(regras_->EscolhePromocao());
}

// Carries out one answer of the rules, with the price reload last, once the controls are settled.
// Mantem leaves the promotion controls as they are, Habilita enables them, and LimpaDesabilita
// empties the choice and then disables them.
void TFSubsidioCel::Aplica(const TRegrasSubsidioCel::Efeito& efeito)
{
    using P = TRegrasSubsidioCel::EstadoPromocao;
    if (efeito.promocao == P::LimpaDesabilita)
        LimpaPromocao();
    const bool habilita = efeito.promocao == P::Habilita;
    if (efeito.promocao != P::Mantem) {
        LbPromocao->setEnabled(habilita);
        MostraPromocao->setEnabled(habilita);
    }
    if (efeito.preencheListaPromocoes)
        PreenchePromocoes();
    if (efeito.desmarcaTeste)
        CkClaroTeste->setChecked(false);
    // An unset value leaves the box's visibility alone, which differs from a set value of false.
    if (efeito.testeVisivel)
        CkClaroTeste->setVisible(*efeito.testeVisivel);
    Recarrega(efeito.recarga);
}

void TFSubsidioCel::LimpaPromocao()
{
    // Aplica is already running, so the change signal is held back to avoid entering it again; the
    // rules are therefore told directly that no promotion is chosen.
    const QSignalBlocker bloqueio(MostraPromocao);
    MostraPromocao->setCurrentIndex(-1);
    regras_->DefinePromocao({}, 0);
}

// The refilled list keeps the promotion that was chosen, when it is still offered.
void TFSubsidioCel::PreenchePromocoes()
{
    // Taken before clear() discards it. The first entry added to the empty list becomes current by
    // itself, so the last line always sets the index: the old key's place, or -1 when there was no
    // key or it is no longer offered.
    const QVariant chave = MostraPromocao->currentData();
    const QSignalBlocker bloqueio(MostraPromocao);
    MostraPromocao->clear();
    for (const CodeLookup::Linha& linha : LinhasDoLookup(DmPdvFisc()->ConfiguraLookupPromocoes()))
        MostraPromocao->addItem(linha.descricao, linha.chave.toInt());
    MostraPromocao->setCurrentIndex(chave.isValid() ? MostraPromocao->findData(chave) : -1);
}

void TFSubsidioCel::Recarrega(const TRecargaPrecos& recarga)
{
    QAbstractItemModel* precos = AbrePrecos(*DmPdvFisc(), recarga, referencia_, dataMovimento_, codServico_);
    // Setting the source again resets the grid's model, so it is done only when AbrePrecos returns
    // a different one.
    if (grade_->sourceModel() != precos)
        grade_->setSourceModel(precos);
    for (int coluna = 0; coluna < grade_->columnCount(); ++coluna) {
        // The header is read from the source with the grid's column number, so grade_ must keep
        // the source's column order. A column with a blank header stays hidden even if it is one
        // of the three wanted.
        const QString campo = grade_->sourceModel()->headerData(coluna, Qt::Horizontal).toString();
        const bool mostra = grade_->Coluna(QStringLiteral("CodTVenda")) == coluna
                            || grade_->Coluna(QStringLiteral("Descricao")) == coluna
                            || grade_->Coluna(QStringLiteral("Preco")) == coluna;
        GridSubsidio->setColumnHidden(coluna, !mostra || campo.isEmpty());
        // The sale kind's description takes the room left; code and price need little.
        GridSubsidio->horizontalHeader()->setSectionResizeMode(
            coluna, grade_->Coluna(QStringLiteral("Descricao")) == coluna ? QHeaderView::Stretch
                                                                          : QHeaderView::ResizeToContents);
    }
    // Like a data set's cursor, the grid stands on the first row of a new list.
    if (grade_->rowCount() > 0)
        GridSubsidio->setCurrentIndex(grade_->index(0, grade_->Coluna(QStringLiteral("CodTVenda"))));
}

// Entering the grid chooses its current row; an empty grid chooses nothing.
void TFSubsidioCel::EntraNaGrade()
{
    QPalette paleta = GridSubsidio->palette();
    paleta.setColor(QPalette::Highlight, kCorLinhaSelecionada);
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    GridSubsidio->setPalette(paleta);
    // Only Prepara lowers this again. If the prices are reloaded later, the row then current
    // counts as chosen.
    escolhido_ = true;
}

std::optional<TLinhaPreco> TFSubsidioCel::LinhaEscolhida() const
{
    if (!escolhido_ || !grade_->sourceModel())
        return std::nullopt;
    // The grid's row number is used directly on the source model, which holds only while grade_
    // neither sorts nor filters rows.
    return LinhaPreco(*grade_->sourceModel(), GridSubsidio->currentIndex().row());
}

bool TFSubsidioCel::PodeConfirmar()
{
    const auto recusa = regras_->ConfereOk(LinhaEscolhida(), produtoChip_);
    if (!recusa)
        return true;
    MostraMensagem(recusa->mensagem, recusa->tipo);
    // Giving the grid the focus also runs EntraNaGrade through the event filter, so the next
    // attempt finds the current row chosen.
    if (recusa->focoNaGrade)
        GridSubsidio->setFocus();
    return false;
}

bool TFSubsidioCel::eventFilter(QObject* alvo, QEvent* evento)
{
    // The event is not consumed, so the grid still handles its own focus change.
    if (alvo == GridSubsidio && evento->type() == QEvent::FocusIn)
        EntraNaGrade();
    // Keys meant for an open drop-down go on to the base class, since the popup is a window of its
    // own.
    if (evento->type() == QEvent::KeyPress && qobject_cast<QWidget*>(alvo)
        && static_cast<QWidget*>(alvo)->window() == this) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (EhEnter(tecla) && TrataEnter())
            return true;
        if ((tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete) && focusWidget() == MostraPromocao) {
            // Signals stay on here, unlike in LimpaPromocao, so MostraPromocaoChange tells the
            // rules and reloads the prices.
            MostraPromocao->setCurrentIndex(-1);
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

// Enter drops the next list down where the operator goes on choosing, and leaving the grid
// confirms; elsewhere it only moves on.
bool TFSubsidioCel::TrataEnter()
{
    QWidget* foco = focusWidget();
    QComboBox* seguinte = nullptr;
    // From Operacao with the table list hidden, no next list is found and the method returns
    // false, leaving Enter to the base class. From the table list, the promotion opens only
    // outside trade-in and while enabled.
    if (foco == Operacao && !MostraTabela->isHidden())
        seguinte = MostraTabela;
    else if (foco == MostraTabela && !regras_->TradeIn() && MostraPromocao->isEnabled())
        seguinte = MostraPromocao;
    if (seguinte) {
        seguinte->setFocus();
        seguinte->showPopup();
        return true;
    }
    if (foco != GridSubsidio)
        return false;
    Ok();
    return true;
}

void TFSubsidioCel::done(int resultado)
{
    BtCancelar->setFocus();
    PosDialog::done(resultado);
}

void RegistraSubsidioCel()
{
    Dialogos::InformaSubsidio.Registra([](TProduto& item, const QString& codServico) {
        // Each call builds its own dialog, so no choice passes from one item to the next.
        TFSubsidioCel dialogo(QApplication::activeWindow());
        return dialogo.InformaSubsidio(item, codServico);
    });
}
