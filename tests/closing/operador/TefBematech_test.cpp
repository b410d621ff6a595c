// The TEF administrative and cancellation dialogs over the Bematech stand-in, the simulated
// printer and a fresh embedded database: the receipt is printed as a management report
// and registered with its counters, the card row is marked cancelled only after the network
// confirmed, and a coupon's second card is still listed afterwards.
#include "closing/CaixaBematechTeste.h"

#include "core/config/StatusLivre.h"
#include "core/interfaces/ClassTef.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TefRoteiro.h"
#include "services/forms/AdminTef.h"
#include "services/forms/CancTef.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

namespace {

using Linhas = TestDatabase::Lidas;

// Replaces the dialogs' waiting with an immediate return, so the tests do not spend real time on
// pauses.
class SemPausa : public ITemporizadorEspera {
public:
    void Aguarda(int) override {}
};

// Builds a card row of coupon 000123, not cancelled. The identification, value and document vary
// so that two cards of the same coupon can be told apart in the database and in the journal.
TestDatabase::Linha CartaoDoCupom(const char* identificacao, double valor, const char* documento)
{
    return {{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
            {QStringLiteral("Pdv"), QStringLiteral("0001")},
            {QStringLiteral("Cupom"), QStringLiteral("000123")},
            {QStringLiteral("Identificacao"), QLatin1String(identificacao)},
            {QStringLiteral("Convenio"), QStringLiteral("0001")},
            {QStringLiteral("Valor"), valor},
            {QStringLiteral("NomeRede"), QStringLiteral("REDECARD")},
            {QStringLiteral("Documento"), QLatin1String(documento)},
            {QStringLiteral("Data"), QDate(2024, 3, 14)},
            {QStringLiteral("Hora"), QStringLiteral("18:30:00")},
            {QStringLiteral("Cancelado"), QStringLiteral("N")}};
}

// Prepares the terminal, a card agreement and a scripted TEF client on top of the base fixture,
// then offers helpers that open a dialog, type in it and read the card rows back. The client
// belongs to the context; the fixture keeps only a pointer.
class TefBematech : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use ctx and banco.
        CaixaBematechTeste::SetUp();
        ctx.params().LocalConfig.CODEMPRESA = QStringLiteral("01");
        ctx.params().LocalConfig.PDV = QStringLiteral("1");
        ctx.params().Tef.TIPOTEF = 1;
        ctx.params().Tef.USAGERENCDIAL = true;
        // The agreement's code 0001 is the one the card rows carry in Convenio and the one typed
        // in the administrative dialog.
        banco.Insere(QStringLiteral("CartCon"), {{{QStringLiteral("Codigo"), QStringLiteral("0001")},
                                                  {QStringLiteral("Nome"), QStringLiteral("REDE CREDITO")},
                                                  {QStringLiteral("Bandeira"), QStringLiteral("1")},
                                                  {QStringLiteral("Desativado"), QStringLiteral("N")}}});
        auto tef = std::make_unique<TefRoteiro>();
        // Two receipt lines; the tests look for the second on paper, which shows that printing
        // went past the first.
        tef->comprovanteFuncao = {QStringLiteral("COMPROVANTE TEF"), QStringLiteral("VIA DO CLIENTE")};
        tef_ = tef.get();
        Contexto().InstalaTef(std::move(tef));
    }

    TefRoteiro& tef() const { return *tef_; }

