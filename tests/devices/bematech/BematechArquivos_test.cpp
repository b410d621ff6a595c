// The Bematech PAF-ECF files over libBEMAFI32.so and the simulated printer: one signed file
// per day in "Arquivos Fiscais", the CAT 52 file of a day and the printer's Sintegra file.
#include "BematechTeste.h"

#include "core/registros/classEmpresa.h"
#include "devices/bematech/classBemaMP25.h"
#include "harness/ChaveEad.h"

#include <QtCore/QDir>
#include <algorithm>

using teste_bematech::BematechTeste;
using teste_bematech::kAgora;

namespace {

// First of the three prepared days, 11 to 13 March 2024. They fall in one month, which the
// Sintegra test needs to find three reductions.
const QDate kDia1(2024, 3, 11);

class BematechArquivos : public BematechTeste {
protected:
    // Hands the base fixture a TBemaMP25, so driver() in these tests is that model.
    BematechArquivos() : BematechTeste(Ini(), std::make_unique<TBemaMP25>()) {}
    // An X reading and a Z reduction on each of three days before the test's day.
    void PreparaImpressora(simecf::Estado& e) override
    {
        for (int d = 0; d < 3; ++d) {
            // The clock has to be set before the documents are issued, because their dates decide
            // which daily file they belong to.
            e.relogio.fixo = QDateTime(kDia1.addDays(d), QTime(9, 0));
            // A new printer object in each pass works on the same state, so documents and counters
            // carry on from one day to the next.
            simecf::ImpressoraSimulada ecf(e);
            ecf.LeituraX();
            ecf.ReducaoZ();
        }
        // Without this the printer would stay at 9:00 on 13 March, behind the time the tests run
        // at.
        e.relogio.fixo = kAgora;
    }
    QString Fiscais() const { return ctx.pasta.Path(QStringLiteral("Arquivos Fiscais")); }
    // Sorted by name, so two listings can be compared directly. A folder that does not exist lists
    // as empty, which is what the failed download expects.
    QStringList Gerados() const { return QDir(Fiscais()).entryList(QDir::Files, QDir::Name); }
    // An unreadable file gives empty content, so the content checks fail instead of stopping the
    // program.
    QByteArray Le(const QString& nome) const
    {
        QFile f(QDir(Fiscais()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The key set-up left in the base folder verifies the files.
    bool AssinaturaConfere(const QByteArray& conteudo) const
    {
        return AssinaturaEadConfere(conteudo, ctx.pasta.Path(QStringLiteral("priv_key.pem")));
    }
    // The messages end in the folder and a slash; the date range adds a full stop after it, the
    // COO range does not.
    QString Mensagem(const char* texto, bool ponto) const
    {
        return QString::fromUtf8(texto) + Fiscais() + u'/' + (ponto ? QStringLiteral(".") : QString());
    }
};

} // namespace

TEST_F(BematechArquivos, ThreeDaysGiveThreeSignedFilesAndOneMessage)
{
    ctx.mensagens.Expect(Mensagem("Arquivos gerados no diretório ", true), mtInformacao);
    ASSERT_TRUE(driver().GeraArquivoMFDData(kDia1, kDia1.addDays(2)));
    const QStringList gerados = Gerados();
    ASSERT_EQ(gerados.size(), 3) << gerados.join(u' ').toStdString();
    for (const QString& nome : gerados) {
        EXPECT_TRUE(nome.endsWith(QLatin1String(".TXT"))) << nome.toStdString();
        // Twelve characters of name plus the four of ".TXT".
        EXPECT_EQ(nome.size(), 12 + 4) << nome.toStdString();
        const QByteArray conteudo = Le(nome);
        EXPECT_TRUE(conteudo.startsWith("E01")) << nome.toStdString();
        EXPECT_TRUE(AssinaturaConfere(conteudo)) << nome.toStdString();
    }
    // Settles the first message before the second run, so the same text expected again below has
    // to be shown again.
    ctx.mensagens.VerifyAndClear();

    ctx.mensagens.Expect(Mensagem("Arquivos gerados no diretório ", true), mtInformacao);
    ASSERT_TRUE(driver().GeraArquivoMFDData(kDia1, kDia1));
    EXPECT_EQ(Gerados(), gerados) << "the same day replaces its file";
    const QList<QByteArray> linhas = Le(gerados.first()).split('\n');
    // One EAD line shows that the second run wrote the file afresh; content added to the old file
    // would leave two signatures.
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](const QByteArray& l) { return l.startsWith("EAD"); }), 1);
}

TEST_F(BematechArquivos, FailedDownloadAnswersFalseAndWritesNothing)
{
    Falha(QStringLiteral("Bematech_FI_DownloadMFD"), QStringLiteral("recusa"));
    EsperaRecusa();
    EXPECT_FALSE(driver().GeraArquivoMFDData(kDia1, kDia1.addDays(2)));
    EXPECT_EQ(Gerados(), QStringList());
    // The step after the download must not be reached once the download has failed.
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_GeraRegistrosCAT52MFDEx")), 0);
}

