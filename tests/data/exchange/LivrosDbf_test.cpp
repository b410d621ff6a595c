/*
 * Checks how the stock and cash ledgers change the table files, above all when an entry is dated
 * before existing ones and the later figures have to be recomputed. The cases go from the plain
 * arithmetic of EstoqueAposMovimento, through TLivroEstoque and TLivroCaixa called directly, to
 * the module's stock calls on the sale queue. The fixture's helpers read rows back as strings in
 * file order, so a newly posted row comes last whatever its date. Within a test, later
 * expectations build on what earlier calls left in the tables, so the order of steps matters.
 */
#include "data/exchange/LivroCaixa.h"
#include "data/exchange/LivroEstoque.h"

#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"

#include "LojaDbf.h"

namespace {

using namespace lojadbf;

class LivrosDbf : public LojaDbf {
protected:
    // "dia tipo EstoqAnt PrecMedAnt Quantidade" of a product's movements, in file order.
    QStringList Movimentos(const char* produto) const
    {
        QStringList m;
        for (const QVariantMap& l : Linhas(*conjunto, QStringLiteral("MvGeral"))) {
            if (l[QStringLiteral("CODPROD")].toString() != QString::fromLatin1(produto))
                continue;
            m.append(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(l[QStringLiteral("DATAMOVIM")].toDate().day())
                         .arg(l[QStringLiteral("TIPOMOV")].toString())
                         .arg(l[QStringLiteral("ESTOQANT")].toDouble())
                         .arg(l[QStringLiteral("PRECMEDANT")].toDouble())
                         .arg(l[QStringLiteral("QUANTIDADE")].toDouble()));
        }
        return m;
    }
    // indice is the row's position from 0, not the product code, and must be below the row count;
    // row 0 is product 00001.
    QString Produto(int indice) const
    {
        const QVariantMap l = Linhas(*conjunto, QStringLiteral("Produto"))[indice];
        return QStringLiteral("%1 %2")
            .arg(l[QStringLiteral("ESTOQUE")].toDouble())
            .arg(l[QStringLiteral("PRECOMEDIO")].toDouble());
    }
    QStringList SaldosMes() const
    {
        QStringList s;
        for (const QVariantMap& l : Linhas(*conjunto, QStringLiteral("SaldosC")))
            s.append(l[QStringLiteral("CODFIL")].toString() + u' ' + l[QStringLiteral("CODCO")].toString() + u' '
                     + QString::number(l[QStringLiteral("SALDO")].toDouble(), 'f', 2));
        return s;
    }
};

TEST(EstoqueAposMovimento, PorTipoDeMovimento)
{
    // A type 1 purchase averages by value: (10 * 2 + 10 * 4) / 20 = 3. Types 2 and 3 add stock and
    // keep the average, 4 adds stock and takes the cost as the new average, and 5, 6 and 7 take
    // stock out and keep the average.
    const struct {
        const char* tipo;
        double estoqAnt, precMedAnt, quantidade, prCusto;
        bool move; // false: not a stock movement
        double estoque, media;
    } casos[] = {
        {"1", 10, 2, 10, 4, true, 20, 3}, {"1", -5, 2, 10, 4, true, 5, 4}, // stock below zero: the purchase's cost
        {"1", 0, 2, 0, 4, true, 0, 2},                                     // nothing onto nothing: no division by zero
        {"2", 10, 2, 3, 9, true, 13, 2},  {"3", 10, 2, 3, 9, true, 13, 2}, {"4", 10, 2, 3, 9, true, 13, 9},
        {"5", 10, 2, 3, 9, true, 7, 2},   {"6", 10, 2, 3, 9, true, 7, 2},  {"7", 10, 2, 3, 9, true, 7, 2},
        {"0", 10, 2, 3, 9, false, 0, 0},  {"8", 10, 2, 3, 9, false, 0, 0}, {"R", 10, 2, 3, 9, false, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.estoqAnt));
        const auto apos =
            EstoqueAposMovimento({QString::fromLatin1(c.tipo), c.estoqAnt, c.precMedAnt, c.quantidade, c.prCusto});
        // Other types give no result at all, not an unchanged stock, so a caller has to test for
        // one before reading it.
        ASSERT_EQ(apos.has_value(), c.move);
        if (apos) {
            EXPECT_DOUBLE_EQ(apos->estoque, c.estoque);
            EXPECT_DOUBLE_EQ(apos->media, c.media);
        }
    }
}

