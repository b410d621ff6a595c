// libFuzzer's entry over the DAV files' reader: the input is a whole file. Its lines are
// split as the importer splits them, the header checked, and every later line read as a
// record; each ends as a record or as the reader's own error. A crash, a sanitizer report
// or any other exception is a finding.
#include "fiscal/RegistrosDAV.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray conteudo(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    const QStringList linhas = dav::LinhasArquivo(conteudo);
    if (linhas.isEmpty())
        return 0;
    dav::CabecalhoValido(linhas.first());
    dav::ArquivoCadastros(linhas.first());
    for (int i = 1; i < linhas.size(); ++i) {
        try {
            dav::LeRegistro(linhas.at(i), i + 1);
        } catch (const dav::ErroArquivoDAV&) {
        } catch (...) {
            std::abort();
        }
    }
    return 0;
}
