// The functions menu's Farmácia Popular reversal on a real till database: the coupon asked in
// the real dialog (zero-filled, looked up among the till's live coupons, Esc), the outside
// program's answer, and the programme's row marked cancelled only when the commit held.
#include "closing/kit/FabricaDialogos.h"
#include "closing/operador/EstornoFarmaciaPopular.h"
#include "core/config/Contexto.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/classZuvImp.h"
#include "data/sql/uDmFireBird.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"
#include "services/forms/EstornoFarmacia.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// A module whose commit can fail: the transaction stays open, so its guard rolls it back.
class DmEstorno : public TDmFireBird {
public:
    // False until a test sets it through dm_, so the other reversals commit normally.
    bool falhaNaConfirmacao = false;
    void ConfirmaTransacao(int transacao) override
    {
        // The throw comes before the base class is called, so no commit is tried. Its text is what
        // the operator's message must show after "Motivo: ".
        if (falhaNaConfirmacao)
            throw ErroBancoDados(QStringLiteral("lock conflict on no wait transaction"));
        TDmFireBird::ConfirmaTransacao(transacao);
    }
};

// Plays the outside program with one fixed answer and keeps the coupon numbers in the order asked,
// so a test can see whether it was consulted and with which number.
class ProgramaFarmacia : public TFarmaciaPopular {
public:
    explicit ProgramaFarmacia(bool aceita) : aceita_(aceita) {}
    bool EstornaAutorizacao(const QString& cupom) override
    {
        // Noted before answering, so a refused request is recorded as well.
        pedidos << cupom;
        return aceita_;
    }
    QStringList pedidos;

private:
    bool aceita_;
};

// Built before the sale environment and freed after it, so the module never outlives its
// attachment.
struct BancoEstorno {
    TestDatabase banco;
    // Needs banco already built: members are initialised in the order declared, and destroyed in
    // the reverse order, so the connection closes before the database goes.
    std::unique_ptr<sql::Conexao> conexao = banco.OutraConexao();
};

// The database is a base and not a member because bases are built before the members and destroyed
// after them. That is what keeps conexao alive until ambiente is gone; moving it among the members
// would make this depend on their order.
class EstornoFarmacia : protected BancoEstorno, public ::testing::Test {
protected:
    EstornoFarmacia()
    {
        auto dm = std::make_unique<DmEstorno>();
        // Taken before the move, which leaves dm empty. The context holds the module from then on
        // and the fixture only borrows it.
        dm_ = dm.get();
        Contexto().InstalaDmPdvFisc(std::move(dm));
        dm_->TrocaConexao(conexao.get(), banco.Caminho());
        // Two closed coupons of the same till. Index 5 is the last of the six digits: "000045"
        // ends in '5' and gets Cancelado "N", "000046" ends in '6' and gets "S", the cancelled one
        // the dialog must refuse.
        for (const char* cupom : {"000045", "000046"}) {
            banco.Insere(QStringLiteral("Encerra"),
                         {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                           {QStringLiteral("Pdv"), QStringLiteral("0001")},
                           {QStringLiteral("Cupom"), QLatin1String(cupom)},
                           {QStringLiteral("Flag"), QStringLiteral("S")},
                           {QStringLiteral("Cancelado"), QLatin1String(cupom[5] == '5' ? "N" : "S")}}});
        }
        // Only 000045 has a row of the programme, and it starts at "N", so an "S" read later comes
        // from the reversal.
        banco.Insere(QStringLiteral("FARMACIAPOPULARC"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                           {QStringLiteral("PDV"), QStringLiteral("0001")},
                                                           {QStringLiteral("CUPOM"), QStringLiteral("000045")},
                                                           {QStringLiteral("CANCELADO"), QStringLiteral("N")}}});
    }

    // The reversal with the real dialog, where `acao` types.
    void Estorna(const std::function<void(TFEstornoFarmacia*)>& acao)
    {
        // Takes the place of the dialog opening until this function returns, so it must exist
        // before EstornoFarmaciaPopular() runs. A dialog that was not confirmed is turned into an
        // empty coupon number.
        TRegistroDialogo dialogo(DialogosFechamento::InformaEstorno, [] {
            TFEstornoFarmacia d;
            return d.InformaEstorno() ? d.NumeroCupom() : QString();
        });
        ModalDriver driver;
        driver.Expect<TFEstornoFarmacia>([acao](TFEstornoFarmacia* d) {
            acao(d);
            // A dialog that acao left open is rejected here, so a failed expectation ends the test
            // instead of leaving the modal loop waiting.
            if (d->isVisible())
                d->done(QDialog::Rejected);
        });
        EstornoFarmaciaPopular();
        EXPECT_TRUE(driver.Finish());
    }
    // Types without clearing the field, so a caller relies on it being empty at that point, as it
    // is after a refused coupon.
    static void Digita(TFEstornoFarmacia* d, const QString& texto, Qt::Key tecla)
    {
        QLineEdit* campo = FindControl<QLineEdit>(d, QStringLiteral("NumCupom"));
        campo->setFocus();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(KeyTarget(d), tecla);
    }
    ProgramaFarmacia& Programa(bool aceita)
    {
        auto programa = std::make_unique<ProgramaFarmacia>(aceita);
        // The reference is taken before the move and stays good only while this object is the
        // installed one; do not use it after another call to Programa.
        ProgramaFarmacia& p = *programa;
        Contexto().InstalaFarmaciaPopular(std::move(programa));
        return p;
    }
    TestDatabase::Lidas Cancelado()
    {
        return banco.Le(QStringLiteral("FARMACIAPOPULARC"), {QStringLiteral("CANCELADO")});
    }

    SaleEnvironment ambiente;
    MessageScript mensagens;
    DmEstorno* dm_ = nullptr;
};

} // namespace

