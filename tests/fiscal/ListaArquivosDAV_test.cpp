// The DAV files offered for import: valid headers only, sorted, by their real names.
#include "fiscal/ListaArquivosDAV.h"

#include "LinhasDAV.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

using namespace linhasdav;

TEST(ListaArquivosDAV, ListaValidosOrdenadosERespondeONomeReal)
{
    SaleEnvironment ambiente;
    MessageScript mensagens;
    const QString pasta = ambiente.pasta.Path(QStringLiteral("drives/c/dav"));
    QDir().mkpath(pasta);
    // The DOS path is expected to resolve to the drives/c/dav folder made above, in spite of the
    // different case.
    ambiente.params().Importacao.PATHDOCAUXVENDA = QStringLiteral("C:\\DAV\\");
    const QByteArray valido = Arquivo({Cabecalho(), Orc().Linha()});
    ambiente.pasta.WriteBytes(QStringLiteral("drives/c/dav/Dav2.txt"), valido);
    // This header has the extra space and ends in a bare LF, so both variants must count as valid.
    ambiente.pasta.WriteBytes(QStringLiteral("drives/c/dav/dav1.TXT"), Arquivo({Cabecalho(true)}, "\n"));
    ambiente.pasta.WriteBytes(QStringLiteral("drives/c/dav/ruim.txt"), Arquivo({QStringLiteral("0XX")}));
    ambiente.pasta.WriteBytes(QStringLiteral("drives/c/dav/vazio.txt"), QByteArray());
    // Valid content under another extension: only the .txt files may be listed.
    ambiente.pasta.WriteBytes(QStringLiteral("drives/c/dav/outro.doc"), valido);

    QStringList mostrados;
    const auto escolheSegundo = [&](const QString&, const QStringList& nomes) {
        mostrados = nomes;
        // The answer is a 0-based index into the names shown, so 1 picks DAV2.
        return 1;
    };
    EXPECT_EQ(SelecionaArquivoDAV(false, {}, escolheSegundo), pasta + QStringLiteral("/Dav2.txt"));
    // The chooser sees upper-case names without extension, while the path answered keeps the case
    // on disk.
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("DAV1"), QStringLiteral("DAV2")}));
    // Automatic mode takes the first without asking; an ignored file is never answered.
    EXPECT_EQ(SelecionaArquivoDAV(true, {}, nullptr), pasta + QStringLiteral("/dav1.TXT"));
    // With dav1 ignored, the first of the remaining files is taken.
    EXPECT_EQ(SelecionaArquivoDAV(true, {pasta + QStringLiteral("/dav1.TXT")}, nullptr),
              pasta + QStringLiteral("/Dav2.txt"));
    // A negative index means that the user gave up, and the answer is empty.
    EXPECT_EQ(SelecionaArquivoDAV(false, {}, [](const QString&, const QStringList&) { return -1; }), QString());

    const QStringList todos = {pasta + QStringLiteral("/dav1.TXT"), pasta + QStringLiteral("/Dav2.txt")};
    EXPECT_EQ(SelecionaArquivoDAV(true, todos, nullptr), QString()); // silent
    // With all files ignored only the manual mode tells the user; the message is expected after
    // the automatic call, which must show none.
    mensagens.Expect(QStringLiteral("Nenhum arquivo DAV encontrado na Pasta !!!"), mtInformacao);
    EXPECT_EQ(SelecionaArquivoDAV(false, todos, nullptr), QString());
}
