// The program run whole twice on one base folder, as a shop lives a Z reduction whose
// after-work could not be done at once: the day sold by keys, the Z asked from the functions
// menu with the printer's reply lost (the printer answering again at once, or gone until the
// next start), with the Z's data not given by the printer or with the register file's disk
// full, then the program started again. After the next start the day's register file is
// there, signed, holding the printer's Z and the day's coupon (read by the reader beside the
// whole-day test, typed from the layout), and the operator was told what was made. The program's exit code is 0 when
// the Z ends it, and 1 when it ended unsure of what the printer did.
#include "CaixaTeclas.h"
#include "LeitorArquivosDia.h"

#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "harness/DiscoCheio.h"
#include "harness/ModalDriver.h"
#include "harness/OraculoEad.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QString kSemResposta = QStringLiteral("Erro de comunicação, a função não conseguiu enviar o comando!");
const QString kPrimeiraDoMes = QStringLiteral("primeira Redução Z do mês");

class ReducaoZInterrompida : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The printer register names the simulated printer, as the back office registers the
        // shop's printer: the register file takes its serial and brand from there.
        const QString serie = caixa.Impressora().identidade.serie;
        ConexaoEm(caixa.pasta)
            ->ExecutaDireto(QStringLiteral("update PdvFisc set Marca = 'BEMATECH', numSerie = '%1' where "
                                           "codempresa = '01' and maquina = '001'")
                                .arg(TFuncoesVorpane().CodificaIni(serie, int(serie.size()))));
        inicio = caixa.Impressora();
    }

    // One run of the program, `cena` on its free sale screen; its exit code.
    int Executa(const std::function<void(TFPdvFisc*)>& cena)
    {
        EsqueceTermino();
        const int resultado = ExecutaProgramaFilho(true, cena);
        caixa.mensagens.VerifyAndClear();
        return resultado;
    }
    // The day's coffee sold and paid in cash, then the Z from the functions menu;
    // `antesDaZ` sets the printer's faults and the disk.
    int VendeEReduz(const std::function<void()>& antesDaZ)
    {
        return Executa([&](TFPdvFisc* pdv) {
            VendeCodigo(QStringLiteral("000010"));
            ASSERT_TRUE(EsperaItensVendidos(1)) << caixa.Diagnostico();
            ASSERT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("50"))) << caixa.Diagnostico();
            antesDaZ();
            ModalDriver driver;
            QString aberto;
            EsperaBotaoMenu(driver, QStringLiteral("BtReducaoZ"), aberto);
            ASSERT_TRUE(AbreMenuFuncoes(pdv)) << caixa.Diagnostico();
            EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
            EXPECT_TRUE(aberto.isEmpty()) << aberto.toStdString();
            EXPECT_TRUE(TerminoSolicitado()) << "the Z ends the program";
        });
    }
    // The next start, up to the free sale screen; the operator then leaves.
    int ProximoInicio()
    {
        return Executa([](TFPdvFisc*) { EncerraAplicacao(); });
    }
    void EsperaConfirmacaoZ()
    {
        caixa.mensagens.ExpectMatching(QStringLiteral("^Atenção: \rEsta função irá interromper"), mtInformacao,
                                       mbSimNao, mrSim);
    }

    QString Pasta() const { return caixa.pasta.Path(QStringLiteral("Arquivos Fiscais")); }
    QStringList ArquivosDoDia() const
    {
        return QDir(Pasta()).entryList({QStringLiteral("*15032024.txt")}, QDir::Files);
    }

    // The day's register file: its layout, its signature, and its figures against the
    // printer's Z and its journal.
    void ConfereArquivo()
    {
        const QStringList nomes = ArquivosDoDia();
        ASSERT_EQ(nomes.size(), 1) << QDir(Pasta()).entryList().join(u' ').toStdString();
        QFile f(Pasta() + u'/' + nomes.first());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::MovimentoEcf());
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
        EXPECT_EQ(ConfereEad(bytes, caixa.pasta.Path(QStringLiteral("priv_key.pem"))), QString());

        const simecf::Estado e = caixa.Impressora();
        ASSERT_EQ(e.memoriaFiscal.size(), inicio.memoriaFiscal.size() + 1);
        const simecf::RegistroZ& z = e.memoriaFiscal.last();
        const dia::Movimento m = dia::LeMovimento(bytes);
        EXPECT_EQ(m.serie, e.identidade.serie);
        EXPECT_EQ(m.crz, QString::number(z.crz).rightJustified(6, u'0'));
        EXPECT_EQ(m.coo, QString::number(z.coo).rightJustified(6, u'0'));
        EXPECT_EQ(m.bruta, z.grandeTotal - inicio.grandeTotal) << "R02's gross sale against the grand total";
        QMap<QString, qint64> taxados;
        for (auto t = m.r03.cbegin(); t != m.r03.cend(); ++t)
            if (t.key().at(0).isDigit())
                taxados.insert(t.key(), t.value());
        QMap<QString, qint64> doZ;
        for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
            if (z.totais.aliquotas.at(k) != 0)
                doZ.insert(
                    QStringLiteral("%1T%2").arg(k + 1, 2, 10, QLatin1Char('0')).arg(e.aliquotas.at(k).percentual),
                    z.totais.aliquotas.at(k));
        EXPECT_FALSE(doZ.isEmpty());
        EXPECT_EQ(taxados, doZ) << "R03 holds the Z's rates";
        QMap<QString, qint64> cupons;
        for (const simecf::Documento& d : e.documentos)
            if (d.tipo == u"CF")
                for (const simecf::ItemVendido& i : d.itens)
                    cupons[QString::number(d.coo).rightJustified(6, u'0')] += i.valor;
        EXPECT_EQ(m.r04, cupons) << "R04 holds the day's coupon as the journal does";
    }

    // The next start finishes what the Z left undone (`feitos`, the lines of what it tells it
    // made), and the day's file and the Z's rows are then right.
    void ConcluiNoProximoInicio(const QString& feitos)
    {
        caixa.mensagens.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta"), mtInformacao)
            .Expect(QStringLiteral("A Redução Z de 15/03/2024 foi emitida pela impressora, mas não foi concluída "
                                   "pelo sistema. Concluído agora:\r- ")
                        + feitos,
                    mtInformacao);
        EXPECT_EQ(ProximoInicio(), 0);
        ConfereArquivo();
        EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from ReducoesZ")).size(), 1);
    }

    CaixaTeclas caixa;
    simecf::Estado inicio;
};

