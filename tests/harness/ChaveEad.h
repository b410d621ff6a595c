#pragma once
// The till's signing key as set-up leaves it, and the check of the EAD line a signed file
// ends with, for every suite that makes signed files.
#include <QtCore/QByteArray>
#include <QtCore/QString>

// Puts the test run's signing key at `caminho`, readable by its owner only.
void CriaChaveEad(const QString& caminho);

// Whether `conteudo` ends with an EAD line that the key at `caminhoChave` recovers, with its
// public half, to 0x10, the MD5 of the body and zeros.
bool AssinaturaEadConfere(const QByteArray& conteudo, const QString& caminhoChave);
