/*
 * Sizes a grid's columns to their contents and gives the width left over to one description
 * column. AjustaLargurasGrade removes the previous keeper, resizes the columns that are not fixed,
 * picks the description column and attaches a new TLarguraResto, which refits it whenever the
 * viewport changes size. A property on the grid, raised by TAjusteLarguras, tells the program's
 * own resizing from the operator's.
 */
#include "core/config/forms/LargurasGrade.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

namespace {

const char kAjustando[] = "vorpaneAjustandoLarguras";

// Case and outer blanks are ignored. "Descrição" and "Razão Social" match by their opening
// letters, but "Nome" must be the whole caption: "Nome do Cliente" does not match.
bool NomeiaDescricao(const QString& nome)
{
    const QString n = nome.trimmed().toUpper();
    return n.startsWith(QLatin1String("DESCRI")) || n == QLatin1String("NOME") || n.startsWith(QLatin1String("RAZ"))
           || n == QLatin1String("HISTORICO") || n == QLatin1String("HISTÓRICO");
}

bool ColunaDeTexto(const QAbstractItemModel& modelo, int coluna)
{
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        const QVariant valor = modelo.index(linha, coluna).data(Qt::EditRole);
        if (!valor.isNull())
            return valor.metaType().id() == QMetaType::QString;
    }
    // A column with no value to judge by counts as text and may still take the free width.
    return true;
}

// Keeps the description column over the grid's free width as the grid is resized; gone
// as soon as the operator drags that column, whose width is then the operator's.
class TLarguraResto : public QObject {
public:
    TLarguraResto(QTableView* grade, int coluna, int conteudo)
        : QObject(grade), grade_(grade), coluna_(coluna), conteudo_(conteudo)
    {
        // AjustaLargurasGrade finds the previous keeper by this name; a different name here would
        // leave two keepers on one grid.
        setObjectName(QStringLiteral("LarguraResto"));
        grade->viewport()->installEventFilter(this);
        connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int secao, int, int nova) {
            if (secao == coluna_ && !AjustandoLarguras(*grade_) && nova != largura_)
                deleteLater();
        });
        Ajusta();
    }

    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo == grade_->viewport() && evento->type() == QEvent::Resize)
            Ajusta();
        return false;
    }

private:
    void Ajusta()
    {
        int outras = 0;
        for (int c = 0; c < grade_->model()->columnCount(); ++c)
            if (c != coluna_ && !grade_->isColumnHidden(c))
                outras += grade_->columnWidth(c);
        const int livre = grade_->viewport()->width() - outras;
        // The width fitted to the contents is the floor. With a viewport of 800 and other columns
        // adding up to 500, a content width of 200 grows to 300; with the others at 700 it stays
        // at 200 and the grid scrolls.
        largura_ = qMax(conteudo_, livre);
        const TAjusteLarguras ajuste(grade_);
        grade_->setColumnWidth(coluna_, largura_);
    }

    QTableView* grade_;
    int coluna_;
    int conteudo_;
    int largura_ = 0;
};

} // namespace

// The earlier value is kept so that these can nest: TLarguraResto raises the mark again inside
// AjustaLargurasGrade, and its end must not clear the outer one.
TAjusteLarguras::TAjusteLarguras(QTableView* grade) : grade_(grade), antes_(AjustandoLarguras(*grade))
{
    grade_->setProperty(kAjustando, true);
}

TAjusteLarguras::~TAjusteLarguras()
{
    grade_->setProperty(kAjustando, antes_);
}

bool AjustandoLarguras(const QTableView& grade)
{
    return grade.property(kAjustando).toBool();
}

int ColunaDescricao(const QTableView& grade, const QSet<int>& fixas)
{
    const QAbstractItemModel* modelo = grade.model();
    if (!modelo)
        return -1;
    int maisLarga = -1;
    // Columns are walked in the order seen on screen. The first matching caption wins at once;
    // failing that, the widest text column does, and the leftmost of equals. The answer is -1 when
    // there is none.
    for (int visual = 0; visual < grade.horizontalHeader()->count(); ++visual) {
        const int c = grade.horizontalHeader()->logicalIndex(visual);
        if (grade.isColumnHidden(c) || fixas.contains(c))
            continue;
        if (NomeiaDescricao(modelo->headerData(c, Qt::Horizontal).toString()))
            return c;
        if (ColunaDeTexto(*modelo, c) && (maisLarga < 0 || grade.columnWidth(c) > grade.columnWidth(maisLarga)))
            maisLarga = c;
    }
    return maisLarga;
}

void AjustaLargurasGrade(QTableView* grade, const QSet<int>& fixas)
{
    const QAbstractItemModel* modelo = grade->model();
    if (!modelo)
        return;
    const TAjusteLarguras ajuste(grade);
    // Removed before the columns are resized, so the old keeper does not act on the new widths.
    delete grade->findChild<QObject*>(QStringLiteral("LarguraResto"), Qt::FindDirectChildrenOnly);
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (!grade->isColumnHidden(c) && !fixas.contains(c))
            grade->resizeColumnToContents(c);
    const int resto = ColunaDescricao(*grade, fixas);
    if (resto >= 0)
        new TLarguraResto(grade, resto, grade->columnWidth(resto));
}