TEST_F(ReducaoZInterrompida, RespostaPerdidaComAImpressoraAtendendoConcluiNaHoraEEncerraComZero)
{
    EsperaConfirmacaoZ();
    caixa.mensagens.Expect(kSemResposta, mtErro)
        .Expect(QStringLiteral("A impressora emitiu a Redução Z, embora sua resposta não tenha chegado."), mtInformacao)
        .ExpectMatching(kPrimeiraDoMes, mtInformacao)
        .ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta"), mtInformacao);
    const int resultado = VendeEReduz([this] {
        caixa.AlteraImpressora([](simecf::Estado& e) {
            e.falhas.append({QStringLiteral("Bematech_FI_ReducaoZ"), 0, 1, QStringLiteral("respostaPerdida"), -1});
        });
    });
    EXPECT_EQ(resultado, 0) << "the Z was made: an orderly end";
    ConfereArquivo();

    // Nothing is left for the next start to do or say.
    EXPECT_EQ(ProximoInicio(), 0);
}

TEST_F(ReducaoZInterrompida, RespostaPerdidaSemImpressoraConcluiNoProximoInicio)
{
    EsperaConfirmacaoZ();
    caixa.mensagens.Expect(kSemResposta, mtErro)
        .ExpectMatching(QStringLiteral("^A impressora não informou se emitiu a Redução Z."), mtAlerta);
    const int resultado = VendeEReduz([this] {
        // The printer's power fails right after its Z: its counter answers before the Z only.
        caixa.AlteraImpressora([](simecf::Estado& e) {
            e.falhas.append({QStringLiteral("Bematech_FI_ReducaoZ"), 0, 1, QStringLiteral("respostaPerdida"), -1});
            e.falhas.append({QStringLiteral("Bematech_FI_NumeroReducoes"), 1, 1, QStringLiteral("desliga"), -1});
        });
    });
    EXPECT_EQ(resultado, 1) << "ended unsure of the printer";
    EXPECT_EQ(caixa.Impressora().crz, inicio.crz + 1) << "the printer made the Z";
    EXPECT_TRUE(ArquivosDoDia().isEmpty());
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from ReducoesZ")).isEmpty());

    caixa.AlteraImpressora([](simecf::Estado& e) { e.desligada = false; });
    caixa.mensagens.ExpectMatching(kPrimeiraDoMes, mtInformacao);
    ConcluiNoProximoInicio(QStringLiteral("a leitura da memória fiscal do mês anterior\r- os dados da Redução Z no "
                                          "banco de dados\r- o arquivo do movimento do ECF de 15/03/2024"));
}

