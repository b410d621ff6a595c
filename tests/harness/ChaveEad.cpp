#include "ChaveEad.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace {

// One key for the whole test run: making one per test would only slow the suites. Made in
// process: a child started here would share the thread checker's state in the suites that
// run under it and leave it unusable.
QString ChaveDaExecucao()
{
    static QTemporaryDir pasta;
    static const QString chave = [] {
        const QString caminho = pasta.filePath(QStringLiteral("priv_key.pem"));
        EVP_PKEY* par = EVP_RSA_gen(1024);
        BIO* saida = BIO_new_file(QFile::encodeName(caminho).constData(), "w");
        if (par && saida)
            PEM_write_bio_PrivateKey(saida, par, nullptr, nullptr, 0, nullptr, nullptr);
        BIO_free(saida);
        EVP_PKEY_free(par);
        return caminho;
    }();
    return chave;
}

// The signature's block recovered with the key's public half, as it was before signing;
// empty when the key cannot be read or does not recover it.
QByteArray Recupera(const QByteArray& assinatura, const QString& caminhoChave)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> entrada(
        BIO_new_file(QFile::encodeName(caminhoChave).constData(), "r"), BIO_free);
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave(
        entrada ? PEM_read_bio_PrivateKey(entrada.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        chave ? EVP_PKEY_CTX_new(chave.get(), nullptr) : nullptr, EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_verify_recover_init(ctx.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) <= 0)
        return {};
    const auto* dados = reinterpret_cast<const unsigned char*>(assinatura.constData());
    size_t tamanho = 0;
    if (EVP_PKEY_verify_recover(ctx.get(), nullptr, &tamanho, dados, size_t(assinatura.size())) <= 0)
        return {};
    QByteArray bloco(qsizetype(tamanho), '\0');
    if (EVP_PKEY_verify_recover(ctx.get(), reinterpret_cast<unsigned char*>(bloco.data()), &tamanho, dados,
                                size_t(assinatura.size()))
        <= 0)
        return {};
    bloco.truncate(qsizetype(tamanho));
    return bloco;
}

} // namespace

void CriaChaveEad(const QString& caminho)
{
    QFile::remove(caminho);
    QFile::copy(ChaveDaExecucao(), caminho);
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool AssinaturaEadConfere(const QByteArray& conteudo, const QString& caminhoChave)
{
    // The line is the last one: "EAD", 256 hex digits, CR LF. Searching for "EAD" would
    // sometimes land inside the digits, which use the same letters.
    const qsizetype ead = conteudo.size() - 261;
    if (ead < 0 || conteudo.mid(ead, 3) != "EAD" || !conteudo.endsWith("\r\n"))
        return false;
    const QByteArray corpo = conteudo.left(ead);
    const QByteArray assinatura = QByteArray::fromHex(conteudo.mid(ead + 3).trimmed());
    const QByteArray bloco =
        QByteArray(1, '\x10') + QCryptographicHash::hash(corpo, QCryptographicHash::Md5) + QByteArray(111, '\0');
    return Recupera(assinatura, caminhoChave) == bloco;
}