    // Runs a dialog modally with the given action. Esc is sent only if the action left it open, so
    // exec returns in both cases and no key goes to a closed window.
    template <class D> void Abre(D& dialogo, const std::function<void(D*)>& acao)
    {
        ModalDriver driver;
        driver.Expect<D>([&](D* d) {
            acao(d);
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        dialogo.exec();
        EXPECT_TRUE(driver.Finish());
    }
    static void Digita(QWidget* d, const char* campo, const QString& texto)
    {
        auto* e = FindControl<QLineEdit>(d, QLatin1String(campo));
        e->setFocus();
        // Selecting the present text makes the typed keys replace it instead of being added to it.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // The coupon typed and left with Enter: the rows the grid lists.
    static int Carrega(TFCancTEF* d, const QString& cupom)
    {
        Digita(d, "Cupom", cupom);
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        return FindControl<QTableWidget>(d, QStringLiteral("GridCartoes"))->rowCount();
    }
    Linhas Cartoes()
    {
        return banco.Le(QStringLiteral("EncCartao"), {QStringLiteral("Identificacao"), QStringLiteral("Cancelado")});
    }

private:
    TefRoteiro* tef_ = nullptr;
};

} // namespace

// An approved administrative function: its receipt on paper as a management report, the
// report's row with the printer's counters, then the confirmation.
TEST_F(TefBematech, AdministrativoImprimeRelatorioRegistradoEConfirma)
{
    // Counters before the operation, since the test checks how far they move and not fixed values.
    const simecf::Estado antes = Estado();
    TFAdminTEF dialogo(TFuncaoTef::Tipo::Administrativa, std::make_unique<SemPausa>());
    Abre<TFAdminTEF>(dialogo, [](TFAdminTEF* d) {
        Digita(d, "CodAdm", QStringLiteral("0001"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    const simecf::Estado depois = Estado();
    // Asserted before the entries are read by index, so a shorter journal ends the test with its
    // contents shown.
    ASSERT_EQ(tef().diario.size(), 2) << tef().diario.join(u'|').toStdString();
    EXPECT_TRUE(tef().diario[0].startsWith(QStringLiteral("Administrativo(1, ")));
    EXPECT_EQ(tef().diario[1], QStringLiteral("Confirma(1)"));
    EXPECT_FALSE(Documento(QStringLiteral("RG")).filter(QStringLiteral("VIA DO CLIENTE")).isEmpty())
        << Documento(QStringLiteral("RG")).join(u'\n').toStdString();
    EXPECT_EQ(depois.grg, antes.grg + 1);
    // The registered row must carry the printer's counters as they stand after the report.
    // Comparing the whole list also rules out a second row.
    EXPECT_EQ(Documentos(), (Linhas{{std::to_string(depois.coo), std::to_string(depois.gnf), std::to_string(depois.grg),
                                     "0", "RG", "15/03/2024", "10:00:00"}}));
}

// Coupon 123 paid with two cards: the first is cancelled at the network, its receipt printed,
// the cancellation confirmed and only then its row marked; reopening lists the second.
TEST_F(TefBematech, CancelamentoMarcaOPrimeiroCartaoEDepoisListaOSegundo)
{
    banco.Insere(QStringLiteral("EncCartao"),
                 {CartaoDoCupom("0000000007", 60.0, "000111"), CartaoDoCupom("0000000008", 40.0, "000222")});
    // Declared before the receiver that fills it; the receiver is put back after the dialog closes
    // because it refers to this local list.
    QStringList status;
    const ReceptorStatusLivre anterior = DefineReceptorStatusLivre([&](const QString& t) { status << t; });
    QString cupom;
    int linhas = 0;
    Linhas durante;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    bool abertoNoMeio = false;
    TFCancTEF dialogo(std::make_unique<SemPausa>());
    // Runs while the client is handling the cancellation, the only moment when the wait cursor,
    // the ignored Esc and the still unmarked rows can be seen.
    tef().duranteTransacao = [&] {
        cursor = dialogo.cursor().shape();
        QTest::keyClick(KeyTarget(&dialogo), Qt::Key_Escape);
        abertoNoMeio = dialogo.isVisible();
        // Read from the database in the middle of the operation, to compare with the same query
        // after the confirmation.
        durante = Cartoes();
    };
    Abre<TFCancTEF>(dialogo, [&](TFCancTEF* d) {
        // Enter in the coupon field loads the grid; the typed "123" is completed to "000123", the
        // form stored in the card rows.
        linhas = Carrega(d, QStringLiteral("123"));
        cupom = FindControl<QLineEdit>(d, QStringLiteral("Cupom"))->text();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    DefineReceptorStatusLivre(anterior);
    // The hook refers to this test's dialog and locals, so it is removed once the first
    // cancellation is over.
    tef().duranteTransacao = {};

    EXPECT_EQ(cupom, QStringLiteral("000123"));
    EXPECT_EQ(linhas, 2);
    // Traces the first card through to the network call: 60.0 is sent as "60.00" and the date
    // 14/03/2024 as "14032024". The confirmation comes second, and no entry for the other card may
    // appear.
    EXPECT_EQ(tef().diario,
              (QStringList{"Cancela(1, 0000000007, 60.00, REDECARD, 000111, 14032024, 18:30:00)", "Confirma(1)"}));
    EXPECT_EQ(status, QStringList{QStringLiteral("Cancelamento de TEF")});
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_TRUE(abertoNoMeio) << "Esc does nothing while the cancellation runs";
    EXPECT_EQ(durante, (Linhas{{"0000000007", "N"}, {"0000000008", "N"}})) << "marked only after the confirmation";
    // Only the row of the cancelled card changes to "S"; the other card of the same coupon must
    // keep "N".
    EXPECT_EQ(Cartoes(), (Linhas{{"0000000007", "S"}, {"0000000008", "N"}}));
    EXPECT_FALSE(Documento(QStringLiteral("RG")).filter(QStringLiteral("VIA DO CLIENTE")).isEmpty())
        << Documento(QStringLiteral("RG")).join(u'\n').toStdString();

    TFCancTEF outro(std::make_unique<SemPausa>());
    int restantes = 0;
    Abre<TFCancTEF>(outro, [&](TFCancTEF* d) { restantes = Carrega(d, QStringLiteral("123")); });
    // Of the two rows, the one marked "S" is no longer listed, which leaves one card to cancel.
    EXPECT_EQ(restantes, 1);
}

// The database answers an empty list for a coupon without card rows: nothing is sent.
TEST_F(TefBematech, CupomSemCartoesNaoChegaAoTef)
{
    ctx.mensagens.Expect(QStringLiteral("Cupom não localizado ou não finalizado com TEF."), mtAlerta);
    TFCancTEF dialogo(std::make_unique<SemPausa>());
    Abre<TFCancTEF>(dialogo, [](TFCancTEF* d) {
        Digita(d, "Cupom", QStringLiteral("9"));
        // F4 is pressed straight after typing, without Enter, so the coupon has not been loaded by
        // an earlier step.
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    // The alert alone would not prove that the operation stopped; the empty journal and the empty
    // document register show that neither the network nor the printer was used.
    EXPECT_TRUE(tef().diario.isEmpty());
    EXPECT_TRUE(Documentos().empty());
}
