// The manual fuelling typed by hand, on a real till database without a pump controller.
#include "fuel/forms/LancaAbastecimento.h"

#include "LancamentoTeste.h"
#include "data/firebird/Consulta.h"
#include "fuel/EntradaBico.h"

#include <QtWidgets/QApplication>

namespace {

// Runs the manual fuelling dialog as an operator would, with nozzles and prices prepared by the
// shared fixture. Each test passes Lanca an action that types into the open dialog; the outcome is
// then read from the dialog's texts and focus, the scripted messages and the MVABAST rows. The
// action has to end with the dialog closed, either by the dialog itself or by a reject, or the
// fixture reports a failure.
class LancaAbastecimento : public LancamentoTeste {
protected:
    std::unique_ptr<TColAbastecimento> Lanca(const std::function<void(TFLancaAbastecimento*)>& acao)
    {
        return Executa<TFLancaAbastecimento>(&TFLancaAbastecimento::LancaAbastecimento, acao);
    }
};

// QLineEdit is the default; the refusal test asks for a plain QWidget, since there it only
// compares which control has the focus.
template <class T = QLineEdit> T* Campo(QWidget* d, const char* nome)
{
    return FindControl<T>(d, QLatin1String(nome));
}

// The first Esc empties the number and the fuel it had loaded and keeps the dialog open; only the
// second one closes it.
TEST_F(LancaAbastecimento, EscLimpaAntesDeFechar)
{
    Lanca([](TFLancaAbastecimento* d) {
        EntraBico(d, QStringLiteral("7"));
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(Campo(d, "EdtBico")->text().isEmpty());
        EXPECT_TRUE(Campo(d, "EdtCombustivel")->text().isEmpty());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(t.Pendentes(), 0);
}

// Each refusal at OK in its order: the text, its kind, the dialog kept open with the focus
// where the operator mends it, and a refused nozzle's number cleared.
TEST_F(LancaAbastecimento, CadaRecusaDoOkComTextoETipo)
{
    // One refusal: preenche brings the dialog to the state that OK must refuse, and foco names the
    // control that must then have the focus. limpaBico is set where the nozzle number has to be
    // wiped, and exigeEncerrante switches on the parameter that makes the final totaliser
    // compulsory.
    struct Caso {
        const char* nome;
        std::function<void(QWidget*)> preenche;
        QString texto;
        int tipo;
        const char* foco;
        bool limpaBico;
        bool exigeEncerrante;
    };
    // EntraBico leaves the box with Enter, which loads the nozzle, whereas the cases that call
    // DigitaCampo directly only type the number. That is why a valid "7" without Enter is refused
    // for its missing fuel.
    const auto bico = [](const char* n) { return [n](QWidget* d) { EntraBico(d, QLatin1String(n)); }; };
    // An empty discount leaves that edit untouched, so the default is tested rather than a typed
    // blank.
    const auto quantidade = [](const char* q, const char* desconto) {
        return [q, desconto](QWidget* d) {
            EntraBico(d, QStringLiteral("7"));
            DigitaValor(d, "EdtQuantidade", QLatin1String(q));
            if (*desconto)
                DigitaValor(d, "EdtDesconto", QLatin1String(desconto));
        };
    };
    // Each case passes the checks before the one it aims at. "valor zero", for instance, loads
    // nozzle 07 but types no quantity, so the amount to pay stays at 0, while 10000 exceeds the
    // limit of 9999,999.
    const Caso casos[] = {
        {"em branco", [](QWidget*) {}, QStringLiteral("O bico não pode ficar em branco!"), mtConfirmacao, "EdtBico",
         false, false},
        {"desconhecido", [](QWidget* d) { DigitaCampo(d, "EdtBico", QStringLiteral("4")); },
         QStringLiteral("Bico não cadastrado!"), mtConfirmacao, "EdtBico", true, false},
        {"digitado sem Enter", [](QWidget* d) { DigitaCampo(d, "EdtBico", QStringLiteral("7")); },
         QStringLiteral("Combustivel do bico não encontrado!"), mtInformacao, "EdtBico", false, false},
        {"sem preço", bico("9"), QStringLiteral("Bico está cadastrado com o preço de venda menor ou igual a 0!"),
         mtInformacao, "EdtBico", true, false},
        {"inativo", bico("5"), QStringLiteral("Bico está inativo!"), mtInformacao, "EdtBico", true, false},
        {"quantidade acima do máximo", quantidade("10000", ""),
         QStringLiteral("Quantidade não deve ser maior que 9999,999 !"), mtInformacao, "EdtQuantidade", false, false},
        {"valor zero", bico("7"), QStringLiteral("O valor a pagar tem que ser maior que 0!"), mtConfirmacao, "EdtValor",
         false, false},
        {"desconto negativo", quantidade("10", "-1"),
         QStringLiteral("O valor do desconto tem que ser maior ou igual a 0!"), mtConfirmacao, "EdtDesconto", false,
         false},
        {"encerrante exigido", quantidade("10", ""),
         QStringLiteral("Favor informar o encerrante final do abastecimanto!"), mtConfirmacao, "EdtEncerranteFinal",
         false, true},
        {"encerrante abaixo do bico",
         [](QWidget* d) {
             // The totaliser typed is one thousandth below the nozzle's 210.334,000. This case
             // leaves exigeEncerrante off, so a totaliser that is typed gets checked even when
             // none is required.
             EntraBico(d, QStringLiteral("8"));
             DigitaValor(d, "EdtQuantidade", QStringLiteral("9,108"));
             DigitaValor(d, "EdtEncerranteFinal", QStringLiteral("210333,999"));
         },
         QStringLiteral("O encerrante final não pode ser menor que o encerrante atual do bico (210.334,000)!"),
         mtInformacao, "EdtEncerranteFinal", false, false},
    };
    // Nozzle 08 stands at 210.334,000 on its pump.
    t.v.banco.con().ExecutaDireto(QStringLiteral("update BOMBAS set ENCERRANTEINI = 210334 where CODBICO = '01/08'"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set anew for each case, so the compulsory totaliser of one case does not carry over to
        // the next.
        t.v.params().ParaPosto.ExigeEncAbastManual = c.exigeEncerrante;
        mensagens.Expect(c.texto, c.tipo);
        Lanca([&c](TFLancaAbastecimento* d) {
            c.preenche(d);
            QTest::keyClick(KeyTarget(d), Qt::Key_F9);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), Campo<QWidget>(d, c.foco));
            if (c.limpaBico) {
                EXPECT_TRUE(Campo(d, "EdtBico")->text().isEmpty());
            }
            // A refusal leaves the dialog open, so the action closes it itself; otherwise Executa
            // would count it as a failure.
            d->reject();
        });
        // Checked inside the loop, so that a missing message is reported under the trace of its
        // own case.
        mensagens.VerifyAndClear();
    }
    EXPECT_EQ(t.Pendentes(), 0);
}

// The saved row: the dearer of promotion and price, the net value after a discount typed
// last, the typed final totaliser (none leaves the column empty), a pending fuelling. On
// screen the amounts show reais and cents, as the sale does, and the price per litre its
// three decimals.
TEST_F(LancaAbastecimento, GravaALinhaDigitada)
{
    // The first four members are typed or expected as text and the rest are the values the row
    // must hold. Nozzle 7 has price 2,999 and promotion 3,10: 10 litres at the dearer 3,10 make
    // 31,00, and the discount of 1,00 leaves 30,00. Nozzle 8 has no promotion, so 10 × 2,999 =
    // 29,99.
    struct Caso {
        const char* bico;
        const char* desconto;
        const char* encerrante;
        QString combustivel;
        double precoUnit;
        double valor;
        double descontoGravado;
        QVariant encerranteFinal;
        const char* mostrado; // value, unit value, net value
    };
    const Caso casos[] = {
        {"7", "1,00", "1234,5", QStringLiteral("GAS - GASOLINA COMUM"), 3.10, 30.00, 1.00, 1234.5, "31,00|3,100|30,00"},
        {"8", "", "", QStringLiteral("DIE - DIESEL S10"), 2.999, 29.99, 0, QVariant(), "29,99|2,999|29,99"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bico);
        // Removes the previous case's row, so that the count of one and the single row read below
        // belong to this case.
        t.v.banco.con().ExecutaDireto(QStringLiteral("delete from MVABAST"));
        mensagens.Expect(QStringLiteral("Abastecimento salvo com sucesso!"), mtInformacao);
        const auto pendentes = Lanca([&c](TFLancaAbastecimento* d) {
            EntraBico(d, QLatin1String(c.bico));
            DigitaValor(d, "EdtQuantidade", QStringLiteral("10"));
            if (*c.desconto)
                DigitaValor(d, "EdtDesconto", QLatin1String(c.desconto));
            if (*c.encerrante)
                DigitaValor(d, "EdtEncerranteFinal", QLatin1String(c.encerrante));
            // Joined into one string so that a mismatch shows the three amounts together. They are
            // read before F9, while the dialog is still open.
            EXPECT_EQ(QStringList({Campo(d, "EdtValor")->text(), Campo(d, "EdtValorUnitario")->text(),
                                   Campo(d, "EdtValorLiquido")->text()})
                          .join(QLatin1Char('|'))
                          .toStdString(),
                      c.mostrado);
            QTest::keyClick(KeyTarget(d), Qt::Key_F9);
        });
        mensagens.VerifyAndClear();
        // Stops here if nothing came back, as the next line dereferences the pointer.
        ASSERT_TRUE(pendentes);
        EXPECT_EQ(pendentes->Count(), 1);
        sql::Consulta q(t.v.banco.con(), QStringLiteral("select * from MVABAST"));
        q.Abre();
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("COMBUSTIVEL")).Texto(), c.combustivel);
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("EMITIDO")).Texto(), "N");
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("CODBICO")).Texto(), QStringLiteral("01/0") + QLatin1String(c.bico));
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("HORA")).Texto(), "10:00:00");
        EXPECT_DOUBLE_EQ(q.CampoPorNome(QStringLiteral("LITRAGEM")).Double(), 10);
        EXPECT_DOUBLE_EQ(q.CampoPorNome(QStringLiteral("PRECOUNIT")).Double(), c.precoUnit);
        // VALOR holds the net amount, 30,00 for nozzle 7, with the discount kept in its own
        // column; the gross 31,00 appears only on screen.
        EXPECT_DOUBLE_EQ(q.CampoPorNome(QStringLiteral("VALOR")).Double(), c.valor);
        EXPECT_DOUBLE_EQ(q.CampoPorNome(QStringLiteral("DESCONTO")).Double(), c.descontoGravado);
        // Compared as a QVariant, so that an empty column stays distinct from a stored 0.
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("ENCERRANTEFINAL")).Variante(), c.encerranteFinal);
    }
}

