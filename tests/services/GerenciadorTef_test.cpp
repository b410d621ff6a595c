// The test manager itself: what it takes, what it leaves, and the faults of a client it
// reports, with requests written by hand into its folder.
#include "harness/BaseFolder.h"
#include "platform/CodePage.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// A temporary folder with the manager's request and response directories. The base is declared
// before the manager because the manager's initialiser asks it for paths; the directories
// themselves are created afterwards, in the constructor body.
class Pastas {
public:
    Pastas()
    {
        QDir().mkpath(base.Path(QStringLiteral("REQ")));
        QDir().mkpath(base.Path(QStringLiteral("RESP")));
    }
    void Envia(const char* texto) const
    {
        // Requests are written in the tests with LF and stored with CR LF. Each call overwrites
        // the same INTPOS.001.
        base.WriteBytes(QStringLiteral("REQ/INTPOS.001"), QByteArray(texto).replace("\n", "\r\n"));
    }
    bool Existe(const char* nome) const { return QFile::exists(base.Path(QString::fromLatin1(nome))); }

    TempBaseFolder base;
    tefsim::GerenciadorTef g{base.Path(QStringLiteral("REQ")), base.Path(QStringLiteral("RESP"))};
};

const char* const kCrt = "000-000 = CRT\n001-000 = 0000000041\n002-000 = 7\n003-000 = 1234\n999-999 = 0\n";

} // namespace

// A request without its closing 999-999 field stays in the folder and gets no answer. Two steps
// over the same file must still give a single fault.
TEST(GerenciadorTef, SoTomaARequisicaoInteira)
{
    Pastas p;
    p.Envia("000-000 = CRT\n001-000 = 0000000041\n");
    p.g.Passo();
    p.g.Passo();
    EXPECT_TRUE(p.Existe("REQ/INTPOS.001"));
    EXPECT_FALSE(p.Existe("RESP/INTPOS.STS"));
    EXPECT_EQ(p.g.Falhas(), QStringList{QStringLiteral("requisição incompleta em REQ")}) << "flagged once";

    p.Envia(kCrt);
    p.g.Passo();
    EXPECT_FALSE(p.Existe("REQ/INTPOS.001"));
    EXPECT_TRUE(p.Existe("RESP/INTPOS.STS"));
    QFile resposta(p.base.Path(QStringLiteral("RESP/INTPOS.001")));
    ASSERT_TRUE(resposta.open(QIODevice::ReadOnly));
    const QString texto = plataforma::DeCp1252(resposta.readAll());
    // The reply opens by repeating the first three fields of the request, which ties it to the
    // sale that asked for it.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("000-000 = CRT\r\n001-000 = 0000000041\r\n002-000 = 7\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("029-002 = \"CARTÃO DE CRÉDITO\"\r\n")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("999-999 = 0\r\n")));
}

// The second request is judged against the sale still awaiting its outcome. A null expected fault
// marks the orderly case: a CNF under the next identification, 42 after 41, with its finalisation
// field.
TEST(GerenciadorTef, FalhasDoCliente)
{
    const struct {
        const char* nome;
        const char* segunda;
        const char* falha;
    } casos[] = {
        {"cnf com a mesma identificacao",
         "000-000 = CNF\n001-000 = 0000000041\n002-000 = 7\n010-000 = REDECARD\n012-000 = 000123456\n"
         "027-000 = 12345678901234567890\n999-999 = 0",
         "CNF com 001 0000000041 em vez de 0000000042"},
        {"ncn sem a finalizacao",
         "000-000 = NCN\n001-000 = 0000000042\n010-000 = REDECARD\n012-000 = 000123456\n999-999 = 0",
         "NCN sem o campo 027-000"},
        {"outra venda antes de confirmar", kCrt, "CRT enquanto outra transação aguarda CNF ou NCN"},
        {"confirmacao em ordem",
         "000-000 = CNF\n001-000 = 0000000042\n002-000 = 7\n010-000 = REDECARD\n012-000 = 000123456\n"
         "027-000 = 12345678901234567890\n999-999 = 0",
         nullptr},
    };
    for (const auto& c : casos) {
        Pastas p;
        p.Envia(kCrt);
        p.g.Passo();
        // Clears the sale's reply, as a client that has read it would, before the second request
        // is sent.
        QFile::remove(p.base.Path(QStringLiteral("RESP/INTPOS.001")));
        p.Envia(c.segunda);
        p.g.Passo();
        EXPECT_EQ(p.g.Falhas(), c.falha ? QStringList{QString::fromUtf8(c.falha)} : QStringList()) << c.nome;
        // A faulty request is taken and counted like a good one; the fault is noted beside it.
        EXPECT_EQ(p.g.Requisicoes().size(), 2u) << c.nome;
        QStringList falhas;
        // The register read back from its text must yield the same two requests and the same
        // faults as the manager holds in memory.
        EXPECT_EQ(tefsim::LeRegistro(p.g.Registro(), &falhas).size(), 2u) << c.nome;
        EXPECT_EQ(falhas, p.g.Falhas()) << c.nome;
    }
}
