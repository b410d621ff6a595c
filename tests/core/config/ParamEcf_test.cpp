/*
 * Checks how TParamsEcf fills its settings from the INI files of a base folder. A test writes
 * VorpaneECF.Ini, and sometimes VorpaneECFImp.Ini, into a temporary folder and then constructs
 * TParamsEcf, which reads them while being built; the files must therefore be in place first.
 * Tables of cases cover defaults, key formats, scrambled values and tax rates. Bad values must
 * show a message naming the key and throw ErroConfiguracao.
 */
#include "core/config/classParamEcf.h"

#include "harness/BaseFolder.h"
#include "harness/MessageScript.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Scrambled values below are written as the setup tool stores them: each character's
// 1252 code in three digits, last character first.
const QByteArray DemonstracaoEmbaralhado = "079195199065082084083078079077069068"; // "DEMONSTRAÇÃO"

// Settings read from a base folder of the test's own; a message the test does not
// expect fails it.
class ParamEcfTest : public ::testing::Test {
protected:
    // Lines in code page 1252, joined with CR LF as the Windows tools write them.
    void Escreve(const QString& nome, const QByteArrayList& linhas) const
    {
        pasta.WriteBytes(nome, linhas.join("\r\n") + "\r\n");
    }

    // TParamsEcf is constructed without a path, so this folder has to exist before a test body
    // builds one; as a fixture member it does.
    TempBaseFolder pasta;
    MessageScript mensagens;
};

TEST_F(ParamEcfTest, SemArquivosValemOsPadroes)
{
    // Nothing has been written to the folder, so the values below come from the defaults alone.
    const TParamsEcf p;
    EXPECT_EQ(p.LocalConfig.TIPOQUANT, "F");
    EXPECT_EQ(p.LocalConfig.TIPODESC, "$");
    EXPECT_EQ(p.LocalConfig.NDECIMAISVALOR, 3);
    EXPECT_EQ(p.LocalConfig.NDECIMAISQUANT, 3);
    EXPECT_EQ(p.LocalConfig.TRUNCARRED, "A");
    EXPECT_EQ(p.LocalConfig.ABRIRGAVETA, "N");
    EXPECT_EQ(p.LocalConfig.GAVETAACOPLADA, "N");
    EXPECT_EQ(p.Conexao.DATABASE, "FIREBIRD");
    EXPECT_EQ(p.ConexaoServ.PRINCIPAL, "N");
    EXPECT_EQ(p.Tef.NUMEROVIAS, 1);
    EXPECT_EQ(p.Posto.TEMPOATUALIZASTATUS, 7);
    EXPECT_EQ(p.ProjetoTim.EMPRESAURL, "DEFAULT");
    EXPECT_FALSE(p.ProjetoTim.UsaProxy);
    // The default "0" is the stored text; it unscrambles to nothing.
    EXPECT_EQ(p.Impressora.SerialGravado, "0");
    EXPECT_EQ(p.Impressora.SERIAL, "");
    EXPECT_EQ(p.Aliquotas.Count(), 0);
    // Database-held settings keep theirs until the loader runs.
    EXPECT_EQ(p.ParamEcf.UsaPosto, "N");
    EXPECT_EQ(p.ParamEcf.AlterarPrazo, "N");
    EXPECT_EQ(p.ParamEcf.AlterarDescAcre, "S");
    EXPECT_EQ(p.ParamEcf.ReimportaPedido, "N");
    EXPECT_EQ(p.ParamEcf.PermiteTrocoCheque, "N");
    EXPECT_TRUE(p.ParamEcf.ImprimeGradeCupom);
    EXPECT_TRUE(p.ParamEcf.ImportaSomentePedidoFaturado);
    EXPECT_TRUE(p.ParaWEB.InfNumContrato);
    EXPECT_TRUE(p.ParaLiv.EmiteMapaResumo);
    EXPECT_EQ(p.ParaFat.UsaAberturaCaixa, "N");
}

// One key check: the lines of the INI file, a function that picks the resulting setting, and the
// text expected. Returning text lets strings, numbers and switches share one table.
struct CasoChave {
    const char* nome;
    QByteArrayList ini;
    std::function<QString(const TParamsEcf&)> campo;
    QString esperado;
};

QString SimNao(bool b)
{
    return b ? QStringLiteral("on") : QStringLiteral("off");
}

