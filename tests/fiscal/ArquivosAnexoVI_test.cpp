// The register file of each fiscal printer, from register sets made by hand: every field
// where the layout puts it, and a file that is complete and signed or absent.
#include "fiscal/ArquivosAnexoVI.h"

#include "BancoFiscal.h"
#include "core/config/Contexto.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/classZuvImp.h"
#include "fiscal/ArquivoFiscal.h"
#include "harness/ChaveEad.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "harness/OraculoEad.h"
#include "harness/PastaSemEscrita.h"
#include "harness/SaleEnvironment.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace {

class ArquivosAnexoVI : public ::testing::Test {
protected:
    void SetUp() override
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoFiscal>());
        CriaChaveEad(ambiente_.pasta.Path(QStringLiteral("priv_key.pem")));
        QDir().mkpath(Pasta());
    }
    BancoFiscal& Banco() { return static_cast<BancoFiscal&>(*DmPdvFisc()); }
    QString Pasta() const { return ambiente_.pasta.Path(QStringLiteral("Arquivos Fiscais")); }
    QByteArray Le(const QString& nome) const
    {
        QFile f(Pasta() + QLatin1Char('/') + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Arquivos() const { return QDir(Pasta()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // A register set with its printer part filled, as the builder leaves it.
    static std::unique_ptr<TAnexoVI> Conjunto(const QString& serie, bool comMovimento = true)
    {
        auto a = std::make_unique<TAnexoVI>();
        a->CodigoNacional = QStringLiteral("BE0107");
        a->NumeroMaquina = 1;
        a->NumSerie = serie;
        a->Data = QDate(2026, 3, 5);
        TR01& r = *a->R01;
        r.NumSerie = serie;
        r.MFAdicional = QStringLiteral(" ");
        r.TipoECF = QStringLiteral("ECF-IF");
        r.Marca = QStringLiteral("BEMATECH");
        r.Modelo = QStringLiteral("MP-4000 TH FI");
        r.VersaoSB = QStringLiteral("01.00.02");
        r.DataInstalacaoSB = QDate(2025, 2, 1);
        r.HoraInstalacaoSB = QStringLiteral("10:11:12");
        r.NumeroOrdemECF = QStringLiteral("001");
        r.DataInicial = QDate(2026, 3, 5);
        r.DataFinal = QDate(2026, 3, 5);
        if (!comMovimento) {
            a->R02.reset();
            a->R03.reset();
            a->R04.reset();
            a->R05.reset();
            a->R06.reset();
            a->R07.reset();
            return a;
        }
        a->R02->Add(std::make_unique<TRelacaoReducaoZ>());
        TRelacaoReducaoZ& r02 = *a->R02->GetItem(0);
        r02.NumeroOrdemECF = 1;
        r02.CRZ = 10;
        r02.COO = 200;
        r02.CRO = 1;
        r02.DataMovimento = QDate(2026, 3, 5);
        r02.DataEmissao = QDate(2026, 3, 5);
        r02.HoraEmissao = QStringLiteral("23:10:00");
        r02.VendaBrutaDiaria = 1234.5;
        a->R03->Add(std::make_unique<TDetalheReducaoZ>());
        *a->R03->GetItem(0) = {1, 10, QStringLiteral("01T1800"), 1234.5};
        Cupom(*a, 123, 15.0, QStringLiteral("S"));
        Cupom(*a, 124, 7.5, QStringLiteral("N"));
        a->R06->Add(std::make_unique<TDemaisDocumentos>());
        *a->R06->GetItem(0) = {1, 125, 7, 3, 0, QStringLiteral("RG"), QDate(2026, 3, 5), QStringLiteral("18:00:01")};
        return a;
    }

    // A coupon of one item of 1,5 at the price, paid in cash; its item cancelled with the coupon.
    static void Cupom(TAnexoVI& a, int coo, double preco, const QString& cancelado)
    {
        TDadosCupomFiscal c;
        c.NumeroOrdemECF = 1;
        c.CCF = coo - 100;
        c.COO = coo;
        c.DataMovimento = QDate(2026, 3, 5);
        c.SubTotal = 1.5 * preco;
        c.TipoDesconto = QStringLiteral("V");
        c.TipoAcrescimo = QStringLiteral("V");
        c.TotalLiquido = c.SubTotal;
        c.Cancelamento = cancelado;
        c.OrdemAplicacao = QStringLiteral("D");
        c.NomeAdquirente = QStringLiteral("JOSÉ");
        a.R04->Add(std::make_unique<TDadosCupomFiscal>(c));
        TDetalheCupomFiscal i;
        i.NumeroOrdemECF = 1;
        i.COO = coo;
        i.CCF = c.CCF;
        i.NumeroItem = 1;
        i.CodProd = QStringLiteral("42");
        i.Descricao = QStringLiteral("AÇÚCAR");
        i.Quantidade = 1.5;
        i.Unidade = QStringLiteral("KG");
        i.ValorUnitario = preco;
        i.TotalLiquido = c.SubTotal;
        i.Cancelamento = cancelado;
        i.QuantidadeCancelada = cancelado == QLatin1String("S") ? 1.5 : 0.0;
        i.ValorCancelado = cancelado == QLatin1String("S") ? c.SubTotal : 0.0;
        i.ArredondamentoTruncamento = QStringLiteral("A");
        i.ProducaoPropria = QStringLiteral("T");
        i.CasasDecimaisQuantidade = 3;
        i.CasasDecimaisValorUnitario = 2;
        a.R05->Add(std::make_unique<TDetalheCupomFiscal>(i));
        TDetalheMeioPagamento m;
        m.NumeroOrdemECF = 1;
        m.COO = coo;
        m.CCF = c.CCF;
        m.MeioPagamento = QStringLiteral("DINHEIRO");
        m.Valor = c.TotalLiquido;
        m.Estorno = QStringLiteral("N");
        a.R07->Add(std::make_unique<TDetalheMeioPagamento>(m));
    }

    void ConfereArquivo(const QString& nome)
    {
        const QByteArray bytes = Le(nome);
        const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::MovimentoEcf());
        EXPECT_TRUE(achados.isEmpty()) << nome.toStdString() << ":\n" << fiscalcheck::Descreve(achados).toStdString();
        EXPECT_EQ(ConfereEad(bytes, ambiente_.pasta.Path(QStringLiteral("priv_key.pem"))), QString())
            << nome.toStdString();
    }

    static QStringList Linhas(const QByteArray& bytes)
    {
        QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }

    SaleEnvironment ambiente_;
};

} // namespace

TEST_F(ArquivosAnexoVI, CamposNasPosicoesDoLeiaute)
{
    TColecaoAnexoVI colecao;
    colecao.Add(Conjunto(QStringLiteral("ABCDEF1234567890123A")));
    MessageScript script;
    const QString nome = QStringLiteral("BE0107") + QStringLiteral("1234567890123A") + QStringLiteral("05032026.txt");
    script.Expect(QStringLiteral("Arquivos Gerados na pasta \"%1/\": \r%2").arg(Pasta(), nome), mtInformacao);
    fiscal::GravaArquivos(colecao);
    ASSERT_EQ(Arquivos(), QStringList{nome});
    ConfereArquivo(nome);

    const QStringList l = Linhas(Le(nome));
    ASSERT_EQ(l.size(), 11); // R01, R02, R03, 2 R04, 2 R05, R06, 2 R07, EAD
    EXPECT_EQ(l[0].mid(3, 20), QStringLiteral("ABCDEF1234567890123A"));
    EXPECT_EQ(l[0].mid(98, 28), QStringLiteral("12345678000190") + QStringLiteral("00123456789110"));
    EXPECT_EQ(l[0].mid(89, 6), QStringLiteral("101112"));
    EXPECT_EQ(l[1].mid(86, 14), QStringLiteral("00000000123450")) << "1234,5 in 9(14,2)";
    EXPECT_TRUE(l[1].endsWith(QLatin1Char('S')));
    EXPECT_EQ(l[3].mid(122, 1), QStringLiteral("S")) << "cancelled coupon";
    EXPECT_EQ(l[4].mid(122, 1), QStringLiteral("N"));
    EXPECT_EQ(l[5].mid(175, 7), QStringLiteral("0001500")) << "1,5 with 3 quantity decimals";
    EXPECT_EQ(l[5].mid(230, 1), QStringLiteral("S")) << "cancelled item";
    EXPECT_EQ(l[5].mid(231, 7), QStringLiteral("0001500")) << "cancelled quantity repeated";
    EXPECT_EQ(l[5].mid(238, 13), QStringLiteral("0000000002250")) << "cancelled value repeated";
    EXPECT_EQ(l[6].mid(230, 8), QStringLiteral("N0000000"));
    EXPECT_EQ(l[7].mid(78, 6), QStringLiteral("180001"));
}

TEST_F(ArquivosAnexoVI, PeriodoSemMovimentoTemR01EAssinatura)
{
    TColecaoAnexoVI colecao;
    colecao.Add(Conjunto(QStringLiteral("SERIE1"), false));
    MessageScript script;
    script.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta "), mtInformacao);
    fiscal::GravaArquivos(colecao);
    const QString nome = QStringLiteral("BE0107SERIE105032026.txt");
    const QStringList l = Linhas(Le(nome));
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("R01")));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("EAD")));
    ConfereArquivo(nome);
}

