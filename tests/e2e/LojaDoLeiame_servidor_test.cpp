// A shop set up from the README's section on several tills on one server database, its
// commands read from the README as they stand (temporary folders in place of the example's):
// the server started, two tills made on two makers' printers, each selling a coupon at the
// same time; the server stopped and started again as the README says, the first till's line
// run again, and both tills selling once more on the [CONEXAO] they were given. Every coupon
// either printer closed is then in the shop's database under its till, and the printer
// register names both printers. With the fuel-station switch on the second till, that till
// sells the fuellings it records, and the first till sells on the same shop.
#include "CaixaTeclas.h"
#include "LinhasDoLeiame.h"

#include "core/config/classFuncoesVorpane.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "platform/WinIniFile.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdio>

using namespace e2e;

namespace {

// The child's cue that it is one; its value says what its coupon holds.
const char* const kVariavel = "VORPANE_LOJA_DO_LEIAME";
const QString kComAbastecimentos = QStringLiteral("abastecimentos");
constexpr int kFilhoLojaMs = 240000;
constexpr int kFimLojaMs = 20000;

// The server the README's lines start in a folder of the test's own, stopped by its stop line
// whatever the test's outcome.
struct ServidorDoLeiame {
    QTemporaryDir pasta;
    QString parar;
    QMap<QString, QString> pastas;
    ~ServidorDoLeiame()
    {
        QString saida;
        if (!parar.isEmpty())
            ExecutaLinha(parar, pastas, saida);
    }
};

// The [CONEXAO] keys the till logs in with, as its settings hold them.
QStringList ConexaoDoIni(const TempBaseFolder& pasta)
{
    const plataforma::WinIniFile ini(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    QStringList r;
    for (const char* chave : {"DATABASE", "CAMINHO", "USER", "PASSWORD"})
        r << ini.ReadString(QStringLiteral("CONEXAO"), QLatin1String(chave));
    return r;
}

// A connection of the test's own, made as the till makes its own from [CONEXAO].
std::unique_ptr<sql::Conexao> ConectaComo(const TempBaseFolder& pasta)
{
    const QStringList c = ConexaoDoIni(pasta);
    sql::ParametrosConexao p;
    p.caminho = c[1];
    p.usuario = c[2];
    p.senha = TFuncoesVorpane().DecodificaIni(c[3], int(c[3].size() / 3));
    return sql::Conexao::Conecta(p);
}

QStringList ColunaLoja(sql::Conexao& con, const QString& select)
{
    sql::Consulta q(con, select);
    QStringList r;
    for (q.Abre(); !q.Eof(); q.Proximo())
        r << q.CampoPorNome(q.Campos().first()).Texto().trimmed();
    return r;
}

// Both tills sell one coupon each, at the same time; each child's verdict is its own.
void RodadaLoja(CaixaFilha* caixas, const QStringList& cupons)
{
    for (int i = 0; i < 2; ++i) {
        caixas[i].saida.clear();
        IniciaCaixaFilha(caixas[i], QStringLiteral("LojaDoLeiameFilho.Programa"), kVariavel, cupons[i]);
    }
    EsperaTodas(caixas, 2, "FIM\n", kFilhoLojaMs);
    for (int i = 0; i < 2; ++i) {
        EsperaFimDaCaixa(caixas[i], kFimLojaMs);
        EXPECT_TRUE(caixas[i].saida.contains("FIM\n") && !caixas[i].saida.contains("Failure"))
            << "till " << caixas[i].pdv.toStdString() << ":\n"
            << caixas[i].saida.toStdString();
    }
}

} // namespace

// One till, the program whole from the login on: with its cue "abastecimentos" it takes every
// fuelling waiting first, as the README's fuel room does it (F1, Ctrl+T, F1); then it sells an
// item and closes the coupon in cash. No message may reach the operator.
TEST(LojaDoLeiameFilho, Programa)
{
    const QString cupom = qEnvironmentVariable(kVariavel);
    if (cupom.isEmpty())
        GTEST_SKIP() << "runs only as a child of LojaDoLeiame";
    MessageScript mensagens;
    ExecutaProgramaFilho(true, [&](TFPdvFisc* pdv) {
        int itens = 0;
        if (cupom == kComAbastecimentos) {
            ASSERT_NO_FATAL_FAILURE(VendeTodosPelaSala());
            itens = 2;
            ASSERT_TRUE(EsperaItensVendidos(itens)) << InformacaoDe(pdv).toStdString();
            // The offscreen platform gives no window the activation back when the room goes.
            pdv->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(pdv, kEsperaMs));
        }
        ASSERT_NO_FATAL_FAILURE(VendeCodigo(QStringLiteral("000010")));
        ASSERT_TRUE(EsperaItensVendidos(itens + 1)) << InformacaoDe(pdv).toStdString();
        ASSERT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("500"))) << InformacaoDe(pdv).toStdString();
        EXPECT_TRUE(mensagens.Shown().isEmpty()) << mensagens.Shown().join(u'\n').toStdString();
        std::printf("%s\n", ::testing::Test::HasFailure() ? "FALHOU" : "FIM");
        std::fflush(stdout);
    });
}

class LojaDoLeiame : public ::testing::TestWithParam<bool> {};

