// The stand-in SiTef library on its own: its five functions, its buffer bounds, the
// "Voltar" branch and the length check of an answer.
#include "TefDedicadoTeste.h"

#include "platform/LibraryLoader.h"
#include "services/CliSiTef.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pointer types come from decltype on the header's declarations, so a signature change stops
// this test from compiling instead of calling with wrong arguments. They are null until the
// constructor binds them, and the library object lives exactly as long as they do.
struct Simulada {
    decltype(&ConfiguraIntSiTefInterativo) configura = nullptr;
    decltype(&IniciaFuncaoSiTefInterativo) inicia = nullptr;
    decltype(&ContinuaFuncaoSiTefInterativo) continua = nullptr;
    decltype(&FinalizaTransacaoSiTefInterativo) finaliza = nullptr;
    decltype(&EscreveMensagemPermanentePinPad) pinPad = nullptr;
    plataforma::Biblioteca biblioteca{QStringLiteral("CliSiTef32I.DLL")};

    Simulada()
    {
        biblioteca.Vincula({{"ConfiguraIntSiTefInterativo", configura},
                            {"IniciaFuncaoSiTefInterativo", inicia},
                            {"ContinuaFuncaoSiTefInterativo", continua},
                            {"FinalizaTransacaoSiTefInterativo", finaliza},
                            {"EscreveMensagemPermanentePinPad", pinPad}});
    }
    // One call with an answer in the buffer; the library's result and text.
    std::pair<int, QByteArray> Continua(const QByteArray& resposta = {}, int continuaFlag = 0)
    {
        // The same buffer carries the answer in and the text out. It starts zeroed, so an answer
        // shorter than the buffer is already terminated; a longer one would overrun it.
        std::vector<char> b(size_t(kTamanhoBufferSiTef), '\0');
        std::copy(resposta.begin(), resposta.end(), b.begin());
        int comando = 0, tipo = 0, minimo = 0, maximo = 0;
        const int r = continua(&comando, &tipo, &minimo, &maximo, b.data(), kTamanhoBufferSiTef, continuaFlag);
        // Reading stops at the first NUL. The empty text expected with result 5 therefore means
        // the library also cleared the answer "12" that was passed in.
        return {r, QByteArray(b.data())};
    }
};

} // namespace

TEST(CliSiTefSimulada, NuncaEscreveAlemDoBuffer)
{
    TefDedicadoTeste t;
    t.Modalidade(0, {Passo(3, 0, QString(25000, u'z'))});
    Simulada s;
    ASSERT_EQ(s.inicia(0, "1", "1", "20260310", "102030", "OP", "[]"), 10000);
    // One byte more than the size given to the library. The 'x' filling proves that the final NUL
    // was written by the call, and the '#' after it must survive.
    std::vector<char> b(size_t(kTamanhoBufferSiTef) + 1, 'x');
    b.back() = '#';
    int comando = 0, tipo = 0, minimo = 0, maximo = 0;
    EXPECT_EQ(s.continua(&comando, &tipo, &minimo, &maximo, b.data(), kTamanhoBufferSiTef, 0), 10000);
    EXPECT_EQ(comando, 3);
    EXPECT_EQ(b[size_t(kTamanhoBufferSiTef) - 1], '\0');
    EXPECT_EQ(b.back(), '#');
    EXPECT_EQ(qstrlen(b.data()), 20000u);
}

TEST(CliSiTefSimulada, VoltarELimitesDaResposta)
{
    TefDedicadoTeste t;
    // The step accepts 2 to 3 characters, the dialogue ends with 5, and the last list is played
    // when the caller goes back.
    t.Modalidade(110, {Passo(21, 0, QStringLiteral("CODIGO"), 2, 3)}, 5, {Passo(3, 0, QStringLiteral("DE VOLTA"))});
    Simulada s;
    ASSERT_EQ(s.inicia(110, "0", "1", "20260310", "102030", "OP", "[]"), 10000);
    EXPECT_EQ(s.Continua(), std::make_pair(10000, QByteArray("CODIGO")));
    EXPECT_EQ(s.Continua("1234"), std::make_pair(10000, QByteArray("CODIGO"))) << "too long: asked again";
    EXPECT_EQ(s.Continua("12"), std::make_pair(5, QByteArray())) << "the final result";

    ASSERT_EQ(s.inicia(110, "0", "1", "20260310", "102030", "OP", "[]"), 10000) << "a new start drops the dialogue";
    EXPECT_EQ(s.Continua().second, QByteArray("CODIGO"));
    EXPECT_EQ(s.Continua({}, 1), std::make_pair(10000, QByteArray("DE VOLTA")));
    EXPECT_EQ(s.Continua({}, 1).first, 5);
    // The third column is empty where no answer was being judged. Going back logs "false" for the
    // empty answer, yet the flag still leads to the back branch.
    EXPECT_EQ(t.Chamadas("ContinuaFuncaoSiTefInterativo", {"continua", "resposta", "dentroDosLimites"}),
              (QStringList{"0||", "0|1234|false", "0|12|true", "0||", "1||false", "1||"}));
}
