// The state file's write path: closed documents go to the journal beside it, a call that
// changes nothing leaves the files as they were, what a crash leaves behind is read as the
// state before it, a call made while the process ends keeps the dates, and a file of the
// older format (every document inside) still loads.
#include "standins/simecf/ArquivoEstado.h"

#include "harness/ChildTest.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

simecf::Documento Documento(int coo)
{
    simecf::Documento d;
    d.coo = coo;
    d.tipo = QStringLiteral("CF");
    d.emissao = QDateTime(QDate(2026, 3, 10), QTime(10, 0, coo % 60));
    d.movimento = QDate(2026, 3, 10);
    d.linhas = {QStringLiteral("COO:%1").arg(coo, 6, 10, QChar(u'0')), QStringLiteral("ITEM %1 ÁGUA").arg(coo)};
    return d;
}

class ArquivoEstadoTest : public ::testing::Test {
public:
    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("simecf.json"));
    QString diario = caminho + QStringLiteral(".documentos.jsonl");

    void Imprime(int de, int ate)
    {
        simecf::AlteraEstado(
            [&](simecf::Estado& e) {
                for (int coo = de; coo <= ate; ++coo)
                    e.documentos.append(Documento(coo));
                e.coo = ate;
            },
            caminho);
    }
    static QByteArray Conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static ino_t Inode(const QString& arquivo)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_ino : 0;
    }
    static void Anexa(const QString& arquivo, const QByteArray& dados)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(dados);
    }
    void ConfereDocumentos(int ate)
    {
        const simecf::Estado e = simecf::LeEstado(caminho);
        ASSERT_EQ(e.documentos.size(), ate);
        for (int coo = 1; coo <= ate; ++coo)
            EXPECT_EQ(e.documentos.at(coo - 1), Documento(coo)) << coo;
    }
};

TEST_F(ArquivoEstadoTest, DocumentosFechadosVaoAoDiarioEOUltimoFicaNoEstado)
{
    Imprime(1, 5);
    Imprime(6, 6);
    Imprime(7, 9);
    ConfereDocumentos(9);
    const QJsonObject raiz = QJsonDocument::fromJson(Conteudo(caminho)).object();
    EXPECT_EQ(raiz.value(QStringLiteral("documentos")).toArray().size(), 1) << "the last may still take lines";
    EXPECT_EQ(Conteudo(diario).count('\n'), 8);
}

TEST_F(ArquivoEstadoTest, ChamadaQueNadaMudaNaoGrava)
{
    Imprime(1, 3);
    const QByteArray estado = Conteudo(caminho), documentos = Conteudo(diario);
    const ino_t inode = Inode(caminho);
    simecf::AlteraEstado([](simecf::Estado&) {}, caminho);
    simecf::AlteraEstado([](simecf::Estado& e) { e.papel = QStringLiteral("ok"); }, caminho);
    EXPECT_EQ(Inode(caminho), inode) << "not even replaced by the same bytes";
    EXPECT_EQ(Conteudo(caminho), estado);
    EXPECT_EQ(Conteudo(diario), documentos);
}

// A call killed after appending to the journal and before its state was renamed into
// place leaves a tail the state does not count, whole or cut in the middle of a line: the
// state before the call is what loads, and the next write cuts the tail.
TEST_F(ArquivoEstadoTest, RestoDeChamadaInterrompidaFicaDeFora)
{
    for (const QByteArray& resto :
         {QByteArray("{\"coo\": 99, \"ti"), QByteArray("{\"coo\": 99}\n"), QByteArray("lixo sem fim de linha")}) {
        QFile::remove(caminho);
        QFile::remove(diario);
        Imprime(1, 4);
        Anexa(diario, resto);
        ConfereDocumentos(4);
        Imprime(5, 6);
        ConfereDocumentos(6);
        EXPECT_FALSE(Conteudo(diario).contains("\"coo\": 99")) << resto.constData();
        EXPECT_FALSE(Conteudo(diario).contains("lixo")) << resto.constData();
    }
}

