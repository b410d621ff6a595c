// The state file's format across versions: a file written before a field existed still loads,
// and dates are written as Qt writes ISO 8601, whatever their time spec.
#include "standins/simecf/EstadoJson.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

namespace {

// The state as the first format wrote it: no cheque bank or date, cheques as text lines,
// and without a top-level and a nested field that a later version added.
QJsonObject PrimeiraVersao()
{
    simecf::Estado e = simecf::EstadoInicial();
    e.coo = 41;
    QJsonObject raiz = QJsonDocument::fromJson(simecf::EstadoParaJson(e)).object();
    raiz.insert(QStringLiteral("versao"), 1);
    raiz.insert(QStringLiteral("cheques"), QJsonArray{QStringLiteral("1500,07|FULANO|CURITIBA|obs")});
    raiz.remove(QStringLiteral("capacidadeMemoria"));
    QJsonObject identidade = raiz.value(QStringLiteral("identidade")).toObject();
    identidade.remove(QStringLiteral("trunca"));
    raiz.insert(QStringLiteral("identidade"), identidade);
    return raiz;
}

TEST(EstadoJsonTest, ArquivoAntigoCarregaComOsPadroes)
{
    const simecf::Estado e = simecf::EstadoDeJson(QJsonDocument(PrimeiraVersao()).toJson());
    EXPECT_EQ(e.coo, 41) << "o que o arquivo tem é lido";
    EXPECT_EQ(e.capacidadeMemoria, simecf::Estado{}.capacidadeMemoria);
    EXPECT_FALSE(e.identidade.trunca);
    EXPECT_EQ(e.versao, simecf::kVersaoEstado) << "regravado no formato atual";
    ASSERT_EQ(e.cheques.size(), 1);
    EXPECT_EQ(e.cheques.at(0).valor, 150007);
    EXPECT_EQ(e.cheques.at(0).favorecido, QStringLiteral("FULANO"));
    EXPECT_EQ(e.cheques.at(0).mensagem, QStringLiteral("obs"));
    EXPECT_TRUE(e.cheques.at(0).banco.isEmpty());
    EXPECT_FALSE(e.cheques.at(0).data.isValid());
    EXPECT_EQ(simecf::EstadoDeJson(simecf::EstadoParaJson(e)).cheques.at(0).valor, 150007)
        << "ida e volta no formato atual";
}

TEST(EstadoJsonTest, ArquivoAtualSemUmCampoContinuaRecusado)
{
    QJsonObject raiz = PrimeiraVersao();
    raiz.insert(QStringLiteral("versao"), simecf::kVersaoEstado);
    raiz.insert(QStringLiteral("cheques"), QJsonArray{});
    EXPECT_THROW(simecf::EstadoDeJson(QJsonDocument(raiz).toJson()), simecf::ErroEstado);
}

// The printer's clock set by hand may carry any time spec; the file keeps it as Qt writes it.
TEST(EstadoJsonTest, DataEHoraEscritasComoOQtAsEscreve)
{
    const QDate dia(2026, 12, 31);
    const QTime hora(23, 59, 58, 123);
    const struct {
        const char* nome;
        QDateTime valor;
    } casos[] = {
        {"local", QDateTime(dia, hora)},
        {"UTC", QDateTime(dia, hora, Qt::UTC)},
        {"a oeste", QDateTime(dia, hora, QTimeZone(-3 * 3600))},
        {"a leste", QDateTime(dia, hora, QTimeZone(5 * 3600 + 30 * 60))},
        {"ano de três dígitos", QDateTime(QDate(999, 1, 2), QTime(3, 4, 5))},
    };
    for (const auto& caso : casos) {
        simecf::Estado e = simecf::EstadoInicial();
        e.relogio.fixo = caso.valor;
        const QJsonObject raiz = QJsonDocument::fromJson(simecf::EstadoParaJson(e)).object();
        const QString escrito =
            raiz.value(QStringLiteral("relogio")).toObject().value(QStringLiteral("fixo")).toString();
        EXPECT_EQ(escrito.toStdString(), caso.valor.toString(Qt::ISODate).toStdString()) << caso.nome;
        EXPECT_EQ(simecf::EstadoDeJson(simecf::EstadoParaJson(e)).relogio.fixo,
                  caso.valor.addMSecs(-caso.valor.time().msec()))
            << caso.nome;
    }
}

} // namespace
