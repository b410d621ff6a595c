/*
 * Shows the fuellings of one nozzle in a grid where the operator marks rows with the mouse, the
 * space bar or Ctrl+A. The marks live in lista_ and not in the grid: row i of one is row i of the
 * other, and Preenche or PintaLinha repaints from lista_ after a change. Keys are taken in
 * eventFilter before the focused widget sees them, so the space bar marks a row even when a button
 * has the focus. OK closes the dialog when lista_ accepts the selection, whereas a calibration or
 * deletion that succeeds closes it through reject.
 */
#include "fuel/forms/ListaAbastecimento.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/FuncoesNumeros.h"
#include "core/registros/classAbastecimento.h"
#include "fuel/forms/GradeCombustivel.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Marked rows: blue text on light green.
const QColor kTextoMarcado(0x00, 0x00, 0xFF);
const QColor kFundoMarcado(0xA4, 0xFF, 0xD1);

// The current row is drawn in the selection's colours, which would hide the mark of the row
// the operator has just marked: a marked current row keeps the mark's colours, a shade darker.
class MarcaNaLinhaAtual : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        // The base class runs first because it fills in the state and the palette used below.
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // A marked cell is recognised by the background that PintaLinha gave it, so both must go
        // on using kFundoMarcado.
        if (!(opcao->state & QStyle::State_Selected)
            || indice.data(Qt::BackgroundRole).value<QBrush>() != kFundoMarcado)
            return;
        // darker(135) divides the brightness by 1.35, which takes the green component from 255 to
        // about 189.
        opcao->palette.setColor(QPalette::Highlight, kFundoMarcado.darker(135));
        opcao->palette.setColor(QPalette::HighlightedText, kTextoMarcado);
    }
};

// The number columns keep the plain number text and are drawn with thousands: the litres
// with 3 decimals, the amount in reais and cents as the sale shows it.
QString Desenhado(const QString& numero, int coluna)
{
    double valor = 0;
    // Text that cannot be read as a number is drawn as zero.
    if (!TentaLeNumeroBr(numero, valor))
        valor = 0;
    return FormataMascaraBr(coluna == 0 ? QStringLiteral("###,##0.000") : QStringLiteral("###,##0.00"), valor);
}

} // namespace