// The purchase of the 1st is the table's first movement in date order: it counts.
TEST_F(LivrosDbf, SaidaDepoisDeCompraERetroativaRefazAsPosteriores)
{
    const auto dm = Constroi();
    TLivroEstoque livro(*dm);
    // The purchase puts 10 onto 10 held at 2 and brings the average to 3. The output of the 12th
    // is not in the figure yet.
    const TEstoqueCusto dia10 = livro.CalculaEstoqueData(QStringLiteral("00001"), Dia(10));
    EXPECT_DOUBLE_EQ(dia10.estoque, 20);
    EXPECT_DOUBLE_EQ(dia10.media, 3);
    EXPECT_DOUBLE_EQ(livro.CalculaEstoqueData(QStringLiteral("00003"), Dia(10), {7, 1}).estoque, 7);
    MovimentoVenda(*dm, "00001", 10, 3);
    // The sale of the 10th is last in the file but precedes the 12th by date, so the 12th now
    // opens at 20 - 3 = 17 and the product ends at 17 - 2 = 15.
    EXPECT_EQ(Movimentos("00001"), (QStringList{"1 1 10 2 10", "12 5 17 3 2", "10 7 20 3 3"}));
    EXPECT_EQ(Produto(0), QStringLiteral("15 3"));
    // Taking 1 back out reduces the movement; the rest of it deletes it. Both replay.
    livro.EstornaMovimentoEstoque(QStringLiteral("00001"), Dia(10), 1, QStringLiteral("E00042"),
                                  QStringLiteral("99999"), QStringLiteral("7"));
    EXPECT_EQ(Movimentos("00001"), (QStringList{"1 1 10 2 10", "12 5 18 3 2", "10 7 20 3 2"}));
    EXPECT_EQ(Produto(0), QStringLiteral("16 3"));
    livro.EstornaMovimentoEstoque(QStringLiteral("00001"), Dia(10), 2, QStringLiteral("E00042"),
                                  QStringLiteral("99999"), QStringLiteral("7"));
    EXPECT_EQ(Movimentos("00001"), (QStringList{"1 1 10 2 10", "12 5 20 3 2"}));
    EXPECT_EQ(Produto(0), QStringLiteral("18 3"));
    // Another key: nothing.
    livro.EstornaMovimentoEstoque(QStringLiteral("00001"), Dia(12), 2, QStringLiteral("E00042"),
                                  QStringLiteral("99999"), QStringLiteral("7"));
    // The 12th does have a movement of this product, of type 5, so product and date alone do not
    // select one to reverse.
    EXPECT_EQ(Produto(0), QStringLiteral("18 3"));
}

TEST_F(LivrosDbf, LancamentosDeCaixaMovemContaGrupoEDiasDaFilial)
{
    const auto dm = Constroi();
    TLivroCaixa caixa(*dm);
    // The cases run in turn on the same tables, so their balances accumulate. An amount goes to
    // the account and its group, 11001 and 11, and to the branch's days from its date on: 50 on
    // the 10th opens that day with the 5th's 1000 plus 50 and lifts the 12th from 1200 to 1250. An
    // amount of 0.004 or an empty account changes no balance.
    const struct {
        const char* nome;
        TLancamentoCaixa lancamento;
        bool saida;
        QStringList mes;
        QStringList dia;
    } casos[] = {
        {"50,00 num dia sem saldo",
         Entrada("11001", 50, 10),
         false,
         {"01 11001 150.00", "01 11 550.00"},
         {"01 5 1000.00", "01 12 1250.00", "02 8 77.00", "01 10 1050.00"}},
        {"valor zero",
         Entrada("11001", 0.004, 10),
         false,
         {"01 11001 150.00", "01 11 550.00"},
         {"01 5 1000.00", "01 12 1250.00", "02 8 77.00", "01 10 1050.00"}},
        {"conta vazia",
         Entrada("", 10, 10),
         false,
         {"01 11001 150.00", "01 11 550.00"},
         {"01 5 1000.00", "01 12 1250.00", "02 8 77.00", "01 10 1050.00"}},
        {"troco em cheque no dia 12",
         Entrada("11001", 0.25, 12),
         true,
         {"01 11001 149.75", "01 11 549.75"},
         {"01 5 1000.00", "01 12 1249.75", "02 8 77.00", "01 10 1050.00"}},
        // The branch's first day opens at 0, not with branch 02's balance just before it.
        {"primeiro dia de outra filial",
         [] {
             auto l = Entrada("31001", 8, 9);
             l.filial = QStringLiteral("03");
             return l;
         }(),
         false,
         {"01 11001 149.75", "01 11 549.75", "03 31001 8.00", "03 31 8.00"},
         {"01 5 1000.00", "01 12 1249.75", "02 8 77.00", "01 10 1050.00", "03 9 8.00"}},
    };
    int movimentos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = int(Linhas(*conjunto, QStringLiteral("Movimen")).size());
        c.saida ? caixa.LancaSaidaTrocoCheque(c.lancamento) : caixa.LancaEntradaCaixa(c.lancamento);
        EXPECT_EQ(SaldosMes(), c.mes);
        EXPECT_EQ(SaldosDia(*conjunto), c.dia);
        movimentos = int(Linhas(*conjunto, QStringLiteral("Movimen")).size());
        EXPECT_LE(movimentos - antes, 1);
    }
    // Five cases leave three movements, as the zero amount and the empty account write none; row 1
    // is therefore the cheque change.
    EXPECT_EQ(movimentos, 3);
    const QVariantMap m = Linhas(*conjunto, QStringLiteral("Movimen"))[1];
    EXPECT_EQ(m[QStringLiteral("SAIDA")].toDouble(), 0.25);
    EXPECT_EQ(m[QStringLiteral("TIPODOCTO")].toString(), QStringLiteral("A"));
    EXPECT_EQ(m[QStringLiteral("HORA")].toString(), QStringLiteral("10:00"));

    // The document's movements go, each one's amount back out of the balances.
    caixa.ExcluiMovimentosCaixa(QStringLiteral("A"), QStringLiteral("E00042"), QStringLiteral("99999"));
    EXPECT_EQ(SaldosMes(), (QStringList{"01 11001 100.00", "01 11 500.00", "03 31001 0.00", "03 31 0.00"}));
    // Balance rows outlive their movements: the 10th stays at 1050 - 50 = 1000 and branch 03 at 0.
    // The call names no branch, so branch 03's movement goes as well.
    EXPECT_EQ(SaldosDia(*conjunto),
              (QStringList{"01 5 1000.00", "01 12 1200.00", "02 8 77.00", "01 10 1000.00", "03 9 0.00"}));
    EXPECT_TRUE(Linhas(*conjunto, QStringLiteral("Movimen")).isEmpty());
}

