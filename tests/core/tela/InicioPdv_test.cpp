// The first activation without widgets: the login through the dialog seam, the checks in
// their order, and what ends the program.
#include "core/tela/InicioPdv.h"

#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/Dialogos.h"
#include "core/controle/Fabricas.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassBalanca.h"
#include "core/interfaces/ClassImpressoraCheque.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"
#include "core/tela/ValidaProduto.h"
#include "harness/TefRoteiro.h"
#include "harness/VendaItemTeste.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

class TelaInicioFalsa : public ITelaInicio {
public:
    QStringList passos;
    void HabilitaTela(bool h) override { passos << (h ? QStringLiteral("habilita") : QStringLiteral("desabilita")); }
    void PreparaVenda() override { passos << QStringLiteral("prepara"); }
    void IniciaTimerFoto() override { passos << QStringLiteral("foto"); }
    void AbreSalaEspera() override { passos << QStringLiteral("sala"); }
};

class Inicio : public ::testing::Test {
protected:
    Inicio()
    {
        EsqueceTermino();
        receptor_ = DefineReceptorTermino([this] { ++terminos; });
        status_ = DefineReceptorStatus([this](int c) { status << c; });
        ambiente.GuardaIdentidadeImpressora();
    }
    ~Inicio() override
    {
        DefineReceptorStatus(std::move(status_));
        DefineReceptorTermino(std::move(receptor_));
        EsqueceTermino();
    }
    // The login as a double: the operator logs in, or the dialog is cancelled.
    TRegistroDialogo<TDialogo<void()>> Login(bool entra)
    {
        return {Dialogos::SenhaOperador, [entra] {
                    if (!entra)
                        return;
                    auto op = std::make_unique<TOperador>();
                    op->SetCodigo(QStringLiteral("00001"));
                    op->SetNome(QStringLiteral("DEMO"));
                    ControlePDV()->SetOperador(std::move(op));
                }};
    }
    void EscreveIni(const QString& secao, const QString& chave, const QString& valor)
    {
        plataforma::WinIniFile(ambiente.pasta.Path(QStringLiteral("VorpaneECF.Ini"))).WriteString(secao, chave, valor);
    }

    SaleEnvironment ambiente;
    TelaInicioFalsa tela;
    TInicioPdv inicio;
    int terminos = 0;
    QList<int> status;

private:
    ReceptorTermino receptor_;
    ReceptorStatus status_;
};

} // namespace

TEST_F(Inicio, LoginCanceladoEncerraAntesDeQualquerVerificacao)
{
    MessageScript script;
    auto login = Login(false);
    inicio.PrimeiraAtivacao(tela);
    EXPECT_EQ(terminos, 1);
    EXPECT_FALSE(TerminoPorFalha()) << "the operator's own choice: exit code 0";
    EXPECT_TRUE(tela.passos.isEmpty());
    EXPECT_EQ(status, QList<int>{6});
}

TEST_F(Inicio, LoginCertoChegaACaixaLivreComATelaPreparada)
{
    MessageScript script;
    auto login = Login(true);
    inicio.PrimeiraAtivacao(tela);
    EXPECT_EQ(terminos, 0);
    EXPECT_EQ(tela.passos,
              (QStringList{QStringLiteral("desabilita"), QStringLiteral("habilita"), QStringLiteral("prepara")}));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.first(), 6);
    EXPECT_EQ(status.last(), 0);
}

// The station that works from its waiting room opens it once the start-up is through.
TEST_F(Inicio, SalaDeEsperaAbreDepoisDoLoginSoNoPostoQueTrabalhaNela)
{
    struct Caso {
        const char* usaPosto;
        bool telaPrincipal;
        bool abre;
    };
    for (const Caso& c : {Caso{"S", true, true}, Caso{"S", false, false}, Caso{"N", true, false}}) {
        SCOPED_TRACE(std::string(c.usaPosto) + (c.telaPrincipal ? " principal" : ""));
        ControlePDV()->SetOperador(nullptr);
        tela.passos.clear();
        ambiente.params().ParamEcf.UsaPosto = QLatin1String(c.usaPosto);
        ambiente.params().Posto.SALAESPERA_TELAPRINCIPAL = c.telaPrincipal;
        MessageScript script;
        if (c.usaPosto == std::string("S")) // the fake database has no shift open
            script.Expect(
                QStringLiteral("Não há turno aberto para esse operador, ECF será iniciado com recursos limitados!"),
                mtInformacao);
        auto login = Login(true);
        inicio.PrimeiraAtivacao(tela);
        EXPECT_EQ(tela.passos.contains(QStringLiteral("sala")), c.abre) << tela.passos.join(u' ').toStdString();
        if (c.abre) {
            EXPECT_EQ(tela.passos.last(), QStringLiteral("sala"));
        }
    }
}