TEST_F(ReducaoZInterrompida, DadosDaZNaoLidosArquivoFeitoComElesNoProximoInicio)
{
    EsperaConfirmacaoZ();
    // The driver tells each refused read; the day's file would lack the Z, so it waits.
    caixa.mensagens.ExpectMatching(kPrimeiraDoMes, mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .ExpectMatching(QStringLiteral("^Comando não executado!"), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("Os dados da Redução Z de 15/03/2024 não foram lidos da impressora.\rEles e o arquivo "
                               "do movimento do ECF serão gravados ao iniciar o sistema."),
                mtAlerta);
    const int resultado = VendeEReduz([this] {
        // The printer answers the note's read before its Z, and refuses every read of it after.
        caixa.AlteraImpressora([](simecf::Estado& e) {
            e.falhas.append({QStringLiteral("Bematech_FI_DadosUltimaReducao"), 1, 99, QStringLiteral("recusa"), -1});
        });
    });
    EXPECT_EQ(resultado, 0) << "the Z was made: an orderly end";
    EXPECT_TRUE(ArquivosDoDia().isEmpty());
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from ReducoesZ")).isEmpty());

    caixa.AlteraImpressora([](simecf::Estado& e) { e.falhas.clear(); });
    ConcluiNoProximoInicio(
        QStringLiteral("os dados da Redução Z no banco de dados\r- o arquivo do movimento do ECF de 15/03/2024"));
}

TEST_F(ReducaoZInterrompida, DiscoCheioNaZArquivoFeitoNoInicioDepoisDeLiberado)
{
    // The register files' disk is full when the Z comes.
    DiscoCheio disco(Pasta());
    if (!disco.Cheio())
        GTEST_SKIP() << disco.Motivo().toStdString();
    EsperaConfirmacaoZ();
    caixa.mensagens.ExpectMatching(kPrimeiraDoMes, mtInformacao)
        .ExpectMatching(QStringLiteral("^O arquivo .* não foi gerado:\r.*(No space left on device|Não há espaço "
                                       "disponível)[\\s\\S]*fica pendente e será gerado ao iniciar o sistema.\r"
                                       "Tentar novamente agora\\?$"),
                        mtErro, mbSimNao, mrNao);
    const int resultado = VendeEReduz([] {});
    EXPECT_EQ(resultado, 0) << "the Z was made: an orderly end";
    EXPECT_TRUE(ArquivosDoDia().isEmpty());

    disco.Libera();
    caixa.mensagens.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta"), mtInformacao)
        .Expect(QStringLiteral("O arquivo do movimento do ECF de 15/03/2024, pendente desde a sua Redução Z, foi "
                               "gerado."),
                mtInformacao);
    EXPECT_EQ(ProximoInicio(), 0);
    ConfereArquivo();
}

} // namespace
