// The Daruma drivers' readings, Z data and files over libDaruma32.so: the last Z's data field
// by field, the Ato Cotepe files signed in "Arquivos Fiscais", the unsigned CAT 52 file, and
// the FS600's MFD counters, Sintegra file, readings and mirrors.
#include "DarumaTeste.h"

#include "core/config/classDadosReducaoZ.h"
#include "core/registros/classEmpresa.h"
#include "harness/ChaveEad.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QDir>

using teste_daruma::DarumaFS600Teste;
using teste_daruma::DarumaTeste;
using teste_daruma::kAgora;

namespace {

// Works on the files the driver leaves in the "Arquivos Fiscais" folder of the test's own
// directory. The tests prepare the simulated printer's state, register the messages they expect,
// call the driver, and then read the files back through these helpers.
class DarumaArquivos : public DarumaTeste {
protected:
    QString Fiscais() const { return ctx.pasta.Path(QStringLiteral("Arquivos Fiscais")); }
    QByteArray Le(const QString& nome) const
    {
        QFile f(QDir(Fiscais()).filePath(nome));
        // A file that is absent or cannot be opened reads as empty bytes, not as an error.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool AssinaturaConfere(const QByteArray& conteudo) const
    {
        // Checks against the same priv_key.pem in the test's folder that the test without a key
        // removes.
        return AssinaturaEadConfere(conteudo, ctx.pasta.Path(QStringLiteral("priv_key.pem")));
    }
};

class DarumaFS600Arquivos : public DarumaFS600Teste {};

} // namespace

TEST_F(DarumaArquivos, ZDataFieldByFieldNumberedByPlaceInTheTable)
{
    Altera([](simecf::Estado& e) {
        // Writes the flag of every rate, so ISS flags set earlier do not survive. The index counts
        // from 0 and the position from 1.
        for (qsizetype i = 0; i < e.aliquotas.size(); ++i)
            e.aliquotas[i].iss = i == 1 || i == 4; // positions 2 and 5
        // Sales go to positions 1 and 3 only, leaving position 2 as an unsold gap between them.
        DiaComZ(e, {{QStringLiteral("01"), 1000}, {QStringLiteral("03"), 250}});
    });
    const std::unique_ptr<TDadosReducaoZ> z = driver().RetornaDadosReducaoZ();
    ASSERT_NE(z, nullptr);
    const simecf::Estado e = Estado();
    // The fiscal memory's newest record is the Z just made, and the driver's answer is compared
    // with it field by field.
    const simecf::RegistroZ& fm = e.memoriaFiscal.last();
    EXPECT_EQ(z->COO.toInt(), fm.coo);
    EXPECT_EQ(z->NumeroSerie, teste_daruma::kSerie);
    EXPECT_EQ(z->DataMovimento, fm.movimento);
    EXPECT_EQ(z->DataReducao, fm.emissao.date());
    EXPECT_EQ(z->HoraReducao, fm.emissao.time().toString(QStringLiteral("HH:mm:ss")));
    EXPECT_EQ(z->CRZ.toInt(), fm.crz);
    EXPECT_EQ(z->CRO.toInt(), fm.cro);
    // The driver answers in reais as a double and the printer keeps cents, so the value is rounded
    // to whole cents before comparing.
    EXPECT_EQ(qRound64(z->GrandeTotal * 100), fm.grandeTotal);
    ASSERT_EQ(z->Aliquotas.Count(), 2) << "zeros left out";
    EXPECT_EQ(z->Aliquotas.GetItem(0)->Codigo(), QStringLiteral("T") + e.aliquotas.at(0).percentual);
    // Sequencia is the place in the printer's rate table, from 1, and not the place in this list:
    // the second entry below answers 3.
    EXPECT_EQ(z->Aliquotas.GetItem(0)->Sequencia(), 1);
    EXPECT_EQ(z->Aliquotas.GetItem(1)->Codigo(), QStringLiteral("T") + e.aliquotas.at(2).percentual)
        << "rate 3 is not in the ISS list";
    EXPECT_EQ(z->Aliquotas.GetItem(1)->Sequencia(), 3) << "rate 2 sold nothing and keeps its place";
    EXPECT_EQ(qRound64(z->Aliquotas.GetItem(1)->Valor() * 100), 250);
}

TEST_F(DarumaArquivos, RefusedReadingToFileIsAnEmptyList)
{
    Falha(QStringLiteral("Daruma_FI_LeituraMemoriaFiscalSerialData"), QStringLiteral("recusa"));
    // The expected message has to be registered before the call that raises it.
    EsperaRecusa();
    const std::unique_ptr<QStringList> l = driver().LeituraMemoriaFiscalData(true, kAgora.date(), kAgora.date());
    // The refusal gives an empty list, not a null pointer, so a caller can go through the result
    // without a null check.
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isEmpty());
}

