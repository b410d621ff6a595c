// How the waiting room lays out and dresses its nozzle buttons.
#include "fuel/BotoesBicos.h"

#include "core/registros/TextoTurno.h"
#include "core/registros/classBico.h"

#include <gtest/gtest.h>

namespace {

using namespace BotoesBicos;

// Nozzles 01..n, in the descending order the database gives them.
std::unique_ptr<TColBicos> Bicos(int n)
{
    // The loop counts down, so the layout has to reverse the list to show 01 first. Numbers are
    // filled to two digits, as in 01/07.
    auto bicos = std::make_unique<TColBicos>();
    for (int i = n; i >= 1; --i) {
        auto b = std::make_unique<TBico>();
        b->SetCodBico(QStringLiteral("01/%1").arg(i, 2, 10, QLatin1Char('0')));
        bicos->Add(std::move(b));
    }
    return bicos;
}

// Turns the rows of pointers into text that can be compared, dropping the "01/" before each nozzle
// number.
QList<QStringList> Numeros(const std::vector<std::vector<const TBico*>>& linhas)
{
    QList<QStringList> numeros;
    for (const auto& linha : linhas) {
        QStringList l;
        for (const TBico* b : linha)
            l << b->GetCodBico().mid(3);
        numeros << l;
    }
    return numeros;
}

TEST(BotoesBicos, LinhasDeSeisEmOrdemCrescente)
{
    struct Caso {
        const char* nome;
        int bicos;
        QList<QStringList> linhas;
    };
    // Seven shows the overflow into a second row, twelve that two full rows leave no empty third,
    // and zero that there is no row at all.
    const Caso casos[] = {
        {"sete", 7, {{"01", "02", "03", "04", "05", "06"}, {"07"}}},
        {"doze", 12, {{"01", "02", "03", "04", "05", "06"}, {"07", "08", "09", "10", "11", "12"}}},
        {"um", 1, {{"01"}}},
        {"nenhum", 0, {}},
    };
    // The rows hold plain pointers into the nozzle list, a temporary that dies at the end of this
    // statement, so they are turned into text within the same expression.
    for (const Caso& c : casos)
        EXPECT_EQ(Numeros(Linhas(Bicos(c.bicos).get())), c.linhas) << c.nome;
    EXPECT_TRUE(Linhas(nullptr).empty()) << "a station without nozzles gives no list";
}

TEST(BotoesBicos, NomesSemBarraEDeVoltaAoCodigo)
{
    // Names drop the slash and the way back puts it in again after the second digit, so the code
    // must keep two digits before the slash.
    EXPECT_EQ(NomeBotao(QStringLiteral("01/07")), QStringLiteral("btnBico0107"));
    EXPECT_EQ(NomeMoldura(QStringLiteral("01/07")), QStringLiteral("lblBico0107"));
    EXPECT_EQ(NomePainel(QStringLiteral("01/07")), QStringLiteral("pnlBico0107"));
    EXPECT_EQ(NomeLinha(2), QStringLiteral("panel002"));
    EXPECT_EQ(CodBicoDoBotao(QStringLiteral("btnBico0107")), QStringLiteral("01/07"));
}

// The room a button gives, as characters a line takes: 14 on a 1024-pixel screen.
TEST(BotoesBicos, LegendaQuebraSoEntrePalavrasNoEspacoDoBotao)
{
    struct Caso {
        const char* nome;
        int colunas;
        QString descricao;
        QString legenda;
    };
    // A caption has three lines, even when the last is empty. At 14 columns ÓLEO DIESEL S10 needs
    // 15 and breaks before S10, while GASOLINA COMUM fits exactly. Text left over after the third
    // line becomes an ellipsis, which counts as a column: S10 ADITIVADO… is 14. A single long word
    // is cut to 13 letters plus the ellipsis.
    const Caso casos[] = {
        {"duas palavras", 14, QStringLiteral("ETANOL HIDRATADO"), QStringLiteral("BICO 03\nETANOL\nHIDRATADO")},
        {"numero inteiro", 14, QStringLiteral("ÓLEO DIESEL S10"), QStringLiteral("BICO 03\nÓLEO DIESEL\nS10")},
        {"quatro palavras", 14, QStringLiteral("ÓLEO DIESEL S10 ADITIVADO"),
         QStringLiteral("BICO 03\nÓLEO DIESEL\nS10 ADITIVADO")},
        {"linha cheia", 14, QStringLiteral("GASOLINA COMUM ADITIVADA"),
         QStringLiteral("BICO 03\nGASOLINA COMUM\nADITIVADA")},
        {"botao largo", 19, QStringLiteral("ÓLEO DIESEL S10 ADITIVADO"),
         QStringLiteral("BICO 03\nÓLEO DIESEL S10\nADITIVADO")},
        {"nao cabe", 14, QStringLiteral("OLEO DIESEL S10 ADITIVADO XYZW"),
         QStringLiteral("BICO 03\nOLEO DIESEL\nS10 ADITIVADO…")},
        {"palavra longa", 14, QStringLiteral("GASOLINAPODIUMXYZ"), QStringLiteral("BICO 03\nGASOLINAPODIU…\n")},
        {"curta", 14, QStringLiteral("ETANOL"), QStringLiteral("BICO 03\nETANOL\n")},
    };
    for (const Caso& c : casos) {
        // Legenda asks this function whether a line fits instead of measuring by itself, so the
        // test can count characters and needs no font.
        const auto cabe = [&c](const QString& linha) { return linha.size() <= c.colunas; };
        const QString legenda = Legenda(QStringLiteral("02/03"), c.descricao, cabe);
        EXPECT_EQ(legenda, c.legenda) << c.nome;
        // Checks the rule itself besides the expected text, the nozzle line and the empty one
        // included.
        for (const QString& linha : legenda.split(u'\n'))
            EXPECT_TRUE(cabe(linha)) << c.nome << ": " << linha.toStdString();
    }
}

TEST(BotoesBicos, DicaJuntaTanqueEBicoEVoltaEmPartes)
{
    TBico b;
    b.SetCodTanque(QStringLiteral("01"));
    b.SetDescTanque(QStringLiteral("TANQUE 1"));
    b.SetCodBico(QStringLiteral("01/02"));
    b.SetDescBico(QStringLiteral("GASOLINA"));
    // The order is tank code, tank name, nozzle code, nozzle name; whoever splits the hint relies
    // on those positions.
    EXPECT_EQ(Dica(b), QStringLiteral("01¨§¨TANQUE 1¨§¨01/02¨§¨GASOLINA"));
    EXPECT_EQ(PartesDica(Dica(b)), (QStringList{"01", "TANQUE 1", "01/02", "GASOLINA"}));
    // An empty hint still gives four parts, so they can be indexed without checking the size.
    EXPECT_EQ(PartesDica(QString()).size(), 4);
}

TEST(BotoesBicos, GlifoPelaPrimeiraLetraDoStatus)
{
    struct Caso {
        const char* status;
        Glifo glifo;
    };
    // The first letter decides, as ABC shows. No status at all is a failure, but an unknown letter
    // such as X counts as free.
    const Caso casos[] = {
        {"", glFalha},
        {"A", glAbastecendo},
        {"B", glBloqueado},
        {"C", glConcluido},
        {"E", glSolicitaLiberacao},
        {"P", glSolicitaLiberacao},
        {"F", glFalha},
        {"L", glLivre},
        {"X", glLivre},
        {"ABC", glAbastecendo},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(GlifoDoBico(true, false, QString::fromLatin1(c.status)), c.glifo) << c.status;
        // While the pumps report a status, a pending fuelling does not change the glyph.
        EXPECT_EQ(GlifoDoBico(true, true, QString::fromLatin1(c.status)), c.glifo) << c.status << " pending";
    }
    // Without the pumps' status only the pending fuellings tell.
    EXPECT_EQ(GlifoDoBico(false, true, QStringLiteral("B")), glLivre);
    // The status text is ignored in this mode: L gives a failure when nothing is pending, just as
    // B gave free above with a fuelling pending.
    EXPECT_EQ(GlifoDoBico(false, false, QStringLiteral("L")), glFalha);
}

TEST(BotoesBicos, MolduraLegendasIntervaloETurno)
{
    EXPECT_EQ(Moldura(true), 0x008000u);
    EXPECT_EQ(Moldura(false), 0xE0E1E4u) << "red E0, green E1, blue E4";
    // The trailing blanks belong to the captions and are compared too.
    EXPECT_EQ(LegendaGlifo(glFalha), QStringLiteral("Falha no bico "));
    EXPECT_EQ(LegendaGlifo(glConcluido), QStringLiteral("Abastecimento concluído  "));
    // Too short an interval is replaced by 500, and 2000 is kept as configured.
    EXPECT_EQ(IntervaloAtualizacao(7), 500) << "the default 7 would query without pause";
    EXPECT_EQ(IntervaloAtualizacao(2000), 2000);

    // The fields go through the packed text and back out as a label. The description comes out in
    // lower case, the date is added at the end, and the seller's name does not appear.
    TCamposTurno campos;
    campos.nomeVendedor = QStringLiteral("JOAO");
    campos.codTurno = QStringLiteral("02");
    campos.descricao = QStringLiteral("TURNO MANHA");
    EXPECT_EQ(TextoTurno(MontaTextoTurno(campos), QDate(2024, 3, 15)),
              QStringLiteral("Turno: 02 - turno manha  15/03/2024"));
}

} // namespace