TEST_F(EstornoFarmacia, CupomCompletadoComZerosEstornadoEGravadoAntesDaMensagem)
{
    ProgramaFarmacia& programa = Programa(true);
    // The programme's text, then what the till left: the coupon and the programme's receivable.
    mensagens.Expect(
        QStringLiteral("Estorno realizando com Sucesso.\r\rAtenção...\rO estorno desfez a autorização do programa "
                       "Farmácia Popular, mas o cupom %1 não foi cancelado e o financeiro gerado para o "
                       "convênio do programa (a parcela do Ministério da Saúde) não foi cancelado.\rAvisar ao "
                       "setor financeiro; a devolução de mercadoria, se houver, é lançada na retaguarda.")
            .arg(QStringLiteral("000045")),
        mtInformacao);
    // Return only completes "45" to "000045" and leaves the dialog open; the F4 that follows
    // confirms it. The program must then receive the completed number, not the typed one.
    Estorna([](TFEstornoFarmacia* d) {
        Digita(d, QStringLiteral("45"), Qt::Key_Return);
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("NumCupom"))->text(), QStringLiteral("000045"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(programa.pedidos, QStringList{QStringLiteral("000045")});
    EXPECT_EQ(Cancelado(), (TestDatabase::Lidas{{"S"}}));
}

TEST_F(EstornoFarmacia, CupomInexistenteOuCanceladoEEscEsvaziaAntesDeFechar)
{
    ProgramaFarmacia& programa = Programa(true);
    // In order: 99 is not in the table, 46 is there but cancelled, and the last F4 finds the field
    // already emptied by the refusal of 46.
    mensagens.Expect(QStringLiteral("Número do Cupom inexistente."), mtInformacao)
        .Expect(QStringLiteral("Número do Cupom inexistente."), mtInformacao)
        .Expect(QStringLiteral("O Número do Cupom não pode ficar vazio."), mtAlerta);
    Estorna([](TFEstornoFarmacia* d) {
        QLineEdit* campo = FindControl<QLineEdit>(d, QStringLiteral("NumCupom"));
        Digita(d, QStringLiteral("99"), Qt::Key_Return);
        EXPECT_EQ(campo->text(), QString());
        EXPECT_EQ(d->focusWidget(), campo);
        Digita(d, QStringLiteral("46"), Qt::Key_F4); // cancelled already
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        // The first Esc only clears the typed 45 and the second one closes, so a single Esc with
        // text in the field must not end the dialog.
        Digita(d, QStringLiteral("45"), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(campo->text(), QString());
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    // No coupon was confirmed, so the outside program is not asked and the row keeps its "N".
    EXPECT_TRUE(programa.pedidos.isEmpty());
    EXPECT_EQ(Cancelado(), (TestDatabase::Lidas{{"N"}}));
}

TEST_F(EstornoFarmacia, RecusadoPeloProgramaOuCommitQueFalhaNaoMarcaOCupom)
{
    // First half: the program itself refuses, so the row must not be marked.
    Programa(false);
    Estorna([](TFEstornoFarmacia* d) { Digita(d, QStringLiteral("45"), Qt::Key_F4); });
    EXPECT_EQ(Cancelado(), (TestDatabase::Lidas{{"N"}}));

    Programa(true);
    // Second half: the program accepts but the commit throws. The row still reads "N" and no
    // transaction may be left open, which would otherwise hold up the next operation on this
    // connection.
    dm_->falhaNaConfirmacao = true;
    mensagens.Expect(QStringLiteral("Erro ao Gravar o Estorno. \rMotivo: lock conflict on no wait transaction"),
                     mtInformacao);
    Estorna([](TFEstornoFarmacia* d) { Digita(d, QStringLiteral("45"), Qt::Key_F4); });
    EXPECT_FALSE(dm_->TransacaoAtiva()) << "rolled back";
    EXPECT_EQ(Cancelado(), (TestDatabase::Lidas{{"N"}}));
}

TEST_F(EstornoFarmacia, SemClienteNoProcessoCriaUm)
{
    Contexto().InstalaFarmaciaPopular(nullptr);
    // The dialog gives no coupon, so the client checked below has to be created even when no
    // reversal follows.
    TRegistroDialogo dialogo(DialogosFechamento::InformaEstorno, [] { return QString(); });
    EstornoFarmaciaPopular();
    EXPECT_NE(FarmaciaPopular(), nullptr);
}
