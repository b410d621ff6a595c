// Qt's own windows the till opens (the file dialog where a report is saved, the input box's
// buttons) speak Portuguese, whatever language the machine is set to.
#include "core/config/forms/TraducaoQt.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList TextosDosBotoes(const QWidget& janela)
{
    QStringList textos;
    for (const QPushButton* b : janela.findChildren<QPushButton*>())
        textos << b->text().remove(u'&');
    return textos;
}

TEST(TraducaoQt, DialogoDeArquivoDoRelatorioEmPortugues)
{
    std::unique_ptr<QTranslator> traducao = InstalaTraducaoQt();
    ASSERT_TRUE(traducao) << "the setup installs Qt's translations (qt6-translations-l10n)";

    // As the functions menu opens it to save the Z's report as text.
    QFileDialog dialogo(nullptr, QString(), QString(), QStringLiteral("Arquivo de Texto (*.txt)"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList botoes = TextosDosBotoes(dialogo);
    EXPECT_TRUE(botoes.contains(QStringLiteral("Salvar"))) << botoes.join(u'|').toStdString();
    EXPECT_TRUE(botoes.contains(QStringLiteral("Cancelar"))) << botoes.join(u'|').toStdString();
    EXPECT_FALSE(botoes.contains(QStringLiteral("Cancel"))) << botoes.join(u'|').toStdString();

    QCoreApplication::removeTranslator(traducao.get());
}

} // namespace
