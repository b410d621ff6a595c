// The Z reduction of the functions menu writes its machine's register file for the
// movement date through the writer the factories install; a failure to write is shown and
// the Z still records its rows and ends the program, and the file stays pending until a
// later start makes it. What follows the printer's Z is also done when its reply was lost
// (the printer still answering, or gone until the next start) or the file's disk was full:
// the day's file ends up made, signed and holding the printer's Z (read back by the layout's
// reader), last month's reading printed once, the Z's rows recorded once, and the operator
// told what was made. The next start is the start-up's own step.
#include "closing/CaixaBematechTeste.h"

#include "closing/caixa/ReducaoZ.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/tela/InicioPdv.h"
#include "fabricas/Fabricas.h"
#include "harness/DiscoCheio.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/OraculoEad.h"
#include "harness/PastaSemEscrita.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QPushButton>

#include <optional>
#include <stdexcept>

namespace {

const QString kPerguntaZ = QStringLiteral("Atenção: \rEsta função irá interromper a utilização do PDV na data da "
                                          "redução Z atual!\rConfirma a emissão da redução \"Z\"?");

const QString kPrimeiraZDoMes =
    QStringLiteral("- Esta é a primeira Redução Z do mês.         \r- O sistema irá emitir uma "
                   "leitura de memória \r  fiscal referente ao mês anterior.           ");
const QString kZSemResposta = QStringLiteral("Erro de comunicação, a função não conseguiu enviar o comando!");
const QString kLeituraMemoria = QStringLiteral("LEITURA DA MEMORIA FISCAL");

class ReducaoZArquivo : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        CaixaBematechTeste::SetUp();
        operador().SetReducaoZ(true);
        TipoOperacaoDoCaixa();
        anterior_ = DefineGravacaoAnexoVI(nullptr);
        RegistraFabricas();
        QString maquina;
        driver().RetornaNumeroECF(maquina);
        MaquinaEFilial(maquina, QStringLiteral("SERIE1"));
        QDir().mkpath(Pasta());
    }
    void TearDown() override
    {
        DefineGravacaoAnexoVI(std::move(anterior_));
        CaixaBematechTeste::TearDown();
    }

    QString Pasta() const { return ctx.pasta.Path(QStringLiteral("Arquivos Fiscais")); }
    QString Nome() const
    {
        return QStringLiteral("BE0107SERIE1") + teste_bematech::kAgora.date().toString(QStringLiteral("ddMMyyyy"))
               + QStringLiteral(".txt");
    }

    void Reducao()
    {
        ModalDriver driver;
        driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
            FindControl<QPushButton>(menu, QStringLiteral("BtReducaoZ"))->click();
            if (menu->isVisible())
                menu->reject();
        });
        TFFunEcf menu;
        menu.DefineEscolhaArquivo([this] { return ctx.pasta.Path(QStringLiteral("relatorio.txt")); });
        menu.Executa();
        EXPECT_TRUE(driver.Finish());
        ctx.mensagens.VerifyAndClear();
    }

    QString GeradosNaPasta() const
    {
        return QStringLiteral("Arquivos Gerados na pasta \"%1/\": \r%2")
            .arg(Funcoes()->PastaArquivosFiscais().chopped(1), Nome());
    }
    // The next start makes the file left pending and says so.
    void EsperaPendenteGerado()
    {
        ctx.mensagens.Expect(GeradosNaPasta(), mtInformacao)
            .Expect(QStringLiteral("O arquivo do movimento do ECF de 15/03/2024, pendente desde a sua Redução Z, foi "
                                   "gerado."),
                    mtInformacao);
    }
    // The start-up's step that settles the last Z, as the next start runs it.
    void ProximoInicio()
    {
        TInicioPdv inicio;
        inicio.RegistraUltimaReducaoZ();
        ctx.mensagens.VerifyAndClear();
    }
    bool ArquivoExiste() const { return QFile::exists(Pasta() + u'/' + Nome()); }
    int Reducoes() { return int(banco.Le(QStringLiteral("reducoesz"), {QStringLiteral("crz")}).size()); }
    // The day's file: in its layout, signed, and its Z records the printer's last Z.
    void ConfereArquivo() const
    {
        QFile f(Pasta() + u'/' + Nome());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Nome().toStdString();
        const QByteArray bytes = f.readAll();
        const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::MovimentoEcf());
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
        EXPECT_EQ(ConfereEad(bytes, ctx.pasta.Path(QStringLiteral("priv_key.pem"))), QString());
        const simecf::Estado e = Estado();
        const simecf::RegistroZ& z = e.memoriaFiscal.last();
        QStringList r02, r03, doZ;
        for (const fiscalcheck::LinhaLida& l : fiscalcheck::Linhas(bytes, fiscalcheck::MovimentoEcf())) {
            if (l.registro == u"R02")
                r02 << l.Valor(QStringLiteral("crz")) + u' ' + l.Valor(QStringLiteral("coo")) + u' '
                           + l.Valor(QStringLiteral("movimento"));
            if (l.registro == u"R03" && l.Valor(QStringLiteral("totalizador")).trimmed().startsWith(u'0'))
                r03 << l.Valor(QStringLiteral("totalizador")).trimmed() + u'=' + l.Valor(QStringLiteral("valor"));
        }
        for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
            if (z.totais.aliquotas.at(k) != 0)
                doZ << QStringLiteral("%1T%2=%3")
                           .arg(k + 1, 2, 10, QLatin1Char('0'))
                           .arg(e.aliquotas.at(k).percentual)
                           .arg(z.totais.aliquotas.at(k), 13, 10, QLatin1Char('0'));
        EXPECT_EQ(r02, QStringList{QStringLiteral("%1 %2 %3")
                                       .arg(z.crz, 6, 10, QLatin1Char('0'))
                                       .arg(z.coo, 6, 10, QLatin1Char('0'))
                                       .arg(z.movimento.toString(QStringLiteral("yyyyMMdd")))})
            << "R02 is the printer's last Z";
        EXPECT_EQ(r03, doZ) << "R03 holds the Z's rates";
        EXPECT_FALSE(doZ.isEmpty());
    }

    GravaArquivosAnexoVI anterior_;
};

