#pragma once
// Edits of an INI file's bytes (code page 1252) that touch only the line concerned, so
// comments, blank lines, order and line endings of everything else stay byte for byte.
// The line rules match the reader's: ";" or "#" starts a comment, "[name]" opens a section,
// "key=value" is an entry; names compare ignoring case.
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace plataforma::ini {

// Lower case of a 1252 byte, accented capitals included.
unsigned char Minuscula(unsigned char c);
bool MesmoNome(QByteArrayView a, QByteArrayView b);

// Sets the first entry of the first matching section, adding the entry (or the section at
// the end) when missing.
QByteArray GravaValor(const QByteArray& arquivo, QByteArrayView secao, QByteArrayView chave, QByteArrayView valor);
// The file without the second and later sections of a repeated name: the profile functions
// only ever look in the first one.
QByteArray SemSecoesRepetidas(const QByteArray& arquivo);
// Removes every entry named `chave` from the first matching section.
QByteArray ApagaChave(const QByteArray& arquivo, QByteArrayView secao, QByteArrayView chave);

} // namespace plataforma::ini
