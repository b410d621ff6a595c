// Exports, reply buffers, reply-file mode and the files of libBEMAFI32.so.
#include "Bemafi32Teste.h"

#include "platform/CodePage.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QRegularExpression>

namespace teste_bemafi {
namespace {

using ConsultasTest = Bemafi32Teste;

// Asks the loaded library for each name by dlsym, with the prefix Bematech_FI_ put before it, so
// only presence under the exact C name is checked, not the signature. A function exported but
// absent from the list goes unnoticed here.
TEST_F(ConsultasTest, ExportaAsOitentaFuncoesDoDriver)
{
    const char* nomes[] = {"LeituraX",
                           "ReducaoZ",
                           "AbrePortaSerial",
                           "NumeroSerie",
                           "NumeroSerieMFD",
                           "NumeroCaixa",
                           "DataHoraImpressora",
                           "DataMovimento",
                           "VerificaEstadoGaveta",
                           "Sangria",
                           "Suprimento",
                           "AcionaGaveta",
                           "VerificaEstadoImpressora",
                           "NumeroCupom",
                           "LeArquivoRetorno",
                           "AbreCupom",
                           "IniciaFechamentoCupom",
                           "FechaCupomResumido",
                           "TerminaFechamentoCupom",
                           "VendeItemDepartamento",
                           "EfetuaFormaPagamentoDescricaoForma",
                           "EfetuaFormaPagamento",
                           "CancelaCupom",
                           "RetornoImpressora",
                           "VendeItem",
                           "LeituraMemoriaFiscalData",
                           "LeituraMemoriaFiscalSerialData",
                           "LeituraMemoriaFiscalReducao",
                           "LeituraMemoriaFiscalSerialReducao",
                           "RelatorioGerencial",
                           "FechaRelatorioGerencial",
                           "AbreComprovanteNaoFiscalVinculado",
                           "UsaComprovanteNaoFiscalVinculado",
                           "FechaComprovanteNaoFiscalVinculado",
                           "CancelaItemAnterior",
                           "CancelaItemGenerico",
                           "FechaPortaSerial",
                           "AberturaDoDia",
                           "DadosUltimaReducao",
                           "DataHoraReducao",
                           "FechaRelatorioXouZ",
                           "ProgramaHorarioVerao",
                           "RecebimentoNaoFiscal",
                           "EfetuaRecebimentoNaoFiscalMFD",
                           "Autenticacao",
                           "AutenticacaoMFD",
                           "AumentaDescricaoItem",
                           "RetornoAliquotas",
                           "MinutosImprimindo",
                           "NumeroIntervencoes",
                           "ReimpressaoNaoFiscalVinculadoMFD",
                           "ImprimeCheque",
                           "ImprimeChequeMFD",
                           "UsaUnidadeMedida",
                           "NumeroReducoes",
                           "VerificaIndiceAliquotasIss",
                           "DownloadMFD",
                           "FormatoDadosMFD",
                           "RelatorioSintegraMFD",
                           "ProgramaIdAplicativoMFD",
                           "VerificaTotalizadoresParciais",
                           "GeraRegistrosCAT52MFD",
                           "GeraRegistrosCAT52MFDEx",
                           "VersaoDll",
                           "LeituraMemoriaFiscalDataMFD",
                           "LeituraMemoriaFiscalSerialDataMFD",
                           "LeituraMemoriaFiscalReducaoMFD",
                           "LeituraMemoriaFiscalSerialReducaoMFD",
                           "GrandeTotal",
                           "ContadorRelatoriosGerenciaisMFD",
                           "ContadorComprovantesCreditoMFD",
                           "DataHoraUltimoDocumentoMFD",
                           "NumeroSubstituicoesProprietario",
                           "ContadorCupomFiscalMFD",
                           "NumeroOperacoesNaoFiscais",
                           "DataHoraGravacaoUsuarioSWBasicoMFAdicional",
                           "VersaoFirmware",
                           "VersaoFirmwareMFD",
                           "FlagsFiscais",
                           "VerificaTruncamento"};
    // A fatal check on the list itself: a name dropped or added by mistake stops the test before
    // the lookups, so whoever changes the exports must change this number too.
    ASSERT_EQ(std::size(nomes), 80u);
    // The lookups are non-fatal, so one run names every missing function instead of stopping at
    // the first.
    for (const char* n : nomes)
        EXPECT_NE(dlsym(Biblioteca(), (std::string("Bematech_FI_") + n).c_str()), nullptr) << n;
}

// The second build of the library lacks one export and must still load and work for the rest,
// which is how a caller resolving functions by name meets an absent one.
TEST_F(ConsultasTest, VarianteIncompletaCarregaSemUmNome)
{
    // RTLD_NOW resolves the library's undefined symbols at load, so a missing dependency shows
    // here and not in a later call. RTLD_LOCAL keeps its Bematech_FI_ names out of the global
    // scope, where they would meet those of the complete library; every lookup below goes through
    // the handle.
    void* h = dlopen(VORPANE_PASTA_LIB "/incompleta/libBEMAFI32.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    EXPECT_EQ(dlsym(h, "Bematech_FI_AcionaGaveta"), nullptr);
    auto abre = reinterpret_cast<int (*)()>(dlsym(h, "Bematech_FI_AbrePortaSerial"));
    // Fatal, because the next line calls through the pointer.
    ASSERT_NE(abre, nullptr);
    EXPECT_EQ(abre(), 1);
    dlclose(h);
}

// One row of the reply table: a query, the buffer length it is called with and the text it must
// leave there.
struct Resposta {
    const char* funcao;
    int tamanho;
    const char* esperado;
};

class RespostaTest : public Bemafi32Teste, public ::testing::WithParamInterface<Resposta> {};

// Each row starts from the same history: one coupon, then one managerial report opened and closed.
// The query runs twice, first with the row's full length and then with a buffer too short for the
// reply.
TEST_P(RespostaTest, EscreveSoOTamanhoDaResposta)
{
    CupomSimples();
    ASSERT_EQ(Chama("Bematech_FI_RelatorioGerencial", "x"), 1);
    ASSERT_EQ(Chama("Bematech_FI_FechaRelatorioGerencial"), 1);
    const Resposta& r = GetParam();
    EXPECT_EQ(Consulta(r.funcao, r.tamanho), QString::fromLatin1(r.esperado).leftJustified(r.tamanho));
    int codigo = 0;
    // One byte less than the reply needs: 5 for a six-digit counter, and 0 for
    // VerificaTruncamento, whose reply is a single character. The call must refuse with -2 and
    // leave the buffer blank, with no partial reply in it.
    const QString curto = Consulta(r.funcao, int(std::strlen(r.esperado)) - 1, &codigo);
    EXPECT_EQ(codigo, -2) << "buffer menor que a resposta";
    EXPECT_EQ(curto.trimmed(), QString());
}

// The counters depend on the documents the test prints first. The coupon takes COO 1 and the
// report COO 2, so NumeroCupom answers 000002 while the coupon and report counters stand at 000001
// each, and GrandeTotal holds the coupon's 10,00 as 1000 cents. Leading zeros are part of the
// reply. Dates are day, month, two-digit year: 100326 is 10/03/2026. The rates fill their buffer
// exactly: 16 of four digits and 15 commas make 79.
const Resposta kRespostas[] = {
    {"Bematech_FI_NumeroSerie", 20, "BE0912SIM00000012345"},
    {"Bematech_FI_NumeroSerieMFD", 20, "BE0912SIM00000012345"},
    {"Bematech_FI_NumeroCaixa", 4, "0001"},
    {"Bematech_FI_NumeroCupom", 6, "000002"},
    {"Bematech_FI_NumeroIntervencoes", 4, "0001"},
    {"Bematech_FI_NumeroReducoes", 5, "0000"},
    {"Bematech_FI_NumeroSubstituicoesProprietario", 4, "0000"},
    {"Bematech_FI_NumeroOperacoesNaoFiscais", 6, "000001"},
    {"Bematech_FI_ContadorCupomFiscalMFD", 6, "000001"},
    {"Bematech_FI_ContadorRelatoriosGerenciaisMFD", 6, "000001"},
    {"Bematech_FI_ContadorComprovantesCreditoMFD", 4, "0000"},
    {"Bematech_FI_GrandeTotal", 18, "000000000000001000"},
    {"Bematech_FI_DataMovimento", 6, "100326"},
    {"Bematech_FI_DataHoraUltimoDocumentoMFD", 12, "100326100000"},
    {"Bematech_FI_VersaoFirmware", 4, "0108"},
    {"Bematech_FI_VersaoFirmwareMFD", 6, "010800"},
    {"Bematech_FI_VersaoDll", 9, "5.0.0.0"},
    {"Bematech_FI_VerificaTruncamento", 2, "0"},
    {"Bematech_FI_MinutosImprimindo", 4, "0000"},
    {"Bematech_FI_VerificaIndiceAliquotasIss", 79, "03,04"},
    {"Bematech_FI_RetornoAliquotas", 79,
     "1800,1200,0500,0200,0700,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000,0000"},
};

// Drops the 12 characters of Bematech_FI_ to name each case. What remains must be letters, digits
// or underscores and unique, as gtest demands, so a function can have only one row.
INSTANTIATE_TEST_SUITE_P(Bemafi32, RespostaTest, ::testing::ValuesIn(kRespostas),
                         [](const auto& info) { return std::string(info.param.funcao).substr(12); });

TEST_F(ConsultasTest, RelogioEDatasDeGravacao)
{
    // Two replies from one call, date and time, each in its own buffer of exactly six bytes;
    // joined, they read 10/03/26 10:00:00 from the simulated clock.
    QByteArray data(6, ' '), hora(6, ' ');
    ASSERT_EQ(Chama("Bematech_FI_DataHoraImpressora", data.data(), hora.data()), 1);
    EXPECT_EQ(data + hora, QByteArray("100326100000"));
    QByteArray usuario(20, ' '), sw(20, ' '), mf(1, ' ');
    ASSERT_EQ(Chama("Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional", usuario.data(), sw.data(), mf.data()), 1);
    // The reply has 19 characters for a buffer of 20, so the last byte must still be the space it
    // was filled with.
    EXPECT_EQ(sw, QByteArray("04/11/2019 08:30:00 "));
}

// With the mode on, a query still succeeds but leaves the caller's buffer as it was, and
// LeArquivoRetorno hands out the reply of the latest query.
TEST_F(ConsultasTest, ModoArquivoDeRetornoDeixaOBufferEReabasteceDoArquivo)
{
    Altera([](simecf::Estado& e) { e.modoArquivoRetorno = true; });
    // Six spaces are the buffer's filling. The answer itself comes in the next call: 000000, since
    // nothing has been printed yet.
    EXPECT_EQ(Consulta("Bematech_FI_NumeroCupom", 6), QStringLiteral("      "));
    EXPECT_EQ(Consulta("Bematech_FI_LeArquivoRetorno", 6), QStringLiteral("000000"));
    QByteArray data(6, ' '), hora(6, ' ');
    ASSERT_EQ(Chama("Bematech_FI_DataHoraImpressora", data.data(), hora.data()), 1);
    EXPECT_EQ(data, QByteArray("      "));
    // The two values of a single query come back as one text joined by a comma: 6 + 1 + 6 = 13
    // characters. Reading does not use the reply up, as the next call gets it again.
    EXPECT_EQ(Consulta("Bematech_FI_LeArquivoRetorno", 13), QStringLiteral("100326,100000"));
    EXPECT_EQ(Consulta("Bematech_FI_LeArquivoRetorno", 20).trimmed(), QStringLiteral("100326,100000"))
        << "um buffer maior recebe a resposta e o fim do texto";
}

// Shared ground for the tests of generated files: a fixed two-day history and a reader that turns
// a file into lines. The expected COOs, dates and totals below all come from that history.
class ArquivosTest : public Bemafi32Teste {
public:
    // Two days of movement, each closed by its Z.
    void DoisDias()
    {
        // The documents are numbered in this order: coupon 1 and Z 2 on 10/03, coupon 3 and Z 4 on
        // 11/03, each coupon worth 10,00.
        CupomSimples();
        ASSERT_EQ(Chama("Bematech_FI_ReducaoZ", "", ""), 1);
        // The clock must move after the first Z and before the second coupon, or both days would
        // carry one date and the filters by date could not tell them apart. The value is set from
        // kAgora, not from the current clock, so a second call would not reach a third day.
        Altera([](simecf::Estado& e) { e.relogio.fixo = kAgora.addDays(1); });
        CupomSimples();
        ASSERT_EQ(Chama("Bematech_FI_ReducaoZ", "", ""), 1);
    }
    // Gives the lines without their CRLF and without the blank ones, so an index into the result
    // counts only lines with text.
    QStringList Le(const QString& nome)
    {
        QFile f(nome);
        // EXPECT and not ASSERT, since a fatal gtest check cannot be used in a function that
        // returns a value. A file that does not open gives a recorded failure and an empty list.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return plataforma::DeCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(ArquivosTest, LeituraDaMemoriaFiscalEmRetornoTxtEmCp1252)
{
    DoisDias();
    // Ç and Ã are one byte each in CP1252 and two in UTF-8, so the serial comes back intact
    // through Le only if the file was written in CP1252.
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("BEÇÃO0000000000012345"); });
    ASSERT_EQ(Chama("Bematech_FI_LeituraMemoriaFiscalSerialData", "10/03/2026", "11/03/2026"), 1);
    const QStringList l = Le(pasta.filePath(QStringLiteral("drives/c/Retorno.txt")));
    EXPECT_TRUE(l.contains(QStringLiteral("FAB:BEÇÃO0000000000012345")));
    EXPECT_EQ(l.filter(QStringLiteral("CRZ:")).size(), 2);
    // The same output name is used again: one CRZ line, not three, shows that the second reading
    // replaces the first instead of being appended to it.
    ASSERT_EQ(Chama("Bematech_FI_LeituraMemoriaFiscalSerialReducaoMFD", "2", "2", "s"), 1);
    EXPECT_EQ(Le(pasta.filePath(QStringLiteral("drives/c/Retorno.txt"))).filter(QStringLiteral("CRZ:")).size(), 1);
    // Sampled just before a call whose dates are reversed, which is refused with -2 and must leave
    // the counter alone.
    const int coo = Estado().coo;
    EXPECT_EQ(Chama("Bematech_FI_LeituraMemoriaFiscalSerialData", "11/03/2026", "10/03/2026"), -2);
    EXPECT_EQ(Estado().coo, coo) << "a leitura para arquivo não imprime";
}

TEST_F(ArquivosTest, MfdPorCooFormatadaNasColunasQueODriverLe)
{
    DoisDias();
    const QString mfd = pasta.filePath(QStringLiteral("Download.MFD"));
    // COO 1 to 4 covers everything DoisDias prints. The download comes first because the
    // formatting below takes its file as input.
    ASSERT_EQ(Chama("Bematech_FI_DownloadMFD", mfd.toUtf8().constData(), "2", "000001", "000004", "1"), 1);
    const QString formatado = pasta.filePath(QStringLiteral("ArqMFD_COO.txt"));
    ASSERT_EQ(Chama("Bematech_FI_FormatoDadosMFD", mfd.toUtf8().constData(), formatado.toUtf8().constData(), "0", "2",
                    "000001", "000004", "1"),
              1);
    const QStringList l = Le(formatado);
    // A line of 48 dashes, the paper's full width, opens each document's block, so counting it
    // counts documents.
    const QString sep(48, u'-');
    const qsizetype primeiro = l.indexOf(sep), ultimo = l.lastIndexOf(sep);
    ASSERT_GE(primeiro, 0);
    EXPECT_EQ(l.count(sep), 4) << "um bloco por documento";
    // The date's place depends on the document. In the first block, a coupon, it starts the line
    // after the dashes; in the last, a Z, it sits at column 19 of the third line. Le has already
    // dropped blank lines, so these offsets count only lines with text.
    EXPECT_EQ(l.at(primeiro + 1).mid(0, 10), QStringLiteral("10/03/2026"));
    EXPECT_EQ(l.at(ultimo + 3).mid(19, 10), QStringLiteral("11/03/2026"));
}

TEST_F(ArquivosTest, Cat52DoDiaComOArquivoMfdAoLado)
{
    DoisDias();
    // Receives the path of the generated file. It starts full of spaces so that trimming leaves
    // the path alone.
    QByteArray gerado(512, ' ');
    ASSERT_EQ(Chama("Bematech_FI_GeraRegistrosCAT52MFDEx", "", "10/03/2026", gerado.data()), 1);
    const QString arquivo = QString::fromLatin1(gerado).trimmed();
    EXPECT_EQ(arquivo, pasta.filePath(QStringLiteral("BE012345.A3Q")));
    // Only the documents of 10/03 may appear, although the history also holds those of 11/03.
    const QStringList l = Le(arquivo);
    EXPECT_TRUE(l.value(0).startsWith(QStringLiteral("E01BE0912SIM00000012345")));
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^E14"))).size(), 2) << "cupom e Z do dia 10";
    EXPECT_TRUE(QFile::exists(arquivo + QStringLiteral(".mfd")));
}

TEST_F(ArquivosTest, SintegraComRegistros60NasPosicoes)
{
    DoisDias();
    const QString arquivo = pasta.filePath(QStringLiteral("SINTEGRA.TXT"));
    ASSERT_EQ(Chama("Bematech_FI_RelatorioSintegraMFD", 63, arquivo.toUtf8().constData(), "03", "2026", "LOJA", "RUA A",
                    " ", " ", "CENTRO", "CIDADE", "01001000", " ", " ", " "),
              1);
    const QStringList l = Le(arquivo);
    const QStringList m = l.filter(QRegularExpression(QStringLiteral("^60M")));
    // One 60M for each Z, in date order, so index 1 is the second day. The positions given to mid
    // count from zero.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m.at(1).mid(3, 8), QStringLiteral("20260311"));
    EXPECT_EQ(m.at(1).mid(11, 20), QStringLiteral("BE0912SIM00000012345"));
    EXPECT_EQ(m.at(1).mid(48, 6), QStringLiteral("000002")) << "CRZ";
    // The day's sales stay at 1000 while the grand total has accumulated both days, 1000 + 1000.
    // Converting to a number drops the zero padding.
    EXPECT_EQ(m.at(1).mid(57, 16).toLongLong(), 1000) << "venda bruta do dia";
    EXPECT_EQ(m.at(1).mid(73, 16).toLongLong(), 2000) << "grande total";
    const QStringList a = l.filter(QRegularExpression(QStringLiteral("^60A")));
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.at(0).mid(31, 4), QStringLiteral("1800"));
    EXPECT_EQ(a.at(0).mid(35, 12).toLongLong(), 1000);
    // Each Z's coupons by product and by item after its totals, the month by product last,
    // all of them counted in record 90.
    QStringList tipos;
    // Records of type 60 differ only in their third character, so they keep three; the others are
    // told apart by two.
    for (const QString& linha : l)
        tipos << linha.left(linha.startsWith(u'6') ? 3 : 2);
    EXPECT_EQ(tipos.join(u' ').toStdString(), "10 11 60M 60A 60D 60I 60M 60A 60D 60I 60R 90");
    // The expected records are built field by field with their padding. The 60I names COO 000003
    // and item 001, as the second day's coupon is the third document. The tax is 18,00% of 1000,
    // hence 180, and the month's 60R adds the two days up to 2000.
    const QString serie = QStringLiteral("BE0912SIM00000012345"), produto = QStringLiteral("789").leftJustified(14);
    const QString umReal = QStringLiteral("1000"), icms = QStringLiteral("180");
    const QString esperadas[] = {
        QStringLiteral("60D20260311") + serie + produto + umReal.rightJustified(13, u'0')
            + umReal.rightJustified(16, u'0') + umReal.rightJustified(16, u'0') + QStringLiteral("1800")
            + icms.rightJustified(13, u'0'),
        QStringLiteral("60I20260311") + serie + QStringLiteral("2D000003001") + produto
            + umReal.rightJustified(13, u'0') + umReal.rightJustified(13, u'0') + umReal.rightJustified(12, u'0')
            + QStringLiteral("1800") + icms.rightJustified(12, u'0'),
        QStringLiteral("60R032026") + produto + QStringLiteral("2000").rightJustified(13, u'0')
            + QStringLiteral("2000").rightJustified(16, u'0') + QStringLiteral("2000").rightJustified(16, u'0')
            + QStringLiteral("1800"),
    };
    for (const QString& esperada : esperadas) {
        const QStringList doTipo = l.filter(QRegularExpression(u'^' + esperada.left(3)));
        // Fatal, because last() must not be called on an empty list. Each record is then compared
        // whole, padded with spaces to 126 characters.
        ASSERT_FALSE(doTipo.isEmpty()) << esperada.left(3).toStdString();
        EXPECT_EQ(doTipo.last().toStdString(), esperada.leftJustified(126).toStdString())
            << "o do segundo dia, ou o do mês";
    }
    // Reads as type 60 with 00000009 records, then 99 with 00000012. The nine are four for each
    // day and the 60R; the total adds records 10, 11 and 90.
    EXPECT_EQ(l.last().mid(30, 20).toStdString(), "60000000099900000012");

    // The newest entry of the call log belongs to the report only while no other driver call comes
    // between. The integer argument is logged as a number and the texts as strings, so the leading
    // zero of 01001000 survives.
    const QJsonObject chamada = simecf::LeChamadas(caminho).last();
    EXPECT_EQ(chamada.value(QStringLiteral("funcao")).toString(), QStringLiteral("Bematech_FI_RelatorioSintegraMFD"));
    const QJsonArray argumentos = chamada.value(QStringLiteral("argumentos")).toArray();
    ASSERT_EQ(argumentos.size(), 14);
    EXPECT_EQ(argumentos.at(0).toInt(), 63);
    EXPECT_EQ(argumentos.at(10).toString(), QStringLiteral("01001000"));
    EXPECT_EQ(chamada.value(QStringLiteral("resultado")).toInt(), 1);
}

} // namespace
} // namespace teste_bemafi
