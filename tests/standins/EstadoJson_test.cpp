// The state file's format across versions: a file written before a field existed still loads.
#include "standins/simecf/EstadoJson.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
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

} // namespace