// The day's rows cannot be read after the printer closed the day.
class ModuloSemRegistroDoDia : public TDmFireBird {
public:
    std::unique_ptr<TColecaoAnexoVI> MontaAnexoVI(int, const QDate&, const QDate&) override
    {
        throw std::runtime_error("conexão perdida");
    }
};

TEST_F(ReducaoZArquivo, DeixaOArquivoAssinadoDaMaquinaParaODia)
{
    ctx.mensagens.Expect(kPerguntaZ, mtInformacao, mbSimNao, mrSim).Expect(GeradosNaPasta(), mtInformacao);

    Reducao();

    ConfereArquivo();
    EXPECT_EQ(banco.Le(QStringLiteral("reducoesz"), {QStringLiteral("maquina")}).size(), 1u);
    EXPECT_EQ(ctx.terminacoes, 1);
}

TEST_F(ReducaoZArquivo, PastaSemEscritaDeixaOArquivoPendenteQueOProximoInicioGera)
{
    ctx.mensagens.Expect(kPerguntaZ, mtInformacao, mbSimNao, mrSim)
        .ExpectMatching(
            QStringLiteral("^O arquivo .*%1 não foi gerado:\r.*(Permission denied|Permissão negada)[\\s\\S]*"
                           "\r\rO arquivo do movimento do ECF de 15/03/2024 fica pendente e será gerado "
                           "ao iniciar o sistema.\rTentar novamente agora\\?$")
                .arg(Nome()),
            mtErro, mbSimNao, mrNao);
    // Only the register file meets the locked folder: the Z's own files and the printer's
    // state are written as always.
    GravaArquivosAnexoVI instalada = DefineGravacaoAnexoVI(nullptr);
    DefineGravacaoAnexoVI([&](TColecaoAnexoVI& registro) {
        PastaSemEscrita semEscrita(Pasta(), ctx.pasta.Path(QStringLiteral("priv_key.pem")));
        instalada(registro);
    });
    Reducao();
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(banco.Le(QStringLiteral("reducoesz"), {QStringLiteral("maquina")}).size(), 1u);
    EXPECT_EQ(ctx.terminacoes, 1);

    // The next start, the folder writable again.
    DefineGravacaoAnexoVI(std::move(instalada));
    EsperaPendenteGerado();
    ProximoInicio();
    ConfereArquivo();
    // Once made, the start after says nothing more (a message would fail the script).
    ProximoInicio();
}

