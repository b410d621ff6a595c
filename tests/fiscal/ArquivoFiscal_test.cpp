// The fiscal-file writer: what it refuses before anything reaches disk, and a file that is
// complete and signed or absent.
#include "fiscal/ArquivoFiscal.h"

#include "harness/BaseFolder.h"
#include "harness/ChaveEad.h"
#include "harness/OraculoEad.h"
#include "harness/PastaSemEscrita.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/BaseFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using fiscal::Campo;
using fiscal::ErroArquivoFiscal;
using fiscal::TArquivoFiscal;

namespace {

class ArquivoFiscal : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaChaveEad(base_.Path(QStringLiteral("priv_key.pem")));
        QDir().mkpath(Pasta());
    }
    QString Pasta() const { return base_.Path(QStringLiteral("Arquivos Fiscais")); }
    QString Caminho() const { return Pasta() + QStringLiteral("/ArqEstoque.txt"); }

    // An E file of one product: the smallest file of a family the checker knows.
    static void Preenche(TArquivoFiscal& a)
    {
        const Campo cnpj{QStringLiteral("CNPJ"), 14, QStringLiteral("12345678000190")};
        const Campo ie{QStringLiteral("IE"), 14, QStringLiteral("ISENTO        ")};
        a.Adiciona(QStringLiteral("E1"),
                   {cnpj,
                    ie,
                    {QStringLiteral("IM"), 14, QString(14, QLatin1Char(' '))},
                    {QStringLiteral("razão social"), 50, QStringLiteral("LOJA ÇÃ").leftJustified(50)}});
        a.Adiciona(QStringLiteral("E2"), {cnpj,
                                          {QStringLiteral("código"), 14, QStringLiteral("42").leftJustified(14)},
                                          {QStringLiteral("descrição"), 50, QStringLiteral("PÃO").leftJustified(50)},
                                          {QStringLiteral("unidade"), 6, QStringLiteral("UN    ")},
                                          {QStringLiteral("quantidade"), 9, QStringLiteral("000000004")},
                                          {QStringLiteral("data"), 8, QStringLiteral("09032026")}});
        a.Adiciona(QStringLiteral("E9"), {cnpj, ie, {QStringLiteral("total"), 6, QStringLiteral("000001")}});
    }

    QStringList Restos() const { return QDir(Pasta()).entryList(QDir::Files | QDir::Hidden); }

    TempBaseFolder base_;
};

} // namespace

TEST_F(ArquivoFiscal, GravaEmCp1252ComCrLfEAssinado)
{
    TArquivoFiscal a(Caminho(), {{QStringLiteral("E1"), 94}, {QStringLiteral("E2"), 103}, {QStringLiteral("E9"), 36}});
    Preenche(a);
    EXPECT_EQ(a.Linhas(QStringLiteral("E2")), 1);
    a.Grava();
    const QByteArray bytes = base_.ReadBytes(QStringLiteral("Arquivos Fiscais/ArqEstoque.txt"));
    EXPECT_TRUE(bytes.contains("P\xC3O ")) << "1252, not UTF-8";
    const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::Estoque());
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    EXPECT_EQ(ConfereEad(bytes, base_.Path(QStringLiteral("priv_key.pem"))), QString());
    EXPECT_EQ(Restos(), QStringList{QStringLiteral("ArqEstoque.txt")});
}

TEST_F(ArquivoFiscal, RecusaAntesDeGravarNomeandoArquivoRegistroLinhaECampo)
{
    struct Caso {
        const char* nome;
        QString registro;
        std::vector<Campo> campos;
        const char* mensagem;
    };
    const std::vector<Caso> casos = {
        {"overflowing field",
         QStringLiteral("R06"),
         {{QStringLiteral("hora final de emissão"), 6, QStringLiteral("12345")}},
         "O arquivo X.txt não foi gerado:\rregistro R06, linha 2: o campo hora final de emissão tem 5 caracteres, o "
         "leiaute pede 6 (\"12345\")."},
        {"letter outside its set",
         QStringLiteral("R04"),
         {{QStringLiteral("cancelamento"), 1, QStringLiteral("X"), QStringLiteral("SNP")}},
         "O arquivo X.txt não foi gerado:\rregistro R04, linha 2: o campo cancelamento vale \"X\", fora das letras "
         "\"SNP\"."},
        {"record of the wrong length",
         QStringLiteral("R07"),
         {{QStringLiteral("valor"), 3, QStringLiteral("123")}},
         "O arquivo X.txt não foi gerado:\rregistro R07, linha 2: a linha tem 6 caracteres, o leiaute pede 106."},
        {"character 1252 lacks",
         QStringLiteral("R05"),
         {{QStringLiteral("descrição"), 2, QStringLiteral("€✓")}},
         "O arquivo X.txt não foi gerado:\rregistro R05, linha 2: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TArquivoFiscal a(Pasta() + QStringLiteral("/X.txt"), {{QStringLiteral("R07"), 106}});
        a.Adiciona(QStringLiteral("R01"), {{QStringLiteral("série"), 3, QStringLiteral("ABC")}});
        try {
            if (c.campos.size() == 1)
                a.Adiciona(c.registro, {c.campos[0]});
            ADD_FAILURE() << "not refused";
        } catch (const ErroArquivoFiscal& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.mensagem))) << e.what();
        }
        EXPECT_TRUE(Restos().isEmpty());
    }
}

TEST_F(ArquivoFiscal, FalhaDeGravacaoNaoDeixaArquivoParcialNemTemporario)
{
    // A folder standing where the file must go makes the final rename fail.
    QDir().mkpath(Caminho() + QStringLiteral("/ocupado"));
    TArquivoFiscal a(Caminho(), {});
    Preenche(a);
    try {
        a.Grava();
        ADD_FAILURE() << "no failure";
    } catch (const ErroArquivoFiscal& e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).startsWith(QStringLiteral("O arquivo %1 não foi gerado:\r").arg(Caminho())))
            << e.what();
    }
    EXPECT_EQ(Restos(), QStringList());
}

TEST_F(ArquivoFiscal, PastaSemPermissaoDeEscritaNomeiaArquivoEMotivo)
{
    TArquivoFiscal a(Caminho(), {});
    Preenche(a);
    PastaSemEscrita semEscrita(Pasta(), base_.Path(QStringLiteral("priv_key.pem")));
    try {
        a.Grava();
        ADD_FAILURE() << "no failure";
    } catch (const ErroArquivoFiscal& e) {
        const QString texto = QString::fromUtf8(e.what());
        EXPECT_TRUE(texto.contains(Caminho())) << e.what();
        EXPECT_TRUE(texto.contains(QStringLiteral("Permission denied"))
                    || texto.contains(QStringLiteral("Permissão negada")))
            << e.what();
    }
    EXPECT_EQ(Restos(), QStringList());
}

TEST_F(ArquivoFiscal, ChaveIlegivelNaoDeixaArquivoSemAssinatura)
{
    QFile::remove(base_.Path(QStringLiteral("priv_key.pem")));
    TArquivoFiscal a(Caminho(), {});
    Preenche(a);
    EXPECT_THROW(a.Grava(), ErroArquivoFiscal);
    EXPECT_EQ(Restos(), QStringList());
}

TEST_F(ArquivoFiscal, RemoveAnteriorApagaOArquivoAntigo)
{
    base_.WriteBytes(QStringLiteral("Arquivos Fiscais/ArqEstoque.txt"), "velho");
    fiscal::RemoveAnterior(Caminho());
    EXPECT_FALSE(QFile::exists(Caminho()));
    EXPECT_NO_THROW(fiscal::RemoveAnterior(Caminho()));
}