TEST_F(DarumaArquivos, AtoCotepeByCooSignedAndReplaced)
{
    Altera([](simecf::Estado& e) { DiaComZ(e, {{QStringLiteral("01"), 1000}}); });
    const QString mensagem = QStringLiteral("Arquivo gerado no diretório ") + ::Funcoes()->PastaArquivosFiscais()
                             + QStringLiteral("ATOCOTEPE_DARUMA_COO.TXT.");
    // The second round finds the signed file of the first in place, which shows whether the driver
    // replaces it or adds to it.
    for (int vez = 0; vez < 2; ++vez) {
        ctx.mensagens.Expect(mensagem, mtInformacao);
        ASSERT_TRUE(driver().GeraArquivoMFDCOO(0, QStringLiteral("12"), QStringLiteral("340")));
        ctx.mensagens.VerifyAndClear();
    }
    // The COO numbers are padded with zeros to six digits before they reach the library: "12" goes
    // as "000012".
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_FIMFD_GerarAtoCotepePafCOO")), (QJsonArray{"000012", "000340"}));
    const QByteArray arquivo = Le(QStringLiteral("ATOCOTEPE_DARUMA_COO.TXT"));
    EXPECT_TRUE(AssinaturaConfere(arquivo)) << arquivo.toStdString();
    // Counted at line starts: the signature's hex digits can hold "EAD" too.
    EXPECT_EQ(arquivo.count("\nEAD") + int(arquivo.startsWith("EAD")), 1) << "replaced, not signed twice";
    EXPECT_FALSE(QFile::exists(ctx.pasta.Path(QStringLiteral("drives/c/ATOCOTEPE_DARUMA.TXT"))))
        << "the library's removed";
}

TEST_F(DarumaArquivos, AtoCotepeWithoutKeyFailsAndLeavesNoFile)
{
    // Without the key the signing fails, and the call must answer False without leaving an
    // unsigned file under the final name.
    QFile::remove(ctx.pasta.Path(QStringLiteral("priv_key.pem")));
    ctx.mensagens.ExpectMatching(QStringLiteral("^Não foi possível assinar o arquivo "), mtErro);
    EXPECT_FALSE(driver().GeraArquivoMFDData(kAgora.date(), kAgora.date()));
    EXPECT_FALSE(QFile::exists(QDir(Fiscais()).filePath(QStringLiteral("ATOCOTEPE_DARUMA_DATA.TXT"))));
}

