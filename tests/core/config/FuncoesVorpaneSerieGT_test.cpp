/*
 * Checks the comparison of the printer's serial number and grand total with the scrambled copies
 * kept in ini files, and the scrambling and storing those copies rely on. The tests share the
 * fixture FuncoesComFalsos, whose params, impressora and banco are filled in before funcoes is
 * called. VerificaSerieGT looks at the serial first and then at the total. A total that differs
 * can still pass, either because the last reduction agrees between printer and database or because
 * the open coupon's subtotal covers the difference. Expected messages have to be scripted before
 * the call that shows them.
 */
#include "FuncoesVorpaneApoio.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

const QString kImp = QStringLiteral("VorpaneECFImp.Ini");
const QString kSerieDiferente = QStringLiteral(
    "O número de série do arquivo está diferente da impressora!\n\rFavor entrar em contato com o suporte da ZUV.");
const QString kSemSerie =
    QStringLiteral("A operação não será realizada pois o número de série não está salvo em arquivo!");

TEST(FuncoesVorpaneIni, EmbaralhamentoPorCodigo1252)
{
    TFuncoesVorpane f;
    // Each character becomes the three decimal digits of its Windows-1252 code, and the characters
    // are written in reverse: for "€a" the a (097) comes before the € (128).
    EXPECT_EQ(f.CodificaIni(QStringLiteral("Ç"), 1), QStringLiteral("199"));
    EXPECT_EQ(f.CodificaIni(QStringLiteral("€a"), 2), QStringLiteral("097128"));
    // Short values scramble over blanks up to the length asked for.
    EXPECT_EQ(f.CodificaIni(QStringLiteral("A"), 3), QStringLiteral("032032065"));
    // The values include € and ÿ, codes 128 and 255: the first is where Windows-1252 departs from
    // Latin-1, the second is the highest code one byte can hold.
    for (const QString& valor : {QStringLiteral("SENHA Ç"), QStringLiteral("BE091210100011223344"),
                                 QStringLiteral("123456,78"), QStringLiteral("ãõ€ÿ")}) {
        // The length counts characters and each one takes three digits, so decoding is given the
        // digit count divided by 3.
        const QString codificado = f.CodificaIni(valor, static_cast<int>(valor.size()));
        EXPECT_EQ(codificado.size(), valor.size() * 3);
        EXPECT_EQ(f.DecodificaIni(codificado, static_cast<int>(codificado.size() / 3)), valor) << valor.toStdString();
    }
    // Trailing digits of a length that is not a multiple of 3 are ignored.
    EXPECT_EQ(f.DecodificaIni(QStringLiteral("06606512"), 2), QStringLiteral("AB"));
    // A group that is not all digits and a group above 255, which no single byte can hold, both
    // raise ErroConversao. A character with no Windows-1252 code fails earlier, while encoding,
    // with a different exception type.
    EXPECT_THROW(f.DecodificaIni(QStringLiteral("0A5"), 1), ErroConversao);
    EXPECT_THROW(f.DecodificaIni(QStringLiteral("300"), 1), ErroConversao);
    EXPECT_THROW(f.CodificaIni(QStringLiteral("Ω"), 1), plataforma::ErroCodePage);
    EXPECT_EQ(f.CodigoCaractere(QStringLiteral("€")), 128);
    EXPECT_EQ(f.CodigoCaractere(QString()), 0);
}

// One row sets up the files, printer and database for a run and states what must come out. nullptr
// and an empty text are different inputs: nullptr writes nothing, while "" writes a key with no
// value.
struct CasoSerieGT {
    // Also becomes the test name, so it has to be unique and made of letters, digits or
    // underscores, as gtest requires.
    const char* nome;
    const char* marca;
    const char* serieEcfIni; // scrambled into VorpaneECF.Ini; nullptr: key absent
    // When present, this file decides alone. A matching serial here passes although VorpaneECF.Ini
    // holds another one, and an empty serial here is refused although VorpaneECF.Ini holds the
    // right one.
    const char* serieImpIni; // VorpaneECFImp.Ini; nullptr: file absent
    const char* gtGuardado;  // nullptr: key absent
    bool reducaoNaImpressora;
    bool reducaoNoBanco;
    const char* crzBanco;
    double vendaBrutaBanco;
    bool esperado;
    const char* mensagem; // nullptr: none
    // True when the run must replace the stored total with the printer's 250,00. Among the rows
    // this happens only for acceptance through the last reduction; acceptance through an open
    // coupon leaves the stored total as it was.
    bool gtRegravado;
    double subtotalCupomAberto = 0.0; // 0: no coupon open on the printer
};