TEST_F(ArquivosAnexoVI, ValorQueNaoCabeRecusaOArquivoSemGravar)
{
    struct Caso {
        const char* nome;
        std::function<void(TAnexoVI&)> estraga;
        const char* mensagem;
    };
    const std::vector<Caso> casos = {
        {"time of five digits", [](TAnexoVI& a) { a.R06->GetItem(0)->HoraFinalEmissao = QStringLiteral("18:0:01"); },
         "registro R06, linha 8: o campo hora final de emissão tem 5 caracteres, o leiaute pede 6 (\"18001\")."},
        {"letter outside its set", [](TAnexoVI& a) { a.R04->GetItem(1)->Cancelamento = QStringLiteral("X"); },
         "registro R04, linha 5: o campo cancelamento vale \"X\", fora das letras \"SNP\"."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TColecaoAnexoVI colecao;
        colecao.Add(Conjunto(QStringLiteral("SERIE1")));
        c.estraga(*colecao.GetItem(0));
        try {
            fiscal::GravaArquivos(colecao);
            ADD_FAILURE() << "not refused";
        } catch (const fiscal::ErroArquivoFiscal& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("O arquivo BE0107SERIE105032026.txt não foi gerado:\r")
                          + QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(Arquivos(), QStringList());
    }
}

TEST_F(ArquivosAnexoVI, SemFilialNenhumArquivo)
{
    Banco().filial.reset();
    TColecaoAnexoVI colecao;
    colecao.Add(Conjunto(QStringLiteral("SERIE1")));
    try {
        fiscal::GravaArquivos(colecao);
        ADD_FAILURE() << "not refused";
    } catch (const fiscal::ErroArquivoFiscal& e) {
        EXPECT_STREQ(e.what(), "Filial não cadastrada. O arquivo não foi gerado.");
    }
    EXPECT_EQ(Arquivos(), QStringList());
}

TEST_F(ArquivosAnexoVI, FalhaNaSegundaMaquinaParaENomeiaOJaGerado)
{
    TColecaoAnexoVI colecao;
    for (const char* serie : {"SERIE1", "SERIE2", "SERIE3"})
        colecao.Add(Conjunto(QString::fromLatin1(serie)));
    // A folder where the second file must go: its final rename fails.
    const QString segundo = Pasta() + QStringLiteral("/BE0107SERIE205032026.txt");
    QDir().mkpath(segundo + QStringLiteral("/ocupado"));
    try {
        fiscal::GravaArquivos(colecao);
        ADD_FAILURE() << "no failure";
    } catch (const fiscal::ErroArquivoFiscal& e) {
        const QString texto = QString::fromUtf8(e.what());
        EXPECT_TRUE(texto.startsWith(QStringLiteral("O arquivo %1 não foi gerado:\r").arg(segundo))) << e.what();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\rArquivos já gerados: BE0107SERIE105032026.txt"))) << e.what();
    }
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("BE0107SERIE105032026.txt")});
    ConfereArquivo(QStringLiteral("BE0107SERIE105032026.txt"));
}

