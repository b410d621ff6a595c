// Fuellings the pump controller writes, as the till reads, sells and calibrates them.
#include "PostoTeste.h"

#include "harness/Espera.h"
#include "harness/MessageScript.h"
#include "standins/bombas/Roteiro.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <thread>

namespace {

using sql::teste::PostoTeste;

// Gives each fuelling as "nozzle time" in the order of the list, so that one comparison checks
// both which fuellings came back and how they were sorted. A null list, which the pending query
// returns when nothing is pending, yields an empty result.
QStringList Horas(const TColAbastecimento* lista)
{
    QStringList r;
    for (int i = 0; lista && i < lista->Count(); ++i)
        r << lista->GetItem(i)->GetCodBico() + QLatin1Char(' ') + lista->GetItem(i)->GetHora();
    return r;
}

// The opening totaliser is derived on reading as the closing one less the litres: 1000 - 25 = 975.
// With no closing total the same sum would give 0 - 10, so the result has to stop at zero.
TEST(Abastecimentos, EncerranteInicialEhOFinalMenosOsLitrosOuZero)
{
    PostoTeste t;
    t.Abastece(QStringLiteral("01/01"), 25, QStringLiteral("08:00:00"), 1000.0);
    // A second controller writes to the same database, so both kinds of row sit side by side and
    // are read through the same till module.
    bombas::Concentrador semEncerrantes(t.v.banco.Parametros(), false);
    bombas::Abastecimento a;
    a.codBico = QStringLiteral("01/03");
    a.litros = 10;
    a.quando = QDateTime(sql::teste::kHoje, QTime(8, 30));
    semEncerrantes.Abastece(a);

    auto comTotal = t.dm().BuscaAbastecimento(QStringLiteral("08:00:00"), QStringLiteral("01/01"), sql::teste::kHoje);
    ASSERT_TRUE(comTotal);
    EXPECT_DOUBLE_EQ(comTotal->GetEncerranteFinal(), 1000.0);
    EXPECT_DOUBLE_EQ(comTotal->GetEncerranteInicial(), 975.0);
    // 25 litres worth 125 make a unit price of 5, which the price lookup further down must agree
    // with.
    EXPECT_DOUBLE_EQ(comTotal->GetValor(), 125.0);
    EXPECT_EQ(comTotal->GetCodTanque(), QStringLiteral("01"));
    EXPECT_EQ(comTotal->GetDescCombustivel(), QStringLiteral("GASOLINA COMUM"));
    EXPECT_EQ(comTotal->GetData().date(), sql::teste::kHoje);
    auto semTotal = t.dm().BuscaAbastecimento(QStringLiteral("08:30:00"), QStringLiteral("01/03"), sql::teste::kHoje);
    ASSERT_TRUE(semTotal);
    EXPECT_DOUBLE_EQ(semTotal->GetEncerranteInicial(), 0.0) << "a controller without totalisers, not -10";
    // This row is the second one written, hence ID 2, yet its SEQUENCIA is 1: the two numbers do
    // not advance together.
    EXPECT_EQ(semTotal->GetSEQUENCIA(), 1);
    EXPECT_EQ(semTotal->GetID(), 2);
    // Nozzle and date match a row here and only the time differs, which must be enough to find
    // nothing.
    EXPECT_FALSE(t.dm().BuscaAbastecimento(QStringLiteral("09:00:00"), QStringLiteral("01/03"), sql::teste::kHoje));

    auto preco = t.dm().BuscaPrecoAbastecimento(QStringLiteral("08:00:00"), QStringLiteral("01/01"), sql::teste::kHoje);
    ASSERT_TRUE(preco);
    ASSERT_EQ(preco->Count(), 1);
    EXPECT_DOUBLE_EQ(preco->GetItem(0)->GetPrecoUnitario(), 5);
    EXPECT_DOUBLE_EQ(preco->GetItem(0)->GetDesconto(), 0);
    // A fuelling exists at 08:00:00, but on nozzle 01/01. Matching by time alone would wrongly
    // return its price for 01/03.
    EXPECT_FALSE(
        t.dm().BuscaPrecoAbastecimento(QStringLiteral("08:00:00"), QStringLiteral("01/03"), sql::teste::kHoje));
}

// An empty nozzle code asks for the pending fuellings of all nozzles, and a given code narrows the
// list to that nozzle. Both lists run from the newest to the oldest.
TEST(Abastecimentos, PendentesDoMaisNovoAoMaisAntigoPorBicoEDeTodos)
{
    PostoTeste t;
    EXPECT_FALSE(t.dm().BuscaAbastecimentosBico(QString())) << "nil when none is pending";
    t.Abastece(QStringLiteral("01/01"), 10, QStringLiteral("08:00:00"));
    t.Abastece(QStringLiteral("01/03"), 10, QStringLiteral("09:00:00"));
    t.Abastece(QStringLiteral("01/01"), 10, QStringLiteral("09:30:00"));
    EXPECT_EQ(Horas(t.dm().BuscaAbastecimentosBico(QStringLiteral("01/01")).get()),
              (QStringList{"01/01 09:30:00", "01/01 08:00:00"}));

    // The till in the middle of an item step still sees what the controller commits.
    t.dm().IniciaTransacao(1);
    // This row is committed after the till's transaction began and is expected at the head of the
    // next list. A transaction that kept a snapshot from its start would still show three rows.
    t.Abastece(QStringLiteral("01/03"), 10, QStringLiteral("09:45:00"));
    EXPECT_EQ(Horas(t.dm().BuscaAbastecimentosBico(QString()).get()),
              (QStringList{"01/03 09:45:00", "01/01 09:30:00", "01/03 09:00:00", "01/01 08:00:00"}));
    t.dm().DesfazTransacao(1);
    // The controller's rows do not belong to the till's transaction, so rolling that back must
    // leave all four fuellings in place.
    EXPECT_EQ(t.dm().BuscaAbastecimentosPendentes()->Count(), 4);
}

// The controller on a thread and an attachment of its own, as it runs beside a till: each
// fuelling it commits shows in the till's next reading inside the till's open item step.
TEST(Abastecimentos, OControladorNumaThreadAparecePorLeituraDentroDaTransacaoDoCaixa)
{
    PostoTeste t;
    bombas::Concentrador controlador(t.v.banco.Parametros());
    // Atomic because this thread writes the flag while the controller's thread may be reading it.
    std::atomic<bool> parar = false;
    t.dm().IniciaTransacao(1);
    // The lambda holds controlador and parar by reference, so the thread has to be joined before
    // they go out of scope. No assertion that could return early stands between here and the join,
    // since destroying a joinable std::thread ends the program.
    std::thread thread([&] {
        bombas::RodaRoteiro(controlador,
                            {QStringLiteral("abastece 01/01 10 15/03/2024 08:00:00"), QStringLiteral("espera 20"),
                             QStringLiteral("abastece 01/03 11 15/03/2024 08:01:00"), QStringLiteral("espera 20"),
                             QStringLiteral("abastece 01/01 12 15/03/2024 08:02:00")},
                            &parar);
    });
    // The newest comes first, so this is the script's order reversed.
    const QStringList todos{"01/01 08:02:00", "01/03 08:01:00", "01/01 08:00:00"};
    QStringList vistos;
    // Each evaluation stores its reading in vistos before comparing. If the wait ends without a
    // match, the check after the join can still show the last list the till read.
    AguardaCondicao([&] { return (vistos = Horas(t.dm().BuscaAbastecimentosBico(QString()).get())) == todos; });
    parar = true;
    thread.join();
    EXPECT_EQ(vistos, todos);
    // The rollback comes last so that all the readings above ran inside the one transaction opened
    // before the thread started.
    t.dm().DesfazTransacao(1);
}

// Nozzle, date and time do not identify a single row, so both the sale and the calibration must
// touch exactly one of the rows that match.
TEST(Abastecimentos, DuasLinhasComAMesmaChaveSaoDoisAbastecimentos)
{
    PostoTeste t;
    t.Abastece(QStringLiteral("01/01"), 10, QStringLiteral("08:00:00"));
    t.Abastece(QStringLiteral("01/01"), 12, QStringLiteral("08:00:00"));
    // The sale carries the key once while two rows match it. A plain delete by key would remove
    // both and leave nothing pending.
    TColAbastecimento venda;
    venda.Add(PostoTeste::Chave(QStringLiteral("01/01"), QStringLiteral("08:00:00")));
    EXPECT_TRUE(t.dm().ExcluiAbastecimento(venda));
    EXPECT_EQ(t.Pendentes(), 1) << "one sale deletes one fuelling";

    t.Abastece(QStringLiteral("01/03"), 10, QStringLiteral("08:10:00"));
    t.Abastece(QStringLiteral("01/03"), 12, QStringLiteral("08:10:00"));
    EXPECT_TRUE(t.dm().GravaAfericao(QStringLiteral("08:10:00"), QStringLiteral("01/03"), sql::teste::kHoje));
    // One of the two 08:10:00 rows is marked and its twin stays as it was.
    EXPECT_EQ(t.v.Conta(QStringLiteral("MVABAST where EMITIDO = 'A'")), 1);
    // Four fuellings were written, one was deleted and one became a calibration, which leaves one
    // pending on each nozzle.
    EXPECT_EQ(t.Pendentes(), 2);
}

// Two tills list the same pending fuelling; the one that deletes it second must refuse
// and leave every fuelling of its list pending, inside its item transaction or without one.
TEST(Abastecimentos, OSegundoCaixaQueVendeOMesmoAbastecimentoRecusa)
{
    PostoTeste t;
    t.Abastece(QStringLiteral("01/01"), 10, QStringLiteral("08:00:00"));
    t.Abastece(QStringLiteral("01/01"), 11, QStringLiteral("08:05:00"));
    t.Abastece(QStringLiteral("01/01"), 12, QStringLiteral("08:10:00"));
    // The second till needs a connection of its own, or its transactions would not be separate
    // from the first till's. It is declared before caixaB, which receives only a raw pointer, so
    // that it is destroyed after it.
    auto conexaoB = t.v.banco.OutraConexao();
    TDmFireBird caixaB;
    caixaB.TrocaConexao(conexaoB.get(), t.v.banco.Caminho());

    TColAbastecimento deA;
    deA.Add(PostoTeste::Chave(QStringLiteral("01/01"), QStringLiteral("08:00:00")));
    TColAbastecimento deB;
    // The fuelling already sold sits in the middle of the list. One that can be deleted comes
    // before it, so a refusal that merely stopped there could leave 08:05 deleted.
    deB.Add(PostoTeste::Chave(QStringLiteral("01/01"), QStringLiteral("08:05:00")));
    deB.Add(PostoTeste::Chave(QStringLiteral("01/01"), QStringLiteral("08:00:00")));
    deB.Add(PostoTeste::Chave(QStringLiteral("01/01"), QStringLiteral("08:10:00")));

    // Both item transactions open while all three fuellings are pending, so neither till starts
    // out knowing of the other's sale.
    caixaB.IniciaTransacao(1);
    t.dm().IniciaTransacao(1);
    EXPECT_TRUE(t.dm().ExcluiAbastecimento(deA));
    // Till A commits before B tries to delete, so B meets a row that is already gone and not one
    // held by a transaction still open.
    t.dm().ConfirmaTransacao(1);
    {
        // Inside the caller's transaction the refusal is raised, for the caller to tell
        // once it rolled back.
        MessageScript nenhuma;
        // Stays empty when nothing is thrown, which makes the match below fail. The message script
        // above it expects no message, as the refusal must travel as an exception here.
        QString texto;
        try {
            caixaB.ExcluiAbastecimento(deB);
        } catch (const ErroBancoDados& e) {
            texto = e.Texto();
        }
        // The text has to name the 08:00:00 fuelling, the one that was refused, and not either of
        // its neighbours in the list.
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral(
            "^Erro ao tentar deletar o abastecimento vendido Registros\\. .*01/01.*15/03/2024.*08:00:00"))))
            << texto.toStdString();
    }
    // B commits on purpose where a real caller would roll back. Had the refused call left 08:05 or
    // 08:10 deleted, this would make the deletion permanent and the count below would drop under
    // 2.
    caixaB.ConfirmaTransacao(1);
    EXPECT_EQ(t.Pendentes(), 2) << "08:05 and 08:10 stay pending";
    {
        // With no transaction opened by the caller, the same refusal is shown as a message and
        // returned as false.
        MessageScript script;
        script.ExpectMatching(QStringLiteral("^Erro ao tentar deletar o abastecimento vendido Registros\\. "),
                              mtInformacao);
        EXPECT_FALSE(caixaB.ExcluiAbastecimento(deB)) << "without the caller's transaction";
    }
    // The list was undone as a whole this time too, although no caller's transaction was there to
    // cover it.
    EXPECT_EQ(t.Pendentes(), 2);
}

