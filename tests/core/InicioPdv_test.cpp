// The first activation without widgets: the login through the dialog seam, the checks in
// their order, and what ends the program.
#include "core/InicioPdv.h"

#include "VendaItemTeste.h"
#include "core/ClassTef.h"
#include "core/Dialogos.h"
#include "core/classFuncoesVorpane.h"
#include "core/classControlePDV.h"
#include "core/classOperador.h"
#include "platform/WinIniFile.h"

#include <gtest/gtest.h>

namespace {

class TelaInicioFalsa : public ITelaInicio {
public:
    QStringList passos;
    void HabilitaTela(bool h) override { passos << (h ? QStringLiteral("habilita") : QStringLiteral("desabilita")); }
    void PreparaVenda() override { passos << QStringLiteral("prepara"); }
    void IniciaTimerFoto() override { passos << QStringLiteral("foto"); }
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
    EXPECT_TRUE(tela.passos.isEmpty());
    EXPECT_EQ(status, QList<int>{6});
}

TEST_F(Inicio, LoginCertoChegaACaixaLivreComATelaPreparada)
{
    MessageScript script;
    auto login = Login(true);
    inicio.PrimeiraAtivacao(tela);
    EXPECT_EQ(terminos, 0);
    EXPECT_EQ(tela.passos, (QStringList{QStringLiteral("desabilita"), QStringLiteral("habilita"), QStringLiteral("prepara")}));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.first(), 6);
    EXPECT_EQ(status.last(), 0);
}

TEST_F(Inicio, MD5VazioEncerraAntesDaReducaoZ)
{
    MessageScript script;
    script.Expect(QStringLiteral("O Código de Identificação do Principal Arquivo Executável (MD5) não foi configurado.\r"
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
