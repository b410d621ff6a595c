// What the fiscal menu builds and prints itself: the identification report, the X reading
// with the day's extra reports in the driver's order, the reduction counters and the
// fiscal-memory readings written to a signed file.
#include "fiscal/MenuFiscal.h"

#include "closing/caixa/RelatorioDia.h"
#include "core/config/Contexto.h"
#include "core/config/classAliquota.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classRelGerencial.h"
#include "fiscal/ArquivoFiscal.h"
#include "harness/ChaveEad.h"
#include "harness/FakeDatabase.h"
#include "harness/MessageScript.h"
#include "harness/OraculoEad.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// The company's machines and the day's tax by rate.
class BancoMenu : public FakeDatabase {
public:
    // A cursor over a plain list of series that already stands on the first row when built.
    // Callers test Eof() before reading, since FieldByName() indexes the list directly and past
    // the end there is no row.
    class Maquinas : public TCursorLinhas {
    public:
        explicit Maquinas(QStringList series) : series_(std::move(series)) {}
        bool Eof() const override { return i_ >= series_.size(); }
        void Next() override { ++i_; }
        QVariant FieldByName(const QString& campo) const override
        {
            // Only numSerie has a value; another field name gives an invalid QVariant.
            return campo == QLatin1String("numSerie") ? QVariant(series_.at(i_)) : QVariant();
        }

    private:
        QStringList series_;
        qsizetype i_ = 0;
    };

    // Series in coded form, as the code under test is expected to decode them.
    QStringList seriesCodificadas;
    // The company of the latest lookup, overwritten by each call.
    QString empresaPedida;
    double impostoDoDia = 0.0; // 0: no tax rows

    std::unique_ptr<TCursorLinhas> BuscaMaquinasEmpresa(const QString& empresa) override
    {
        empresaPedida = empresa;
        // Each lookup gets a new cursor with its own copy of the list, so a second search in the
        // same test starts again from the first machine.
        return std::make_unique<Maquinas>(seriesCodificadas);
    }
    std::unique_ptr<TColRelGerencAliquota> BuscaRelGerencialAliquotas(const QString&) override
    {
        // A null list stands for a day without tax; otherwise there is a single row, with a base
        // of 100 and the tax the test chose.
        if (impostoDoDia == 0.0)
            return nullptr;
        auto lista = std::make_unique<TColRelGerencAliquota>();
        auto a = std::make_unique<TRelGerencAliquota>();
        // Code 01 matches the rate that SetUp puts in the printer's table.
        a->SetCodAliqICMS(QStringLiteral("01"));
        a->SetBaseImposto(100.0);
        a->SetValorImposto(impostoDoDia);
        lista->Add(std::move(a));
        return lista;
    }
};

class MenuFiscal : public ::testing::Test {
protected:
    void SetUp() override
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoMenu>());
        // The signing key is created in the environment's own folder; the signed-file test checks
        // the signature with this same file.
        CriaChaveEad(ambiente_.pasta.Path(QStringLiteral("priv_key.pem")));
        // The only rate in the table: code 01 at 18 percent. The tax block test relies on 01 being
        // found and 99 not.
        auto a = std::make_unique<TAliquota>();
        a->SetCodigo(QStringLiteral("01"));
        a->SetValor(18);
        a->SetTipo(QStringLiteral("N"));
        ambiente_.params().Aliquotas.Adiciona(std::move(a));
    }
    // The static casts here and in Impressora() hold only while SetUp installs a BancoMenu and
    // ambiente_ is built with a ScriptedPrinter; changing either means changing the cast too.
    BancoMenu& Banco() { return static_cast<BancoMenu&>(*DmPdvFisc()); }
    ScriptedPrinter& Impressora() { return static_cast<ScriptedPrinter&>(ambiente_.impressora()); }
    // The documents on the paper, in order, without their lines.
    QStringList Documentos()
    {
        QStringList d;
        // Entries on the paper that start with neither name are skipped, and the kept ones are cut
        // at the first space, leaving just the document's name.
        for (const QString& p : Impressora().papel)
            if (p.startsWith(QLatin1String("LeituraX")) || p.startsWith(QLatin1String("ImprimeRelatorioGerencial")))
                d << p.section(u' ', 0, 0);
        return d;
    }

    SaleEnvironment ambiente_{SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>()};
};

} // namespace

