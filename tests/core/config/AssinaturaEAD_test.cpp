#include "core/config/AssinaturaEAD.h"

#include "core/config/classFuncoesVorpane.h"
#include "harness/BaseFolder.h"
#include "harness/OraculoEad.h"
#include "platform/CodePage.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kEsperaOpenSslMs = 20000;

// Runs the openssl tool; fails the test with its error output when it does not succeed.
QByteArray OpenSsl(const QStringList& argumentos, const QByteArray& entrada = {})
{
    QProcess p;
    p.start(QStringLiteral("openssl"), argumentos);
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(kEsperaOpenSslMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        p.kill();
        p.waitForFinished(kEsperaOpenSslMs);
    }
    return p.readAllStandardOutput();
}

class AssinaturaEAD : public ::testing::Test {
protected:
    // One key for the suite (made by the openssl tool, as set-up makes the demo key).
    static void SetUpTestSuite()
    {
        chaves_ = std::make_unique<QTemporaryDir>();
        OpenSsl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", Chave("priv_key.pem")});
    }
    static void TearDownTestSuite() { chaves_.reset(); }
    static QString Chave(const char* nome) { return chaves_->filePath(QString::fromLatin1(nome)); }

    void SetUp() override { QFile::copy(Chave("priv_key.pem"), base_.Path(QStringLiteral("priv_key.pem"))); }

    // The block the public key recovers from a signature line.
    QByteArray Recupera(const QString& linha) const
    {
        EXPECT_TRUE(linha.startsWith(QStringLiteral("EAD"))) << linha.toStdString();
        EXPECT_EQ(linha.size(), 259);
        EXPECT_EQ(linha, linha.toUpper());
        return RecuperaBlocoEad(linha, Chave("priv_key.pem"));
    }

    static QByteArray BlocoEsperado(const QByteArray& conteudo)
    {
        return QByteArray(1, '\x10') + QCryptographicHash::hash(conteudo, QCryptographicHash::Md5)
               + QByteArray(111, '\0');
    }

    // Signs a file of the given bytes; returns its signed content and its line.
    std::pair<QByteArray, QString> AssinaArquivo(const QByteArray& bytes) const
    {
        base_.WriteBytes(QStringLiteral("arquivo.txt"), bytes);
        ead::AssinaEAD(base_.Path(QStringLiteral("arquivo.txt")));
        const QByteArray tudo = base_.ReadBytes(QStringLiteral("arquivo.txt"));
        EXPECT_TRUE(tudo.endsWith("\r\n"));
        // The line is the last 261 bytes: "EAD", 256 hex digits, CR LF. Searching for
        // "EAD" would sometimes land inside the digits, which use the same letters.
        const qsizetype inicio = tudo.size() - (3 + 256 + 2);
        return {tudo.left(inicio), QString::fromLatin1(tudo.mid(inicio).chopped(2))};
    }

    TempBaseFolder base_;
    static std::unique_ptr<QTemporaryDir> chaves_;
};

std::unique_ptr<QTemporaryDir> AssinaturaEAD::chaves_;

} // namespace

TEST_F(AssinaturaEAD, PublicKeyRecoversTheDigestOfTheBytesBeforeTheLine)
{
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        QByteArray antesDaLinha;
    };
    const Caso casos[] = {
        {"empty file", "", ""},
        {"CR LF lines", "E2123\r\nE3456\r\n", "E2123\r\nE3456\r\n"},
        {"last line without break gets CR LF", "E2123\r\nE3", "E2123\r\nE3\r\n"},
        {"LF lines stay as they are", "E2\nE3\n", "E2\nE3\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto [antes, linha] = AssinaArquivo(c.arquivo);
        EXPECT_EQ(antes, c.antesDaLinha);
        EXPECT_EQ(Recupera(linha).toHex(), BlocoEsperado(c.antesDaLinha).toHex());
    }
    EXPECT_EQ(ead::BlocoMD5("").mid(1, 16).toHex().toUpper(), QByteArray("D41D8CD98F00B204E9800998ECF8427E"));
}

TEST_F(AssinaturaEAD, SameContentSameLineAndListLineEqualsFileLine)
{
    const QStringList linhas = {QStringLiteral("E1SIMULADA ECF"), QStringLiteral("E2AÇÃO PREÇO €"), QStringLiteral("")};
    QByteArray arquivo;
    for (const auto& l : linhas)
        arquivo += plataforma::ParaCp1252(l) + "\r\n";
    ASSERT_TRUE(arquivo.contains("A\xC7\xC3O PRE\xC7O \x80"));

    QStringList lista = linhas;
    ead::AssinaEADLista(lista);
    ASSERT_EQ(lista.size(), linhas.size() + 1);
    EXPECT_EQ(lista.mid(0, linhas.size()), linhas);
    const auto [antes, linhaArquivo] = AssinaArquivo(arquivo);
    EXPECT_EQ(lista.last(), linhaArquivo);
    EXPECT_EQ(AssinaArquivo(arquivo).second, linhaArquivo);
    EXPECT_EQ(Recupera(lista.last()).toHex(), BlocoEsperado(arquivo).toHex());

    QStringList pelasFuncoes = linhas;
    TFuncoesVorpane().AssinaEADLista(pelasFuncoes);
    EXPECT_EQ(pelasFuncoes, lista);
}