// The format before the journal kept every document in the state file: it loads as it is,
// and its first write moves the closed documents to the journal.
TEST_F(ArquivoEstadoTest, ArquivoSemDiarioCarregaEMigraNaPrimeiraGravacao)
{
    simecf::Estado antigo = simecf::EstadoInicial();
    for (int coo = 1; coo <= 6; ++coo)
        antigo.documentos.append(Documento(coo));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(simecf::EstadoParaJson(antigo));
    f.close();
    ConfereDocumentos(6);
    EXPECT_FALSE(QFile::exists(diario)) << "reading writes nothing";
    simecf::AlteraEstado([](simecf::Estado&) {}, caminho);
    ConfereDocumentos(6);
    EXPECT_EQ(Conteudo(diario).count('\n'), 5);
    EXPECT_EQ(QJsonDocument::fromJson(Conteudo(caminho)).object().value(QStringLiteral("documentos")).toArray().size(),
              1);
}

// A change to a document the journal already holds (a test rewriting the printer's past)
// is kept too: the journal starts over instead of being edited in place.
TEST_F(ArquivoEstadoTest, DocumentoDoDiarioAlteradoOuRemovidoValeNaLeitura)
{
    Imprime(1, 5);
    simecf::AlteraEstado([](simecf::Estado& e) { e.documentos[1].linhas.append(QStringLiteral("SEGUNDA VIA")); },
                         caminho);
    EXPECT_EQ(simecf::LeEstado(caminho).documentos.at(1).linhas.last(), QStringLiteral("SEGUNDA VIA"));
    Imprime(6, 7);
    const simecf::Estado e = simecf::LeEstado(caminho);
    ASSERT_EQ(e.documentos.size(), 7);
    EXPECT_EQ(e.documentos.at(1).linhas.last(), QStringLiteral("SEGUNDA VIA"));
    EXPECT_EQ(e.documentos.at(6), Documento(7));
    simecf::AlteraEstado([](simecf::Estado& e) { e.documentos.remove(0, 3); }, caminho);
    EXPECT_EQ(simecf::LeEstado(caminho).documentos.size(), 4);
}

TEST_F(ArquivoEstadoTest, DiarioMenorQueOEstadoContaERecusado)
{
    Imprime(1, 5);
    QFile f(diario);
    ASSERT_TRUE(f.resize(f.size() / 2));
    EXPECT_THROW(simecf::LeEstado(caminho), simecf::ErroEstado);
}

const char* const kSaida = "VORPANE_SIMECF_SAIDA";
// Made before main, so the process's end destroys it after every handler that uses it.
QString g_estadoNaSaida;

} // namespace

// The child: its exit handler is registered before anything formats a date, so the process's
// end runs Qt's own handlers first, as in a program whose printer library is finalised on its
// way out. The handler's command changes nothing, as a library's finalisation does.
TEST(ArquivoEstadoNaSaida, Filho)
{
    g_estadoNaSaida = qEnvironmentVariable(kSaida);
    if (g_estadoNaSaida.isEmpty())
        GTEST_SKIP() << "runs only as a child of ArquivoEstadoNaSaida";
    std::atexit([] { simecf::AlteraEstado([](simecf::Estado&) {}, g_estadoNaSaida); });
    simecf::AlteraEstado(
        [](simecf::Estado& e) {
            e.movimento = QDate(2026, 12, 31);
            e.documentos.append(Documento(1));
            e.coo = 1;
        },
        g_estadoNaSaida);
}

TEST(ArquivoEstadoNaSaida, ComandoNoFimDoProcessoGuardaODiaEAsDatas)
{
    if (!qEnvironmentVariableIsEmpty(kSaida))
        GTEST_SKIP() << "the child runs only its own test";
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("simecf.json"));
    const ChildRun filho =
        RunChildTest(kSaida, QStringLiteral("ArquivoEstadoNaSaida.Filho"), pasta.path(), kLimiteEsperaMs, caminho);
    ASSERT_TRUE(filho.passed) << filho.output.toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject raiz = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(raiz.value(QStringLiteral("movimento")).toString().toStdString(), "2026-12-31");
    const QJsonObject documento = raiz.value(QStringLiteral("documentos")).toArray().at(0).toObject();
    EXPECT_EQ(documento.value(QStringLiteral("emissao")).toString().toStdString(), "2026-03-10T10:00:01");
    EXPECT_EQ(documento.value(QStringLiteral("movimento")).toString().toStdString(), "2026-03-10");
}