TEST_F(MenuFiscal, IdentificacaoComAsSeriesDecodificadas)
{
    TParamDadosAplicativo d;
    d.LAUDO = QStringLiteral("ABC1234567");
    d.CNPJ = QStringLiteral("11.222.333/0001-44");
    d.RAZAOSOCIAL = QStringLiteral("SOFTWARE EXEMPLO LTDA");
    d.ENDERECO = QStringLiteral("RUA UM, 10");
    d.BAIRRO = QStringLiteral("CENTRO");
    // City and state share one field by position: the first 14 characters are the city, padded
    // with spaces, and the state follows. CURITIBA takes 8 plus 6 spaces, then PR.
    d.CIDADEUF = QStringLiteral("CURITIBA      PR");
    d.CEP = QStringLiteral("80000-000");
    d.TELEFONE = QStringLiteral("(41) 3333-4444");
    d.PESSOACONTATO = QStringLiteral("FULANO");
    d.NOMECOMERCIAL = QStringLiteral("VORPANE ECF");
    d.VERSAO = QStringLiteral("1.0");
    d.PRINCIPALARQ = QStringLiteral("VorpaneECF");
    d.MD5 = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    ambiente_.params().DadosAplicativo = d;
    // The number given to CodificaIni equals the length of each series, 20 and 10 characters. The
    // report must show both in their decoded form.
    Banco().seriesCodificadas = {Funcoes()->CodificaIni(QStringLiteral("BE050875600000012345"), 20),
                                 Funcoes()->CodificaIni(QStringLiteral("EP11223344"), 10)};
    ASSERT_TRUE(fiscal::ImprimeIdentificacao());
    // Checked before SeriesMaquinas is called directly below, because that call records its own
    // company code over this one.
    EXPECT_EQ(Banco().empresaPedida, ambiente_.controle().GetCodEmpresa());

    // The report is 40 columns wide; the rules fill the line and the section titles are padded to
    // the same width.
    const QString igual(40, u'=');
    const QStringList esperadas{igual,
                                QStringLiteral("        IDENTIFICACAO DO PAF-ECF        "),
                                igual,
                                QStringLiteral("NUMERO DO LAUDO: ABC1234567"),
                                igual,
                                QStringLiteral("     DADOS DA EMPRESA DESENVOLVEDORA    "),
                                igual,
                                QStringLiteral("EMPRESA: SOFTWARE EXEMPLO LTDA"),
                                QStringLiteral("CNPJ: 11.222.333/0001-44"),
                                QStringLiteral("ENDERECO: RUA UM, 10"),
                                QStringLiteral("BAIRRO: CENTRO"),
                                QStringLiteral("CIDADE: CURITIBA       - UF: PR"),
                                QStringLiteral("CEP: 80000-000"),
                                QStringLiteral("TELEFONE: (41) 3333-4444"),
                                QStringLiteral("CONTATO: FULANO"),
                                igual,
                                QStringLiteral("       DADOS DO APLICATIVO FISCAL       "),
                                igual,
                                QStringLiteral("NOME COMERCIAL: VORPANE ECF"),
                                QStringLiteral("VERSAO: 1.0"),
                                QStringLiteral("PRINCIPAL ARQUIVO: VorpaneECF"),
                                QStringLiteral("MD5: 0123456789ABCDEF0123456789ABCDEF"),
                                igual,
                                QStringLiteral("                 ECFs                   "),
                                igual,
                                QStringLiteral("SERIE: BE050875600000012345"),
                                QStringLiteral("SERIE: EP11223344"),
                                igual};
    // The lines are compared through the functions that build them, with the series read again
    // from the fake module; the count after it shows that a single report was printed.
    EXPECT_EQ(fiscal::LinhasIdentificacao(d, fiscal::SeriesMaquinas(QStringLiteral("01"))), esperadas);
    EXPECT_EQ(Impressora().grg, 1);

    d.CIDADEUF = QStringLiteral("SAO JOSE DOS P");
    // Here the text ends at its 14th character, so the state comes out empty and the line still
    // keeps its label. Index 11 is the city line in the list above.
    EXPECT_EQ(fiscal::LinhasIdentificacao(d, {}).at(11), QStringLiteral("CIDADE: SAO JOSE DOS P - UF: "));
}