TEST_F(BematechArquivos, CooRangeOverTwoDaysGivesTwoFilesAndRemovesTheFormattedFile)
{
    // Zero means not found yet. The first document of 11 March sets primeiro and the guard keeps
    // it, while ultimo is overwritten until it holds the last document of 12 March. The range thus
    // spans both days completely and must give two files.
    int primeiro = 0, ultimo = 0;
    for (const simecf::Documento& d : Estado().documentos) {
        if (d.emissao.date() == kDia1 && !primeiro)
            primeiro = d.coo;
        if (d.emissao.date() == kDia1.addDays(1))
            ultimo = d.coo;
    }
    ctx.mensagens.Expect(Mensagem("Arquivos gerados no diretório ", false), mtInformacao);
    ASSERT_TRUE(driver().GeraArquivoMFDCOO(0, QString::number(primeiro), QString::number(ultimo)));
    EXPECT_EQ(Gerados().size(), 2) << Gerados().join(u' ').toStdString();
    // The formatted file is an intermediate product and must not stay among the fiscal files.
    EXPECT_FALSE(QFile::exists(QDir(Fiscais()).filePath(QStringLiteral("ArqMFD_COO.txt"))));
}

TEST_F(BematechArquivos, Cat52FileIsCopiedUnsignedAndTheLibrarysFilesRemoved)
{
    // The file name is matched only by its length of twelve characters, without a slash, and no
    // full stop may follow it.
    ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivo gerado no diretório .*Arquivos Fiscais/[^/]{12}$"),
                                 mtInformacao);
    ASSERT_TRUE(driver().GeraArquivoCat52(kDia1.toString(QStringLiteral("dd/MM/yyyy"))));
    const QStringList gerados = Gerados();
    ASSERT_EQ(gerados.size(), 1);
    const QByteArray conteudo = Le(gerados.first());
    EXPECT_TRUE(conteudo.startsWith("E01"));
    // Unlike the daily files above, this one carries no EAD signature line.
    EXPECT_FALSE(conteudo.contains("EAD"));
    // Searches the base folder by the last six characters of the name. The star at the end also
    // catches a companion with a further extension, such as .mfd.
    const QStringList naBase =
        QDir(ctx.pasta.Path()).entryList({QStringLiteral("*") + gerados.first().right(6) + u'*'}, QDir::Files);
    EXPECT_EQ(naBase, QStringList()) << "the library's file and its .mfd are gone";
}

TEST_F(BematechArquivos, SintegraFileWithTheCompanyCutToItsWidths)
{
    TEmpresa& empresa = *Empresa();
    // Name, address and district are longer than the report accepts, while the city fits; the
    // postal code has punctuation to be removed.
    empresa.SetNomeEmpresa(QStringLiteral("COMERCIO DE ALIMENTOS BOA VIZINHANCA LTDA"));
    empresa.SetEndereco(QStringLiteral("AVENIDA DOS TRABALHADORES DO COMERCIO"));
    empresa.SetBairro(QStringLiteral("JARDIM DAS FLORES ALTAS"));
    empresa.SetCidade(QStringLiteral("SAO JOSE DOS CAMPOS"));
    empresa.SetCep(QStringLiteral("12.245-000"));
    // An older file already holds the name when the report is asked for.
    ctx.pasta.WriteBytes(QStringLiteral("SINTEGRA.TXT"), "antigo");
    ASSERT_TRUE(driver().GeraSintegra(3, QStringLiteral("2024")));
    const QJsonArray a = Argumentos(QStringLiteral("Bematech_FI_RelatorioSintegraMFD"));
    // Stops here if the count is wrong, since the positions read below depend on it.
    ASSERT_EQ(a.size(), 14);
    EXPECT_EQ(a.at(0).toInt(), 63);
    EXPECT_EQ(a.at(1).toString(), ctx.pasta.Path(QStringLiteral("SINTEGRA.TXT")));
    const QStringList resto = {a.at(2).toString(),  a.at(3).toString(),  a.at(4).toString(),  a.at(5).toString(),
                               a.at(6).toString(),  a.at(7).toString(),  a.at(8).toString(),  a.at(9).toString(),
                               a.at(10).toString(), a.at(11).toString(), a.at(12).toString(), a.at(13).toString()};
    // Month 3 becomes "03". The name is cut to 35 characters, the address to 34 and the district
    // to 15; the city passes whole with 19. The postal code keeps its digits only, and fields with
    // no data go as one space, not as empty text.
    EXPECT_EQ(resto.join(u'|').toStdString(),
              "03|2024|COMERCIO DE ALIMENTOS BOA VIZINHANC|AVENIDA DOS TRABALHADORES DO COMER| | |JARDIM DAS FLOR|"
              "SAO JOSE DOS CAMPOS|12245000| | | ");
    const QByteArray sintegra = ctx.pasta.ReadBytes(QStringLiteral("SINTEGRA.TXT"));
    // The line break in the search text makes sure 60M is counted only at the start of a line. The
    // three come from the reductions of 11, 12 and 13 March.
    EXPECT_EQ(sintegra.count("\r\n60M"), 3) << "one per reduction of the month: " << sintegra.constData();
}
