// libDaruma32.so: the BEMAFI32 adapter under Daruma's prefix with Daruma's printer profile,
// its settings file and the functions of its own.
#include "Bemafi32Teste.h"

#include "platform/CodePage.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QDir>

namespace teste_bemafi {
namespace {

// Calls the functions exported by the Daruma library by name and checks their replies, return
// codes and the files they write. The constructor hands the Daruma handle to the base fixture, so
// the inherited Chama and Consulta look names up there. A test usually shapes the printer with
// Altera or Falha, makes its calls, and compares the reply with fixed text, with Estado() or with
// files below pasta. The parameterised suites vary the drawer, the information index and the
// injected failure. Tests of reports and fiscal files run DiaComZ first, so that there is movement
// to report.
class Daruma32Test : public Bemafi32Teste {
public:
    Daruma32Test() : Bemafi32Teste(BibliotecaDaruma()) {}

    QStringList Le(const QString& relativo) const
    {
        QFile f(pasta.filePath(relativo));
        // A file that cannot be opened gives an empty list, just like an empty one, so the
        // callers' isEmpty checks also catch a file that was never written.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return plataforma::DeCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // A coupon of one item closed in cash, then a Z: the journal and fiscal memory have a day.
    void DiaComZ()
    {
        // A failed ASSERT returns from this helper only, and the calling test goes on. Quantity
        // "1000" is one unit and price "1000" is 10,00, so the payment of "10,00" covers the
        // coupon exactly before the Z.
        ASSERT_EQ(Chama("Daruma_FI_AbreCupom", ""), 1);
        ASSERT_EQ(Chama("Daruma_FI_VendeItem", "789", "PRODUTO", "01", "F", "1000", 2, "1000", "$", "0"), 1);
        ASSERT_EQ(Chama("Daruma_FI_IniciaFechamentoCupom", "D", "$", "0"), 1);
        ASSERT_EQ(Chama("Daruma_FI_EfetuaFormaPagamentoDescricaoForma", "Dinheiro", "10,00", ""), 1);
        ASSERT_EQ(Chama("Daruma_FI_TerminaFechamentoCupom", "Obrigado"), 1);
        ASSERT_EQ(Chama("Daruma_FI_ReducaoZ", "", ""), 1);
    }
};

TEST_F(Daruma32Test, ExportaSoOsNomesDaBiblioteca)
{
    const char* ausentes[] = {"Daruma_FI_LeArquivoRetorno", "Daruma_FI_FlagsFiscais", "Daruma_FI_GrandeTotal",
                              "Daruma_FI_NumeroSerieMFD", "Bematech_FI_AbreCupom"};
    // dlsym on a handle searches that library and its dependencies, so a Bematech library opened
    // elsewhere in the process with RTLD_LOCAL cannot satisfy the Bematech name.
    for (const char* n : ausentes)
        EXPECT_EQ(dlsym(biblioteca, n), nullptr) << n;
    const char* proprios[] = {
        "Daruma_FI_NumeroSerieMemoriaMFD", "Daruma_FI_VerificaAliquotasIss", "Daruma_FI_VerificaZPendente",
        "Daruma_FIR_GrandeTotal",          "Daruma_FIMFD_RetornaInformacao", "Daruma_Sintegra_GerarRegistrosArq",
        "Daruma_RFD_GerarArquivo",         "Daruma_Registry_RetornaValor",   "Daruma_FI_VendeItem"};
    for (const char* n : proprios)
        EXPECT_NE(dlsym(biblioteca, n), nullptr) << n;
}

TEST_F(Daruma32Test, NumeroCupomContaOProximoDocumentoForaDoCupom)
{
    // With the counter at 10, both queries answer 11 while no coupon is open. Opening one takes
    // number 11, so the answer must stay 11 and not move on to 12.
    const int ultimo = Estado().coo;
    const auto proprio = [this] { return Consulta("Daruma_FI_NumeroCupom", 6).toInt(); };
    const auto informacao = [this] {
        QByteArray b(6, ' ');
        EXPECT_EQ(Chama("Daruma_FIMFD_RetornaInformacao", "26", b.data()), 1);
        return b.toInt();
    };
    EXPECT_EQ(proprio(), ultimo + 1);
    EXPECT_EQ(informacao(), ultimo + 1);
    ASSERT_EQ(Chama("Daruma_FI_AbreCupom", ""), 1);
    EXPECT_EQ(proprio(), ultimo + 1) << "o do cupom aberto";
    EXPECT_EQ(informacao(), ultimo + 1);
    ASSERT_EQ(Chama("Daruma_FI_CancelaCupom"), 1);
    // The counter is read again because the cancellation may itself have moved it.
    EXPECT_EQ(proprio(), Estado().coo + 1);
}

TEST_F(Daruma32Test, SerieDeQuinzeESemArquivoDeRetorno)
{
    Altera([](simecf::Estado& e) {
        // Twenty characters against a reply of fifteen: the answer must be the first fifteen, and
        // the guard bytes in Consulta would show a longer write.
        e.identidade.serie = QStringLiteral("DR0206BR000000123456");
        // The return-file mode is switched on to show that this library still answers in the
        // caller's buffer.
        e.modoArquivoRetorno = true;
    });
    EXPECT_EQ(Consulta("Daruma_FI_NumeroSerie", 15), QStringLiteral("DR0206BR0000001"));
    EXPECT_EQ(Consulta("Daruma_FI_NumeroCaixa", 4), QStringLiteral("0001")) << "a resposta vem no buffer";
}

struct Gaveta {
    const char* nome;
    bool aberta;
    int nivel, esperado;
};

// Daruma32Test already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GavetaDarumaTest : public Daruma32Test, public ::testing::WithParamInterface<Gaveta> {};

TEST_P(GavetaDarumaTest, DevolveONivelPedidoComAGavetaAberta)
{
    Altera([](simecf::Estado& e) { e.gavetaAberta = GetParam().aberta; });
    // The same int carries the requested level in and the answer out. An open drawer returns the
    // level asked for and a closed one the opposite: asking 0 with the drawer closed gives 1.
    int estado = GetParam().nivel;
    EXPECT_EQ(Chama("Daruma_FI_VerificaEstadoGaveta", &estado), 1);
    EXPECT_EQ(estado, GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Daruma32, GavetaDarumaTest,
                         ::testing::Values(Gaveta{"AbertaNivel0", true, 0, 0}, Gaveta{"AbertaNivel1", true, 1, 1},
                                           Gaveta{"FechadaNivel0", false, 0, 1}, Gaveta{"FechadaNivel1", false, 1, 0}),
                         [](const auto& info) { return std::string(info.param.nome); });

// tamanho must equal the length of esperado, because the test compares the whole buffer and any
// blank left over would make it fail.
struct Informacao {
    const char* indice;
    int tamanho;
    const char* esperado;
};

class InformacaoTest : public Daruma32Test, public ::testing::WithParamInterface<Informacao> {};

TEST_P(InformacaoTest, RespondeNaLarguraDoIndice)
{
    Altera([](simecf::Estado& e) {
        // Each counter gets a different value, so an index wired to the wrong one cannot pass.
        // Index 26 expects "000100" for a coo of 99, since no coupon is open and the next number
        // is reported.
        e.grg = 7, e.cdc = 3, e.ccf = 41, e.gnf = 12, e.coo = 99;
        e.identidade.substituicoes = 1;
        e.identidade.firmwareMfd = QStringLiteral("010203");
        e.identidade.gravacaoSoftwareBasico = QDateTime(QDate(2005, 6, 1), QTime(8, 30, 0));
        e.identidade.gravacaoUsuario = QDateTime(QDate(2006, 2, 3), QTime(9, 5, 7));
        e.identidade.mfAdicional = QStringLiteral("B");
        simecf::Documento d;
        d.coo = 99, d.tipo = QStringLiteral("RG");
        // Index 73 must return this emission time as "25122025180102", not the printer's fixed
        // clock.
        d.emissao = QDateTime(QDate(2025, 12, 25), QTime(18, 1, 2));
        e.documentos.append(d);
    });
    const Informacao& i = GetParam();
    QByteArray b(i.tamanho, ' ');
    ASSERT_EQ(Chama("Daruma_FIMFD_RetornaInformacao", i.indice, b.data()), 1);
    EXPECT_EQ(b, QByteArray(i.esperado));
}

// Test names are built from the index alone, so an index may appear only once in this list.
INSTANTIATE_TEST_SUITE_P(Daruma32, InformacaoTest,
                         ::testing::Values(Informacao{"33", 6, "000007"}, Informacao{"45", 4, "0003"},
                                           Informacao{"26", 6, "000100"}, Informacao{"30", 6, "000041"},
                                           Informacao{"28", 6, "000012"}, Informacao{"73", 14, "25122025180102"},
                                           Informacao{"94", 2, "01"}, Informacao{"83", 6, "010203"},
                                           Informacao{"85", 14, "01062005083000"},
                                           Informacao{"78", 21, "03022006090507      B"}),
                         [](const auto& info) { return "Indice" + std::string(info.param.indice); });

TEST_F(Daruma32Test, IndiceDesconhecidoEhParametroInvalido)
{
    QByteArray b(20, ' ');
    EXPECT_EQ(Chama("Daruma_FIMFD_RetornaInformacao", "99", b.data()), -2);
}

TEST_F(Daruma32Test, RegistroGuardaNoArquivoDeConfiguracao)
{
    QByteArray b(50, ' ');
    ASSERT_EQ(Chama("Daruma_Registry_RetornaValor", "AtoCotepe", "Path", b.data()), 1);
    EXPECT_EQ(b.trimmed(), QByteArray("C:\\")) << "o padrão";
    ASSERT_EQ(Chama("Daruma_Registry_Path", "/tmp/daruma"), 1);
    ASSERT_EQ(Chama("Daruma_Registry_Log", "1"), 1);
    // Blanks the buffer again so that text left from the first reply cannot satisfy the next
    // check.
    b.fill(' ');
    ASSERT_EQ(Chama("Daruma_Registry_RetornaValor", "ECF", "Path", b.data()), 1);
    EXPECT_EQ(b.trimmed(), QByteArray("/tmp/daruma"));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("Daruma32.ini"))));
    // Asking for a key that is not there gives -4, while a setting call with a value it does not
    // accept gives -2.
    EXPECT_EQ(Chama("Daruma_Registry_RetornaValor", "ECF", "Senha", b.data()), -4);
    EXPECT_EQ(Chama("Daruma_Registry_Log", "2"), -2);
    EXPECT_EQ(Chama("Daruma_Registry_Path", ""), -2);
}

TEST_F(Daruma32Test, LeiturasVaoParaORetornoDaPastaDaBiblioteca)
{
    DiaComZ();
    const QString data = kAgora.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QByteArray d = data.toLatin1();
    ASSERT_EQ(Chama("Daruma_FI_LeituraMemoriaFiscalSerialData", d.constData(), d.constData()), 1);
    const QStringList simplificada = Le(QStringLiteral("drives/c/Retorno.txt"));
    EXPECT_FALSE(simplificada.isEmpty()) << "C:\\Retorno.txt sem pasta configurada";

    // From here on Retorno.txt lands directly in pasta, so the first report stays untouched in
    // drives/c. The key set next is what must make the second report differ for the same dates.
    ASSERT_EQ(Chama("Daruma_Registry_Path", QFile::encodeName(pasta.path()).constData()), 1);
    ASSERT_EQ(Chama("Daruma_Registry_MFD_LeituraMFCompleta", "1"), 1);
    ASSERT_EQ(Chama("Daruma_FIR_LeituraMemoriaFiscalSerialData", d.constData(), d.constData()), 1);
    const QStringList completa = Le(QStringLiteral("Retorno.txt"));
    EXPECT_FALSE(completa.isEmpty());
    EXPECT_NE(completa, simplificada) << "a chave decide completa ou simplificada";

    ASSERT_EQ(Chama("Daruma_FIMFD_DownloadDaMFD", "1", "9"), 1);
    EXPECT_FALSE(Le(QStringLiteral("Retorno.txt")).filter(QStringLiteral("COO:")).isEmpty());
}

TEST_F(Daruma32Test, ArquivosFiscaisNasPastasDoRegistro)
{
    DiaComZ();
    // These calls take the date without slashes, "10032026", unlike the memory readings, which
    // take "10/03/2026".
    const QByteArray dia = kAgora.date().toString(QStringLiteral("ddMMyyyy")).toLatin1();
    ASSERT_EQ(Chama("Daruma_FIMFD_GerarAtoCotepePafData", dia.constData(), dia.constData()), 1);
    EXPECT_FALSE(Le(QStringLiteral("drives/c/ATOCOTEPE_DARUMA.TXT")).isEmpty());
    ASSERT_EQ(Chama("Daruma_FIMFD_GerarAtoCotepePafCOO", "000001", "000009"), 1);
    EXPECT_FALSE(Le(QStringLiteral("drives/c/ATOCOTEPE_DARUMA.TXT")).isEmpty());

    ASSERT_EQ(Chama("Daruma_FIMFD_GerarAtoCotepeData", dia.constData(), dia.constData()), 1);
    // The rest of the file name is chosen by the library, so the file is found by its prefix and
    // must be the only match.
    const QStringList cat52 = QDir(pasta.filePath(QStringLiteral("drives/c"))).entryList({QStringLiteral("DARUMA_*")});
    ASSERT_EQ(cat52.size(), 1);
    // mid counts from 0, so mid(7, 6) takes positions 8 to 13, the six characters right after
    // "DARUMA_". They must be the last six of the serial number.
    EXPECT_EQ(cat52.first().mid(7, 6), Estado().identidade.serie.right(6)) << "posições 8 a 13";

    ASSERT_EQ(Chama("Daruma_Registry_SintegraPath", QFile::encodeName(pasta.path()).constData()), 1);
    // The period is written ddMMyy and spans March 2026, so it contains the day closed by DiaComZ;
    // without that day there would be no 60M line to find.
    const int codigo = Chama("Daruma_Sintegra_GerarRegistrosArq", "010326", "310326", "SP", " ", "3", "3", "1", "RUA A",
                             " ", "CENTRO", "01000000", " ", "LOJA", " ");
    ASSERT_EQ(codigo, 1);
    EXPECT_FALSE(Le(QStringLiteral("SINTEGRA.TXT")).filter(QRegularExpression(QStringLiteral("^60M"))).isEmpty());
    // Same arguments as the accepted call except the first "3", now "4", so the refusal can only
    // come from that value.
    EXPECT_EQ(Chama("Daruma_Sintegra_GerarRegistrosArq", "010326", "310326", "SP", " ", "4", "3", "1", "RUA A", " ",
                    "CENTRO", "01000000", " ", "LOJA", " "),
              -2)
        << "código do convênio";
}

// executa tells whether the sale took effect in the printer, which the return code alone does not
// show.
struct FalhaDaruma {
    const char* efeito;
    int codigo;
    bool executa;
};

class FalhasDarumaTest : public Daruma32Test, public ::testing::WithParamInterface<FalhaDaruma> {};

TEST_P(FalhasDarumaTest, CodigoEEstadoDaFalha)
{
    ASSERT_EQ(Chama("Daruma_FI_AbreCupom", ""), 1);
    // Taken after the coupon is opened and before the failure is queued, so the difference below
    // belongs to the one sale.
    const qint64 gt = Estado().grandeTotal;
    Falha(QStringLiteral("Daruma_FI_VendeItem"), QString::fromLatin1(GetParam().efeito));
    EXPECT_EQ(Chama("Daruma_FI_VendeItem", "1", "ITEM", "01", "I", "1000", 2, "700", "$", "0"), GetParam().codigo);
    // One unit at 700 cents adds 700 if the sale ran. respostaPerdida and semResposta both return
    // 0, yet only the first raises the total, so a caller has to look at the printer's totals to
    // tell them apart.
    EXPECT_EQ(Estado().grandeTotal, gt + (GetParam().executa ? 700 : 0));
}

INSTANTIATE_TEST_SUITE_P(Daruma32, FalhasDarumaTest,
                         ::testing::Values(FalhaDaruma{"respostaPerdida", 0, true},
                                           FalhaDaruma{"semResposta", 0, false}, FalhaDaruma{"desliga", -6, false}),
                         [](const auto& info) { return std::string(info.param.efeito); });

} // namespace
} // namespace teste_bemafi