// The database refuses the row: its own message, and the dialog closes all the same.
TEST_F(LancaAbastecimento, GravacaoRecusadaFechaODialogo)
{
    sql::Conexao& ddl = t.v.banco.con();
    // The exception must exist before the trigger that raises it. With both in place the insert
    // fails in the database itself, after the dialog's own checks have passed.
    ddl.ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    ddl.ExecutaDireto(
        QStringLiteral("CREATE TRIGGER RECUSA_MVABAST FOR MVABAST BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"));
    // The pattern uses [\s\S]* because a dot would not match line breaks between the dialog's own
    // words and the database's text.
    mensagens.ExpectMatching(QStringLiteral("^Erro ao gravar Registros\\. [\\s\\S]*recusado pelo teste"), mtInformacao);
    // No reject here: the dialog has to close by itself after the failed save, or Executa adds a
    // failure.
    Lanca([](TFLancaAbastecimento* d) {
        EntraBico(d, QStringLiteral("8"));
        DigitaValor(d, "EdtQuantidade", QStringLiteral("10"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F9);
    });
    EXPECT_EQ(t.Pendentes(), 0);
}

// Calls the entry operation directly instead of through Lanca, whose driver waits for a dialog.
// With no nozzles there is only the error message and a null result.
TEST_F(LancaAbastecimento, SemBicosNaoAbre)
{
    t.v.banco.con().ExecutaDireto(QStringLiteral("delete from BOMBAS"));
    mensagens.Expect(ErroLeituraBombas::Texto(), mtErro);
    EXPECT_FALSE(TFLancaAbastecimento::LancaAbastecimento(nullptr));
}

} // namespace