// The interface's stock operations on the sale queue, on the printer's movement date.
TEST_F(LivrosDbf, ItensDaFilaBaixamUmMovimentoPorProdutoEEstornam)
{
    const QDate hoje = ImpressoraFiscal()->DataMovimento();
    // Dated the day before the sale so that it comes first in the replay: 10 held at 2 plus 10 at
    // 4 gives 20 at an average of 3, the sale's opening figures below.
    conjunto->Inclui(QStringLiteral("MvGeral"), {{QStringLiteral("CODPROD"), QStringLiteral("00002")},
                                                 {QStringLiteral("DATAMOVIM"), hoje.addDays(-1)},
                                                 {QStringLiteral("TIPOMOV"), QStringLiteral("1")},
                                                 {QStringLiteral("QUANTIDADE"), 10.0},
                                                 {QStringLiteral("ESTOQANT"), 10.0},
                                                 {QStringLiteral("PRECMEDANT"), 2.0},
                                                 {QStringLiteral("PRCUSTO"), 4.0}});
    // The same figures have to come out with AtualizaEst at S or empty. The reversals at the end
    // put the stock back for the second pass.
    for (const char* atualizaEst : {"S", ""}) {
        SCOPED_TRACE(atualizaEst);
        const auto dm = Constroi();
        ambiente.params().ParamEcf.AtualizaEst = QString::fromLatin1(atualizaEst);
        ambiente.fila().RemoveAPartirDe(0);
        // a is used again after the next Enfileira, so the queue has to keep its items at a fixed
        // address.
        TProduto& a = ambiente.Enfileira(QStringLiteral("00002"), 2, 7.5);
        ambiente.Enfileira(QStringLiteral("00002"), 1, 7.5);
        EXPECT_TRUE(dm->VerificaEstoqueItem(a));
        const double estoque = dm->ConsultaEstoque(a);
        // Selling exactly what is in stock passes and a thousandth more is refused, but type S
        // passes even one unit over.
        const struct {
            const char* tipo;
            double quantidade;
            bool vende;
        } verificacoes[] = {{"", estoque, true}, {"", estoque + 0.001, false}, {"S", estoque + 1, true}};
        for (const auto& v : verificacoes) {
            TProduto p;
            p.SetCodProd(QStringLiteral("00002"));
            p.SetTipoProd(QString::fromLatin1(v.tipo));
            p.SetQuantidade(v.quantidade);
            EXPECT_EQ(dm->VerificaEstoqueItem(p), v.vende) << v.quantidade;
        }
        // The argument is a position in the queue. The first call posts a movement of 2 and the
        // second adds its 1 to that same row, giving 3.
        dm->BaixaEstoqueItem(0);
        dm->BaixaEstoqueItem(1);
        const QList<QVariantMap> mv = Linhas(*conjunto, QStringLiteral("MvGeral"));
        ASSERT_EQ(mv.size(), 5);
        EXPECT_EQ(mv[4][QStringLiteral("TIPOMOV")].toString(), QStringLiteral("7"));
        EXPECT_EQ(mv[4][QStringLiteral("QUANTIDADE")].toDouble(), 3);
        EXPECT_EQ(mv[4][QStringLiteral("ESTOQANT")].toDouble(), 20);
        EXPECT_EQ(mv[4][QStringLiteral("PRECMEDANT")].toDouble(), 3);
        // The entry of 2026 after it is replayed too.
        EXPECT_EQ(dm->ConsultaEstoque(a), 22);
        TProduto& b = *ambiente.fila().GetItem(1);
        // Taking back b's 1 leaves the movement at 2; a's 2 then empties it, so the row is deleted
        // and the stock returns to 20 + 5 = 25.
        dm->EstornaEstoqueItem(b);
        dm->EstornaEstoqueItem(a);
        EXPECT_EQ(Linhas(*conjunto, QStringLiteral("MvGeral")).size(), 4);
        EXPECT_EQ(dm->ConsultaEstoque(a), 25);
    }
}

} // namespace
