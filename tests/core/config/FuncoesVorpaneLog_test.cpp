/*
 * Checks the step log: the form and encoding of a line, when logging is on, two threads writing at
 * once and a write that fails. EscreveLog goes by the settings file alone, read as it stands at
 * the call, whereas GravaLog also needs the LOG parameter. The fixture fixes the clock and works
 * in a fresh folder, so the log can be compared byte for byte.
 */
#include "FuncoesVorpaneApoio.h"

#include "core/config/LogPassos.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

class LogPassos : public FuncoesComFalsos {
protected:
    FixedClockGuard relogio{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))};

    // Changes only the settings file; params.LOG stands for the value read at start-up and is set
    // apart by the tests.
    void DefineLog(const QString& valor)
    {
        Grava(QStringLiteral("VorpaneECF.Ini"), QStringLiteral("LOCALCONFIG"), QStringLiteral("LOG"), valor);
    }
    QString Log() const { return Caminho(QStringLiteral("VORPANEECF.LOG")); }
    // Gives an empty result when the log cannot be opened, so a missing file looks the same as an
    // empty one. The file is read without text translation to keep each \r\n visible.
    QByteArray Conteudo() const
    {
        QFile f(Log());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(LogPassos, LinhaComDataHoraEm1252)
{
    DefineLog(QStringLiteral("SIM"));
    EscreveLog(QStringLiteral("Venda do item AÇÃO € 1"));
    EscreveLog(QStringLiteral("Ω fora do 1252"));
    // Ç, Ã and € each take one byte in code page 1252; Ω has none there and is written as a
    // question mark.
    EXPECT_EQ(Conteudo(), QByteArray("05/03/26 14:07:09 Venda do item A\xC7\xC3O \x80 1\r\n"
                                     "05/03/26 14:07:09 ? fora do 1252\r\n"));
    // The log and the settings beside it carry grand totals: their owner's alone.
    for (const QString& arquivo : {Log(), Caminho(QStringLiteral("VorpaneECF.Ini"))})
        EXPECT_FALSE(QFile::permissions(arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
            << arquivo.toStdString();
}

TEST_F(LogPassos, DesligadoNaoCriaOArquivo)
{
    // No settings have been written yet, which counts as off.
    EscreveLog(QStringLiteral("sem configuração"));
    // Only the exact text SIM turns the log on, so lower case and a longer word must not.
    for (const QString& valor : {QStringLiteral("NAO"), QStringLiteral("sim"), QStringLiteral("SIM2")}) {
        DefineLog(valor);
        EXPECT_FALSE(LogAtivo()) << valor.toStdString();
        EscreveLog(QStringLiteral("desligado"));
    }
    // The parameter alone is not enough: the file still says SIM2, so GravaLog writes nothing.
    params.LOG = true;
    funcoes.GravaLog(QStringLiteral("desligado agora"));
    EXPECT_FALSE(QFileInfo::exists(Log()));
}

TEST_F(LogPassos, LigadoDuranteAExecucaoValeJaParaEscreveLogEDepoisDoReinicioParaGravaLog)
{
    DefineLog(QStringLiteral("NAO"));
    params.LOG = false; // as read at start-up
    EscreveLog(QStringLiteral("antes"));
    DefineLog(QStringLiteral("SIM"));
    EscreveLog(QStringLiteral("direto"));
    // The file now says SIM, but the parameter from start-up is still false and holds this line
    // back.
    funcoes.GravaLog(QStringLiteral("pelo objeto"));
    EXPECT_EQ(Conteudo(), QByteArray("05/03/26 14:07:09 direto\r\n"));

    params.LOG = true; // the next start read "SIM"
    funcoes.GravaLog(QStringLiteral("depois do reinicio"));
    EXPECT_TRUE(Conteudo().endsWith("05/03/26 14:07:09 depois do reinicio\r\n"));

    // The parameter remains true here, so it is the file that stops the line.
    DefineLog(QStringLiteral("NAO"));
    funcoes.GravaLog(QStringLiteral("desligado de novo"));
    EXPECT_FALSE(Conteudo().contains("desligado"));
}

TEST_F(LogPassos, DuasThreadsNaoMisturamLinhas)
{
    DefineLog(QStringLiteral("SIM"));
    constexpr int kLinhas = 10000;
    // A line carries its thread's letter near the front and 40 times at the end, so that pieces of
    // two lines joined together are detected.
    auto escreve = [](char thread) {
        for (int i = 0; i < kLinhas; ++i)
            EscreveLog(QStringLiteral("Thread %1 linha %2 ").arg(QLatin1Char(thread)).arg(i)
                       + QString(40, QLatin1Char(thread)));
    };
    std::thread a(escreve, 'A');
    std::thread b(escreve, 'B');
    a.join();
    b.join();

    const QList<QByteArray> linhas = Conteudo().split('\n');
    // Splitting after the final line feed adds one empty piece, hence 20,001 for 20,000 lines.
    ASSERT_EQ(linhas.size(), 2 * kLinhas + 1);
    EXPECT_TRUE(linhas.back().isEmpty());
    static const QRegularExpression forma(
        QStringLiteral("^05/03/26 14:07:09 Thread ([AB]) linha (\\d+) (A{40}|B{40})\r$"));
    std::set<QString> vistas;
    for (int i = 0; i < 2 * kLinhas; ++i) {
        const QString linha = QString::fromLatin1(linhas[i]);
        const auto m = forma.match(linha);
        ASSERT_TRUE(m.hasMatch()) << "linha " << i << ": " << linha.toStdString();
        ASSERT_EQ(m.captured(3).front(), m.captured(1).front()) << linha.toStdString();
        vistas.insert(m.captured(1) + m.captured(2));
    }
    // Thread letter plus number is unique per line, so 20,000 distinct entries mean that none was
    // lost or written twice.
    EXPECT_EQ(vistas.size(), static_cast<size_t>(2 * kLinhas));
}

TEST_F(LogPassos, FalhaAoGravarNaoLevantaErro)
{
    DefineLog(QStringLiteral("SIM"));
    // Tests run as root, so permissions cannot stop the write: a folder takes the file's name.
    ASSERT_TRUE(QDir().mkpath(Log()));
    EXPECT_NO_THROW(EscreveLog(QStringLiteral("perdida")));
    // Both switches must be on, or GravaLog would return without attempting the write.
    params.LOG = true;
    EXPECT_NO_THROW(funcoes.GravaLog(QStringLiteral("perdida também")));
    ASSERT_TRUE(QDir().rmdir(Log()));
    // A failure does not turn logging off: once the folder is gone the next line is written, and
    // the lost ones are not made up for.
    EscreveLog(QStringLiteral("volta a gravar"));
    EXPECT_EQ(Conteudo(), QByteArray("05/03/26 14:07:09 volta a gravar\r\n"));
}

} // namespace
