/*
 * Checks that a template folder is built once while its sources keep their key, replaced when a
 * source changes, and not left behind by a build that fails. Escreve writes the single source with
 * a chosen modification time; Modelo asks for the template with a builder that counts its runs in
 * construcoes, so the tests can tell a stored template from a new build. The paths returned are
 * kept in primeiro and segundo, which TearDown uses for clearing up.
 */
#include "ModeloCompartilhado.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A template name of this run's own, so that the binary's real templates stay untouched.
class ModeloCompartilhadoTeste : public ::testing::Test {
protected:
    void TearDown() override
    {
        // An empty path must be skipped: QDir of an empty string is the working directory, which
        // would then be deleted.
        for (const QString& c : {primeiro, segundo})
            if (!c.isEmpty())
                QDir(c).removeRecursively();
    }

    void Escreve(const QByteArray& conteudo, qint64 segundos)
    {
        QFile f(fonte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        // The time is set after the first close, since flushing the content would change it again;
        // ReadWrite keeps the content that WriteOnly would truncate.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(segundos), QFileDevice::FileModificationTime));
    }

    QString Modelo()
    {
        return ModeloCompartilhado(nome, {fontes.path()}, [this](const QString& destino) {
            ++construcoes;
            ASSERT_TRUE(QDir().mkpath(destino));
            QFile::copy(fonte, destino + QStringLiteral("/copia"));
        });
    }

    QTemporaryDir fontes;
    // Initialised from fontes, so it must stay declared after it.
    const QString fonte = fontes.filePath(QStringLiteral("fonte.sql"));
    const QString nome = QStringLiteral("teste%1").arg(QDateTime::currentMSecsSinceEpoch());
    int construcoes = 0;
    QString primeiro, segundo;
};

TEST_F(ModeloCompartilhadoTeste, ConstruidoUmaVezPorChaveEOSuperadoRemovido)
{
    Escreve("create table A", 1000000);
    primeiro = Modelo();
    EXPECT_EQ(Modelo(), primeiro);
    EXPECT_EQ(construcoes, 1) << "the second call takes the stored template";

    // A source changed (its size or time) is a new key: built again, the old one removed.
    Escreve("create table AB", 2000000);
    segundo = Modelo();
    EXPECT_NE(segundo, primeiro);
    EXPECT_EQ(construcoes, 2);
    EXPECT_FALSE(QFileInfo::exists(primeiro));
    QFile copia(segundo + QStringLiteral("/copia"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("create table AB"));

    QTemporaryDir destino;
    CopiaPasta(segundo, destino.path() + QStringLiteral("/nova"));
    QFile copiada(destino.path() + QStringLiteral("/nova/copia"));
    ASSERT_TRUE(copiada.open(QIODevice::ReadOnly));
    EXPECT_EQ(copiada.readAll(), QByteArray("create table AB"));
}

TEST_F(ModeloCompartilhadoTeste, ConstrucaoQueFalhaNaoDeixaModelo)
{
    Escreve("create table A", 1000000);
    const auto falha = [](const QString& destino) {
        QDir().mkpath(destino); // half-built, then the build gives up
        throw std::runtime_error("schema refused");
    };
    EXPECT_THROW(ModeloCompartilhado(nome, {fontes.path()}, falha), std::runtime_error);
    const auto nada = [](const QString&) {};
    EXPECT_THROW(ModeloCompartilhado(nome, {fontes.path()}, nada), std::runtime_error) << "nothing made";
    // The next build replaces the half-built folder.
    primeiro = Modelo();
    // Neither falha nor nada touches the counter, so 1 means that this last build really ran.
    EXPECT_EQ(construcoes, 1);
    EXPECT_TRUE(QFileInfo::exists(primeiro + QStringLiteral("/copia")));
    EXPECT_TRUE(QDir(QFileInfo(primeiro).path())
                    .entryList({QStringLiteral("*-") + nome + QStringLiteral("-*.obra")})
                    .isEmpty());
}

} // namespace
