// libFuzzer's entry over the table layer. The input is a list of damages to a sound set of
// files made once (a table with memos and an index): four bytes each, the file (low two bits
// of the first), a position within it (the next two) and the byte written there; with the
// first byte's high bit the file is cut at that position instead. Each damaged set must
// open and read or raise the layer's error; a crash, a sanitizer report or an endless walk
// is a finding.
#include "data/dbf/ErroTabela.h"

#include "LeituraTotal.h"

#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Originais {
    QTemporaryDir pasta;
    QString arquivos[3] = {pasta.filePath(QStringLiteral("PRODUTO.DBF")), pasta.filePath(QStringLiteral("PRODUTO.DBT")),
                           pasta.filePath(QStringLiteral("PRODUTO1.NTX"))};
    QByteArray bytes[3];

    Originais()
    {
        // Enough records for an index of several levels, few enough for many runs a second.
        dbfteste::CriaArquivosMutacao(arquivos[0], arquivos[2], 150);
        for (int a = 0; a < 3; ++a)
            bytes[a] = dbfteste::Le(arquivos[a]);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static Originais originais;
    QByteArray arquivos[3] = {originais.bytes[0], originais.bytes[1], originais.bytes[2]};
    for (size_t k = 0; k + 4 <= tamanho; k += 4) {
        QByteArray& b = arquivos[dados[k] % 3];
        if (b.isEmpty())
            continue;
        const int posicao = int((dados[k + 1] | dados[k + 2] << 8) % b.size());
        if (dados[k] & 0x80)
            b.truncate(posicao);
        else
            b[posicao] = char(dados[k + 3]);
    }
    for (int a = 0; a < 3; ++a)
        dbfteste::Grava(originais.arquivos[a], arquivos[a]);
    try {
        dbfteste::LeTudo(originais.arquivos[0], originais.arquivos[2], QStringLiteral("OBS"));
    } catch (const dbf::ErroTabela&) {
    } catch (const dbfteste::PercursoSemFim&) {
        std::abort();
    }
    return 0;
}
