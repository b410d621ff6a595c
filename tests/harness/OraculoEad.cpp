/*
 * Verifies a signed file with the help of the openssl tool. ConfereEad splits the file into the
 * signed bytes and its EAD line, and builds the block the signature should contain.
 * RecuperaBlocoEad derives the public key from the private one, stores it beside that key for the
 * tool to read and lets openssl undo the signature. An openssl failure travels back as an empty
 * array, which then fails the comparison.
 */
#include "OraculoEad.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QProcess>

namespace {

constexpr int kEsperaOpenSslMs = 60000;

QByteArray OpenSsl(const QStringList& argumentos, const QByteArray& entrada, QString* erro)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), argumentos);
    p.write(entrada);
    // End of input has to be signalled, or a tool reading stdin to its end would wait until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(kEsperaOpenSslMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (erro)
            *erro = QStringLiteral("openssl %1: %2")
                        .arg(argumentos.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAllStandardError()));
        // Reached on a timeout as well as on a bad exit, so a process still running is killed and
        // waited for before p is destroyed.
        p.kill();
        p.waitForFinished(kEsperaOpenSslMs);
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

QByteArray RecuperaBlocoEad(const QString& linha, const QString& caminhoChave)
{
    const QString hex = linha.startsWith(QLatin1String("EAD")) ? linha.mid(3) : linha;
    QString erro;
    const QByteArray publica =
        OpenSsl({QStringLiteral("pkey"), QStringLiteral("-in"), caminhoChave, QStringLiteral("-pubout")}, {}, &erro);
    if (publica.isEmpty())
        return {};
    // The public half goes through a file the tool reads: pkeyutl takes the data on stdin.
    const QString arquivoPublica = caminhoChave + QStringLiteral(".oraculo.pub");
    QFile f(arquivoPublica);
    if (!f.open(QIODevice::WriteOnly) || f.write(publica) != publica.size())
        return {};
    f.close();
    // With no padding removed the whole block comes back, so the caller can compare its first byte
    // and its zeros too.
    const QByteArray bloco = OpenSsl({QStringLiteral("pkeyutl"), QStringLiteral("-verifyrecover"),
                                      QStringLiteral("-pubin"), QStringLiteral("-inkey"), arquivoPublica,
                                      QStringLiteral("-pkeyopt"), QStringLiteral("rsa_padding_mode:none")},
                                     QByteArray::fromHex(hex.toLatin1()), &erro);
    QFile::remove(arquivoPublica);
    return bloco;
}

QString ConfereEad(const QByteArray& arquivo, const QString& caminhoChave)
{
    // "EAD", 256 hex digits, CR LF: the last 261 bytes. Searching for "EAD" could land
    // inside the digits, which use the same letters.
    const qsizetype inicio = arquivo.size() - 261;
    if (inicio < 0 || arquivo.mid(inicio, 3) != "EAD" || !arquivo.endsWith("\r\n"))
        return QStringLiteral("o arquivo não termina numa linha EAD");
    const QString linha = QString::fromLatin1(arquivo.mid(inicio, 259));
    // QByteArray::fromHex accepts both cases, so lower-case digits would pass the signature
    // comparison unnoticed.
    if (linha != linha.toUpper())
        return QStringLiteral("a linha EAD tem letras minúsculas");
    // 1 + 16 + 111 bytes make 128, the length that 256 hex digits decode to.
    const QByteArray esperado = QByteArray(1, '\x10')
                                + QCryptographicHash::hash(arquivo.left(inicio), QCryptographicHash::Md5)
                                + QByteArray(111, '\0');
    const QByteArray recuperado = RecuperaBlocoEad(linha, caminhoChave);
    if (recuperado != esperado)
        return QStringLiteral("a chave pública recupera %1, esperado %2")
            .arg(QString::fromLatin1(recuperado.toHex()), QString::fromLatin1(esperado.toHex()));
    return {};
}