TEST_F(ParamEcfTest, ChavesDeVorpaneEcfIni)
{
    // The switches do not share one spelling. LOG and TERMINALSERVICE turn on with "SIM", while
    // the TEF, cheque and waiting room switches take "SIM" as off, and a lower-case "sim" or "s"
    // does not count. PDV is filled to two digits, so "3" becomes "03" and "123" stays; an empty
    // PDV stays empty, but a missing one gives "00". EMPRESAURL differs: left empty, it falls back
    // to "DEFAULT".
    const std::vector<CasoChave> casos = {
        {"PdvCompletado", {"[LOCALCONFIG]", "PDV=3"}, [](auto& p) { return p.LocalConfig.PDV; }, "03"},
        {"PdvLongoFica", {"[LOCALCONFIG]", "PDV=123"}, [](auto& p) { return p.LocalConfig.PDV; }, "123"},
        {"PdvVazioFicaVazio", {"[LOCALCONFIG]", "PDV="}, [](auto& p) { return p.LocalConfig.PDV; }, ""},
        {"PdvAusenteFicaPadrao", {"[LOCALCONFIG]", "LOG=SIM"}, [](auto& p) { return p.LocalConfig.PDV; }, "00"},
        {"LogMinusculoDesliga", {"[LOCALCONFIG]", "LOG=sim"}, [](auto& p) { return SimNao(p.LocalConfig.LOG); }, "off"},
        {"LogSimLiga", {"[localconfig]", "log=SIM"}, [](auto& p) { return SimNao(p.LocalConfig.LOG); }, "on"},
        {"AdsSDesliga",
         {"[LOCALCONFIG]", "UTILIZA_ADS=S"},
         [](auto& p) { return SimNao(p.LocalConfig.UTILIZA_ADS); },
         "off"},
        {"TerminalSimLiga",
         {"[LOCALCONFIG]", "TERMINALSERVICE=SIM"},
         [](auto& p) { return SimNao(p.LocalConfig.TERMINALSERVICE); },
         "on"},
        {"TefSMinusculoDesliga", {"[TEF]", "HIPERTEF=s"}, [](auto& p) { return SimNao(p.Tef.HIPERTEF); }, "off"},
        {"TefSLiga", {"[TEF]", "USAGERENCDIAL=S"}, [](auto& p) { return SimNao(p.Tef.USAGERENCDIAL); }, "on"},
        {"TefSimNaoLiga", {"[TEF]", "USAGERENCDISC=SIM"}, [](auto& p) { return SimNao(p.Tef.USAGERENCDISC); }, "off"},
        {"SalaEsperaSimNaoLiga",
         {"[POSTO]", "SALAESPERA_TELAPRINCIPAL=SIM"},
         [](auto& p) { return SimNao(p.Posto.SALAESPERA_TELAPRINCIPAL); },
         "off"},
        {"ChequesSLiga",
         {"[IMPCHEQUES]", "USAIMPCHEQUES=S"},
         [](auto& p) { return SimNao(p.ImpCheques.USAIMPCHEQUES); },
         "on"},
        {"EmpresaUrlVazia",
         {"[PROJETO_TIM]", "EMPRESAURL="},
         [](auto& p) { return p.ProjetoTim.EMPRESAURL; },
         "DEFAULT"},
        {"ProxyLigaOUso",
         {"[PROJETO_TIM]", "PROXY=10.0.0.1"},
         [](auto& p) { return SimNao(p.ProjetoTim.UsaProxy); },
         "on"},
        {"TotalizadorDoisCaracteres",
         {"[TOTALIZADORES]", "SANGRIA=05 Sangria"},
         [](auto& p) { return p.Totalizadores.SANGRIA; },
         "05"},
        {"SenhaDesembaralhada",
         {"[CONEXAO]", "PASSWORD=064104110051115"},
         [](auto& p) { return p.Conexao.PASSWORD; },
         "s3nh@"},
        {"SenhaServidor",
         {"[CONEXAOSERV]", "PASSWORD=049089088"},
         [](auto& p) { return p.ConexaoServ.PASSWORD; },
         "XY1"},
        {"Acentos1252",
         {"[DADOSAPLICATIVO]", "RAZAOSOCIAL=Solu\xE7\xF5"
                               "es \xC1vila Ltda"},
         [](auto& p) { return p.DadosAplicativo.RAZAOSOCIAL; },
         QStringLiteral("Soluções Ávila Ltda")},
        {"InscricoesDaSoftwareHouse",
         {"[DADOSAPLICATIVO]", "INSCESTADUAL=9012345678", "INSCMUNICIPAL=55443"},
         [](auto& p) { return p.DadosAplicativo.INSCESTADUAL + u'/' + p.DadosAplicativo.INSCMUNICIPAL; },
         "9012345678/55443"},
        {"DecimaisInteiros",
         {"[LOCALCONFIG]", "NDECIMAISVALOR=2"},
         [](auto& p) { return QString::number(p.LocalConfig.NDECIMAISVALOR); },
         "2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case replaces the file before the settings are built, since a TParamsEcf made
        // earlier would still hold the previous case's values.
        Escreve("VorpaneECF.Ini", c.ini);
        const TParamsEcf p;
        EXPECT_EQ(c.campo(p), c.esperado);
    }
}

// The printer settings expected for one content of the second file. serial is the readable form
// and gravado the text as stored, which the settings keep side by side.
struct CasoImpressora {
    const char* nome;
    QByteArrayList imp; // empty: no VorpaneECFImp.Ini
    QString marca, modelo, porta, serial, gravado;
};

TEST_F(ParamEcfTest, ImpressoraDeUmDosDoisArquivos)
{
    // This file stays in place for the whole table, so the cases show which file wins. Its MARCA,
    // MODELO and PORTA are plain text and only SERIAL is scrambled; the blank after COM1 must be
    // trimmed.
    Escreve("VorpaneECF.Ini",
            {"[IMPRESSORA]", "MARCA=DEMONSTRA\xC7\xC3O", "MODELO=MP-4000 TH FI", "PORTA=COM1 ", "SERIAL=0490890881"});
    // Once the second file exists, nothing is filled in from the first: a missing MARCA there
    // gives an empty one, not the DEMONSTRAÇÃO of VorpaneECF.Ini. Its model and port are scrambled
    // too: 049 077 079 067 are the codes of "1MOC", which reversed give "COM1". The serial's two
    // leading 032 codes are blanks that end up last and are trimmed, leaving "BE0912".
    const std::vector<CasoImpressora> casos = {
        // A trailing digit that makes no whole character is ignored.
        {"SoVorpaneEcf", {}, QStringLiteral("DEMONSTRAÇÃO"), "MP-4000 TH FI", "COM1", "XY1", "0490890881"},
        {"ImpSemMarca",
         {"[IMPRESSORA]", "MODELO=073070032072084032048048048052045080077", "PORTA=049077079067",
          "SERIAL=032032050049057048069066"},
         "",
         "MP-4000 TH FI",
         "COM1",
         "BE0912",
         "032032050049057048069066"},
        {"ImpComAcentos",
         {"[IMPRESSORA]", "MARCA=" + DemonstracaoEmbaralhado},
         QStringLiteral("DEMONSTRAÇÃO"),
         "",
         "",
         "",
         "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The first case needs the second file to be absent, and a file left by an earlier case
        // would otherwise take precedence.
        QFile::remove(pasta.Path("VorpaneECFImp.Ini"));
        if (!c.imp.isEmpty())
            Escreve("VorpaneECFImp.Ini", c.imp);
        const TParamsEcf p;
        EXPECT_EQ(p.Impressora.MARCA, c.marca);
        EXPECT_EQ(p.Impressora.MODELO, c.modelo);
        EXPECT_EQ(p.Impressora.PORTA, c.porta);
        EXPECT_EQ(p.Impressora.SERIAL, c.serial);
        EXPECT_EQ(p.Impressora.SerialGravado, c.gravado);
        // The serial read again from disk must agree with the one loaded at construction while the
        // files are unchanged.
        EXPECT_EQ(p.LeSerialImpressora(), c.serial);
    }
}

// LeSerialImpressora goes back to the files, while Impressora.SERIAL keeps what the constructor
// read. 049 089 088 is "1YX" reversed, so the object starts with "XY1"; rewriting the first file
// gives "XY2", and adding the second file gives "XY3" because that one comes first.
TEST_F(ParamEcfTest, SerialLidoDeNovoACadaChamada)
{
    Escreve("VorpaneECF.Ini", {"[IMPRESSORA]", "SERIAL=049089088"});
    const TParamsEcf p;
    Escreve("VorpaneECF.Ini", {"[IMPRESSORA]", "SERIAL=050089088"});
    EXPECT_EQ(p.LeSerialImpressora(), "XY2");
    Escreve("VorpaneECFImp.Ini", {"[IMPRESSORA]", "SERIAL=051089088"});
    EXPECT_EQ(p.LeSerialImpressora(), "XY3");
    EXPECT_EQ(p.Impressora.SERIAL, "XY1");
}

TEST_F(ParamEcfTest, AliquotasAtePrimeiraLacuna)
{
    // A rate is code, percentage with a decimal comma, type and suffix, separated by hyphens. The
    // empty ALIQ03 ends the list, so the well-formed ALIQ04 is not loaded and the count is 2. The
    // code "T0700X" is cut to "T0700".
    Escreve("VorpaneECF.Ini",
            {"[ALIQUOTAECF]", "ALIQ01=T18-18,00-T-001", "ALIQ02=T0700X-7,5-T-Sim", "ALIQ03=", "ALIQ04=S05-5,00-S-001"});
    const TParamsEcf p;
    // An assertion that stops the test, because the pointers fetched below are dereferenced
    // without a check.
    ASSERT_EQ(p.Aliquotas.Count(), 2);
    const TAliquota* a = p.Aliquotas.GetAliquota(0);
    EXPECT_EQ(a->Codigo(), "T18");
    EXPECT_DOUBLE_EQ(a->Valor(), 18);
    EXPECT_EQ(a->Tipo(), "T");
    EXPECT_EQ(a->Sufixo(), "001");
    const TAliquota* b = p.Aliquotas.GetAliquota(1);
    EXPECT_EQ(b->Codigo(), "T0700"); // five characters kept
    EXPECT_DOUBLE_EQ(b->Valor(), 7.5);
    EXPECT_EQ(b->Sufixo(), "Sim");
}

// The same rule at its edge: the list starts at ALIQ01, so with that key missing a valid ALIQ02 is
// not reached.
TEST_F(ParamEcfTest, SemAliq01NenhumaAliquota)
{
    Escreve("VorpaneECF.Ini", {"[ALIQUOTAECF]", "ALIQ02=T18-18,00-T-001"});
    EXPECT_EQ(TParamsEcf().Aliquotas.Count(), 0);
}

TEST_F(ParamEcfTest, TaxaInvalidaMostraChaveEValorEParaAPartida)
{
    const struct {
        const char* nome;
        QByteArray valor;
    } casos[] = {
        {"PontoDecimal", "T18-18.00-T-001"},      {"TaxaVazia", "T18--T-001"},
        {"SemSegundoHifen", "T18-18,00"},         {"Letras", "T18-dezoito-T-001"},
        {"MilharComPonto", "T18-1.018,00-T-001"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // ALIQ01 is valid, so the message has to name the second key and not just the first one
        // read.
        Escreve("VorpaneECF.Ini", {"[ALIQUOTAECF]", "ALIQ01=T18-18,00-T-001", "ALIQ02=" + c.valor});
        // The value is escaped because its dots would match any character if read as part of the
        // pattern.
        mensagens.ExpectMatching("ALIQ02.*" + QRegularExpression::escape(QString::fromLatin1(c.valor)), mtErro);
        EXPECT_THROW(TParamsEcf(), ErroConfiguracao);
        // Checked inside the loop, so a message that did not appear is reported under its own case
        // and does not carry over to the next.
        mensagens.VerifyAndClear();
    }
}

// A password stored in the clear by mistake: the key is named, the value never shown.
TEST_F(ParamEcfTest, ValorCodificadoInvalidoNomeiaAChaveSemOValor)
{
    // The value has letters where three-digit codes are expected, so it cannot be unscrambled and
    // the construction throws.
    Escreve("VorpaneECF.Ini", {"[CONEXAO]", "PASSWORD=segredo1"});
    mensagens.ExpectMatching(R"(\[CONEXAO\].*PASSWORD)", mtErro);
    EXPECT_THROW(TParamsEcf(), ErroConfiguracao);
    EXPECT_FALSE(mensagens.Shown().join("|").contains("segredo")) << mensagens.Shown().join("|").toStdString();
}

TEST_F(ParamEcfTest, ClienteAvImportacaoEOperadora)
{
    TParamsEcf p;
    // An empty code is stored as eight zeros, the same width as a real one.
    p.SetClienteAv("");
    EXPECT_EQ(p.ClienteAv(), "00000000");
    p.SetClienteAv("00001234");
    EXPECT_EQ(p.ClienteAv(), "00001234");

    EXPECT_FALSE(p.UsaImportacao());
    // Any one of these four settings is enough to turn importing on, provided it is exactly "S".
    // Each goes back to "N" before the next is tried, so a result can come only from the one under
    // test.
    for (QString* chave : {&p.ParamEcf.ImpDocAuxVenda, &p.ParamEcf.ImportaPedido, &p.ParamEcf.ImportaComanda,
                           &p.ParamEcf.ImportaOrcamento}) {
        *chave = "s";
        EXPECT_FALSE(p.UsaImportacao());
        *chave = "S";
        EXPECT_TRUE(p.UsaImportacao());
        *chave = "N";
    }

    // The upper-casing must cover accented letters as well: "ação" becomes "AÇÃO".
    p.ParaWEB.NomeOperadora = QStringLiteral("operadora ação");
    EXPECT_EQ(p.GetNomeOperadora(), QStringLiteral("OPERADORA AÇÃO"));
}

} // namespace
