/*
 * Signs content with an RSA private key and adds the result as a line starting with EAD. Content
 * gets a final line ending if it lacks one, is hashed into a 128-byte block by BlocoMD5, and goes
 * through the raw private-key operation, whose result CriptografaRSA writes as uppercase hex.
 * LinhaEAD checks the key first and then joins the last steps; AssinaEAD uses it for a file and
 * AssinaEADLista for lines in memory. Key and OpenSSL failures are thrown as ErroAssinaturaEAD,
 * while ProblemaChave returns what it finds as text.
 */
#include "core/config/AssinaturaEAD.h"

#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <sys/stat.h>

namespace ead {

namespace {

struct LiberaBio {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct LiberaChave {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct LiberaContexto {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using Chave = std::unique_ptr<EVP_PKEY, LiberaChave>;

// OpenSSL's text for the last error of this thread; the queue is emptied.
std::string TextoErroOpenSsl()
{
    char texto[256] = {};
    ERR_error_string_n(ERR_peek_last_error(), texto, sizeof texto);
    ERR_clear_error();
    return texto;
}

// An encrypted key must fail, never stop the till to prompt on a terminal.
int SemFraseSenha(char*, int, int, void*)
{
    return -1;
}

Chave LeChavePrivada(const QString& caminho)
{
    // Errors left by earlier calls on this thread are dropped, so the text reported below belongs
    // to this read.
    ERR_clear_error();
    std::unique_ptr<BIO, LiberaBio> bio(BIO_new_file(QFile::encodeName(caminho).constData(), "rb"));
    Chave chave(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, SemFraseSenha, nullptr) : nullptr);
    if (!chave)
        throw ErroAssinaturaEAD("Unable to read private key. " + TextoErroOpenSsl());
    // The block and the result are both 128 bytes, so the key must have 8 * 128 = 1024 bits.
    if (!EVP_PKEY_is_a(chave.get(), "RSA") || EVP_PKEY_get_bits(chave.get()) != 8 * kTamanhoBloco)
        throw ErroAssinaturaEAD(
            QStringLiteral("A chave privada de %1 não é uma chave RSA de 1024 bits.").arg(caminho).toStdString());
    return chave;
}

// The key's own problem, raised in the form the signing callers have always received: a
// key that cannot be read starts with OpenSSL's usual sentence.
void ConfereChave(const QString& caminho)
{
    const std::optional<QString> problema = ProblemaChave(caminho);
    if (!problema)
        return;
    // ProblemaChave starts its texts about a readable but unsuitable key with this phrase and the
    // others with "O arquivo", so rewording them there changes which ones get the prefix.
    const bool ilegivel = !problema->startsWith(QStringLiteral("A chave privada de"));
    throw ErroAssinaturaEAD(
        ((ilegivel ? QStringLiteral("Unable to read private key. ") : QString()) + *problema).toStdString());
}

QByteArray OperacaoPrivada(EVP_PKEY* chave, const QByteArray& bloco)
{
    std::unique_ptr<EVP_PKEY_CTX, LiberaContexto> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, chave, nullptr));
    QByteArray saida(kTamanhoBloco, '\0');
    // Goes in as the capacity of saida and comes back as the number of bytes written.
    size_t tamanho = saida.size();
    // Without padding, the block must be as long as the modulus and numerically smaller. BlocoMD5
    // meets this: its first byte is 0x10, while a 1024-bit modulus starts with 0x80 or more.
    const bool ok = ctx && EVP_PKEY_sign_init(ctx.get()) > 0
                    && EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) > 0
                    && EVP_PKEY_sign(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &tamanho,
                                     reinterpret_cast<const unsigned char*>(bloco.constData()), bloco.size())
                           > 0;
    if (!ok)
        throw ErroAssinaturaEAD("Falha na assinatura EAD: " + TextoErroOpenSsl());
    if (tamanho != size_t(kTamanhoBloco))
        throw ErroAssinaturaEAD("Falha na assinatura EAD: resultado de tamanho inesperado.");
    return saida;
}

QByteArray LeArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroAssinaturaEAD(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()).toStdString());
    return f.readAll();
}

} // namespace

