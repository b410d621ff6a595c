/*
 * Binds a dialog's grid to a source model through a title proxy and answers for the current row by
 * field name. DefineFonte rebuilds the grid for each source: it hides every column, then reveals,
 * orders, titles and sizes the ones asked for. DefinePesquisa ties a text box to a search
 * callback, which the event filter runs on Enter and, over table files, each text change runs as
 * well. Rows and columns keep their numbers through the proxy, so a position in the grid can be
 * used directly on the source model.
 */
#include "closing/kit/forms/SearchDialog.h"

#include "closing/kit/CampoModelo.h"
#include "closing/kit/NavegadorTeclas.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/config/forms/LargurasGrade.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <QtCore/QHash>
#include <QtCore/QIdentityProxyModel>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace {

// The selected row's colour of the shop's screens.
const QColor kCorSelecao(0xEA, 0xEA, 0xF4);

} // namespace

// The grid's titles over the source's field names, which the dialog keeps reading by.
class SearchDialog::Titulos : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Keyed by the source's column number, which stays the header's logical section even after the
    // column is moved on screen.
    QHash<int, QString> titulos;

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        // Only the horizontal display text is replaced. Other roles, row headers and columns
        // without a title fall through to the source's own header.
        const auto titulo = titulos.constFind(secao);
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && titulo != titulos.cend())
            return *titulo;
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }
};

SearchDialog::SearchDialog(QWidget* parent) : PosDialog(parent)
{
    grade_ = new QTableView(this);
    titulos_ = new Titulos(this);
    grade_->setObjectName(QStringLiteral("Grid"));
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    connect(grade_, &QTableView::doubleClicked, this, [this](const QModelIndex& indice) {
        if (indice.isValid())
            EscolheLinha();
    });
}

void SearchDialog::DefineFonte(QAbstractItemModel* fonte, const QList<TColunaGrade>& colunas, bool formata)
{
    const TAjusteLarguras ajuste(grade_);
    fonte_ = fonte;
    // The same proxy serves source after source, so the old titles go first; otherwise one would
    // appear over whatever field now has that column number.
    titulos_->titulos.clear();
    titulos_->setSourceModel(fonte);
    // A null source leaves the grid with no model, and the return below keeps the column work from
    // reading it.
    grade_->setModel(fonte ? titulos_ : nullptr);
    if (!fonte)
        return;
    QHeaderView& cabecalho = *grade_->horizontalHeader();
    for (int c = 0; c < fonte->columnCount(); ++c)
        grade_->setColumnHidden(c, true);
    int primeira = -1;
    QSet<int> fixas;
    for (int ordem = 0; ordem < colunas.size(); ++ordem) {
        const int coluna = ColunaDoCampo(*fonte, colunas[ordem].campo);
        // A field the source lacks is skipped, so a dialog may name columns that not every source
        // returns.
        if (coluna < 0)
            continue;
        if (primeira < 0)
            primeira = coluna;
        titulos_->titulos.insert(coluna, colunas[ordem].titulo);
        grade_->setColumnHidden(coluna, false);
        // The visual index is read anew each time because earlier moves shift the sections. With
        // columns 0, 1, 2 and fields found at 2 then 0, the first move gives the order 2, 0, 1;
        // column 0 is then found at position 1, where it belongs.
        cabecalho.moveSection(cabecalho.visualIndex(coluna), ordem);
        if (colunas[ordem].largura > 0) {
            grade_->setColumnWidth(coluna, colunas[ordem].largura);
            fixas.insert(coluna);
        }
    }
    if (formata)
        FormataGrid(*Funcoes(), grade_);
    // A column given no width fits its title and the rows found (as the formatting shows
    // them), so neither a name nor a title nor an amount is cut at a default width.
    AjustaLargurasGrade(grade_, fixas);
    // The current cell goes in the first requested column that exists, since column 0 may be
    // hidden; 0 is only the fallback when no field matched. An empty source gets no current row.
    if (fonte->rowCount() > 0)
        grade_->setCurrentIndex(titulos_->index(0, qMax(primeira, 0)));
}

QHBoxLayout* SearchDialog::LinhaBotoes(QPushButton* ok, QPushButton* cancelar)
{
    connect(ok, &QPushButton::clicked, this, &SearchDialog::Ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The layout has no parent yet: the calling dialog must add it to its own layout, which then
    // owns it.
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(ok);
    linha->addWidget(cancelar);
    return linha;
}

QAbstractItemModel* SearchDialog::Fonte() const
{
    // Null before the first bind, and again once the model is destroyed, because the pointer is a
    // QPointer.
    return fonte_;
}

QString SearchDialog::SemPesquisa()
{
    return QString(QChar(255));
}

void SearchDialog::DefinePesquisa(QLineEdit* texto, std::function<void()> pesquisa, PesquisaAoDigitar aoDigitar)
{
    texto_ = texto;
    pesquisa_ = std::move(pesquisa);
    // Qt keeps a single installation of the same filter on an object, so this does no harm if the
    // base has already installed it.
    texto->installEventFilter(this);
    const TParamsEcf* params = ParamsEcf();
    if (aoDigitar != PesquisaAoDigitar::SobreTabelas || !params
        || params->Conexao.DATABASE.toUpper() != QLatin1String("DBF"))
        return;
    // Each call to DefinePesquisa adds a connection, so it is meant to run once per text box. The
    // search may move the focus to the grid, hence the focus is restored afterwards; end(false)
    // moves the caret without selecting, so the next key appends instead of replacing the text.
    connect(texto, &QLineEdit::textChanged, this, [this] {
        pesquisa_();
        texto_->setFocus();
        texto_->end(false);
    });
}

int SearchDialog::LinhaAtual() const
{
    const QModelIndex atual = grade_->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

QVariant SearchDialog::Valor(const QString& campo) const
{
    const int linha = LinhaAtual();
    if (!fonte_ || linha < 0)
        return {};
    const int coluna = ColunaDoCampo(*fonte_, campo);
    // The edit role gives the field's value rather than its display text.
    return coluna < 0 ? QVariant() : fonte_->index(linha, coluna).data(Qt::EditRole);
}

bool SearchDialog::eventFilter(QObject* alvo, QEvent* evento)
{
    // The colours are set whenever the grid gains focus, and the event still goes on to the base.
    if (alvo == grade_ && evento->type() == QEvent::FocusIn) {
        QPalette paleta = grade_->palette();
        paleta.setColor(QPalette::Highlight, kCorSelecao);
        paleta.setColor(QPalette::HighlightedText, Qt::black);
        grade_->setPalette(paleta);
    }
    if (alvo == texto_ && evento->type() == QEvent::KeyPress && pesquisa_) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Enter with Ctrl or Alt is left to the base. Plain Enter is consumed here, so that it
        // searches without also confirming the dialog.
        if (EhEnter(tecla->key()) && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            pesquisa_();
            return true;
        }
    }
    if (alvo == grade_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (EhEnter(tecla) || EhEnter(UltimaTecla())) {
            EscolheLinha();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}