// A key that cannot sign is named with its reason; the till still reaches a free till.
TEST_F(Inicio, ChaveEADInutilizavelSoAvisaEATelaAbre)
{
    const QString chave = ambiente.pasta.Path(QStringLiteral("priv_key.pem"));
    const struct {
        const char* nome;
        std::function<void()> estraga;
        const char* motivo;
    } casos[] = {
        {"missing", [&] { QFile::remove(chave); }, "não existe"},
        {"corrupt",
         [&] { ambiente.pasta.WriteBytes(QStringLiteral("priv_key.pem"), "-----BEGIN PRIVATE KEY-----\nlixo\n"); },
         "não contém uma chave privada legível"},
        {"readable by others",
         [&] {
             QFile::setPermissions(chave, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
         },
         "pode ser lida por outros usuários"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ambiente.GuardaIdentidadeImpressora();
        ControlePDV()->SetOperador(nullptr);
        tela.passos.clear();
        c.estraga();
        MessageScript script;
        script.ExpectMatching(QStringLiteral("Os arquivos fiscais não poderão ser assinados[\\s\\S]*")
                                  + QRegularExpression::escape(chave) + QStringLiteral("[\\s\\S]*")
                                  + QString::fromUtf8(c.motivo),
                              mtAlerta);
        auto login = Login(true);
        inicio.PrimeiraAtivacao(tela);
        EXPECT_EQ(terminos, 0);
        EXPECT_TRUE(tela.passos.contains(QStringLiteral("prepara")));
    }
}

TEST_F(Inicio, MD5VazioEncerraAntesDaReducaoZ)
{
    MessageScript script;
    script.Expect(
        QStringLiteral("O Código de Identificação do Principal Arquivo Executável (MD5) não foi configurado.\r"
                       "Entre em contato com o suporte ZUV Informática."),
        mtInformacao);
    ambiente.params().DadosAplicativo.MD5.clear();
    auto login = Login(true);
    inicio.PrimeiraAtivacao(tela);
    EXPECT_EQ(terminos, 1);
    EXPECT_FALSE(status.contains(34));
    EXPECT_EQ(tela.passos, QStringList{QStringLiteral("desabilita")});
}

TEST_F(Inicio, CaminhoIniSoComSistemaWebEArquivoPresente)
{
    MessageScript script;
    ambiente.params().ParamEcf.UsaSistemaWeb = true;
    EXPECT_TRUE(inicio.VerificaCaminhoIni()) << "absent Caminho.Ini";
    ambiente.pasta.WriteIni(QStringLiteral("Caminho.Ini"), QStringLiteral("[DATABASEESTOQUE]\nCRIPTOGRAFADO=SIM"));
    EXPECT_TRUE(inicio.VerificaCaminhoIni());
    ambiente.pasta.WriteIni(QStringLiteral("Caminho.Ini"), QStringLiteral("[DATABASEESTOQUE]\nCRIPTOGRAFADO=NAO"));
    ambiente.params().ParamEcf.UsaSistemaWeb = false;
    EXPECT_TRUE(inicio.VerificaCaminhoIni()) << "UsaSistemaWeb off";
    EXPECT_EQ(terminos, 0);
    ambiente.params().ParamEcf.UsaSistemaWeb = true;
    script.Expect(QStringLiteral("Erro na senha (CRIPTOGRAFADO). Favor avisar suporte"), mtAlerta);
    EXPECT_FALSE(inicio.VerificaCaminhoIni());
    EXPECT_EQ(terminos, 1);
}

TEST_F(Inicio, AberturaDoDiaGravaDiaAbertoQualquerQueSejaODesfecho)
{
    int aberturas = 0;
    TRegistroDialogo abertura(Dialogos::AberturaDia, [&] { ++aberturas; });
    ambiente.params().ParamEcf.ExigeAberturaDia = true;
    inicio.RealizaAberturaDia();
    EXPECT_EQ(aberturas, 1);
    plataforma::WinIniFile ini(ambiente.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO")), QStringLiteral("S"));
    inicio.RealizaAberturaDia();
    EXPECT_EQ(aberturas, 1) << "DIA_ABERTO S skips the dialog";
}

TEST_F(Inicio, GerenciadoresTefSemTefConfiguradoPassam)
{
    MessageScript script;
    Contexto().InstalaTef(std::make_unique<TTef>());
    EXPECT_TRUE(inicio.VerificaGerenciadoresTef());
    ambiente.params().Tef.TIPOTEF = 1;
    ambiente.params().Tef.USAGERENCDIAL = true;
    script.Expect(QStringLiteral("O Gerenciador Padrão(Dial) não está ativo. Favor ativá-lo"), mtInformacao);
    EXPECT_FALSE(inicio.VerificaGerenciadoresTef());
    ambiente.params().Tef.TIPOTEF = 2;
    EXPECT_FALSE(inicio.VerificaGerenciadoresTef()) << "SiTef probe fails without a message";
}

// A TEF manager that does not answer used to leave the till disabled on its status line
// for ever, neither selling nor ending.
TEST_F(Inicio, GerenciadorTefForaEncerraOPrograma)
{
    MessageScript script;
    Contexto().InstalaTef(std::make_unique<TTef>());
    ambiente.params().Tef.TIPOTEF = 1;
    ambiente.params().Tef.USAGERENCDIAL = true;
    script.Expect(QStringLiteral("O Gerenciador Padrão(Dial) não está ativo. Favor ativá-lo"), mtInformacao);
    auto login = Login(true);
    inicio.PrimeiraAtivacao(tela);
    EXPECT_EQ(terminos, 1);
    EXPECT_EQ(tela.passos, QStringList{QStringLiteral("desabilita")});
}

TEST_F(Inicio, GerenciadoresTefLinhaALinha)
{
    const QString pendenteDisc = QStringLiteral("- Existe uma transação pendente e a mesma NÃO será confirmada\r"
                                                "- Rede: REDECARD\r- Documento: 123456\r- Valor: 1234,50");
    struct Caso {
        const char* nome;
        int tipoTef;
        bool dial, disc, hiper, ativo, pendente;
        QString mensagem;
        bool resultado;
        int desfeitas;
    } casos[] = {
        {"dial fora", 1, true, false, false, false, false,
         QStringLiteral("O Gerenciador Padrão(Dial) não está ativo. Favor ativá-lo"), false, 0},
        {"dial pendente", 1, true, false, false, true, true, QString(), true, 1},
        {"disc fora", 1, false, true, false, false, false, QStringLiteral("O Gerenciador Padrão(Disc) não está ativo"),
         false, 0},
        {"disc pendente", 1, false, true, false, true, true, pendenteDisc, true, 1},
        {"hiper fora", 1, false, false, true, false, false, QStringLiteral("O Gerenciador HiperTEF não está ativo"),
         false, 0},
        {"hiper pendente", 1, false, false, true, true, true, pendenteDisc, true, 1},
        {"sitef fora", 2, false, false, false, false, false, QString(), false, 0},
        {"sitef pendente", 2, false, false, false, true, true,
         QStringLiteral("Transação não efetuada. Favor reter o cupom !"), true, 1},
        {"outro tipo", 3, true, true, true, false, true, QString(), true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto tef = std::make_unique<TefRoteiro>();
        tef->ativo = c.ativo;
        if (c.pendente)
            tef->PendenteAnterior(QStringLiteral("REDECARD"), QStringLiteral("123456"), 1234.5, QString(), QString());
        TefRoteiro& roteiro = *tef;
        Contexto().InstalaTef(std::move(tef));
        TParamTef& t = ambiente.params().Tef;
        t.TIPOTEF = c.tipoTef;
        t.USAGERENCDIAL = c.dial;
        t.USAGERENCDISC = c.disc;
        t.HIPERTEF = c.hiper;
        MessageScript script;
        if (!c.mensagem.isEmpty())
            script.Expect(c.mensagem, mtInformacao);
        EXPECT_EQ(inicio.VerificaGerenciadoresTef(), c.resultado);
        EXPECT_EQ(roteiro.diario, QStringList(c.desfeitas, QStringLiteral("NaoConfirma(-1)")));
    }
}

// The card row written at approval goes with the undone transaction; a client whose
// pending record does not name the row leaves the rows alone, and a failed mark is said
// without stopping the start-up.
TEST_F(Inicio, TransacaoDesfeitaNoInicioMarcaOCartaoDoCupom)
{
    const QString marca = QStringLiteral("CancelaCartaoCupom(000123, 0000000077)");
    const QString falhou = QStringLiteral("O cartão da transação TEF desfeita não foi marcado como cancelado.\rMotivo: "
                                          "Falha injetada em CancelaCartaoCupom");
    struct Caso {
        const char* nome;
        int tipoTef;
        QString cupom, identificacao;
        bool falhaMarca;
        QString mensagem;
        QStringList marcas;
    } casos[] = {
        {"disc", 1, QStringLiteral("000123"), QStringLiteral("0000000077"), false, QString(), {marca}},
        {"sitef nomeando a linha",
         2,
         QStringLiteral("000123"),
         QStringLiteral("0000000077"),
         false,
         QString(),
         {marca}},
        {"registro so com o cupom", 2, QStringLiteral("000123"), QString(), false, QString(), {}},
        {"marca falha", 1, QStringLiteral("000123"), QStringLiteral("0000000077"), true, falhou, {marca}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ambiente.banco().diario.clear();
        if (c.falhaMarca)
            ambiente.banco().FalhaEm(QStringLiteral("CancelaCartaoCupom"),
                                     ambiente.banco().Chamadas(QStringLiteral("CancelaCartaoCupom")) + 1);
        auto tef = std::make_unique<TefRoteiro>();
        tef->PendenteAnterior(QStringLiteral("REDECARD"), QStringLiteral("123456"), 1234.5, c.cupom, c.identificacao);
        TefRoteiro& roteiro = *tef;
        Contexto().InstalaTef(std::move(tef));
        TParamTef& t = ambiente.params().Tef;
        t.TIPOTEF = c.tipoTef;
        t.USAGERENCDIAL = false;
        t.USAGERENCDISC = c.tipoTef == 1;
        t.HIPERTEF = false;
        MessageScript script;
        script.ExpectMatching(QStringLiteral("Favor reter o cupom|NÃO será confirmada"), mtInformacao);
        if (!c.mensagem.isEmpty())
            script.Expect(c.mensagem, mtErro);
        EXPECT_TRUE(inicio.VerificaGerenciadoresTef());
        EXPECT_EQ(roteiro.diario, QStringList{QStringLiteral("NaoConfirma(-1)")});
        EXPECT_EQ(ambiente.banco().diario.filter(QStringLiteral("CancelaCartaoCupom")), c.marcas);
    }
}

TEST_F(Inicio, IdentidadeDiferenteSoAvisaATelaAbreEOItemEhRecusado)
{
    const QString gtDiferente = QStringLiteral("O valor grande total do arquivo está diferente na impressora!");
    EscreveIni(QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"),
               Funcoes()->CodificaIni(QStringLiteral("9"), 1));
    MessageScript script;
    script.ExpectMatching(gtDiferente, mtAlerta);
    script.Expect(QStringLiteral("ECF será iniciado com recursos limitados!"), mtInformacao);
    auto login = Login(true);
    inicio.PrimeiraAtivacao(tela);
    EXPECT_EQ(terminos, 0);
    EXPECT_TRUE(tela.passos.contains(QStringLiteral("prepara")));
    EXPECT_EQ(status.last(), 0);

    struct TelaItemMuda : ITelaItem {
        double Quantidade() const override { return 1; }
        void DefineQuantidade(double) override {}
        double Desconto() const override { return 0; }
        void DefineDesconto(double) override {}
        bool TiraModoPercentual() override { return false; }
        void MostraDescricao(const QString&) override {}
        void MostraItem(const TProduto&) override {}
        void FocaQuantidade() override {}
        void FocaDesconto() override {}
        void IniciaTimerFoto() override {}
    } telaItem;
    TValidaProduto validacao(telaItem);
    script.ExpectMatching(gtDiferente, mtAlerta);
    EXPECT_FALSE(validacao.FValidaProduto(QStringLiteral("1")));
    EXPECT_EQ(ambiente.banco().Chamadas(QStringLiteral("BuscaProduto")), 0);
}

TEST_F(Inicio, FalhaAoRegistrarAReducaoZSoVaiParaOLog)
{
    struct ImpressoraSemZ : TZuvImp {
        void RetornaDataMovimentoUltimaReducao(QString&) override { throw std::runtime_error("sem resposta"); }
    };
    Contexto().InstalaImpressoraFiscal(std::make_unique<ImpressoraSemZ>());
    ambiente.GuardaIdentidadeImpressora();
    EscreveIni(QStringLiteral("LOCALCONFIG"), QStringLiteral("LOG"), QStringLiteral("SIM"));
    ambiente.params().LocalConfig.LOG = true;
    MessageScript script;
    auto login = Login(true);
    inicio.PrimeiraAtivacao(tela);
    EXPECT_EQ(terminos, 0);
    EXPECT_EQ(status.last(), 0);
    EXPECT_TRUE(status.contains(34));
    const QString log = QString::fromLatin1(ambiente.pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG")));
    EXPECT_TRUE(log.contains(QStringLiteral("Redução Z"))) << log.toStdString();
}

TEST_F(Inicio, BancoDesconhecidoEncerraComOValorDaConfiguracao)
{
    Contexto().InstalaDmPdvFisc(nullptr);
    ambiente.params().Conexao.DATABASE = QStringLiteral("ORACLE");
    MessageScript script;
    script.Expect(QStringLiteral("Banco de dados não suportado em [CONEXAO] DATABASE: \"ORACLE\"."), mtErro);
    EXPECT_FALSE(inicio.CriaObjetosGlobais());
    EXPECT_EQ(terminos, 1);
    EXPECT_EQ(inicio.Thread(), nullptr);
}

TEST_F(Inicio, TurnoSoNoPostoSobreTabelas)
{
    int aberturas = 0;
    int resposta = 3;
    TRegistroDialogo turno(Dialogos::SelecionaTurno, [&] {
        ++aberturas;
        return resposta;
    });
    QString sufixo;
    ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    ambiente.params().Conexao.DATABASE = QStringLiteral("FIREBIRD");
    EXPECT_TRUE(inicio.SelecionaTurno(sufixo));
    EXPECT_EQ(aberturas, 0) << "the SQL database keeps its shifts";
    ambiente.params().Conexao.DATABASE = QStringLiteral("dbf");
    EXPECT_TRUE(inicio.SelecionaTurno(sufixo));
    EXPECT_EQ(sufixo, QStringLiteral(" - TURNO TARDE"));
    EXPECT_EQ(ambiente.params().Execucao.TurnoAtual, 3);
    resposta = 0;
    EXPECT_FALSE(inicio.SelecionaTurno(sufixo));
    EXPECT_EQ(terminos, 1);
}

TEST_F(Inicio, BalancaDoCheckoutPeloTipo)
{
    struct BalancaTeste : TBalanca {};
    RegistraBalanca(1, [] { return std::make_unique<BalancaTeste>(); });
    struct Caso {
        const char* nome;
        const char* usa;
        int tipo;
        bool cria;
    } casos[] = {{"P05", "S", 1, true}, {"sem balança", "N", 1, false}, {"tipo desconhecido", "S", 7, false}};
    for (const Caso& c : casos) {
        Contexto().InstalaBalanca(nullptr);
        ambiente.params().Balanca.UsaBalancaCheckOut = QLatin1String(c.usa);
        ambiente.params().Balanca.TIPOBALANCA = c.tipo;
        TInicioPdv outro;
        ASSERT_TRUE(outro.CriaObjetosGlobais()) << c.nome;
        EXPECT_EQ(Balanca() != nullptr, c.cria) << c.nome;
    }
}

TEST_F(Inicio, ImpressoraDeChequesSoComUsaImpCheques)
{
    static int vivas = 0;
    struct ImpressoraTeste : TImpressoraCheque {
        ImpressoraTeste() { ++vivas; }
        ~ImpressoraTeste() override { --vivas; }
        bool ImprimeCheque(const QString&, const QString&, double, const QString&, const QDate&,
                           const QString&) override
        {
            return true;
        }
    };
    RegistraImpressoraCheque([] { return std::make_unique<ImpressoraTeste>(); });
    for (const bool usa : {false, true}) {
        Contexto().InstalaImpressoraCheque(nullptr);
        ambiente.params().ImpCheques.USAIMPCHEQUES = usa;
        TInicioPdv outro;
        ASSERT_TRUE(outro.CriaObjetosGlobais()) << usa;
        EXPECT_EQ(ImpressoraCheque() != nullptr, usa);
        EXPECT_EQ(vivas, usa ? 1 : 0);
    }
    Contexto().Libera();
    EXPECT_EQ(vivas, 0) << "freed at the end with the other objects";
}
