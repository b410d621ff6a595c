/*
 * Runs transactions on the table files and checks that the journal can take them back, whether the
 * undo is asked for, cut short or left to the next start. The usual path is to seed rows through
 * conjunto, build the module with Constroi, write inside IniciaTransacao, then undo or commit and
 * compare the tables with an earlier Retrato. An empty journal file marks a finished unit; bytes
 * left in it are work still to take back. Whatever the module's start is meant to find has to be
 * on disk before Constroi.
 */
#include "data/exchange/uDmDBF.h"

#include "LojaDbf.h"
#include "data/dbf/Arquivo.h"
#include "data/dbf/ErroTabela.h"

#include <QtCore/QFile>

namespace {

using namespace lojadbf;

class JornalDbf : public LojaDbf {};

TEST_F(JornalDbf, MovimentosDeEstoqueELancamentosDeCaixaDesfeitosVoltamTudo)
{
    const QStringList antes = conjunto->Retrato();
    const auto dm = Constroi();
    ASSERT_EQ(terminos, 0);
    dm->IniciaTransacao(1);
    TransacaoLoja(*dm);
    // Posted as written, for every other till to see, until the undo.
    EXPECT_EQ(SaldosDia(*conjunto), (QStringList{"01 5 1000.00", "01 12 1270.25", "02 8 77.00", "01 10 1050.00"}));
    EXPECT_EQ(Linhas(*conjunto, QStringLiteral("Produto"))[0][QStringLiteral("ESTOQUE")].toDouble(), 15);
    dm->DesfazTransacao(1);
    EXPECT_FALSE(dm->TransacaoAtiva());
    EXPECT_EQ(conjunto->Retrato(), antes);
    EXPECT_EQ(QFile(Jornal()).size(), 0);
    EXPECT_EQ(FalhasXBase(*conjunto), QString());
}

TEST_F(JornalDbf, AlteradoDuasVezesVoltaAoPrimeiroEIncluidoEAlteradoSome)
{
    // Goes in through conjunto before the module exists, so ANA lies outside the transaction and
    // is the value the undo has to reach.
    conjunto->Inclui(QStringLiteral("Cliente"), {{QStringLiteral("CODCLIENTE"), QStringLiteral("00007")},
                                                 {QStringLiteral("NOME"), QStringLiteral("ANA")}});
    const QStringList antes = conjunto->Retrato();
    const auto dm = Constroi();
    dm->IniciaTransacao(1);
    TTabelaAberta& cliente = dm->TabelaObrigatoria(QStringLiteral("Cliente"));
    ASSERT_TRUE(cliente.Cursor().Primeiro());
    dm->AlteraRegistro(cliente, {{QStringLiteral("NOME"), QStringLiteral("BIA")}});
    // NOME goes ANA, BIA, CAU. Putting earlier values back oldest first would end at BIA, so the
    // changes have to unwind from the newest.
    dm->AlteraRegistro(
        cliente, {{QStringLiteral("NOME"), QStringLiteral("CAU")}, {QStringLiteral("CGCCPF"), QStringLiteral("1")}});
    TTabelaAberta& vendas = dm->TabelaObrigatoria(QStringLiteral("Vendas"));
    dm->IncluiRegistro(vendas, {{QStringLiteral("PDV"), QStringLiteral("0001")},
                                {QStringLiteral("CUPOM"), QStringLiteral("000042")},
                                {QStringLiteral("ITEM"), QStringLiteral("001")}});
    // No cursor move comes between, so this relies on IncluiRegistro leaving the new row as the
    // current one.
    dm->AlteraRegistro(vendas, {{QStringLiteral("ITEM"), QStringLiteral("002")}, {QStringLiteral("TOTAL"), 9.5}});
    dm->DesfazTransacao(1);
    EXPECT_EQ(conjunto->Retrato(), antes);
    EXPECT_EQ(Linhas(*conjunto, QStringLiteral("Cliente"))[0][QStringLiteral("NOME")].toString(),
              QStringLiteral("ANA"));
    EXPECT_TRUE(Linhas(*conjunto, QStringLiteral("Vendas")).isEmpty());
}

// Another till posts 30,00 on the 10th while our transaction runs: it moves the day's row
// our entry added and the 12th's. Our undo takes back our 50,00 and 20,25 only.
TEST_F(JornalDbf, TrintaReaisDeOutraCaixaNoMesmoSaldoFicam)
{
    const auto dm = Constroi();
    dm->IniciaTransacao(1);
    TransacaoLoja(*dm);
    {
        // Opens the same file a second time, as another till would, in a block of its own so that
        // the handle is closed before the undo.
        dbf::TabelaDbf saldos(conjunto->Arquivo(QStringLiteral("SaldosT")), QStringLiteral("SaldosT"));
        // Records count from 1 in file order: 4 is the 10th's row, 2 is the 12th's.
        for (quint32 n : {4u, 2u}) {
            const dbf::Registro r = saldos.Le(n);
            saldos.Altera(
                n, {{QStringLiteral("SALDOTRAN"), saldos.Valor(r, QStringLiteral("SALDOTRAN")).toDouble() + 30}});
        }
    }
    dm->DesfazTransacao(1);
    // The 10th goes 1050 + 30 - 50 = 1030 and the 12th 1270.25 + 30 - 70.25 = 1230. The undo takes
    // amounts off instead of restoring old balances, and the row we added stays because it now
    // carries the other till's 30.
    EXPECT_EQ(SaldosDia(*conjunto), (QStringList{"01 5 1000.00", "01 12 1230.00", "02 8 77.00", "01 10 1030.00"}));
    QStringList mes;
    for (const QVariantMap& l : Linhas(*conjunto, QStringLiteral("SaldosC")))
        mes.append(l[QStringLiteral("CODCO")].toString() + u' '
                   + QString::number(l[QStringLiteral("SALDO")].toDouble()));
    EXPECT_EQ(mes, (QStringList{"11001 100", "11 500"}));
    EXPECT_TRUE(Linhas(*conjunto, QStringLiteral("Movimen")).isEmpty());
}

TEST_F(JornalDbf, NiveisDaTransacaoEUndoInternoQueCondenaAUnidade)
{
    const QStringList antes = conjunto->Retrato();
    const auto dm = Constroi();
    TTabelaAberta& cliente = dm->TabelaObrigatoria(QStringLiteral("Cliente"));
    const auto grava = [&] { dm->IncluiRegistro(cliente, {{QStringLiteral("CODCLIENTE"), QStringLiteral("00009")}}); };

    EXPECT_FALSE(dm->TransacaoAtiva());
    dm->IniciaTransacao(1);
    EXPECT_TRUE(dm->TransacaoAtiva());
    grava();
    dm->IniciaTransacao(1);
    dm->ConfirmaTransacao(1); // closes only the inner level
    EXPECT_TRUE(dm->TransacaoAtiva());
    dm->IniciaTransacao(1);
    dm->DesfazTransacao(1); // the whole unit goes back at once
    // The row written at the outer level is gone too, yet that level is still open and its owner
    // has to close it.
    EXPECT_TRUE(dm->TransacaoAtiva());
    EXPECT_EQ(conjunto->Retrato(), antes);
    // An inner undo condemns the unit: further writes are refused, and the outer commit raises but
    // still closes it, so work that lost its first half can't be committed.
    EXPECT_THROW(grava(), ErroBancoDados);
    EXPECT_THROW(dm->ConfirmaTransacao(1), ErroBancoDados);
    EXPECT_FALSE(dm->TransacaoAtiva());
    EXPECT_EQ(conjunto->Retrato(), antes);

    // A fresh unit starts empty and commits; a commit or undo without one does nothing.
    dm->ConfirmaTransacao(1);
    dm->DesfazTransacao(1);
    dm->IniciaTransacao(1);
    grava();
    dm->ConfirmaTransacao(1);
    EXPECT_FALSE(dm->TransacaoAtiva());
    dm->DesfazTransacao(1);
    // The one row is the fresh unit's: the earlier ones were undone or refused, and the undo after
    // the commit has no unit to act on.
    EXPECT_EQ(Linhas(*conjunto, QStringLiteral("Cliente")).size(), 1);
    EXPECT_EQ(QFile(Jornal()).size(), 0);
}

// A counter others take numbers from is written outside the undo, even inside a unit.
TEST_F(JornalDbf, EscritaForaDoJornalFicaDepoisDoUndo)
{
    conjunto->Inclui(QStringLiteral("Cliente"), {{QStringLiteral("CODCLIENTE"), QStringLiteral("00007")}});
    const auto dm = Constroi();
    dm->IniciaTransacao(1);
    TTabelaAberta& cliente = dm->TabelaObrigatoria(QStringLiteral("Cliente"));
    ASSERT_TRUE(cliente.Cursor().Primeiro());
    // Both writes hit the same row in the same unit, so the undo has to clear FANTASIA without
    // taking NOME back to empty.
    dm->AlteraSemJornal(cliente, {{QStringLiteral("NOME"), QStringLiteral("CONTADOR 8")}});
    dm->AlteraRegistro(cliente, {{QStringLiteral("FANTASIA"), QStringLiteral("DESFEITA")}});
    dm->DesfazTransacao(1);
    const QVariantMap linha = Linhas(*conjunto, QStringLiteral("Cliente"))[0];
    EXPECT_EQ(linha[QStringLiteral("NOME")].toString(), QStringLiteral("CONTADOR 8"));
    EXPECT_EQ(linha[QStringLiteral("FANTASIA")].toString(), QString());
}

// A journal the start cannot take back stops the till and stays for the next try.
TEST_F(JornalDbf, UndoQueFalhaNoInicioAvisaEncerraEGuardaOJornal)
{
    {
        // Leaves an entry for a table the module does not have open. The block closes the journal
        // before its bytes are read and the module starts.
        dbf::ArquivoJornal jornal(Jornal());
        dbf::EntradaJornal e;
        e.tipo = dbf::EntradaJornal::Alteracao;
        e.tabela = QStringLiteral("Sumida");
        e.registro = 1;
        jornal.Grava(e, true);
    }
    const QByteArray deixado = ambiente.pasta.ReadBytes(QStringLiteral("JornalTabelas.dat"));
    mensagens.Expect(QStringLiteral("Não foi possível desfazer a última transação nas tabelas:\r"
                                    "a tabela Sumida do jornal não está aberta"),
                     mtErro);
    const auto dm = Constroi();
    mensagens.VerifyAndClear();
    EXPECT_EQ(terminos, 1);
    EXPECT_EQ(ambiente.pasta.ReadBytes(QStringLiteral("JornalTabelas.dat")), deixado);
}

// The disk refuses a write in the middle of an undo (the layer raises after the n-th write
// from the undo's start): the undo raises and the journal stays. The unit's next start on
// this till, the same run's next transaction or the next start of the program, takes the
// rest back first, so the tables end whole and every step is made once.
int escritasAteFalhaUndo = 0;

// Counts down on each write reported to it and raises once, at zero: from 2, the first write
// leaves 1 and the second raises. Later calls go below zero and pass.
void FalhaNaEscritaDoUndo()
{
    if (--escritasAteFalhaUndo == 0)
        throw dbf::ErroTabela(QStringLiteral("Erro ao gravar: não há espaço no disco"));
}

TEST_F(JornalDbf, UndoQueFalhaNoMeioTerminaNaProximaTransacaoOuNoProximoInicio)
{
    const QStringList antes = conjunto->Retrato();
    for (const bool reinicia : {false, true}) {
        for (const int n : {1, 2, 5}) {
            SCOPED_TRACE(QStringLiteral("%1, falha na escrita %2")
                             .arg(reinicia ? u"próximo início" : u"próxima transação")
                             .arg(n)
                             .toStdString());
            auto dm = Constroi();
            dm->IniciaTransacao(1);
            TransacaoLoja(*dm);
            escritasAteFalhaUndo = n;
            // Installed after TransacaoLoja, so that the countdown covers the undo's writes and
            // not the transaction's own.
            dbf::DefineObservadorGravacao(&FalhaNaEscritaDoUndo);
            EXPECT_ANY_THROW(dm->DesfazTransacao(1));
            // Removed before the ASSERT below, which can leave the test early with the hook still
            // installed.
            dbf::DefineObservadorGravacao(nullptr);
            ASSERT_EQ(escritasAteFalhaUndo, 0) << "the undo made fewer writes than that";
            EXPECT_NE(conjunto->Retrato(), antes) << "the undo was cut short";
            EXPECT_GT(QFile(Jornal()).size(), 0);
            if (reinicia) {
                // The old module goes first; assignment alone would build the new one while the
                // old was still alive.
                dm.reset();
                dm = Constroi();
            } else {
                dm->IniciaTransacao(1);
                dm->ConfirmaTransacao(1);
            }
            EXPECT_EQ(terminos, 0);
            EXPECT_EQ(conjunto->Retrato(), antes);
            EXPECT_EQ(QFile(Jornal()).size(), 0);
            EXPECT_EQ(FalhasXBase(*conjunto), QString());
        }
    }
}

TEST_F(JornalDbf, PreparadaNaoGravaMaisNadaEConfirmaOuDesfazComoAntes)
{
    const QStringList antes = conjunto->Retrato();
    const auto dm = Constroi();
    dm->IniciaTransacao(1);
    TransacaoLoja(*dm);
    dm->PreparaTransacao(1, QStringLiteral("CUPOM 42"));
    EXPECT_THROW(TransacaoLoja(*dm), ErroBancoDados);
    dm->DesfazTransacao(1);
    EXPECT_EQ(conjunto->Retrato(), antes);

    dm->IniciaTransacao(1);
    TransacaoLoja(*dm);
    dm->PreparaTransacao(1, QStringLiteral("CUPOM 43"));
    dm->ConfirmaTransacao(1);
    // 1200 + 50 + 20.25 = 1270.25 is a single posting: neither the undone unit nor the refused
    // call left anything in it.
    EXPECT_EQ(SaldosDia(*conjunto), (QStringList{"01 5 1000.00", "01 12 1270.25", "02 8 77.00", "01 10 1050.00"}));
    EXPECT_EQ(QFile(Jornal()).size(), 0);
}

} // namespace
