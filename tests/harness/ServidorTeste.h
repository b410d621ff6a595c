#pragma once
// The private Firebird server that ./test.sh starts (scripts/fbserver.sh). Outside it
// the server tests skip with the reason; under it (VORPANE_TEST_REQUIRE_SERVER=1) a
// missing server fails them.
#include "data/firebird/Conexao.h"

#include <QtCore/QFile>
#include <QtCore/QUuid>
#include <gtest/gtest.h>

namespace sql::teste {

// Empty when the server's environment is complete, else what is missing.
inline QString FaltaServidor()
{
    for (const char* v : {"VORPANE_TEST_FB_HOST", "VORPANE_TEST_FB_PORT", "VORPANE_TEST_FB_USER",
                          "VORPANE_TEST_FB_PASSWORD_FILE", "VORPANE_TEST_FB_DATA"})
        if (qEnvironmentVariableIsEmpty(v))
            return QStringLiteral("%1 is not set (the test server is started by ./test.sh)").arg(QLatin1String(v));
    return {};
}

// A new database file on the test server, named uniquely.
inline ParametrosConexao ParametrosServidor()
{
    QFile senha(qEnvironmentVariable("VORPANE_TEST_FB_PASSWORD_FILE"));
    ParametrosConexao p;
    if (senha.open(QIODevice::ReadOnly))
        p.senha = QString::fromLatin1(senha.readAll()).trimmed();
    p.usuario = qEnvironmentVariable("VORPANE_TEST_FB_USER");
    p.caminho =
        QStringLiteral("%1/%2:%3/%4.fdb")
            .arg(qEnvironmentVariable("VORPANE_TEST_FB_HOST"), qEnvironmentVariable("VORPANE_TEST_FB_PORT"),
                 qEnvironmentVariable("VORPANE_TEST_FB_DATA"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    return p;
}

} // namespace sql::teste

// In SetUp or a test body: skips, or fails under ./test.sh, when the server is absent.
#define VORPANE_EXIGE_SERVIDOR()                                                                                       \
    do {                                                                                                               \
        const QString falta = sql::teste::FaltaServidor();                                                             \
        if (!falta.isEmpty()) {                                                                                        \
            if (qEnvironmentVariable("VORPANE_TEST_REQUIRE_SERVER") == QLatin1String("1"))                             \
                FAIL() << falta.toStdString();                                                                         \
            GTEST_SKIP() << falta.toStdString();                                                                       \
        }                                                                                                              \
    } while (0)
