// Several cards on one coupon by keys, on the whole till of CaixaTeclas with the scripted TEF
// client in place of the program's own: each card's row is committed when the network
// approves it and confirmed before the next card starts; the closing then prints every
// voucher and confirms the last card only after them. Leaving the card dialog with a card
// approved pays the rest in cash.
#include "CaixaTeclas.h"

#include "closing/encerramento/forms/Midia.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TefRoteiro.h"
#include "platform/WinIniFile.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// The scripted client, noting how many vouchers the paper held at each confirmation.
class TefCaixa : public TefRoteiro {
public:
    // Counts the vouchers on the printer's paper at the moment it is called. Optional: while it is
    // unset, each confirmation is noted as -1, which cannot be mistaken for a paper with no
    // voucher.
    std::function<int()> comprovantesNoPapel;
    // One entry per confirmation, in the order they were asked for, so {0, 2} reads as: none
    // printed at the first confirmation, two at the second.
    QList<int> comprovantesAoConfirmar;
    bool ConfirmaTransacaoTef(int indice) override
    {
        // The count is taken before the base client handles the confirmation, so it shows what was
        // on the paper when the till decided to confirm.
        comprovantesAoConfirmar << (comprovantesNoPapel ? comprovantesNoPapel() : -1);
        return TefRoteiro::ConfirmaTransacaoTef(indice);
    }
};

// The benefit-card client: every payment authorised, with a document of its own.
class Beneficio : public TCartaoNovartis {
public:
    QStringList pagamentos;
    bool PagamentoCartao(const QString& cupom, const QString& valor, const QString&) override
    {
        // Appended before the document number is built from the list's size, so the first payment
        // gets document 771 and the second 772.
        pagamentos << cupom + u' ' + valor;
        OperadorPagamento = QStringLiteral("TRNCENTRE");
        DocumentoPagamento = QStringLiteral("77%1").arg(pagamentos.size());
        return true;
    }
};

