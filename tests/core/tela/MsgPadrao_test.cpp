// Status texts and colours by code.
#include "core/tela/MsgPadrao.h"

#include <gtest/gtest.h>

// Checks the filling of a caller-owned message with the text and colour of a numeric status code.
// The second argument matters to code 26, whose text follows the TEF type. Code 0 also depends on
// the fiscal day and on a coupon still to be recorded; calls that omit both expect the plain idle
// text, as on an open day.
TEST(MsgPadrao, SessentaESeisTextosVermelhosSoOsAlarmes)
{
    for (int codigo = 0; codigo < kCodigosStatus; ++codigo) {
        TMsgPadrao msg;
        PreencheMsgPadrao(codigo, 1, msg);
        EXPECT_FALSE(msg.Texto.isEmpty()) << codigo;
        const bool alarme = codigo == 4 || codigo == 5 || codigo == 19;
        EXPECT_EQ(msg.Cor, alarme ? kCorStatusAlarme : kCorStatusNormal) << codigo;
    }
    struct Caso {
        int codigo;
        const char* texto;
    } casos[] = {{0, "Caixa Livre!"},
                 {1, "Realizando venda..."},
                 {6, "Inicializando!"},
                 {19, "Gaveta aberta!!!"},
                 {34, ":: Verificando dados da redução Z ::"},
                 {65, "Verificando número de série impressora!"}};
    for (const Caso& c : casos) {
        TMsgPadrao msg;
        PreencheMsgPadrao(c.codigo, 0, msg);
        EXPECT_EQ(msg.Texto, QString::fromUtf8(c.texto)) << c.codigo;
    }
}

TEST(MsgPadrao, CodigoVinteESeisPeloTipoDeTefEOutrosCodigosNaoMexem)
{
    // One message is reused through the whole test, so each call has to overwrite what the
    // previous one left.
    TMsgPadrao msg;
    PreencheMsgPadrao(26, 1, msg);
    EXPECT_EQ(msg.Texto, QStringLiteral("Verificando gerenciador padrão..."));
    PreencheMsgPadrao(26, 2, msg);
    EXPECT_EQ(msg.Texto, QStringLiteral("Verificando Dlls SiTef..."));
    // Code 4 leaves a distinctive text in the alarm colour, so a later call that cleared or reset
    // either field would show.
    PreencheMsgPadrao(4, 2, msg);
    // Codes run from 0 to 65: 66 is the first one past the end and -1 the first one below.
    for (int fora : {66, -1}) {
        PreencheMsgPadrao(fora, 1, msg);
        EXPECT_EQ(msg.Texto, QStringLiteral("Impressora com pouco papel!")) << fora;
        EXPECT_EQ(msg.Cor, kCorStatusAlarme) << fora;
    }
}

TEST(MsgPadrao, CaixaLivreSoComODiaAbertoSenaoOMotivoEmVermelho)
{
    const struct {
        TDiaFiscal dia;
        const char* texto;
        std::uint32_t cor;
    } casos[] = {{TDiaFiscal::Aberto, "Caixa Livre!", kCorStatusNormal},
                 {TDiaFiscal::ReducaoPendente, "Redução Z pendente!", kCorStatusAlarme},
                 {TDiaFiscal::Encerrado, "Dia encerrado pela Redução Z!", kCorStatusAlarme}};
    for (const auto& c : casos) {
        TMsgPadrao msg;
        PreencheMsgPadrao(0, 0, msg, c.dia);
        EXPECT_EQ(msg.Texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(msg.Cor, c.cor) << c.texto;
        // The same message is refilled, so a day's reason left over from code 0 would fail here.
        PreencheMsgPadrao(1, 0, msg, c.dia);
        EXPECT_EQ(msg.Texto, QStringLiteral("Realizando venda...")) << "only the idle text changes";
    }
}

// A closing the printer made and the database has not recorded holds every item, whatever the
// day: the idle text names its coupon, in red.
TEST(MsgPadrao, FechamentoAguardandoGravacaoNomeiaOCupom)
{
    // With a coupon number given, an open and a pending day must read alike: the coupon takes
    // precedence over "Redução Z pendente!".
    for (TDiaFiscal dia : {TDiaFiscal::Aberto, TDiaFiscal::ReducaoPendente}) {
        TMsgPadrao msg;
        PreencheMsgPadrao(0, 0, msg, dia, QStringLiteral("000123"));
        EXPECT_EQ(msg.Texto, QStringLiteral("Cupom 000123 aguardando gravação!"));
        EXPECT_EQ(msg.Cor, kCorStatusAlarme);
        PreencheMsgPadrao(3, 0, msg, dia, QStringLiteral("000123"));
        EXPECT_EQ(msg.Texto, QStringLiteral("Encerrando cupom...")) << "only the idle text changes";
    }
}