TEST_F(ArquivosAnexoVI, PastaSemEscritaLevantaComOMotivo)
{
    TColecaoAnexoVI colecao;
    colecao.Add(Conjunto(QStringLiteral("SERIE1")));
    // The reason in Portuguese as the platform words it, the system's own text after it.
    const QRegularExpression motivo(QStringLiteral("^O arquivo .*/BE0107SERIE105032026.txt não foi gerado:\r.*\\("
                                                   "temporário: (Permission denied|Permissão negada)\\)"));
    try {
        PastaSemEscrita semEscrita(Pasta(), ambiente_.pasta.Path(QStringLiteral("priv_key.pem")));
        fiscal::GravaArquivos(colecao);
        ADD_FAILURE() << "no failure";
    } catch (const fiscal::ErroArquivoFiscal& e) {
        EXPECT_TRUE(motivo.match(QString::fromUtf8(e.what())).hasMatch()) << e.what();
    }
    EXPECT_EQ(Arquivos(), QStringList());
}

// The period file of the fiscal menu takes the name of the Z's own file of the period's last
// day: the menu asks, and the Z's signed file stays unless the operator says to replace it.
TEST_F(ArquivosAnexoVI, PeriodoQueTerminaNoDiaDaReducaoPerguntaAntesDeSubstituir)
{
    const QString nome = QStringLiteral("BE0107SERIE105032026.txt");
    const QString pergunta =
        QStringLiteral("O arquivo \"%1\" já existe na pasta \"%2/\".\rDeseja substituí-lo?").arg(nome, Pasta());
    const QString gerados = QStringLiteral("Arquivos Gerados na pasta \"%1/\": \r%2").arg(Pasta(), nome);
    for (const int resposta : {mrNao, mrSim}) {
        SCOPED_TRACE(resposta == mrSim ? "replaced" : "kept");
        QFile::remove(Pasta() + QLatin1Char('/') + nome);
        TColecaoAnexoVI dia;
        dia.Add(Conjunto(QStringLiteral("SERIE1")));
        TColecaoAnexoVI periodo;
        periodo.Add(Conjunto(QStringLiteral("SERIE1")));
        periodo.GetItem(0)->R01->DataInicial = QDate(2026, 3, 1);
        MessageScript script;
        script.Expect(gerados, mtInformacao).Expect(pergunta, mtConfirmacao, mbSimNao, resposta);
        if (resposta == mrSim)
            script.Expect(gerados, mtInformacao);
        fiscal::GravaArquivos(dia);
        const QByteArray daReducao = Le(nome);
        fiscal::GravaArquivos(periodo, fiscal::ArquivoExistente::Pergunta);
        script.VerifyAndClear();
        ASSERT_EQ(Arquivos(), QStringList{nome});
        ConfereArquivo(nome);
        const QString inicio = Linhas(Le(nome)).value(0).mid(290, 8);
        if (resposta == mrSim) {
            EXPECT_EQ(inicio, QStringLiteral("20260301")) << "the period's file";
        } else {
            EXPECT_EQ(Le(nome), daReducao) << "the Z's file, untouched";
            EXPECT_EQ(inicio, QStringLiteral("20260305"));
        }
    }
}