// gtest finds this by argument-dependent lookup; without it a failing row would be printed as the
// raw bytes of the struct.
void PrintTo(const CasoSerieGT& c, std::ostream* os)
{
    *os << c.nome;
}

class VerificaSerieGT : public FuncoesComFalsos, public ::testing::WithParamInterface<CasoSerieGT> {};

TEST_P(VerificaSerieGT, Desfecho)
{
    const CasoSerieGT& c = GetParam();
    params.MARCA = QString::fromUtf8(c.marca);
    params.CODEMPRESA = QStringLiteral("01");
    impressora.serie = kSerie;
    // Every row meets the same printer total, so gtGuardado alone sets how far the stored value
    // lies from it and on which side.
    impressora.grandeTotal = QStringLiteral("250,00");
    impressora.subtotalCupom = c.subtotalCupomAberto;
    // Makes VorpaneECF.Ini exist in every row, even when the row gives no serial or total. A run
    // without that file behaves differently, and GtAceitoSemVorpaneECFIniNaoCriaOArquivo covers
    // it.
    Grava(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("PDV"), QStringLiteral("01"));
    // The size is taken after the conversion from UTF-8, so it counts characters and not bytes,
    // and no blanks are added to the scrambled value.
    auto codifica = [this](const char* texto) {
        const QString t = QString::fromUtf8(texto);
        return funcoes.CodificaIni(t, static_cast<int>(t.size()));
    };
    if (c.serieEcfIni)
        Grava(kEcf, QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"), codifica(c.serieEcfIni));
    if (c.serieImpIni)
        Grava(kImp, QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"), codifica(c.serieImpIni));
    if (c.gtGuardado)
        Grava(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"), codifica(c.gtGuardado));
    // 0,1 + 0,2 is not 0,3 in binary: the gross sale matches to the cent.
    if (c.reducaoNaImpressora)
        impressora.reducao = ReducaoFalsa{
            kSerie, QStringLiteral("0001"), QStringLiteral("0005"), QStringLiteral("0001"), 0, 0.1, 0.05, {0.1, 0.1}};
    // The printer's reduction gives its amounts in parts, 0.1 + 0.05 + 0.1 + 0.1, which add up to
    // 0.35. A database row of 0.35 therefore matches and one of 0.36 does not.
    if (c.reducaoNoBanco)
        banco.reducao = ReducaoFalsa{kSerie, QStringLiteral("0001"), QString::fromUtf8(c.crzBanco),
                                     QStringLiteral("0001"), c.vendaBrutaBanco};
    // Read before the check so that rows without a rewrite compare the scrambled text itself,
    // including the row where the key is absent.
    const QString gtAntes = Le(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"));

    MessageScript script;
    if (c.mensagem)
        script.Expect(QString::fromUtf8(c.mensagem), mtAlerta);
    // Has to exist before the call, since it gathers the status codes written while the check
    // runs.
    StatusGravados status;
    EXPECT_EQ(funcoes.VerificaSerieGT(), c.esperado);

    // A missing serial ends the check before a status is written. The other outcomes, refusals
    // included, leave exactly one code 0.
    const bool semSerie = c.mensagem && QString::fromUtf8(c.mensagem) == kSemSerie;
    EXPECT_EQ(status.codigos, semSerie ? QList<int>{} : QList<int>{0});
    const QString gtDepois = Le(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"));
    EXPECT_EQ(gtDepois, c.gtRegravado ? codifica("250,00") : gtAntes);
    // With a reduction on both sides the database is asked exactly once, by company, the 0001 both
    // sides carry and the printer's serial, joined with bars.
    if (c.reducaoNoBanco && c.reducaoNaImpressora) {
        EXPECT_EQ(banco.pedidos, QStringList{QStringLiteral("01|0001|") + kSerie});
    }
}

// With a coupon open the printer may be ahead by no more than the subtotal of 12,50. A stored
// 240,00 is 10,00 behind and 237,50 exactly 12,50 behind, so both pass; 237,49 is 12,51 behind and
// is refused. A stored 255,00 is above the printer's total, which an open coupon cannot explain,
// and 240,00 with no coupon open is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Casos, VerificaSerieGT,
    ::testing::Values(
        CasoSerieGT{"SerieAusente", "BEMATECH", nullptr, nullptr, "250,00", false, false, "", 0, false,
                    "A operação não será realizada pois o número de série não está salvo em arquivo!", false},
        CasoSerieGT{"SerieDiferente", "BEMATECH", "BE091210100011229999", nullptr, "250,00", false, false, "", 0, false,
                    "O número de série do arquivo está diferente da impressora!\n\rFavor entrar em contato com o "
                    "suporte da ZUV.",
                    false},
        CasoSerieGT{"GtIgual", "BEMATECH", "BE091210100011223344", nullptr, "250,00", false, false, "", 0, true,
                    nullptr, false},
        CasoSerieGT{"GtAceitoPelaUltimaZ", "BEMATECH", "BE091210100011223344", nullptr, "100,00", true, true, "0005",
                    0.35, true, nullptr, true},
        CasoSerieGT{"GtRecusadoCrzDiferente", "BEMATECH", "BE091210100011223344", nullptr, "100,00", true, true, "0004",
                    0.35, false,
                    "O valor grande total do arquivo está diferente na impressora!\n\rFavor entrar em contato com o "
                    "suporte da ZUV.",
                    false},
        CasoSerieGT{"GtRecusadoVendaBrutaDiferente", "BEMATECH", "BE091210100011223344", nullptr, "100,00", true, true,
                    "0005", 0.36, false,
                    "O valor grande total do arquivo está diferente na impressora!\n\rFavor entrar em contato com o "
                    "suporte da ZUV.",
                    false},
        CasoSerieGT{"GtRecusadoSemZNoBanco", "BEMATECH", "BE091210100011223344", nullptr, "100,00", true, false, "", 0,
                    false,
                    "O valor grande total do arquivo está diferente na impressora!\n\rFavor entrar em contato com o "
                    "suporte da ZUV.",
                    false},
        CasoSerieGT{"GtRecusadoSemZNaImpressora", "BEMATECH", "BE091210100011223344", nullptr, nullptr, false, true,
                    "0005", 0.35, false,
                    "O valor grande total do arquivo está diferente na impressora!\n\rFavor entrar em contato com o "
                    "suporte da ZUV.",
                    false},
        // A run that ended after the printer took an item and before its grand total was stored.
        CasoSerieGT{"GtAdiantePeloCupomAberto", "BEMATECH", "BE091210100011223344", nullptr, "240,00", false, false, "",
                    0, true, nullptr, false, 12.5},
        CasoSerieGT{"GtAdianteIgualAoSubtotal", "BEMATECH", "BE091210100011223344", nullptr, "237,50", false, false, "",
                    0, true, nullptr, false, 12.5},
        CasoSerieGT{"GtAdianteAlemDoSubtotal", "BEMATECH", "BE091210100011223344", nullptr, "237,49", false, false, "",
                    0, false,
                    "O valor grande total do arquivo está diferente na impressora!\n\rFavor entrar em contato com o "
                    "suporte da ZUV.",
                    false, 12.5},
        CasoSerieGT{"GtAtrasDoGuardadoComCupomAberto", "BEMATECH", "BE091210100011223344", nullptr, "255,00", false,
                    false, "", 0, false,
                    "O valor grande total do arquivo está diferente na impressora!\n\rFavor entrar em contato com o "
                    "suporte da ZUV.",
                    false, 12.5},
        CasoSerieGT{"GtAdianteSemCupomAberto", "BEMATECH", "BE091210100011223344", nullptr, "240,00", false, false, "",
                    0, false,
                    "O valor grande total do arquivo está diferente na impressora!\n\rFavor entrar em contato com o "
                    "suporte da ZUV.",
                    false},
        CasoSerieGT{"SerieDoVorpaneECFImp", "BEMATECH", "OUTRASERIE", "BE091210100011223344", "250,00", false, false,
                    "", 0, true, nullptr, false},
        CasoSerieGT{"SerieAusenteNoVorpaneECFImp", "BEMATECH", "BE091210100011223344", "", "250,00", false, false, "",
                    0, false, "A operação não será realizada pois o número de série não está salvo em arquivo!",
                    false}),
    [](const ::testing::TestParamInfo<CasoSerieGT>& info) { return std::string(info.param.nome); });

TEST_F(FuncoesComFalsos, DemonstracaoSemSerialComparaSeriesVazias)
{
    // Under this brand a missing stored serial is not an error by itself: it counts as empty and
    // equals the printer's empty serial. Under BEMATECH the same gap stops the check with the
    // missing-serial message.
    params.MARCA = QStringLiteral("DEMONSTRAÇÃO");
    impressora.serie.clear();
    Grava(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"),
          funcoes.CodificaIni(QStringLiteral("0"), 1));
    MessageScript script;
    EXPECT_TRUE(funcoes.VerificaSerieGT());

    impressora.serie = kSerie; // a real printer behind the demonstration brand
    // The stored side is still empty, so a printer that does report a serial now differs, and the
    // message is the one for different serials, not for a missing one.
    script.Expect(kSerieDiferente, mtAlerta);
    EXPECT_FALSE(funcoes.VerificaSerieGT());
}

TEST_F(FuncoesComFalsos, GtAceitoSemVorpaneECFIniNaoCriaOArquivo)
{
    params.MARCA = QStringLiteral("BEMATECH");
    impressora.serie = kSerie;
    // The serial comes from VorpaneECFImp.Ini alone, so the check gets past it while
    // VorpaneECF.Ini, where the total would be, does not exist.
    Grava(kImp, QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"),
          funcoes.CodificaIni(kSerie, static_cast<int>(kSerie.size())));
    // The same identifiers and a gross sale of 5 on both sides make the last reduction agree,
    // which is the path that would otherwise rewrite the stored total.
    impressora.reducao =
        ReducaoFalsa{kSerie, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), 0, 0, 0, {5}};
    banco.reducao = ReducaoFalsa{kSerie, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), 5};
    MessageScript script;
    EXPECT_TRUE(funcoes.VerificaSerieGT());
    EXPECT_FALSE(QFileInfo::exists(Caminho(kEcf)));
}

TEST_F(FuncoesComFalsos, GravaGTEmbaralhaEMantemOResto)
{
    Grava(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("PDV"), QStringLiteral("03"));
    impressora.grandeTotal = QStringLiteral("1234,56");
    funcoes.GravaGT();
    // The 7 is the length of 1234,56, so the expected value has no blanks scrambled into it.
    EXPECT_EQ(Le(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL")),
              funcoes.CodificaIni(QStringLiteral("1234,56"), 7));
    EXPECT_EQ(Le(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("PDV")), QStringLiteral("03"));

    // A base folder that cannot hold files (a file stands in its way) makes the write raise.
    Grava(QStringLiteral("bloqueio"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"));
    // The new base folder lies below a regular file, so it can neither exist nor be created.
    plataforma::DefinePastaBase(Caminho(QStringLiteral("bloqueio/sub")));
    EXPECT_THROW(funcoes.GravaGT(), plataforma::ErroIni);
}

// Over a damaged settings file the grand total is either stored where the next start reads
// it or the write raises: never reported stored and then not found.
TEST_F(FuncoesComFalsos, GravaGTEmArquivoDanificadoLeDeVoltaOuFalha)
{
    // gravado picks one of two outcomes: the total is written and read back, or the write raises
    // and the file keeps its bytes. Damage around the line ends or after the key can be worked
    // around; a section header that cannot be recognised cannot.
    const struct {
        const char* nome;
        QByteArray arquivo;
        bool gravado;
    } casos[] = {
        {"nul tail", QByteArray("[LOCALCONFIG]\r\nPDV=03\r\nGRANDETOTAL=049") + QByteArray(8, '\0'), true},
        {"lone CR", "[LOCALCONFIG]\rPDV=03\rGRANDETOTAL=049\r", true},
        {"vertical tab", "[LOCALCONFIG]\r\nGRANDETOTAL\v=049\r\n", true},
        {"unclosed header", "[LOCALCONFIG\r\nPDV=03\r\nGRANDETOTAL=049\r\n", false},
        {"UTF-16", QByteArray("\xFF\xFE[\0L\0]\0\r\0\n\0", 12), false},
    };
    impressora.grandeTotal = QStringLiteral("1234,56");
    for (const auto& c : casos) {
        // All the files run inside one test, so this puts the name of the damaged one into a
        // failure message.
        SCOPED_TRACE(c.nome);
        pasta.WriteBytes(kEcf, c.arquivo);
        if (c.gravado) {
            EXPECT_NO_THROW(funcoes.GravaGT());
            EXPECT_EQ(funcoes.LeGTGuardado(), QStringLiteral("1234,56"));
        } else {
            EXPECT_THROW(funcoes.GravaGT(), plataforma::ErroIni);
            // Comparing the raw bytes shows that a refused write left nothing half done.
            EXPECT_EQ(pasta.ReadBytes(kEcf), c.arquivo);
        }
    }
}

TEST_F(FuncoesComFalsos, PastaArquivosFiscaisCriadaNaPastaBase)
{
    const QString pasta = funcoes.PastaArquivosFiscais();
    EXPECT_EQ(pasta, Caminho(QStringLiteral("Arquivos Fiscais/")));
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    // The second call finds the folder already there and must return the same path, final slash
    // included.
    EXPECT_EQ(funcoes.PastaArquivosFiscais(), pasta);
}

} // namespace

namespace {

// With no DefineParams call, the object takes its parameters from the settings object installed in
// the context, and until one is installed it uses built-in defaults.
TEST(FuncoesVorpaneParams, PorPadraoLeOObjetoDeConfiguracaoDoContexto)
{
    TempBaseFolder pasta;
    pasta.WriteIni(QStringLiteral("VorpaneECF.Ini"),
                   QStringLiteral("[LOCALCONFIG]\nCODEMPRESA=07\nLOG=SIM\nNDECIMAISVALOR=2\nNDECIMAISQUANT=1\n"
                                  "TRUNCARRED=T\n[IMPRESSORA]\nMARCA=DEMONSTRAÇÃO\n[PROJETO_TIM]\nPROXY=proxy.local"));
    TFuncoesVorpane funcoes;
    EXPECT_EQ(funcoes.AjustaValor(1.239), 1.239); // no settings object: three decimals, rounding

    // The ini file has to be written before this object is created, as the values checked below
    // come from it.
    Contexto().InstalaParamsEcf(std::make_unique<TParamsEcf>());
    const TParamsFuncoes p = funcoes.Params();
    EXPECT_EQ(p.CODEMPRESA, QStringLiteral("07"));
    EXPECT_TRUE(p.LOG);
    EXPECT_EQ(p.MARCA, QStringLiteral("DEMONSTRAÇÃO"));
    // The file has no flag for this; the only proxy entry is the address under PROJETO_TIM.
    EXPECT_TRUE(p.UsaProxy);
    EXPECT_EQ(funcoes.AjustaValor(1.239), 1.23);
    // 1.29 tells cutting from rounding: with one decimal, rounding would give 1.3.
    EXPECT_EQ(funcoes.AjustaQuantidade(1.29), 1.2);
    // The context outlives this test, so settings left installed would reach whichever test reads
    // it next.
    Contexto().InstalaParamsEcf(nullptr);
}

} // namespace