// The X reading is always printed; the day's report comes before it unless the driver
// asks for the reading first, and is left out when the day has nothing to report.
TEST_F(MenuFiscal, LeituraXSempreImpressaNaOrdemDoDriver)
{
    // Each case sets the driver's order and the day's tax, then names the documents expected on
    // paper. A tax of 0.0 makes the fake module return no list, so only the reading remains.
    struct Caso {
        const char* nome;
        bool relatorioAntes;
        double imposto;
        QStringList documentos;
    } casos[] = {
        {"report first", true, 18.0, {QStringLiteral("ImprimeRelatorioGerencial"), QStringLiteral("LeituraX")}},
        {"reading first", false, 18.0, {QStringLiteral("LeituraX"), QStringLiteral("ImprimeRelatorioGerencial")}},
        {"nothing to report", true, 0.0, {QStringLiteral("LeituraX")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The printer is shared by the cases, so the paper is cleared to keep one case's documents
        // out of the next.
        Impressora().papel.clear();
        Impressora().RelatorioAntesLeituraX = c.relatorioAntes;
        // The tax report is switched on in all three cases, so in the last one it is missing
        // because of the empty day, not because of the setting.
        Impressora().RelatorioAliquotas = QStringLiteral("S");
        Banco().impostoDoDia = c.imposto;
        fiscal::LeituraXComRelatorios();
        EXPECT_EQ(Documentos(), c.documentos);
        // The status afterwards is the same whatever the order and whether or not a report was
        // printed.
        EXPECT_EQ(StatusAtual(), 15);
    }
}

TEST_F(MenuFiscal, ContadoresDeReducao)
{
    // Counters are padded with zeros to four digits, so 3 becomes 0003.
    EXPECT_EQ(fiscal::ContadorReducao(3), QStringLiteral("0003"));
    EXPECT_EQ(fiscal::ContadorReducao(0), QStringLiteral("0000"));
    MessageScript script;
    // Three of the calls below fail but only one message is expected: a counter of 0000 on either
    // side is refused without a word, while 0005 to 0003 raises the alert.
    script.Expect(QStringLiteral("Redução Final deverá ser maior ou igual que a Redução Inicial."), mtAlerta);
    EXPECT_FALSE(fiscal::VerificaReducoes(QStringLiteral("0000"), QStringLiteral("0003"))) << "silently";
    EXPECT_FALSE(fiscal::VerificaReducoes(QStringLiteral("0003"), QStringLiteral("0000"))) << "silently";
    EXPECT_FALSE(fiscal::VerificaReducoes(QStringLiteral("0005"), QStringLiteral("0003")));
    // Equal counters are accepted, which allows a range of a single reduction.
    EXPECT_TRUE(fiscal::VerificaReducoes(QStringLiteral("0003"), QStringLiteral("0003")));
}

// The driver's lines are written afresh and signed; no lines leave no file, not even the old one.
TEST_F(MenuFiscal, LeituraGravadaEAssinada)
{
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    // The folder is created here because this test opens no menu that would do it. The file name
    // is joined straight to the path, so the path has to end in its separator.
    QDir().mkpath(pasta);
    MessageScript script;
    // Only the first call announces a file; the later one, which gets no lines, has no message to
    // expect.
    script.Expect(QStringLiteral("Arquivo gerado ") + pasta + QStringLiteral("MF_Data.txt"), mtInformacao);
    // The reading arrives through a function that returns an owned list, so a lambda can play the
    // printer here, and a null result below means there were no lines.
    ASSERT_TRUE(fiscal::GravaLeitura(QStringLiteral("MF_Data.txt"), [] {
        return std::make_unique<QStringList>(
            QStringList{QStringLiteral("LEITURA DA MEMORIA FISCAL"), QStringLiteral("CRZ 0001")});
    }));
    QFile f(pasta + QStringLiteral("MF_Data.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // Every line ends in CR LF, the last one included, and the signature line starts right after
    // it.
    EXPECT_TRUE(bytes.startsWith("LEITURA DA MEMORIA FISCAL\r\nCRZ 0001\r\nEAD")) << bytes.left(60).toStdString();
    // The check runs over the whole file as read in binary, so a change in line endings would
    // count as a change in the signed content.
    EXPECT_EQ(ConfereEad(bytes, ambiente_.pasta.Path(QStringLiteral("priv_key.pem"))), QString());

    // This must follow the successful call: the file written there has to be gone afterwards, so
    // that an old reading cannot be taken for a new one.
    EXPECT_FALSE(fiscal::GravaLeitura(QStringLiteral("MF_Data.txt"), [] { return std::unique_ptr<QStringList>(); }));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("MF_Data.txt")));
}

// The X reading's tax block: two blank lines only when the groups came first, a rate the
// printer's table lacks left out, amounts with a decimal comma.
TEST_F(MenuFiscal, BlocoDeAliquotasAposOsGrupos)
{
    TColRelGerencAliquota dia;
    // Naming std::tuple on the first element gives the list its type, and the second is converted
    // to it. Rate 01 is in the table and 99 is not, so only the first should give a line.
    for (auto [codigo, base, imposto] : {std::tuple{"01", 1234.5, 222.21}, {"99", 10.0, 1.0}}) {
        auto a = std::make_unique<TRelGerencAliquota>();
        a->SetCodAliqICMS(QLatin1String(codigo));
        a->SetBaseImposto(base);
        a->SetValorImposto(imposto);
        dia.Add(std::move(a));
    }
    // The title line is 40 characters wide, the others 39. A rate line adds up as 12 for code and
    // percentage, 14 for the base, 3 spaces and 10 for the tax, which ends each amount under its
    // heading. 1234.5 prints as 1234,50, without a thousands separator.
    const QStringList bloco{QString(15, u' ') + QStringLiteral("TRIBUTACAO") + QString(15, u' '), QString(39, u'='),
                            QStringLiteral("ALIQUOTA (%)         VALOR      IMPOSTO"), QString(39, u'-'),
                            QStringLiteral("T01 18,00   ") + QStringLiteral("1234,50").rightJustified(14)
                                + QStringLiteral("   ") + QStringLiteral("222,21").rightJustified(10)};
    QStringList semGrupos;
    // The list starts empty, so the block begins at once with its title.
    AdicionaResumoAliquotas(semGrupos, &dia);
    EXPECT_EQ(semGrupos, bloco);
    QStringList comGrupos{QStringLiteral("MERCEARIA")};
    AdicionaResumoAliquotas(comGrupos, &dia);
    // A list that already has a line keeps it and gets the two blank lines before the same block.
    const QStringList esperadas = QStringList{QStringLiteral("MERCEARIA"), QString(), QString()} + bloco;
    EXPECT_EQ(comGrupos, esperadas);
    QStringList nada;
    // A null day adds nothing, not even the title, which is how a day without tax reaches this
    // function.
    AdicionaResumoAliquotas(nada, nullptr);
    EXPECT_TRUE(nada.isEmpty());
}
