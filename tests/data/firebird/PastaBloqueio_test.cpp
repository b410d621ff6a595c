#include "data/firebird/PastaBloqueio.h"

#include "harness/BancoTeste.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// The room left under the lock files against what they may still take.
TEST(PastaBloqueio, EspacoAbaixoDoQueOBloqueioPodeTomarEDito)
{
    constexpr qint64 kMega = 1024 * 1024;
    const struct {
        const char* nome;
        std::optional<qint64> livres;
        bool falta;
    } casos[] = {
        {"full disk", 0, true},
        {"one byte short", 3 * kMega - 1, true},
        {"just enough", 3 * kMega, false},
        {"room unknown", std::nullopt, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString causa = sql::CausaEspacoBloqueio(QStringLiteral("/srv/bloqueio"), c.livres, 3 * kMega);
        EXPECT_EQ(!causa.isEmpty(), c.falta) << causa.toStdString();
        if (c.falta) {
            EXPECT_TRUE(causa.startsWith(
                QStringLiteral("O disco da pasta de bloqueio do banco de dados (/srv/bloqueio) está cheio")));
        }
    }
}

// A sparse file of 8 TB in the lock folder spans more than any test disk has free: the
// pages it has not been given yet count, as the engine may touch them at any time.
TEST(PastaBloqueio, PaginasAindaNaoAlocadasContam)
{
    QTemporaryDir pasta;
    const QByteArray antes = qgetenv("FIREBIRD_LOCK");
    const auto restaura = qScopeGuard([&] { qputenv("FIREBIRD_LOCK", antes); });
    qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta.path()));
    EXPECT_EQ(sql::PastaBloqueio(), pasta.path());
    EXPECT_EQ(sql::FaltaEspacoBloqueio(), QString()) << "an empty folder on a disk with room";

    QFile esparso(pasta.filePath(QStringLiteral("fb_lock_teste")));
    ASSERT_TRUE(esparso.open(QIODevice::WriteOnly));
    if (!esparso.resize(8LL << 40))
        GTEST_SKIP() << "this file system takes no sparse file of 8 TB";
    esparso.close();
    EXPECT_NE(sql::FaltaEspacoBloqueio(), QString());
}

// A statement of an embedded database (the product lookup at item entry) on a full disk under
// the lock files is refused with the cause, instead of ending the till with a bus error.
TEST(PastaBloqueio, ComandoRecusadoComACausa)
{
    sql::teste::BancoTeste banco;
    QTemporaryDir pasta;
    const QByteArray antes = qgetenv("FIREBIRD_LOCK");
    const auto restaura = qScopeGuard([&] { qputenv("FIREBIRD_LOCK", antes); });
    qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta.path()));
    QFile esparso(pasta.filePath(QStringLiteral("fb_lock_teste")));
    ASSERT_TRUE(esparso.open(QIODevice::WriteOnly));
    if (!esparso.resize(8LL << 40))
        GTEST_SKIP() << "this file system takes no sparse file of 8 TB";
    esparso.close();
    try {
        sql::teste::Escalar(banco.con(), QStringLiteral("select 1 from RDB$DATABASE"));
        ADD_FAILURE() << "the statement ran";
    } catch (const sql::ErroBanco& e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("O disco da pasta de bloqueio do banco de dados (%1) está "
                                                           "cheio")
                                                .arg(pasta.path())))
            << e.what();
    }
}