// The till set up for several cards per coupon, with the steps the tests share. Abre must come
// before tef(), PagaNoCartao or anything else that needs the scripted client. The object must stay
// where it is while that client is in use, because the voucher counter holds a pointer to it.
class CaixaCartoes {
public:
    CaixaCartoes()
    {
        // Written in the constructor, when the base folder already exists but the till has not
        // been opened, so both settings are in place before Abre starts the program on that
        // folder.
        plataforma::WinIniFile ini(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        ini.WriteString(QStringLiteral("TEF"), QStringLiteral("TIPOTEF"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TEF"), QStringLiteral("USAMULTIPLOSCARTOES"), QStringLiteral("S"));
    }

    // The till open, with the scripted client answering two approvals.
    void Abre()
    {
        caixa.Abre();
        auto tef = std::make_unique<TefCaixa>();
        // The plain pointer is taken before ownership moves to the context below; it is how the
        // tests still reach the client's journal and its voucher counts.
        tef_ = tef.get();
        Resposta primeira, segunda;
        primeira.documento = QStringLiteral("111111");
        primeira.comprovante = {QStringLiteral("COMPROVANTE TEF 1")};
        segunda.documento = QStringLiteral("222222");
        segunda.comprovante = {QStringLiteral("COMPROVANTE TEF 2")};
        tef->respostas = {primeira, segunda};
        // Each scripted answer has a single line with this text, so the number of matching paper
        // lines is the number of vouchers printed, provided each is printed once.
        tef->comprovantesNoPapel = [this] {
            return int(caixa.Impressora().Papel().filter(QStringLiteral("COMPROVANTE TEF")).size());
        };
        Contexto().InstalaTef(std::move(tef));
    }

    // The beans sold (8,49), F11, F8 and the card dialog moved by `cartoes`; waits for the
    // till to be free again.
    bool PagaNoCartao(const std::function<void(TFEncCartao*)>& cartoes,
                      const std::function<void(TFPdvEnc*)>& depois = {})
    {
        caixa.Vende(QStringLiteral("7891000000021"));
        if (!caixa.EsperaItens(1))
            return false;
        // The screens are modal and nest: F11 opens the closing screen, whose handler sends F8,
        // and the card dialog is served inside that key press. Both handlers must therefore be
        // registered before F11 is sent, and by the time F8 returns the card dialog has gone.
        ModalDriver driver;
        driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
            QTest::keyClick(KeyTarget(tela), Qt::Key_F8);
            if (depois && tela->isVisible())
                depois(tela);
            // A screen still open here would keep its modal loop running and the F11 key press
            // would not return. It is shut by force and noted in `aberta`, so the test fails
            // instead of hanging.
            if (tela->isVisible()) {
                aberta = QStringLiteral("closing screen still open");
                tela->reject();
            }
        });
        driver.Expect<TFEncCartao>([&](TFEncCartao* d) {
            cartoes(d);
            if (d->isVisible()) {
                aberta = QStringLiteral("card dialog still open");
                d->close();
            }
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        const bool agiu = driver.Finish();
        return agiu && aberta.isEmpty()
               && QTest::qWaitFor(
                   [&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!") && ProcUnic()->Livre(); },
                   kEsperaMs);
    }

    // The network's code, Enter, then F4: one card transaction.
    static void Cartao(TFEncCartao* d)
    {
        // The old text is selected first so that a second call replaces the code instead of adding
        // to it. F4 goes to whatever KeyTarget gives after Enter, as the focus may have left the
        // code box.
        auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("CodAdm"));
        codigo->setFocus();
        codigo->selectAll();
        QTest::keyClicks(codigo, kRede);
        QTest::keyClick(codigo, Qt::Key_Return);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    }
    // Needed only for a card that pays part of the coupon. Without it the dialog's own amount
    // stands, which after 5,00 of 8,49 is the remaining 3,49.
    static void Valor(TFEncCartao* d, double valor)
    {
        FindControl<TNumEdit>(d, QStringLiteral("VlrCartao"))->SetValue(valor);
    }

    // One string per row, the columns joined by a space in the order listed: section 0 is the
    // document key, 1 the coupon, 2 the identification. The tests take the first row as the first
    // card, which relies on its key sorting before the second card's.
    QStringList Cartoes() const
    {
        return Colunas(caixa.Consulta(QStringLiteral("select * from EncCartao order by CodDocto")),
                       {"CODDOCTO", "CUPOM", "IDENTIFICACAO", "VALOR", "DOCUMENTO", "CANCELADO"});
    }

    using Resposta = TefRoteiro::Resposta;
    CaixaTeclas caixa;
    // Stays empty while the screens close by keys alone; otherwise it holds the last note written
    // about a screen shut by force.
    QString aberta;
    TefCaixa& tef() const { return *tef_; }

private:
    // Not owned, and null until Abre has run; tef() dereferences it without a check.
    TefCaixa* tef_ = nullptr;
};

} // namespace

// The coupon of 8,49 is split into 5,00 and 3,49. The state is copied between the two cards,
// inside the dialog's handler, because after the closing it could no longer be told when the first
// row was written.
TEST(EncerramentoCartoes, DoisCartoesGravadosNaAprovacaoEConfirmadosDepoisDosComprovantes)
{
    CaixaCartoes t;
    ASSERT_NO_FATAL_FAILURE(t.Abre());
    const simecf::Estado antes = t.caixa.Impressora();
    QStringList depoisDoPrimeiro;
    QStringList diarioDoPrimeiro;
    ASSERT_TRUE(t.PagaNoCartao([&](TFEncCartao* d) {
        CaixaCartoes::Valor(d, 5.0);
        CaixaCartoes::Cartao(d);
        depoisDoPrimeiro = t.Cartoes();
        diarioDoPrimeiro = t.tef().diario;
        CaixaCartoes::Cartao(d);
    })) << t.aberta.toStdString()
        << t.caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    // The coupon takes the number after the printer's last document, padded to six digits as the
    // database keeps it: after 41 comes 000042.
    const QString coo = QStringLiteral("%1").arg(antes.coo + 1, 6, 10, QLatin1Char('0'));
    ASSERT_EQ(depoisDoPrimeiro.size(), 1) << "the first card's row is committed at its approval";
    // Execution and confirmation are both in the journal as soon as the first card's F4 returns,
    // with 3,49 still to pay.
    EXPECT_EQ(diarioDoPrimeiro.size(), 2) << diarioDoPrimeiro.join(u'|').toStdString();
    const QStringList diario = t.tef().diario;
    ASSERT_EQ(diario.size(), 4) << diario.join(u'|').toStdString();
    EXPECT_TRUE(diario[0].startsWith(QStringLiteral("Executa(9, "))
                && diario[0].endsWith(coo + QStringLiteral(", 5.00)")))
        << diario[0].toStdString();
    EXPECT_EQ(diario[1], QStringLiteral("Confirma(9)")) << "the first card is confirmed before the second starts";
    EXPECT_TRUE(diario[2].endsWith(coo + QStringLiteral(", 3.49)"))) << diario[2].toStdString();
    EXPECT_EQ(diario[3], QStringLiteral("Confirma(9)"));
    EXPECT_EQ(t.tef().comprovantesAoConfirmar, (QList<int>{0, 2})) << "the last card waits for both vouchers";

    const simecf::Estado depois = t.caixa.Impressora();
    // This counter goes up by one for each voucher, so two cards on one coupon add two.
    EXPECT_EQ(depois.cdc, antes.cdc + 2);
    const QStringList cartoes = t.Cartoes();
    ASSERT_EQ(cartoes.size(), 2) << cartoes.join(u'|').toStdString();
    EXPECT_EQ(cartoes[0], depoisDoPrimeiro[0]) << "the closing writes no second row";
    // The document key: the PDV and the coupon, and "1" before it for the second card.
    const QString chave = cartoes[0].section(u' ', 0, 0);
    EXPECT_TRUE(chave.endsWith(coo) && chave.size() > coo.size()) << cartoes[0].toStdString();
    EXPECT_EQ(cartoes[1].section(u' ', 0, 0), u'1' + chave);
    EXPECT_EQ(cartoes[0].section(u' ', 1, 1), coo);
    // Value, document and cancelled flag. The value is compared as text, with a decimal comma and
    // no trailing zeros: 5,00 reads "5" and the other card "3,49".
    EXPECT_TRUE(cartoes[0].endsWith(QStringLiteral(" 5 111111 N"))) << cartoes[0].toStdString();
    EXPECT_TRUE(cartoes[1].endsWith(QStringLiteral(" 3,49 222222 N"))) << cartoes[1].toStdString();
}

// Esc with one card approved: Sim goes back to the network; Não pays the rest in cash and
// closes the coupon once, the card kept.
TEST(EncerramentoCartoes, SairComUmCartaoPagaORestoEmDinheiro)
{
    const QString pergunta =
        QStringLiteral("- Se você abandonar esta função o sistema irá finalizar a venda, \rpagando o "
                       "valor restante com a forma de pagamento DINHEIRO.\r- Deseja informar valor "
                       "restante?");
    CaixaCartoes t;
    ASSERT_NO_FATAL_FAILURE(t.Abre());
    const simecf::Estado antes = t.caixa.Impressora();
    // The same question is expected twice and answered in this order, Sim and then Não, matching
    // the two Esc presses below.
    t.caixa.mensagens.Expect(pergunta, mtConfirmacao, mbSimNao, mrSim).Expect(pergunta, mtConfirmacao, mbSimNao, mrNao);
    bool abertoDepoisDoSim = false;
    ASSERT_TRUE(t.PagaNoCartao([&](TFEncCartao* d) {
        CaixaCartoes::Valor(d, 5.0);
        CaixaCartoes::Cartao(d);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        // Read between the two Esc presses, since the second one ends the dialog.
        abertoDepoisDoSim = d->isVisible();
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    })) << t.aberta.toStdString()
        << t.caixa.Diagnostico();

    EXPECT_TRUE(abertoDepoisDoSim);
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    const simecf::Estado depois = t.caixa.Impressora();
    // The cash part adds no document of its own, so only the coupon and the card's voucher move
    // the number.
    EXPECT_EQ(depois.coo - antes.coo, 2) << "the coupon and its one voucher";
    EXPECT_EQ(depois.cdc, antes.cdc + 1);
    EXPECT_EQ(t.tef().diario.size(), 2) << t.tef().diario.join(u'|').toStdString();
    // value(1) gives an empty string when the journal is too short, so a wrong size, which does
    // not stop the test, cannot turn into an access past the end.
    EXPECT_EQ(t.tef().diario.value(1), QStringLiteral("Confirma(9)"));
    const QStringList cartoes = t.Cartoes();
    ASSERT_EQ(cartoes.size(), 1) << cartoes.join(u'|').toStdString();
    EXPECT_TRUE(cartoes[0].endsWith(QStringLiteral(" 5 111111 N"))) << cartoes[0].toStdString();
}

// The media question given up with Esc after Não: nothing is finalised and the card stays in
// the sale; the next F12, the question answered, closes the coupon with that card and the
// rest in cash.
TEST(EncerramentoCartoes, EscNaMidiaDeixaOCupomAbertoComOCartao)
{
    CaixaCartoes t;
    ASSERT_NO_FATAL_FAILURE(t.Abre());
    ParamsEcf()->ParaTlm.PedirMidiaPDV = true;
    const simecf::Estado antes = t.caixa.Impressora();
    t.caixa.mensagens.ExpectMatching(QStringLiteral("Deseja informar valor restante"), mtConfirmacao, mbSimNao, mrNao);
    t.caixa.Vende(QStringLiteral("7891000000021"));
    ASSERT_TRUE(t.caixa.EsperaItens(1));
    // -1 marks a handler that never got as far as reading the counts, which a 0 would hide.
    int comprovantesDepoisDoEsc = -1;
    int cartoesDepoisDoEsc = -1;
    QString aberta;
    ModalDriver driver;
    // This handler stays active while the other three run. F8 brings the card dialog and then the
    // first media question, given up with Esc; only then are the counts read. F12 brings the
    // second media question, answered with F4.
    driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
        QTest::keyClick(KeyTarget(tela), Qt::Key_F8);
        comprovantesDepoisDoEsc = t.caixa.Impressora().cdc - antes.cdc;
        // Counted in the sale held in memory, not in EncCartao, because the next F12 closes the
        // coupon from there.
        cartoesDepoisDoEsc = ImpressoraFiscal()->Encerramento()->GetCartoes()->Count();
        if (tela->isVisible())
            QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
        if (tela->isVisible()) {
            aberta = QStringLiteral("closing screen still open");
            tela->reject();
        }
    });
    driver.Expect<TFEncCartao>([&](TFEncCartao* d) {
        CaixaCartoes::Valor(d, 5.0);
        CaixaCartoes::Cartao(d);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        if (d->isVisible()) {
            aberta = QStringLiteral("card dialog still open");
            d->close();
        }
    });
    // Two expectations for the same form, used in the order they are registered: the first gives
    // up the question, the second answers it.
    driver.Expect<TFMidia>([](TFMidia* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); });
    driver.Expect<TFMidia>([](TFMidia* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F4); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    ASSERT_TRUE(driver.Finish()) << t.caixa.Diagnostico();
    ASSERT_TRUE(aberta.isEmpty()) << aberta.toStdString() << t.caixa.Diagnostico();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return t.caixa.Informacao() == QStringLiteral("Caixa Livre!") && ProcUnic()->Livre(); }, kEsperaMs))
        << t.caixa.Diagnostico();

    EXPECT_EQ(comprovantesDepoisDoEsc, 0) << "nothing finalised";
    EXPECT_EQ(cartoesDepoisDoEsc, 1) << "the card kept";
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(t.caixa.Impressora().cdc, antes.cdc + 1);
    // One execution and one confirmation in all: the second attempt at closing reuses the approved
    // card and does not charge it again.
    EXPECT_EQ(t.tef().diario.size(), 2) << t.tef().diario.join(u'|').toStdString();
    const QStringList cartoes = t.Cartoes();
    ASSERT_EQ(cartoes.size(), 1) << cartoes.join(u'|').toStdString();
    EXPECT_TRUE(cartoes[0].endsWith(QStringLiteral(" 5 111111 N"))) << cartoes[0].toStdString();
}

