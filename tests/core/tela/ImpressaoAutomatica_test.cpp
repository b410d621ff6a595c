#include "harness/VendaItemTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/ImpressaoAutomatica.h"
#include "core/tela/TeclasFuncao.h"
#include "harness/TelaTeclasVazia.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

struct Automatica : ::testing::Test {
    BancadaVenda b;
    MessageScript mensagens;
    TelaTeclasVazia tela;
    TTeclasFuncao teclas{tela};
    TImpressaoAutomatica automatica;
    QString pasta = b.ambiente.pasta.Path(QStringLiteral("drives/r/REL"));
    QStringList existiaAoImprimir;

    Automatica()
    {
        QDir().mkpath(pasta);
        b.ambiente.params().Importacao.PATHRELATORIOGERENCIAL = QStringLiteral("R:\\REL");
        b.ambiente.params().ParamEcf.ImpAutRelGerencial = true;
        b.ambiente.params().ParamEcf.TimerBuscaImpAut = 5000;
    }
    void Cria(const QString& nome, const QByteArray& conteudo = "LINHA 1\r\nLINHA 2\r\n")
    {
        QFile f(QDir(pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    bool Existe(const QString& nome) const { return QFile::exists(QDir(pasta).filePath(nome)); }
    int Relatorios() { return b.impressora().Chamadas(QStringLiteral("ImprimeRelatorioGerencial")); }
};

TEST_F(Automatica, PrintsOnlyUpperCaseCfsFilesAndDeletesEachAfterItPrinted)
{
    Cria(QStringLiteral("CFS001.txt"));
    Cria(QStringLiteral("cfs002.txt"));
    Cria(QStringLiteral("CFS003.TXT"));
    Cria(QStringLiteral("CFS004.doc"));
    automatica.Executa(true, teclas);
    EXPECT_EQ(Relatorios(), 2);
    EXPECT_FALSE(Existe(QStringLiteral("CFS001.txt")));
    EXPECT_FALSE(Existe(QStringLiteral("CFS003.TXT")));
    EXPECT_TRUE(Existe(QStringLiteral("cfs002.txt")));
    EXPECT_TRUE(Existe(QStringLiteral("CFS004.doc")));
    EXPECT_TRUE(b.impressora().papel.contains(QStringLiteral("LINHA 2")));
}

TEST_F(Automatica, AFailedReportKeepsItsFileAndEndsThePass)
{
    Cria(QStringLiteral("CFS001.txt"));
    Cria(QStringLiteral("CFS002.txt"));
    b.impressora().Recusa(QStringLiteral("ImprimeRelatorioGerencial"));
    EXPECT_FALSE(automatica.ImprimeRelatoriosArquivo());
    EXPECT_EQ(Relatorios(), 1);
    EXPECT_TRUE(Existe(QStringLiteral("CFS001.txt")));
    EXPECT_TRUE(Existe(QStringLiteral("CFS002.txt")));
    EXPECT_TRUE(automatica.ImprimeRelatoriosArquivo());
    EXPECT_FALSE(Existe(QStringLiteral("CFS001.txt")));
    EXPECT_FALSE(Existe(QStringLiteral("CFS002.txt")));
}

TEST_F(Automatica, NothingWithACouponOpenOrAnotherActiveWindow)
{
    Cria(QStringLiteral("CFS001.txt"));
    b.ambiente.controle().SetCupomAberto(true);
    automatica.Executa(true, teclas);
    b.ambiente.controle().SetCupomAberto(false);
    automatica.Executa(false, teclas);
    EXPECT_EQ(Relatorios(), 0);
    EXPECT_TRUE(Existe(QStringLiteral("CFS001.txt")));
}

TEST_F(Automatica, StartsOnlyWithASwitchOnAndAnIntervalAboveZero)
{
    TParamsEcf& p = b.ambiente.params();
    EXPECT_TRUE(ImpressaoAutomaticaAtiva(p));
    p.ParamEcf.TimerBuscaImpAut = 0;
    EXPECT_FALSE(ImpressaoAutomaticaAtiva(p));
    p.ParamEcf.TimerBuscaImpAut = 100;
    p.ParamEcf.ImpAutRelGerencial = false;
    EXPECT_FALSE(ImpressaoAutomaticaAtiva(p));
    p.ParamEcf.ImpAutDocAuxVenda = true;
    EXPECT_TRUE(ImpressaoAutomaticaAtiva(p));
}

} // namespace