TEST_F(DarumaArquivos, Cat52OfTheSerialUnsigned)
{
    Altera([](simecf::Estado& e) { DiaComZ(e, {{QStringLiteral("01"), 1000}}); });
    ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivo gerado no diretório .*DARUMA_000123\\."), mtInformacao);
    ASSERT_TRUE(driver().GeraArquivoCat52(kAgora.date().toString(QStringLiteral("dd/MM/yyyy"))));
    const QStringList gerados = QDir(Fiscais()).entryList(QDir::Files);
    // Exactly one file, since the next check reads the first of the list.
    ASSERT_EQ(gerados.size(), 1);
    EXPECT_FALSE(Le(gerados.first()).contains("EAD"));

    // A serial that cannot be read matches no file: the folder is named, nothing is copied.
    Falha(QStringLiteral("Daruma_FI_NumeroSerie"), QStringLiteral("semResposta"));
    // Two messages in this order: the failed reading of the serial, then the search that found
    // nothing. The double space is where the serial would stand.
    ctx.mensagens.Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro)
        .ExpectMatching(QStringLiteral("^Nenhum arquivo da impressora  foi encontrado na pasta .*drives/c"), mtErro);
    EXPECT_FALSE(driver().GeraArquivoCat52(kAgora.date().toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST_F(DarumaFS600Arquivos, CountersDatesAndLetter)
{
    Altera([](simecf::Estado& e) {
        // Four different values, so a counter read in place of another shows up.
        e.grg = 4, e.cdc = 2, e.ccf = 31, e.gnf = 9;
        e.identidade.mfAdicional = QStringLiteral("B");
    });
    EXPECT_EQ(fs600().RetornaGRG(), 4);
    EXPECT_EQ(fs600().RetornaCDC(), 2);
    EXPECT_EQ(fs600().RetornaCCF(), 31);
    EXPECT_EQ(fs600().RetornaGNF(), 9);
    EXPECT_EQ(fs600().RetornaNumeroCOO(), Estado().coo + 1) << "with nothing open, the next document";
    QString letra;
    fs600().RetornaMFAdicional(letra);
    EXPECT_EQ(letra, QStringLiteral("B"));
    // The letter still holds "B" from the reading above, so the blank expected next proves that a
    // failed reading overwrites it.
    Falha(QStringLiteral("Daruma_FIMFD_RetornaInformacao"), QStringLiteral("semResposta"));
    ctx.mensagens.Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro);
    fs600().RetornaMFAdicional(letra);
    EXPECT_EQ(letra, QStringLiteral(" "));
    // An answer that is not a number raises ErroConversao instead of passing for a counter of 0.
    Falha(QStringLiteral("Daruma_FIMFD_RetornaInformacao"), QStringLiteral("naoNumerico"));
    EXPECT_THROW(fs600().RetornaGRG(), ErroConversao);
}

TEST_F(DarumaFS600Arquivos, SintegraCodeByTheMonth)
{
    Empresa()->SetEstado(QStringLiteral("SP"));
    Empresa()->SetCep(QStringLiteral("01000000"));
    // A file left from an earlier run, which the new one has to replace and not extend.
    QFile antigo(ctx.pasta.Path(QStringLiteral("SINTEGRA.TXT")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("ANTIGO\r\n");
    antigo.close();
    struct Caso {
        int mes;
        const char* ano;
        const char* codigo;
    };
    // The cases stand at the turns of the year: December 2002 gives code 1, December 2003 gives 2
    // and January 2004 gives 3.
    for (const Caso c : {Caso{12, "2002", "1"}, Caso{12, "2003", "2"}, Caso{1, "2004", "3"}}) {
        EXPECT_TRUE(fs600().GeraSintegra(c.mes, QLatin1String(c.ano))) << c.ano;
        // The code is the fifth argument of the library call, index 4 counted from 0.
        EXPECT_EQ(Argumentos(QStringLiteral("Daruma_Sintegra_GerarRegistrosArq")).at(4).toString(),
                  QLatin1String(c.codigo))
            << c.mes << "/" << c.ano;
    }
    EXPECT_FALSE(ctx.pasta.ReadBytes(QStringLiteral("SINTEGRA.TXT")).contains("ANTIGO"));
}

TEST_F(DarumaFS600Arquivos, ReadingToFileEndsWithTheEadLine)
{
    Altera([](simecf::Estado& e) { DiaComZ(e, {{QStringLiteral("01"), 1000}}); });
    const std::unique_ptr<QStringList> l = fs600().LeituraCompletaDataArquivo(kAgora.date(), kAgora.date());
    ASSERT_NE(l, nullptr);
    // At least two lines, so the EAD line signs some content and does not stand alone.
    ASSERT_GE(l->size(), 2);
    EXPECT_TRUE(l->last().startsWith(QLatin1String("EAD"))) << l->join(u'\n').toStdString();
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_Registry_MFD_LeituraMFCompleta")).at(0).toString(),
              QStringLiteral("1"));
}

TEST_F(DarumaFS600Arquivos, FailedMirrorDownloadWritesNothing)
{
    const QString destino = ctx.pasta.Path(QStringLiteral("espelho.txt"));
    // An old answer lies where the driver could take it for the new download. After the refusal it
    // must not be turned into a mirror.
    QFile velho(ctx.pasta.Path(QStringLiteral("Retorno.txt")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("RESPOSTA ANTERIOR\r\n");
    velho.close();
    Falha(QStringLiteral("Daruma_FIMFD_DownloadDaMFD"), QStringLiteral("recusa"));
    EsperaRecusa();
    EXPECT_FALSE(fs600().GeraEspelhoMFDData(destino, kAgora.date(), kAgora.date()));
    EXPECT_FALSE(QFile::exists(destino));
    // Closes the account of the refusal's message before the second call, which is expected to
    // succeed.
    ctx.mensagens.VerifyAndClear();
    // The second mirror, by COO, goes through and must hold its own download, without the old
    // answer's text.
    EXPECT_TRUE(fs600().GeraEspelhoMFDCOO(destino, QStringLiteral("1"), QStringLiteral("9")));
    EXPECT_FALSE(ctx.pasta.ReadBytes(QStringLiteral("espelho.txt")).contains("RESPOSTA ANTERIOR"));
}