// Two benefit-card payments on one coupon: neither has a TEF identification, each row takes
// one of its own, and both are committed with the coupon.
TEST(EncerramentoCartoes, DoisCartoesTrnCentreDuasLinhas)
{
    CaixaCartoes t;
    ConexaoEm(t.caixa.pasta)->ExecutaDireto(QStringLiteral("update CartCon set Bandeira = '4' where Codigo = '0001'"));
    ASSERT_NO_FATAL_FAILURE(t.Abre());
    ParamsEcf()->ParamEcf.UsaCartaoNovartis = true;
    auto beneficio = std::make_unique<Beneficio>();
    // The reference is taken before ownership passes to ControlePDV, so the payments can still be
    // read at the end.
    Beneficio& b = *beneficio;
    ControlePDV()->DefineCartaoNovartisPagamento(std::move(beneficio));
    t.caixa.mensagens.Expect(QStringLiteral("Pagamento TrnCentre Autorizado!"), mtInformacao)
        .Expect(QStringLiteral("Pagamento TrnCentre Autorizado!"), mtInformacao);
    ASSERT_TRUE(t.PagaNoCartao([&](TFEncCartao* d) {
        CaixaCartoes::Valor(d, 5.0);
        CaixaCartoes::Cartao(d);
        // No value is set for the second payment, so it takes what is left, 3,49.
        CaixaCartoes::Cartao(d);
    })) << t.aberta.toStdString()
        << t.caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(b.pagamentos.size(), 2) << b.pagamentos.join(u'|').toStdString();
    // Neither payment may reach the scripted TEF client; its journal would show it.
    EXPECT_TRUE(t.tef().diario.isEmpty()) << t.tef().diario.join(u'|').toStdString();
    const QStringList cartoes = t.Cartoes();
    ASSERT_EQ(cartoes.size(), 2) << cartoes.join(u'|').toStdString();
    // The document numbers 771 and 772 come from Beneficio, which shows that each row kept the
    // answer of its own payment.
    EXPECT_TRUE(cartoes[0].endsWith(QStringLiteral(" 5 771 N"))) << cartoes[0].toStdString();
    EXPECT_TRUE(cartoes[1].endsWith(QStringLiteral(" 3,49 772 N"))) << cartoes[1].toStdString();
    EXPECT_NE(cartoes[0].section(u' ', 2, 2), cartoes[1].section(u' ', 2, 2)) << "an identification each";
}