// The Z's file takes its day's name. A different file that held it (the fiscal menu's, made
// earlier that day without the Z) goes whole to a folder named for the moment, numbered when
// that one holds the name too, and the one message names both inside the fiscal-files folder.
// The same file again leaves nothing aside; a Z's file that cannot be written leaves the one
// there where it was.
TEST_F(ArquivosAnexoVI, ArquivoDaReducaoTomaONomeDoDiaEAfastaOAnterior)
{
    const FixedClockGuard relogio(QDateTime(QDate(2026, 3, 6), QTime(8, 0, 42)));
    const QString nome = QStringLiteral("BE0107SERIE105032026.txt");
    const QString gerados = QStringLiteral("Arquivos Gerados na pasta \"%1/\": \r%2").arg(Pasta(), nome);
    const auto afastado = [&](const char* pasta) {
        return gerados
               + QStringLiteral("\r\rO arquivo \"%1\" que já estava na pasta foi movido para \"%2%1\".")
                     .arg(nome, QLatin1String(pasta));
    };
    const auto doMenu = [&](const QDate& inicio) {
        TColecaoAnexoVI menu;
        menu.Add(Conjunto(QStringLiteral("SERIE1"), false));
        menu.GetItem(0)->R01->DataInicial = inicio;
        fiscal::GravaArquivos(menu);
        return Le(nome);
    };
    const auto daReducao = [](bool estraga = false) {
        TColecaoAnexoVI dia;
        dia.Add(Conjunto(QStringLiteral("SERIE1")));
        if (estraga)
            dia.GetItem(0)->R04->GetItem(1)->Cancelamento = QStringLiteral("X");
        fiscal::GravaArquivos(dia, fiscal::ArquivoExistente::AfastaAnterior);
    };
    MessageScript script;
    script.Expect(gerados, mtInformacao)
        .Expect(afastado("Anterior_20260306_080042/"), mtInformacao)
        .Expect(gerados, mtInformacao)
        .Expect(afastado("Anterior_20260306_080042_2/"), mtInformacao)
        .Expect(gerados, mtInformacao)
        .Expect(gerados, mtInformacao);

    const QByteArray primeiro = doMenu(QDate(2026, 3, 5));
    daReducao();
    const QByteArray doZ = Le(nome);
    EXPECT_EQ(Linhas(doZ).filter(QRegularExpression(QStringLiteral("^R02"))).size(), 1) << "the Z's own file";
    const QByteArray segundo = doMenu(QDate(2026, 3, 1));
    ASSERT_NE(segundo, primeiro);
    daReducao();
    EXPECT_EQ(Le(nome), doZ);
    EXPECT_EQ(Le(QStringLiteral("Anterior_20260306_080042/") + nome), primeiro) << "moved whole";
    EXPECT_EQ(Le(QStringLiteral("Anterior_20260306_080042_2/") + nome), segundo);

    daReducao();
    EXPECT_EQ(Le(nome), doZ);
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Anterior_20260306_080042"), QStringLiteral("Anterior_20260306_080042_2")}))
        << "the same file again leaves nothing aside";

    const QByteArray terceiro = doMenu(QDate(2026, 3, 2));
    EXPECT_THROW(daReducao(true), fiscal::ErroArquivoFiscal);
    script.VerifyAndClear();
    EXPECT_EQ(Le(nome), terceiro) << "the file there stays when the Z's cannot be written";
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    for (const QString& arquivo : {nome, QStringLiteral("Anterior_20260306_080042/") + nome})
        ConfereArquivo(arquivo);
}