QByteArray ConteudoAssinado(const QByteArray& conteudo)
{
    // The added CR LF makes the EAD line start on a line of its own: "abc" grows from 3 to 5
    // bytes. Empty content and content already ending in LF are signed unchanged.
    if (conteudo.isEmpty() || conteudo.endsWith('\n'))
        return conteudo;
    return conteudo + "\r\n";
}

QByteArray BlocoMD5(const QByteArray& conteudoAssinado)
{
    // One leading byte, 16 of digest and 128 - 17 = 111 zeros fill the block.
    QByteArray bloco(1, '\x10');
    bloco += QCryptographicHash::hash(conteudoAssinado, QCryptographicHash::Md5);
    bloco += QByteArray(kTamanhoBloco - bloco.size(), '\0');
    return bloco;
}

QByteArray MontaBlocoMD5(const QString& arquivo)
{
    return BlocoMD5(ConteudoAssinado(LeArquivo(arquivo)));
}

QString CriptografaRSA(const QString& caminhoChave, const QByteArray& bloco)
{
    if (bloco.size() != kTamanhoBloco)
        throw ErroAssinaturaEAD("Falha na assinatura EAD: o bloco deve ter 128 bytes.");
    const Chave chave = LeChavePrivada(caminhoChave);
    // The 128 bytes become 256 hex characters.
    return QString::fromLatin1(OperacaoPrivada(chave.get(), bloco).toHex().toUpper());
}

// The checks go from existence to readability, content, key type and size, then permissions, and
// the first problem ends them; none gives nullopt.
std::optional<QString> ProblemaChave(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (!info.exists())
        return QStringLiteral("O arquivo %1 não existe.").arg(caminho);
    QFile f(caminho);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("O arquivo %1 não pode ser lido: %2.")
            .arg(caminho, info.isFile() ? f.errorString() : QStringLiteral("não é um arquivo"));
    const QByteArray pem = f.readAll();
    ERR_clear_error();
    // The BIO reads straight from pem's memory without copying it, so pem must outlive it.
    std::unique_ptr<BIO, LiberaBio> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    const Chave chave(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, SemFraseSenha, nullptr) : nullptr);
    // A failed parse leaves entries in OpenSSL's queue; clearing them keeps them out of later
    // error texts.
    ERR_clear_error();
    if (!chave)
        return QStringLiteral("O arquivo %1 não contém uma chave privada legível (arquivo corrompido, chave só pública "
                              "ou protegida por senha).")
            .arg(caminho);
    if (!EVP_PKEY_is_a(chave.get(), "RSA") || EVP_PKEY_get_bits(chave.get()) != 8 * kTamanhoBloco)
        return QStringLiteral("A chave privada de %1 não é uma chave RSA de 1024 bits.").arg(caminho);
    // Mode 0640 has the group's read bit, so the key is refused and the text shows 640; 0600
    // passes.
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)))
        return QStringLiteral("A chave privada de %1 pode ser lida por outros usuários (permissões %2); deve ser "
                              "legível só pelo dono.")
            .arg(caminho, QString::number(st.st_mode & 0777, 8));
    return std::nullopt;
}

QString CaminhoChave()
{
    return plataforma::CaminhoBase(QStringLiteral("priv_key.pem"));
}

QString LinhaEAD(const QByteArray& conteudoAssinado)
{
    // This call applies the permission rule; LeChavePrivada looks only at whether the key can be
    // read and at its type and size.
    ConfereChave(CaminhoChave());
    return QStringLiteral("EAD") + CriptografaRSA(CaminhoChave(), BlocoMD5(conteudoAssinado));
}

void AssinaEAD(const QString& arquivo)
{
    // The same completed content is hashed and written back, so the bytes before the EAD line are
    // the signed ones. Signing a file twice covers the first EAD line too and adds a second.
    const QByteArray conteudo = ConteudoAssinado(LeArquivo(arquivo));
    const QByteArray linha = LinhaEAD(conteudo).toLatin1() + "\r\n";
    plataforma::GravaArquivoAtomico(arquivo, conteudo + linha);
}

void AssinaEADLista(QStringList& linhas)
{
    // The signature covers the lines in CP1252, each ended by CR LF, so it matches only a file
    // written in that form. The EAD line is appended after hashing and is not covered.
    QByteArray conteudo;
    for (const QString& l : linhas)
        conteudo += plataforma::ParaCp1252(l) + "\r\n";
    linhas << LinhaEAD(conteudo);
}

} // namespace ead
