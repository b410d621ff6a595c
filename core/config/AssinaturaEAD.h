#pragma once
// The EAD line that closes every text file the till writes for the tax authority:
// "EAD" + 256 upper-case hexadecimal digits, the raw private-key operation of the till's
// 1024-bit RSA key (priv_key.pem in the base folder) on 0x10 + the MD5 of the bytes before
// the line + 111 zero bytes. Verifiers recover that block with the public key, so the
// digest must cover exactly the bytes that end up before the line.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <stdexcept>

namespace ead {

// Every failure to sign: the file or list is then left as it was.
class ErroAssinaturaEAD : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kTamanhoBloco = 128;

// The content as it will stand before the line: a last line without a line break gets
// CR LF, nothing else changes (an empty content stays empty).
QByteArray ConteudoAssinado(const QByteArray& conteudo);
// 0x10 + MD5 of the bytes + 111 zero bytes.
QByteArray BlocoMD5(const QByteArray& conteudoAssinado);
// The block for a file as it will be signed; raises when the file cannot be read.
QByteArray MontaBlocoMD5(const QString& arquivo);
// The raw RSA private-key operation (no padding) on a 128-byte block with the key of the
// given PEM file, as 256 upper-case hexadecimal digits. A key that cannot be read raises
// "Unable to read private key. " + OpenSSL's text; a key that is not 1024-bit RSA is refused.
QString CriptografaRSA(const QString& caminhoChave, const QByteArray& bloco);

// Why the key file cannot sign, in a sentence naming the file: missing, unreadable, not a
// private key (corrupt, public only, encrypted), not 1024-bit RSA, or readable by other
// users (a key others can read no longer identifies this till). Nothing when it can sign.
std::optional<QString> ProblemaChave(const QString& caminhoChave);
// The till's key in the base folder.
QString CaminhoChave();

// The signature line (without line break) for content that already ends as it will be saved.
QString LinhaEAD(const QByteArray& conteudoAssinado);
// Appends the line to the file, CR LF ended, replacing the file atomically. Raises with
// ProblemaChave's sentence when the till's key cannot sign.
void AssinaEAD(const QString& arquivo);
// Appends the line to a list its caller saves in 1252 with CR LF after every line.
void AssinaEADLista(QStringList& linhas);

} // namespace ead
