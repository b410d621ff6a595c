// The file dialog that keeps the Z's day report as text: it opens in the fiscal files' folder,
// its texts, types and dates in Brazilian Portuguese, and a bare name typed there comes back
// in that folder with ".txt".
#include "closing/operador/forms/SalvaRelatorioTexto.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QAbstractProxyModel>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QFileSystemModel>
#include <QtTest/QTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// Each row of the dialog's list under its folder, by name: its type and date as shown.
QMap<QString, QStringList> LinhasDaPasta(QFileDialog* dialogo)
{
    const QAbstractProxyModel* modelo = dialogo->proxyModel();
    QMap<QString, QStringList> linhas;
    const auto* arquivos = modelo ? qobject_cast<const QFileSystemModel*>(modelo->sourceModel()) : nullptr;
    if (!arquivos)
        return linhas;
    const QModelIndex pasta = modelo->mapFromSource(arquivos->index(dialogo->directory().absolutePath()));
    for (int i = 0; i < modelo->rowCount(pasta); ++i)
        linhas.insert(modelo->index(i, 0, pasta).data().toString(),
                      {modelo->index(i, 2, pasta).data().toString(), modelo->index(i, 3, pasta).data().toString()});
    return linhas;
}

TEST(SalvaRelatorioTexto, AbreNaPastaFiscalEmPortuguesEDevolveOArquivoNela)
{
    SaleEnvironment ambiente;
    const QString fiscal = Funcoes()->PastaArquivosFiscais();
    ASSERT_TRUE(QDir(fiscal).mkpath(QStringLiteral("Dia 18")));
    QFile antigo(fiscal + QStringLiteral("antigo.txt"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("Z\r\n");
    antigo.flush(); // a write left for close() would date the file now
    ASSERT_TRUE(antigo.setFileTime(QDateTime(QDate(2024, 12, 18), QTime(10, 5)), QFileDevice::FileModificationTime));
    antigo.close();

    QString vistos;
    ModalDriver driver;
    driver.Expect<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(fiscal).canonicalPath());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Salvar como"));
        EXPECT_EQ(FindControl<QLabel>(d, QStringLiteral("fileNameLabel"))->text(), QStringLiteral("Nome do arquivo:"));
        EXPECT_EQ(d->proxyModel()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Data de modificação"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return LinhasDaPasta(d).size() == 2; }, kLimiteEsperaMs))
            << "the folder is read";
        const QMap<QString, QStringList> linhas = LinhasDaPasta(d);
        EXPECT_EQ(linhas.value(QStringLiteral("Dia 18")).value(0), QStringLiteral("Pasta"));
        EXPECT_EQ(linhas.value(QStringLiteral("antigo.txt")),
                  (QStringList{QStringLiteral("Arquivo txt"), QStringLiteral("18/12/2024 10:05")}));
        auto* nome = FindControl<QLineEdit>(d, QStringLiteral("fileNameEdit"));
        nome->setFocus();
        QTest::keyClicks(nome, QStringLiteral("relatorio do dia"));
        QTest::keyClick(nome, Qt::Key_Return);
    });
    const QString escolhido = EscolheArquivoRelatorio(nullptr);
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(escolhido, QDir(fiscal).absoluteFilePath(QStringLiteral("relatorio do dia.txt")));
}

} // namespace
