/*
 * Exercises the table of library functions and the reply buffer against a miniature library built
 * complete and without one function. A test copies one build into the base folder, a table loads
 * it by its DLL name, and calls then go through the table's members. A missing name does not stop
 * the loading: it is listed, logged and reported when called, while a missing library or a refused
 * port raises ErroCarregaDll. The last test needs no library and checks the buffer's bounds and
 * the Windows-1252 conversion.
 */
#include "devices/kit/FuncoesBiblioteca.h"

#include "core/interfaces/classZuvImp.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "harness/DriverContext.h"
#include "platform/LibraryLoader.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// The miniature library's functions, as a driver declares its maker's.
class TFuncoesKit : public TTabelaBiblioteca {
public:
    TFuncoesKit() : TTabelaBiblioteca(QStringLiteral("KITECF.DLL")) {}
    TFuncaoBiblioteca<int()> AbrePortaSerial{this, "Kit_AbrePortaSerial"};
    TFuncaoBiblioteca<int()> FechaPortaSerial{this, "Kit_FechaPortaSerial"};
    TFuncaoBiblioteca<int(char*)> NumeroCupom{this, "Kit_NumeroCupom"};
    TFuncaoBiblioteca<int(int, int)> Soma{this, "Kit_Soma"};
    // The library does not export this name. It binds only if DefineApelido maps it to
    // Kit_Exportada7 before Carrega; otherwise it ends up among the missing ones.
    TFuncaoBiblioteca<int(int)> PorOrdinal{this, "Kit_Ordinal7"};
};

// How a driver's query answers: the COO text, empty when the library could not give it.
QString RetornaCOO(TFuncoesKit& f)
{
    TBufferResposta coo(6);
    const std::optional<int> r = f.NumeroCupom(coo.Dados());
    // The optional is empty when the function is missing and holds something other than 1 when the
    // library refuses. Both give an empty text, and the buffer is read only after a 1.
    return r && *r == 1 ? coo.TextoSemBrancos() : QString();
}

class FuncoesBiblioteca : public ::testing::Test {
protected:
    void PoeBiblioteca(const char* origem)
    {
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), ctx.pasta.Path(QStringLiteral("libKITECF.so"))));
    }
    // LOG=SIM switches on the step log that the first test reads back.
    DriverContext ctx{
        IniBuilder::Default().Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("LOG"), QStringLiteral("SIM"))};
};

