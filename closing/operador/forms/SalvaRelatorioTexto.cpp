/*
 * Prepares Qt's own file dialog for saving a text report and returns the path picked. Two helpers
 * change what its list shows: an icon provider supplies the text of the type column, and a proxy
 * model between the file system model and the view rewrites headings, sizes and dates. Both are
 * installed by PreparaDialogoRelatorio, which must run before exec().
 */
#include "closing/operador/forms/SalvaRelatorioTexto.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"

#include <QtCore/QLocale>
#include <QtCore/QSortFilterProxyModel>
#include <QtGui/QAbstractFileIconProvider>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

namespace {

QLocale Brasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// The type column names a folder and a file in Portuguese.
class TiposEmPortugues : public QAbstractFileIconProvider {
public:
    // QFileSystemModel asks its icon provider for this text. Only the last suffix counts:
    // "dia.txt" gives "Arquivo txt" and "dia.tar.gz" gives "Arquivo gz".
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Pasta");
        const QString sufixo = info.suffix();
        return sufixo.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + sufixo;
    }
};

// Titles, sizes and dates as a Brazilian reads them ("18/12/2024 10:00", "1,2 KB").
class ColunasBrasileiras : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        // The order must follow the columns of QFileSystemModel: 0 name, 1 size, 2 type, 3
        // modification date.
        static const char* const kTitulos[] = {"Nome", "Tamanho", "Tipo", "Data de modificação"};
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < 4)
            return QString::fromUtf8(kTitulos[secao]);
        return QSortFilterProxyModel::headerData(secao, orientacao, papel);
    }
    // Replaces only the display text of columns 1 and 3. Other roles and columns go to the base
    // class, so icons and alignment stay as the source model gives them.
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!arquivos || papel != Qt::DisplayRole || (indice.column() != 1 && indice.column() != 3))
            return QSortFilterProxyModel::data(indice, papel);
        // The index belongs to the proxy, while the file system model works with its own, so it is
        // mapped before any question about the file.
        const QModelIndex origem = mapToSource(indice);
        if (indice.column() == 3)
            return Brasil().toString(arquivos->lastModified(origem), QStringLiteral("dd/MM/yyyy HH:mm"));
        return arquivos->isDir(origem) ? QString() : Brasil().formattedDataSize(arquivos->size(origem));
    }
};

} // namespace

void PreparaDialogoRelatorio(QFileDialog& dialogo)
{
    // The native dialog would use neither the proxy model nor the tree view adjusted below, so the
    // choice of the widget version comes before the rest of the setup.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setWindowTitle(QStringLiteral("Salvar como"));
    dialogo.setDirectory(Funcoes()->PastaArquivosFiscais());
    dialogo.setNameFilter(QStringLiteral("Arquivo de Texto (*.txt)"));
    dialogo.setDefaultSuffix(QStringLiteral("txt"));
    dialogo.setLocale(Brasil());
    dialogo.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialogo.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialogo.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("&Salvar"));
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
    // The dialog's file gatherer reads it on a thread of its own, also while the dialog goes.
    static TiposEmPortugues tipos;
    // The dialog does not own its icon provider, so the object must outlive it.
    dialogo.setIconProvider(&tipos);
    dialogo.setProxyModel(new ColunasBrasileiras(&dialogo));
    // The whole date beside the name, on a 1024-pixel screen too.
    dialogo.resize(820, 460);
    // Found by the name Qt gives its detail view; if there is none, the column widths simply stay
    // as they are.
    if (auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        vista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the line above, which sets all sections: the name column then takes the
        // width the others leave.
        vista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

QString EscolheArquivoRelatorio(QWidget* pai)
{
    QFileDialog dialogo(pai);
    PreparaDialogoRelatorio(dialogo);
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}
