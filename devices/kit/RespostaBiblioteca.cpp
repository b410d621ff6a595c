/*
 * Converts texts to and from code page 1252 and keeps every read of a reply within its buffer.
 */
#include "devices/kit/RespostaBiblioteca.h"

#include "platform/CodePage.h"

#include <algorithm>

QByteArray TextoParaBiblioteca(const QString& texto)
{
    // QByteArray keeps a NUL after its data, so constData() is a C string.
    return plataforma::ParaCp1252Substituindo(texto);
}

TBufferResposta::TBufferResposta(int n) : n_(std::max(n, 0)), dados_(n_ + 1, ' ')
{
    dados_[n_] = '\0';
}

QString TBufferResposta::Texto() const
{
    // If the library overwrote the last NUL, the reading still stops at n_ characters.
    const qsizetype fim = dados_.indexOf('\0');
    return plataforma::DeCp1252(dados_.left(fim < 0 ? n_ : std::min<qsizetype>(fim, n_)));
}

bool TBufferResposta::Trecho(int de, int ate, QString& trecho) const
{
    const QString texto = Texto();
    if (de < 1 || ate < de || ate > texto.size())
        return false;
    // Positions 4 to 21 become mid(3, 18).
    trecho = texto.mid(de - 1, ate - de + 1);
    return true;
}
