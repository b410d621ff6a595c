#pragma once
// The EAD check done by another hand: the openssl tool recovers the signature with the
// public half of the key, and the harness compares it with 0x10, the MD5 it computes itself
// of the bytes before the line, and 111 zero bytes.
#include <QtCore/QByteArray>
#include <QtCore/QString>

// The block the public half of the private key at `caminhoChave` recovers from the 256 hex
// digits of an EAD line (with or without "EAD" before them); empty when openssl refuses.
QByteArray RecuperaBlocoEad(const QString& linha, const QString& caminhoChave);
// Empty when the file's last line is an EAD line over exactly the bytes before it; else why not.
QString ConfereEad(const QByteArray& arquivo, const QString& caminhoChave);