TEST_F(AssinaturaEAD, UnusableKeyRaisesAndLeavesFileAndListUnchanged)
{
    struct Caso {
        const char* nome;
        QStringList geraChave; // openssl arguments writing the key; empty: no key file at all
        QByteArray conteudoChave;
        const char* inicioMensagem;
    };
    const Caso casos[] = {
        {"missing key", {}, {}, "Unable to read private key. "},
        {"not a PEM key", {}, "-----BEGIN PRIVATE KEY-----\r\nlixo\r\n", "Unable to read private key. "},
        {"2048-bit RSA", {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048"}, {}, "A chave privada"},
        {"EC key", {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"}, {}, "A chave privada"},
    };
    const QByteArray original = "E1\r\nE2";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(base_.Path(QStringLiteral("priv_key.pem")));
        const QByteArray chave = c.geraChave.isEmpty() ? c.conteudoChave : OpenSsl(c.geraChave);
        if (!chave.isEmpty())
            base_.WriteBytes(QStringLiteral("priv_key.pem"), chave);
        base_.WriteBytes(QStringLiteral("arquivo.txt"), original);
        QStringList lista = {QStringLiteral("E1")};
        for (const auto& assina : std::initializer_list<std::function<void()>>{
                 [&] { ead::AssinaEAD(base_.Path(QStringLiteral("arquivo.txt"))); },
                 [&] { ead::AssinaEADLista(lista); }}) {
            try {
                assina();
                ADD_FAILURE() << "signed with an unusable key";
            } catch (const ead::ErroAssinaturaEAD& e) {
                const std::string mensagem = e.what();
                EXPECT_EQ(mensagem.rfind(c.inicioMensagem, 0), 0u) << mensagem;
                EXPECT_GT(mensagem.size(), std::string(c.inicioMensagem).size() + 5) << mensagem;
            }
        }
        EXPECT_EQ(base_.ReadBytes(QStringLiteral("arquivo.txt")), original);
        EXPECT_EQ(lista, QStringList({QStringLiteral("E1")}));
    }
}

TEST_F(AssinaturaEAD, FailedKeyOperationRaisesWithOpenSslText)
{
    // A block above the modulus makes the raw operation itself fail after the key was read.
    try {
        ead::CriptografaRSA(Chave("priv_key.pem"), QByteArray(ead::kTamanhoBloco, '\xFF'));
        ADD_FAILURE() << "a block above the modulus was signed";
    } catch (const ead::ErroAssinaturaEAD& e) {
        EXPECT_STRNE(e.what(), "Falha na assinatura EAD: ");
        EXPECT_EQ(std::string(e.what()).rfind("Falha na assinatura EAD: error:", 0), 0u) << e.what();
    }
}

TEST_F(AssinaturaEAD, ProblemaDaChaveNomeiaArquivoEMotivo)
{
    const QString chave = base_.Path(QStringLiteral("priv_key.pem"));
    struct Caso {
        const char* nome;
        QStringList geraChave; // openssl arguments writing the key to stdout
        QByteArray conteudo;   // or these bytes; both empty: no key file at all
        QFileDevice::Permissions permissoes;
        const char* motivo; // nullptr: the key signs
    };
    const auto dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const Caso casos[] = {
        {"usable", {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024"}, {}, dono, nullptr},
        {"missing", {}, {}, dono, "não existe"},
        {"unreadable", {}, "-", QFileDevice::Permissions(), "não pode ser lido"},
        {"corrupt", {}, "-----BEGIN PRIVATE KEY-----\nlixo\n", dono, "não contém uma chave privada legível"},
        {"public only",
         {"pkey", "-in", Chave("priv_key.pem"), "-pubout"},
         {},
         dono,
         "não contém uma chave privada legível"},
        {"encrypted",
         {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-aes128", "-pass", "pass:x"},
         {},
         dono,
         "não contém uma chave privada legível"},
        {"EC key",
         {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"},
         {},
         dono,
         "não é uma chave RSA de 1024 bits"},
        {"readable by others",
         {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024"},
         {},
         dono | QFileDevice::ReadOther,
         "pode ser lida por outros usuários"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(chave);
        const QByteArray bytes = c.geraChave.isEmpty() ? c.conteudo : OpenSsl(c.geraChave);
        if (!bytes.isEmpty()) {
            base_.WriteBytes(QStringLiteral("priv_key.pem"), bytes);
            QFile::setPermissions(chave, c.permissoes);
        }
        // Tests run as root, who reads any file: a folder in the key's place cannot be read.
        if (qstrcmp(c.nome, "unreadable") == 0) {
            QFile::remove(chave);
            ASSERT_TRUE(QDir().mkpath(chave));
        }
        const std::optional<QString> problema = ead::ProblemaChave(chave);
        if (!c.motivo) {
            EXPECT_FALSE(problema) << problema->toStdString();
            continue;
        }
        ASSERT_TRUE(problema);
        EXPECT_TRUE(problema->contains(chave)) << problema->toStdString();
        EXPECT_TRUE(problema->contains(QString::fromUtf8(c.motivo))) << problema->toStdString();
        // Signing says the same, so the fiscal menu's message gives the reason.
        base_.WriteBytes(QStringLiteral("arquivo.txt"), "E1\r\n");
        try {
            ead::AssinaEAD(base_.Path(QStringLiteral("arquivo.txt")));
            ADD_FAILURE() << "signed";
        } catch (const ead::ErroAssinaturaEAD& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(*problema)) << e.what();
        }
        QDir(chave).removeRecursively();
    }
}