TEST_P(LojaDoLeiame, ServidorReiniciadoGuardaOsCuponsDeCadaCaixa)
{
    if (!qEnvironmentVariableIsEmpty(kVariavel))
        GTEST_SKIP() << "the child runs only its own test";
    const bool posto = GetParam();
    const QStringList comandos = ComandosDaSecao(QStringLiteral("## Several tills on one server database"));
    const qsizetype parada = comandos.indexOf(QRegularExpression(QStringLiteral("bash scripts/fbserver\\.sh stop .*")));
    ASSERT_GT(parada, 0) << "the README's server section gives no stop: " << comandos.join(u'\n').toStdString();
    ASSERT_LT(parada + 1, comandos.size());
    const QString reinicio = comandos[parada + 1];
    ASSERT_EQ(reinicio, comandos[0]) << "the start again is the first start";
    const QString pastaServidor = QProcess::splitCommand(comandos[0]).last();

    ServidorDoLeiame servidor;
    CaixaFilha caixas[2];
    servidor.pastas = {{pastaServidor, servidor.pasta.path()},
                       {QStringLiteral("caixa1"), caixas[0].pasta.Path()},
                       {QStringLiteral("caixa2"), caixas[1].pasta.Path()}};
    QString saida;
    for (qsizetype i = 0; i < parada; ++i) {
        ASSERT_EQ(ExecutaLinha(comandos[i], servidor.pastas, saida), 0) << comandos[i].toStdString() << ":\n"
                                                                        << saida.toStdString();
        if (i == 0)
            servidor.parar = comandos[parada];
    }
    for (CaixaFilha& c : caixas)
        c.pdv = plataforma::WinIniFile(c.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
                    .ReadString(QStringLiteral("LOCALCONFIG"), QStringLiteral("PDV"));
    ASSERT_EQ(caixas[0].pdv, QStringLiteral("01"));
    ASSERT_EQ(caixas[1].pdv, QStringLiteral("02"));
    QStringList cupons{QStringLiteral("vende"), QStringLiteral("vende")};
    if (posto) {
        const QStringList troca = ComandosDaSecao(QStringLiteral("### The fuel-station mode"));
        ASSERT_FALSE(troca.isEmpty());
        const QMap<QString, QString> demo{{QStringLiteral("demo"), caixas[1].pasta.Path()}};
        ASSERT_EQ(ExecutaLinha(troca[0], demo, saida), 0) << troca[0].toStdString() << ":\n" << saida.toStdString();
        cupons[1] = kComAbastecimentos;
    }

    ASSERT_NO_FATAL_FAILURE(RodadaLoja(caixas, cupons));
    const QStringList conexoes[2] = {ConexaoDoIni(caixas[0].pasta), ConexaoDoIni(caixas[1].pasta)};
    for (qsizetype i = parada; i < parada + 2; ++i)
        ASSERT_EQ(ExecutaLinha(comandos[i], servidor.pastas, saida), 0) << comandos[i].toStdString() << ":\n"
                                                                        << saida.toStdString();
    // The first till's line once more, as an owner would to point it at the server again.
    ASSERT_EQ(ExecutaLinha(comandos[1], servidor.pastas, saida), 0) << comandos[1].toStdString() << ":\n"
                                                                    << saida.toStdString();
    EXPECT_EQ(ConexaoDoIni(caixas[0].pasta), conexoes[0]);
    EXPECT_EQ(ConexaoDoIni(caixas[1].pasta), conexoes[1]);
    ASSERT_NO_FATAL_FAILURE(RodadaLoja(caixas, {QStringLiteral("vende"), QStringLiteral("vende")}));

    auto con = ConectaComo(caixas[0].pasta);
    int total = 0;
    for (const CaixaFilha& c : caixas) {
        SCOPED_TRACE(c.pdv.toStdString());
        const simecf::Estado ecf = simecf::LeEstado(c.pasta.Path(QStringLiteral("simecf.json")));
        QStringList naImpressora;
        for (const simecf::Documento& d : ecf.documentos)
            if (d.tipo == QLatin1String("CF"))
                naImpressora << QString::number(d.coo).rightJustified(6, u'0');
        EXPECT_EQ(naImpressora.size(), 2);
        total += int(naImpressora.size());
        EXPECT_EQ(ColunaLoja(*con, QStringLiteral("select Cupom from Encerra where Pdv = '%1' order by Cupom")
                                       .arg(c.pdv.rightJustified(4, u'0'))),
                  naImpressora);
        // The printer register's row of the printer's ECF number names this printer.
        const QStringList registro = ColunaLoja(
            *con,
            QStringLiteral("select numSerie from PdvFisc where maquina = '%1'").arg(c.pdv.rightJustified(3, u'0')));
        ASSERT_EQ(registro.size(), 1);
        EXPECT_EQ(TFuncoesVorpane().DecodificaIni(registro[0], int(registro[0].size() / 3)), ecf.identidade.serie);
    }
    EXPECT_EQ(ColunaLoja(*con, QStringLiteral("select count(*) from Encerra")), QStringList{QString::number(total)});
    EXPECT_EQ(ColunaLoja(*con, QStringLiteral(
                                   "select TRIM(Marca) from PdvFisc where Marca <> 'DEMONSTRAÇÃO' order by maquina")),
              (QStringList{QStringLiteral("URANO"), QStringLiteral("ELGIN")}));
    if (posto) {
        // The fuellings the switch recorded went in the second till's first coupon, and none waits.
        EXPECT_EQ(ColunaLoja(*con, QStringLiteral("select Pdv || ' ' || CodBico from VendPdv where CodBico <> '' "
                                                  "order by CodBico")),
                  (QStringList{QStringLiteral("0002 01/01"), QStringLiteral("0002 02/04")}));
        EXPECT_EQ(ColunaLoja(*con, QStringLiteral("select count(*) from MvAbast")), QStringList{QStringLiteral("0")});
    }
}

INSTANTIATE_TEST_SUITE_P(Secao, LojaDoLeiame, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("ComPosto") : std::string("Caixas");
                         });