TEST(Afericao, MarcaOPendenteComOTurnoDaGravacaoERecusaOVendido)
{
    PostoTeste t;
    t.Abastece(QStringLiteral("01/01"), 20, QStringLiteral("08:00:00"));
    // Sets a recording time that differs from the fuelling's 08:00:00, so the check on
    // HoraAfericao shows which of the two was stored.
    t.relogio.clock().Define(QDateTime(sql::teste::kHoje, QTime(10, 15, 30)));
    EXPECT_TRUE(t.dm().GravaAfericao(QStringLiteral("08:00:00"), QStringLiteral("01/01"), sql::teste::kHoje));
    auto a = t.dm().BuscaAbastecimento(QStringLiteral("08:00:00"), QStringLiteral("01/01"), sql::teste::kHoje);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetEMITIDO(), QStringLiteral("A"));
    EXPECT_EQ(a->GetDataAfericao().date(), sql::teste::kHoje);
    EXPECT_EQ(a->GetHoraAfericao(), QStringLiteral("10:15:30"));
    EXPECT_EQ(a->GetUsuarioAfericao(), QStringLiteral("CAIXA1"));
    EXPECT_EQ(a->GetControle(), QStringLiteral("CTRL1"));

    MessageScript script;
    // No fuelling exists at 08:20:00, so there is nothing to mark. That must count as an error
    // naming the nozzle and time, not as a success that changed no row.
    script.ExpectMatching(QStringLiteral("^Erro ao gravar a aferição\\. .*01/01.*08:20:00"), mtInformacao);
    EXPECT_FALSE(t.dm().GravaAfericao(QStringLiteral("08:20:00"), QStringLiteral("01/01"), sql::teste::kHoje))
        << "a fuelling already sold has no row";
}