TFListaAbastecimento::TFListaAbastecimento(const QString& codTanque, const QString& descTanque, const QString& codBico,
                                           const QString& descBico, QWidget* parent)
    : PosDialog(parent), lista_(codTanque, descTanque, codBico, descBico)
{
    setObjectName(QStringLiteral("FListaAbastecimento"));
    setWindowTitle(QStringLiteral("Listagem de abastecimento"));
    // F11 is handled through this setting, which is why TrataTecla has no case for it.
    DefineTeclaOk(Qt::Key_F11);
    auto* layout = new QVBoxLayout(this);
    LblTanque = new QLabel(lista_.TextoTanque(), this);
    LblTanque->setObjectName(QStringLiteral("LblTanque"));
    LblBico = new QLabel(lista_.TextoBico(), this);
    LblBico->setObjectName(QStringLiteral("LblBico"));
    layout->addWidget(LblTanque);
    layout->addWidget(LblBico);
    GrdAbastecimentos =
        NovaGradeCombustivel(this, "GrdAbastecimentos",
                             {QStringLiteral("Litragem"), QStringLiteral("Valor"), QStringLiteral("Data"),
                              QStringLiteral("Hora"), QString(), QString(), QString(), QString()});
    // The hidden columns are the mark's asterisk (4), the discount (5), the unit price (6) and the
    // amount before discount (7). Their positions are repeated in Preenche's list of texts and,
    // for the asterisk, in PintaLinha.
    for (int coluna = 4; coluna < 8; ++coluna)
        GrdAbastecimentos->setColumnHidden(coluna, true);
    GrdAbastecimentos->setItemDelegate(new MarcaNaLinhaAtual(GrdAbastecimentos));
    layout->addWidget(GrdAbastecimentos);
    auto* status =
        new QLabel(QStringLiteral("Dê um \"Duplo Clique\" ou pressione \"Espace\" no abastecimento desejado."), this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto* botoes = new QHBoxLayout;
    // A null acao stands for the button whose work takes two calls and has no method of its own;
    // the loop connects it to a lambda.
    const struct {
        const char* nome;
        QString texto;
        void (TFListaAbastecimento::*acao)();
    } definicoes[] = {
        {"BtnSelecionar", QStringLiteral("F11 - Selecionar"), &PosDialog::Ok},
        {"BtnLimpar", QStringLiteral("F2 - Limpar"), nullptr},
        {"BtnAtualizar", QStringLiteral("F5 - Atualizar"), &TFListaAbastecimento::Recarrega},
        {"BtnAfericao", QStringLiteral("F6 - Aferição"), &TFListaAbastecimento::Afere},
        {"BtnCancelar", QStringLiteral("F3 - Cancelar"), &QDialog::reject},
    };
    for (const auto& d : definicoes) {
        QPushButton* botao = NovoBotao(this, d.nome, d.texto);
        botoes->addWidget(botao);
        if (d.acao)
            connect(botao, &QPushButton::clicked, this, d.acao);
        else
            connect(botao, &QPushButton::clicked, this, [this] {
                lista_.LimpaMarcas();
                Preenche();
            });
    }
    layout->addLayout(botoes);
    layout->addWidget(status);
    // The double click has already made its row the current one, so AlternaMarca can do without
    // the row the signal carries.
    connect(GrdAbastecimentos, &QTableWidget::cellDoubleClicked, this, &TFListaAbastecimento::AlternaMarca);
    resize(520, 420);
    lista_.Carrega();
    Preenche();
    GrdAbastecimentos->setFocus();
}

void TFListaAbastecimento::Preenche()
{
    const int atual = GrdAbastecimentos->currentRow();
    GrdAbastecimentos->setRowCount(lista_.Linhas());
    for (int i = 0; i < lista_.Linhas(); ++i) {
        const TAbastecimento& a = lista_.Linha(i);
        // The visible amount is net: a sale of 100 with a discount of 5 shows 95, and the 100 goes
        // to the hidden column 7.
        const QStringList textos{TextoGeralBr(a.GetLitros()),
                                 TextoGeralBr(a.GetValor() - a.GetDesconto()),
                                 a.GetData().date().toString(QStringLiteral("dd/MM/yyyy")),
                                 a.GetHora(),
                                 QString(),
                                 TextoGeralBr(a.GetDesconto()),
                                 TextoGeralBr(a.GetPrecoUnitario()),
                                 TextoGeralBr(a.GetValor())};
        for (int c = 0; c < textos.size(); ++c) {
            auto* celula = new QTableWidgetItem(c < 2 ? Desenhado(textos[c], c) : textos[c]);
            // The plain text stays in UserRole, because the first two columns display a formatted
            // version of it.
            celula->setData(Qt::UserRole, textos[c]);
            if (c < 2)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership and deletes the item it replaces, so refilling does not
            // pile up cells. The eight cells must be in place before PintaLinha, which uses them
            // without a null check.
            GrdAbastecimentos->setItem(i, c, celula);
        }
        PintaLinha(i);
    }
    // The position is kept as far as the new list allows: row 9 with 5 rows left becomes 4, and
    // the -1 of the first filling becomes 0.
    if (lista_.Linhas() > 0)
        GrdAbastecimentos->setCurrentCell(qBound(0, atual, lista_.Linhas() - 1), 0);
}

void TFListaAbastecimento::PintaLinha(int linha)
{
    const bool marcado = lista_.Marcado(linha);
    GrdAbastecimentos->item(linha, 4)->setText(marcado ? QStringLiteral("*") : QString());
    for (int c = 0; c < GrdAbastecimentos->columnCount(); ++c) {
        QTableWidgetItem* celula = GrdAbastecimentos->item(linha, c);
        // An empty brush gives an unmarked cell the grid's default colours again.
        celula->setForeground(marcado ? QBrush(kTextoMarcado) : QBrush());
        celula->setBackground(marcado ? QBrush(kFundoMarcado) : QBrush());
    }
}

void TFListaAbastecimento::AlternaMarca()
{
    const int linha = GrdAbastecimentos->currentRow();
    lista_.AlternaMarca(linha);
    // An empty grid has -1 as its current row, for which there are no cells to paint.
    if (linha >= 0 && linha < lista_.Linhas())
        PintaLinha(linha);
}

void TFListaAbastecimento::Recarrega()
{
    lista_.Carrega();
    Preenche();
}

void TFListaAbastecimento::Afere()
{
    // On success the dialog ends without PodeConfirmar, so no selection is made; otherwise it
    // stays open with its marks. Exclui follows the same pattern.
    if (lista_.Afere())
        reject();
}

void TFListaAbastecimento::Exclui()
{
    if (lista_.Exclui())
        reject();
}

bool TFListaAbastecimento::PodeConfirmar()
{
    return lista_.Seleciona(GrdAbastecimentos->currentRow());
}

bool TFListaAbastecimento::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* widget = qobject_cast<QWidget*>(alvo);
        // A key meant for a widget of another window is left to the base class.
        if (widget && widget->window() == this && TrataTecla(tecla->key(), tecla->modifiers()))
            return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

bool TFListaAbastecimento::TrataTecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (modificadores == Qt::ControlModifier && tecla == Qt::Key_A) {
        lista_.MarcaTodos();
        Preenche();
        return true;
    }
    // Other Ctrl and Alt combinations are passed on. Just these two are tested because the
    // keypad's Enter carries a modifier of its own and has to reach the switch.
    if (modificadores & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (tecla) {
    case Qt::Key_Space:
        AlternaMarca();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms from the grid alone; elsewhere, as on a button, it is left to the base
        // class.
        if (focusWidget() != GrdAbastecimentos)
            return false;
        Ok();
        return true;
    case Qt::Key_F2:
        lista_.LimpaMarcas();
        Preenche();
        return true;
    case Qt::Key_F3:
        reject();
        return true;
    case Qt::Key_F5:
        Recarrega();
        return true;
    case Qt::Key_F6:
        Afere();
        return true;
    case Qt::Key_Delete:
        Exclui();
        return true;
    default:
        return false;
    }
}

void TFListaAbastecimento::SelecionaAbastecimentos(const QString& codTanque, const QString& descTanque,
                                                   const QString& codBico, const QString& descBico, QWidget* dono)
{
    TFListaAbastecimento dialogo(codTanque, descTanque, codBico, descBico, dono);
    dialogo.Executa();
}
