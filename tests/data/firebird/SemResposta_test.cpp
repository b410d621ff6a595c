// An attach to a server that never answers ends within the connection time-out, with the
// server and the time waited named in Portuguese before whatever the engine said.
#include "data/firebird/Conexao.h"

#include "harness/ServidorMudo.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace {

using sql::teste::ServidorMudo;

TEST(SemResposta, ConexaoAServidorMudoTerminaNoLimiteDizendoQuem)
{
    constexpr int kLimite = 2;
    // The bound and a loaded machine's slack; without it the wait is the system's, two minutes.
    constexpr qint64 kPrazoMs = (kLimite + 4) * 1000;
    for (const auto modo : {ServidorMudo::Modo::Calado, ServidorMudo::Modo::FilaCheia}) {
        SCOPED_TRACE(modo == ServidorMudo::Modo::Calado ? "accepted, never answered" : "never accepted");
        ServidorMudo mudo(modo);
        ASSERT_TRUE(mudo.Pronto());
        sql::ParametrosConexao p;
        p.caminho = mudo.Caminho();
        p.usuario = QStringLiteral("SYSDBA");
        p.tempoConexao = kLimite;
        QElapsedTimer relogio;
        relogio.start();
        try {
            sql::Conexao::Conecta(p);
            ADD_FAILURE() << "attached to a server that never answers";
        } catch (const sql::ErroBanco& e) {
            EXPECT_TRUE(e.semResposta());
            EXPECT_TRUE(e.falhaRede());
            // The engine's own text, when it has one, on a line of its own after.
            const QRegularExpression esperado(
                QStringLiteral("^O servidor do banco de dados \\(127\\.0\\.0\\.1, porta %1\\) não respondeu em %2 "
                               "segundos; verifique se ele está ligado e a rede\\.(\r[^\r]+)?$")
                    .arg(mudo.Porta())
                    .arg(kLimite));
            EXPECT_TRUE(esperado.match(e.mensagem()).hasMatch()) << e.mensagem().toStdString();
        }
        EXPECT_LT(relogio.elapsed(), kPrazoMs);
    }
}

} // namespace
