// The bureau's reply read into its record: accepted and refused headers, the failure codes,
// the block walk and the guarantee block, and replies cut short.
#include "services/RespostaCDL.h"

#include "standins/bureaucdl/RespostasCDL.h"

#include <gtest/gtest.h>

using namespace cdl;
using namespace cdlsim;

namespace {

// Cleans the text before reading it, because the reader works by position. The record is new on
// each call, so no field can be left over from another reply.
TRespostaConsultaChequeCDL Le(const QString& texto)
{
    TRespostaConsultaChequeCDL r;
    InterpretaResposta(LimpaResposta(texto), r);
    return r;
}

TEST(RespostaCdl, AcceptedHeaderFillsTheRecord)
{
    // Each pair is a position in the header and the text placed there. The values are picked so
    // that a field read one place off would show.
    const QString cabecalho = Cabecalho({{46, "1"},
                                         {47, "00012345678909"},
                                         {61, "RG-77"},
                                         {77, "  JOSE DA SILVA "},
                                         {137, "02011980"},
                                         {295, "SP"},
                                         {321, "0003"},
                                         {399, "0009"},
                                         {404, "123456789012"},
                                         {416, "14122026"},
                                         {424, "093015"}});
    const TRespostaConsultaChequeCDL r = Le(cabecalho);
    EXPECT_EQ(r.Status, QStringLiteral("S"));
    EXPECT_TRUE(r.Mensagem.isEmpty());
    // Kind 1 in position 46 marks a CPF, so the three filling zeros of the fourteen-digit field
    // are dropped.
    EXPECT_EQ(r.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(r.RG, QStringLiteral("RG-77"));
    EXPECT_EQ(r.Cliente, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(r.DataNascimento, QStringLiteral("02/01/1980"));
    EXPECT_EQ(r.Estado, QStringLiteral("SP"));
    EXPECT_EQ(r.Contadores[0], QStringLiteral("0003"));
    // Counter 0 is placed at 321 and counter 20 at 399. A reader that stepped four positions for
    // each of the twenty between them would land at 401, so the counters cannot all be taken as
    // four wide.
    EXPECT_EQ(r.Contadores[20], QStringLiteral("0009"));
    EXPECT_EQ(r.Protocolo, QStringLiteral("123456789012"));
    EXPECT_EQ(r.DataResposta, QStringLiteral("14/12/2026"));
    EXPECT_EQ(r.HoraResposta, QStringLiteral("09:30:15"));

    // Kind 2 keeps all fourteen digits as a CNPJ; a kind that is neither 1 nor 2 leaves the
    // document empty instead of guessing from its length.
    EXPECT_EQ(Le(Cabecalho({{46, "2"}, {47, "11222333000181"}})).CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_TRUE(Le(Cabecalho({{46, "3"}, {47, "11222333000181"}})).CpfCnpj.isEmpty());
}

struct CasoFalha {
    const char* nome;
    QString resposta;
    const char* mensagem;
};

// A failure can come from four places: a reply that opens with 99 and has no header, a header
// refused with N, a guarantee block refused with N, or a text that ends too soon. Each has its own
// rule for the message.
TEST(RespostaCdl, FailuresGiveTheirTexts)
{
    // Codes outside the list differ by place: after 99 or in a refused header they give an empty
    // message, while an unlisted or blank guarantee reason gives "Erro não Definido". Letters
    // after 99 get the general text. The cut replies stop inside the header, a block, the
    // guarantee block or a two-character code.
    const CasoFalha casos[] = {
        {"99 with 02", QStringLiteral("9902") + Bloco("98", 79), "Acesso não permitido."},
        {"99 with letters", QStringLiteral("99ab"), "Transação não realizada com sucesso"},
        {"99 unlisted", QStringLiteral("9942"), ""},
        {"refused 81", Cabecalho({}, "N") + QStringLiteral("  81"), "Conta corrente pertence a outro CPF/CNPJ."},
        {"refused unlisted", Cabecalho({}, "N") + QStringLiteral("  15"), ""},
        {"guarantee CCF", Cabecalho({}) + BlocoGarantia("N", "04"), "Registro de CCF."},
        {"guarantee reason 30", Cabecalho({}) + BlocoGarantia("N", "30"), "Erro não Definido"},
        {"guarantee reason blank", Cabecalho({}) + BlocoGarantia("N", "  "), "Erro não Definido"},
        {"cut header", Cabecalho({}).left(449), kRespostaIncompleta},
        {"cut block", Cabecalho({}) + Bloco("05", 137).left(100), kRespostaIncompleta},
        {"cut guarantee", Cabecalho({}) + BlocoGarantia("S", "00").left(60), kRespostaIncompleta},
        {"half a code", Cabecalho({}) + QStringLiteral("9"), kRespostaIncompleta},
        {"short 99", QStringLiteral("990"), kRespostaIncompleta},
    };
    for (const CasoFalha& c : casos) {
        const TRespostaConsultaChequeCDL r = Le(c.resposta);
        // Status is N even in the rows whose message is empty, so a caller has to judge failure by
        // Status and not by Mensagem.
        EXPECT_EQ(r.Status, QStringLiteral("N")) << c.nome;
        EXPECT_EQ(r.Mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
    }
}

TEST(RespostaCdl, BlocksAreWalkedInAnyOrderUntilAnUnknownCode)
{
    const QString garantia = BlocoGarantia("S", "00", "000000012345", "000000000777");
    // The guarantee stands between two other blocks, so it is found only if block 20 is skipped by
    // its exact length.
    TRespostaConsultaChequeCDL r = Le(Cabecalho({}) + Bloco("20", 285) + garantia + Bloco("05", 137));
    EXPECT_EQ(r.Status, QStringLiteral("S"));
    EXPECT_EQ(r.Garantia, QStringLiteral("S"));
    EXPECT_EQ(r.ValorGarantido, QStringLiteral("000000012345"));
    EXPECT_EQ(r.NumAutorizacao, QStringLiteral("000000000777"));

    r = Le(Cabecalho({}) + Bloco("05", 137) + Bloco("33", 10) + BlocoGarantia("N", "04"));
    EXPECT_EQ(r.Status, QStringLiteral("S")) << "the walk stops at 33 and never sees the refusal";
    EXPECT_TRUE(r.Garantia.isEmpty());
    // An unknown code ends the walk and the reply counts as complete, since no length is known for
    // it. A closing line break is two characters where a code could stand and ends it the same
    // way; the single "9" of the failure cases is a cut reply.
    EXPECT_TRUE(RespostaCompleta(Cabecalho({}) + Bloco("xy", 10)));
    EXPECT_TRUE(RespostaCompleta(Cabecalho({}) + QStringLiteral("\r\n")));
}

TEST(RespostaCdl, HashZeroAndNulAreRemovedBeforeReading)
{
    QString texto = Cabecalho({{77, "MARIA"}}) + BlocoGarantia("S", "00");
    // The first "#0" falls inside the name, between letters of MARIA, and the NUL comes before
    // nearly every header field. The three insertions add five characters in all, so any of them
    // left in place would shift what follows it and spoil the fields read by position.
    texto.insert(80, QStringLiteral("#0"));
    texto.insert(10, QChar(0));
    texto.insert(500, QStringLiteral("#0"));
    const TRespostaConsultaChequeCDL r = Le(texto);
    EXPECT_EQ(r.Cliente, QStringLiteral("MARIA"));
    EXPECT_EQ(r.Garantia, QStringLiteral("S"));
    EXPECT_TRUE(r.Mensagem.isEmpty());
}

} // namespace
