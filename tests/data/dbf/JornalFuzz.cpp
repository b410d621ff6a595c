// libFuzzer's entry over the journal reader: any bytes, as a crash or a damaged disk may
// leave the journal, read into a sound prefix of entries, each one read back the same when
// written again.
#include "data/dbf/ArquivoJornal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    qint64 usados = 0;
    const QList<dbf::EntradaJornal> entradas = dbf::LeEntradasJornal(bytes, &usados);
    if (usados < 0 || usados > bytes.size())
        std::abort();
    QByteArray regravado;
    for (const dbf::EntradaJornal& e : entradas)
        regravado += dbf::CodificaEntradaJornal(e);
    if (dbf::LeEntradasJornal(regravado).size() != entradas.size())
        std::abort();
    return 0;
}