TEST_F(ReducaoZArquivo, FalhaDoBancoAoLerODiaOfereceNovaTentativaEDeixaPendente)
{
    const QString falha =
        QStringLiteral("Redução Z - arquivo do movimento do ECF não gravado:\rconexão perdida\r\rO arquivo do "
                       "movimento do ECF de 15/03/2024 fica pendente e será gerado ao iniciar o sistema.\rTentar "
                       "novamente agora?");
    ctx.mensagens.Expect(kPerguntaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(falha, mtErro, mbSimNao, mrSim)
        .Expect(falha, mtErro, mbSimNao, mrNao);
    InstalaModulo(std::make_unique<ModuloSemRegistroDoDia>());
    Reducao();
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(banco.Le(QStringLiteral("reducoesz"), {QStringLiteral("maquina")}).size(), 1u);
    EXPECT_EQ(ctx.terminacoes, 1);

    // The next start, the database back.
    InstalaModulo(std::make_unique<TDmFireBird>());
    EsperaPendenteGerado();
    ProximoInicio();
    ConfereArquivo();
}

// The day closes for the next opening, and its Z is the month's first.
class ReducaoZInterrompida : public ReducaoZArquivo {
protected:
    void SetUp() override
    {
        ReducaoZArquivo::SetUp();
        ctx.params().ParamEcf.ExigeAberturaDia = true;
        Ini().WriteString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO"), QStringLiteral("S"));
        // A coupon of the day in the month's movement.
        QString maquina;
        driver().RetornaNumeroECF(maquina);
        banco.Insere(QStringLiteral("Encerra"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("Pdv"), QStringLiteral("0001")},
                                                  {QStringLiteral("Cupom"), QStringLiteral("000001")},
                                                  {QStringLiteral("Dt_Movimento"), teste_bematech::kAgora.date()},
                                                  {QStringLiteral("Maquina"), maquina},
                                                  {QStringLiteral("Cancelado"), QStringLiteral("S")}}});
    }
    void PreparaImpressora(simecf::Estado& e) override
    {
        ReducaoZArquivo::PreparaImpressora(e);
        ZDeFevereiro(e);
    }

    plataforma::WinIniFile Ini() const
    {
        return plataforma::WinIniFile(ctx.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    }
    int Leituras() const { return int(Papel().count(kLeituraMemoria)); }
    QString DiaAberto() const { return Ini().ReadString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO")); }

    // The Z made on paper, read once after it, its rows once, the day's file right and the
    // day closed for the next opening.
    void ConfereZConcluida(const simecf::Estado& antes)
    {
        const simecf::Estado depois = Estado();
        EXPECT_EQ(depois.crz, antes.crz + 1);
        EXPECT_EQ(Leituras(), 1);
        const QString papel = Papel();
        const qsizetype leitura = papel.lastIndexOf(kLeituraMemoria);
        EXPECT_GT(leitura, papel.lastIndexOf(QStringLiteral("REDUCAO Z")));
        EXPECT_TRUE(papel.mid(leitura).contains(QStringLiteral("Movimento: 29/02/2024"))) << "February read";
        EXPECT_FALSE(papel.mid(leitura).contains(QStringLiteral("Movimento: 15/03/2024")));
        EXPECT_EQ(Reducoes(), 1);
        EXPECT_EQ(DiaAberto(), QStringLiteral("N"));
        ConfereArquivo();
    }

    // The Z's rows are not recorded after the printer made the Z (`falha`, which expects what
    // the failing part says, undone by `volta` before the next start), and `aviso` tells it: the
    // day's register file would lack its Z, so it waits with them for the next start, which
    // makes both.
    void ZSemOsDados(const std::function<void()>& falha, const std::function<void()>& volta, const QString& aviso)
    {
        const simecf::Estado antes = Estado();
        ctx.mensagens.Expect(kPerguntaZ, mtInformacao, mbSimNao, mrSim).Expect(kPrimeiraZDoMes, mtInformacao);
        falha();
        ctx.mensagens.Expect(aviso, mtAlerta);

        Reducao();

        EXPECT_EQ(Reducoes(), 0);
        EXPECT_FALSE(ArquivoExiste()) << "a register file without the Z's records would be wrong";
        EXPECT_EQ(DiaAberto(), QStringLiteral("N"));
        EXPECT_FALSE(TerminoPorFalha()) << "the Z was made: an orderly end";

        volta();
        ctx.mensagens.Expect(GeradosNaPasta(), mtInformacao)
            .Expect(
                QStringLiteral("A Redução Z de 15/03/2024 foi emitida pela impressora, mas não foi concluída pelo "
                               "sistema. Concluído agora:\r- os dados da Redução Z no banco de dados\r- o arquivo do "
                               "movimento do ECF de 15/03/2024"),
                mtInformacao);
        ProximoInicio();
        ConfereZConcluida(antes);
    }
};

TEST_F(ReducaoZInterrompida, RespostaPerdidaComAImpressoraAtendendoConcluiNaHora)
{
    const simecf::Estado antes = Estado();
    Falha(QStringLiteral("Bematech_FI_ReducaoZ"), QStringLiteral("respostaPerdida"));
    ctx.mensagens.Expect(kPerguntaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kZSemResposta, mtErro)
        .Expect(QStringLiteral("A impressora emitiu a Redução Z, embora sua resposta não tenha chegado."), mtInformacao)
        .Expect(kPrimeiraZDoMes, mtInformacao)
        .Expect(GeradosNaPasta(), mtInformacao);

    Reducao();

    ConfereZConcluida(antes);
    EXPECT_EQ(ctx.terminacoes, 1);
    EXPECT_FALSE(TerminoPorFalha()) << "the Z was made: an orderly end";
    // Nothing is left for the next start, which says nothing (the script is strict).
    ProximoInicio();
    EXPECT_EQ(Leituras(), 1);
    EXPECT_EQ(Reducoes(), 1);
}

TEST_F(ReducaoZInterrompida, RespostaPerdidaSemImpressoraConcluiNoProximoInicio)
{
    const simecf::Estado antes = Estado();
    Falha(QStringLiteral("Bematech_FI_ReducaoZ"), QStringLiteral("respostaPerdida"));
    // The printer's power fails right after its Z: the counter read before the Z answers, the
    // one after it does not.
    Falha(QStringLiteral("Bematech_FI_NumeroReducoes"), QStringLiteral("desliga"), 1);
    ctx.mensagens.Expect(kPerguntaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kZSemResposta, mtErro)
        .Expect(QStringLiteral("A impressora não informou se emitiu a Redução Z.\rO sistema será finalizado; ao "
                               "iniciar, ele confere com a impressora e conclui a Redução Z se ela foi emitida."),
                mtAlerta);

    Reducao();

    EXPECT_EQ(Estado().crz, antes.crz + 1) << "the printer made the Z";
    EXPECT_EQ(Leituras(), 0);
    EXPECT_EQ(Reducoes(), 0);
    EXPECT_FALSE(ArquivoExiste());
    EXPECT_EQ(DiaAberto(), QStringLiteral("S"));
    EXPECT_EQ(ctx.terminacoes, 1);
    EXPECT_TRUE(TerminoPorFalha()) << "ended on a failure";

    // The next start comes in April: the Z still opened March, so it reads February.
    Altera([](simecf::Estado& e) { e.desligada = false; });
    ctx.ambiente.relogio.clock().Define(QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    ctx.mensagens.Expect(kPrimeiraZDoMes, mtInformacao)
        .Expect(GeradosNaPasta(), mtInformacao)
        .Expect(QStringLiteral("A Redução Z de 15/03/2024 foi emitida pela impressora, mas não foi concluída pelo "
                               "sistema. Concluído agora:\r- a leitura da memória fiscal do mês anterior\r- os dados "
                               "da Redução Z no banco de dados\r- o arquivo do movimento do ECF de 15/03/2024"),
                mtInformacao);
    ProximoInicio();
    ConfereZConcluida(antes);

    ProximoInicio();
    EXPECT_EQ(Leituras(), 1) << "read once";
}

// The Z's rows cannot be written after the printer closed the day.
class ModuloSemReducaoZ : public TDmFireBird {
public:
    bool GravaReducaoZ(const TDadosReducaoZ&) override { throw ErroBancoDados(QStringLiteral("disco cheio")); }
};

TEST_F(ReducaoZInterrompida, SemOsDadosDaZOArquivoEsperaPorElesNoProximoInicio)
{
    ZSemOsDados([this] { InstalaModulo(std::make_unique<ModuloSemReducaoZ>()); },
                [this] { InstalaModulo(std::make_unique<TDmFireBird>()); },
                QStringLiteral("Erro ao tentar gravar os dados da Redução Z.\rdisco cheio"));
}

// A driver that reads the Z's data, and a printer that does not give them after its Z: its
// first reply is the note's, before the Z; every one after the Z is refused.
TEST_F(ReducaoZInterrompida, ZNaoLidaDaImpressoraOArquivoEsperaPeloProximoInicio)
{
    ZSemOsDados(
        [this] {
            Altera([](simecf::Estado& e) {
                e.falhas.append({QStringLiteral("Bematech_FI_DadosUltimaReducao"), 1, 99, QStringLiteral("recusa")});
            });
            // The driver tells each refusal it meets, as it does for any read.
            ctx.mensagens.Expect(QStringLiteral("Erro de execução da função!"), mtErro)
                .ExpectMatching(QStringLiteral("^Comando não executado!"), mtInformacao)
                .Expect(QStringLiteral("Erro de execução da função!"), mtErro);
        },
        [this] { Altera([](simecf::Estado& e) { e.falhas.clear(); }); },
        QStringLiteral("Os dados da Redução Z de 15/03/2024 não foram lidos da impressora.\rEles e o arquivo do "
                       "movimento do ECF serão gravados ao iniciar o sistema."));
}

TEST_F(ReducaoZInterrompida, DiscoCheioDeixaOArquivoPendenteAteOInicioQueOGera)
{
    std::optional<DiscoCheio> disco(std::in_place, Pasta());
    if (!disco->Cheio())
        GTEST_SKIP() << disco->Motivo().toStdString();
    const simecf::Estado antes = Estado();
    const QString falha = QStringLiteral("^O arquivo .*/%1 não foi gerado:\r.*(No space left on device|Não há espaço "
                                         "disponível)[\\s\\S]*\r\rO arquivo do movimento do ECF de 15/03/2024 fica "
                                         "pendente e será gerado ao iniciar o sistema.\rTentar novamente agora\\?$")
                              .arg(Nome());
    ctx.mensagens.Expect(kPerguntaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kPrimeiraZDoMes, mtInformacao)
        .ExpectMatching(falha, mtErro, mbSimNao, mrNao);

    Reducao();

    EXPECT_FALSE(ArquivoExiste());
    EXPECT_EQ(Reducoes(), 1);
    EXPECT_EQ(ctx.terminacoes, 1);
    EXPECT_FALSE(TerminoPorFalha()) << "the Z was made: an orderly end";

    // Told again at each start while the disk is full.
    ctx.mensagens.ExpectMatching(falha, mtErro, mbSimNao, mrNao);
    ProximoInicio();
    EXPECT_FALSE(ArquivoExiste());

    disco->Libera();
    EsperaPendenteGerado();
    ProximoInicio();
    ConfereZConcluida(antes);

    ProximoInicio();
}

} // namespace