TEST(Afericao, AbastecimentoDigitadoNormalOuAfericao)
{
    PostoTeste t;
    // Type "A" records a calibration: date, time and user of calibration are filled in along with
    // the fuelling, with value and discount at zero.
    EXPECT_TRUE(t.dm().GravaAbastecimento(QStringLiteral("15/03/2024"), QStringLiteral("09:00:00"),
                                          QStringLiteral("01/01"), QStringLiteral("GASOLINA COMUM ADITIVADA PREMIUM"),
                                          QStringLiteral("GAS"), QStringLiteral("0000"), QStringLiteral("A"),
                                          QStringLiteral("OUTRO"), 20, 0, 5, 0));
    // Type "N" is an ordinary fuelling: 10 litres at 5 make 50, the discount of 1 is kept in its
    // own column, and the three calibration columns stay empty.
    EXPECT_TRUE(t.dm().GravaAbastecimento(
        QStringLiteral("15/03/2024"), QStringLiteral("09:10:00"), QStringLiteral("01/01"), QStringLiteral("GASOLINA"),
        QStringLiteral("GAS"), QStringLiteral("0000"), QStringLiteral("N"), QStringLiteral("OUTRO"), 10, 50, 5, 1));
    // COMBUSTIVEL joins product code and description and is cut to 30 characters, which drops
    // PREMIUM from the first row. HORAAFERICAO holds 10:00:00 and not the typed 09:00:00, and the
    // user is CAIXA1 although the call passed OUTRO.
    EXPECT_EQ(t.v.Le(QStringLiteral("MVABAST"),
                     {QStringLiteral("COMBUSTIVEL"), QStringLiteral("EMITIDO"), QStringLiteral("CONTROLE"),
                      QStringLiteral("DATAAFERICAO"), QStringLiteral("HORAAFERICAO"), QStringLiteral("USUARIOAFERICAO"),
                      QStringLiteral("VALOR"), QStringLiteral("DESCONTO")}),
              (sql::teste::Linhas{
                  {"GAS - GASOLINA COMUM ADITIVADA", "A", "CTRL1", "15/03/2024", "10:00:00", "CAIXA1", "0", "0"},
                  {"GAS - GASOLINA", "N", "CTRL1", "", "", "", "50", "1"}}));
}

} // namespace