QString Falha(const std::function<void()>& f)
{
    // Only ErroCarregaDll is turned into text; another exception would leave this function and
    // fail the test.
    try {
        f();
    } catch (const ErroCarregaDll& e) {
        return e.Texto();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST_F(FuncoesBiblioteca, LibraryWithoutOneNameLoadsAndOnlyThatOperationFails)
{
    PoeBiblioteca(VORPANE_KITECF_PARCIAL);
    TFuncoesKit f;
    f.DefineApelido(QStringLiteral("Kit_Ordinal7"), "Kit_Exportada7");
    f.Carrega();
    EXPECT_EQ(f.Ausentes(), QStringList{QStringLiteral("Kit_NumeroCupom")});
    // The log is compared as Windows-1252 bytes, where "ã" is the single byte E3.
    EXPECT_TRUE(ctx.pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG"))
                    .contains("Kit_NumeroCupom n\xe3o encontrada na biblioteca KITECF.DLL."))
        << "the missing name is not in the step log";

    EXPECT_EQ(f.Soma(2, 3), 5);
    // The aliased function multiplies by seven: 3 * 7 = 21.
    EXPECT_EQ(f.PorOrdinal(3), 21) << "the alias was not bound";

    // Through the driver's messages: shown while they are on, silent when a caller turned them off.
    f.DefineAviso(AvisoPorExibeMensagem(ctx.driver()));
    for (const bool exibe : {true, false}) {
        ctx.driver().ExibeMensagens = exibe;
        if (exibe)
            ctx.mensagens.Expect(QStringLiteral("Função Kit_NumeroCupom não encontrada na biblioteca KITECF.DLL."),
                                 mtErro);
        // The answer is empty in both passes; only the message depends on ExibeMensagens.
        EXPECT_EQ(RetornaCOO(f), QString()) << exibe;
        ctx.mensagens.VerifyAndClear();
        EXPECT_EQ(f.Soma(1, 1), 2) << "a later call of a present function failed";
    }
}

TEST_F(FuncoesBiblioteca, CompleteLibraryAnswersThroughTheBuffer)
{
    PoeBiblioteca(VORPANE_KITECF_COMPLETA);
    TFuncoesKit f;
    f.Carrega();
    EXPECT_TRUE(f.Ausentes() == QStringList{QStringLiteral("Kit_Ordinal7")}) << "no alias: the name is not exported";
    EXPECT_EQ(RetornaCOO(f), QStringLiteral("000123"));
}

TEST_F(FuncoesBiblioteca, FailureTextsOfLoadingAndOfThePort)
{
    // With no argument, the text is built around the table's own library name; a text passed to
    // Carrega, as below, is raised word for word.
    EXPECT_EQ(
        Falha([] { TFuncoesKit().Carrega(); }),
        QStringLiteral("Não foi possível carregar a biblioteca KITECF.DLL!\rO ECF pode não funcionar corretamente."));
    EXPECT_EQ(
        Falha([] {
            TFuncoesKit().Carrega(QStringLiteral(
                "Não foi possível carregar a biblioteca Dll1efc3!\rO ECF pode não funcionar corretamente."));
        }),
        QStringLiteral("Não foi possível carregar a biblioteca Dll1efc3!\rO ECF pode não funcionar corretamente."));

    PoeBiblioteca(VORPANE_KITECF_COMPLETA);
    // A second handle keeps the library's counters alive after the tables unload it.
    plataforma::Biblioteca mesma(QStringLiteral("KITECF.DLL"));
    // Vincula fills these pointers by exported name, so they must not be called before it has run.
    void (*definePorta)(int) = nullptr;
    int (*fechamentos)() = nullptr;
    mesma.Vincula({{"Kit_DefinePorta", definePorta}, {"Kit_Fechamentos", fechamentos}});

    struct Caso {
        const char* nome;
        int resposta;
        QString falha;
        int fechamentos;
    } casos[] = {
        {"port refused", 0, QStringLiteral("Não foi possível abrir a porta de comunicação"), 0},
        {"port opened, closed with the table", 1, QStringLiteral("<no error>"), 1},
    };
    for (const Caso& c : casos) {
        definePorta(c.resposta);
        // The handle above keeps the library loaded, so its counter runs on through the cases and
        // only the difference belongs to this one.
        const int antes = fechamentos();
        const QString falha = Falha([] {
            // The table dies at the end of this lambda, or when the exception leaves it. That is
            // what closes an opened port once, and a refused port must not be closed at all.
            TFuncoesKit f;
            f.Carrega();
            f.AbrePorta([&f] { return f.AbrePortaSerial() == 1; }, f.FechaPortaSerial);
        });
        EXPECT_EQ(falha, c.falha) << c.nome;
        EXPECT_EQ(fechamentos() - antes, c.fechamentos) << c.nome;
    }
}

TEST(RespostaBiblioteca, BufferHasRoomForTheTerminatorAndReadsStayInBounds)
{
    TBufferResposta b(6);
    EXPECT_EQ(QByteArray(b.Dados()), QByteArray("      "));
    EXPECT_EQ(b.Dados()[6], '\0');
    // The literal is split because "\xe7" followed directly by "45" would be read as one longer
    // hex escape. Six bytes are copied, so the terminator at index 6 stays as it was.
    std::memcpy(b.Dados(),
                "12\xe7"
                "45\0",
                6); // a 1252 "ç", then a short reply
    EXPECT_EQ(b.Texto(), QStringLiteral("12ç45"));
    struct Caso {
        const char* nome;
        // Positions count from 1 and include both ends: 2 to 3 of "12ç45" is "2ç". The text ends
        // at 5, so 4 to 6 fails instead of being cut short.
        int de, ate;
        bool ok;
        const char* trecho;
    } casos[] = {
        {"inside", 2, 3, true, "2ç"},  {"up to the end", 1, 5, true, "12ç45"}, {"past a short reply", 4, 6, false, ""},
        {"reversed", 3, 2, false, ""}, {"before the start", 0, 2, false, ""},
    };
    for (const Caso& c : casos) {
        QString trecho;
        EXPECT_EQ(b.Trecho(c.de, c.ate, trecho), c.ok) << c.nome;
        if (c.ok) {
            EXPECT_EQ(trecho, QString::fromUtf8(c.trecho)) << c.nome;
        }
    }
    // Each accented letter becomes one byte, so four characters give four bytes.
    EXPECT_EQ(TextoParaBiblioteca(QStringLiteral("Ação")), QByteArray("A\xe7\xe3o"));
}
