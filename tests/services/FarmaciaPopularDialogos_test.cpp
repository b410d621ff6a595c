// The Farmácia Popular dialogs: the patient's and the dose's checks (rules and windows
// driven by keys, strict messages) and the review of an authorisation item by item.
#include "FarmaciaPopularTeste.h"
#include "harness/DigitaCampo.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/PortaTelaVazia.h"
#include "harness/ScriptedPrinter.h"
#include "services/ConfereAutorizacao.h"
#include "services/RegrasFarmaciaPopular.h"
#include "services/forms/InfPaciente.h"
#include "services/forms/Posologia.h"

#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace farmaciapopular;

namespace {

// Prescription dates are judged against this movement date and not against the clock, so the tests
// give the same result on any day.
const QDate kMovimento(2024, 3, 15);
// Its check digits hold: the weighted sum of the first nine digits is 295, and 2950 mod 11 = 2;
// with that 2 included the sum is 347, and 3470 mod 11 = 5. The table below breaks it by changing
// the last digit to 6.
const QString kCpfValido = QStringLiteral("529.982.247-25");

// The state lookup knows just SP and RJ, in capitals. A typed "sp" passes only because the rules
// put it in capitals before asking.
RegrasPaciente RegrasSpRj()
{
    return RegrasPaciente(kMovimento,
                          [](const QString& uf) { return uf == QLatin1String("SP") || uf == QLatin1String("RJ"); });
}

} // namespace

// The checks run in the order CPF, CRM, date, UF, and the first failure is the one returned. Some
// rows break several fields at once to pin that order: an empty CPF wins over a zero CRM, and an
// empty date wins over an empty UF.
TEST(RegrasFarmaciaPopular, ChecagensDoPacienteNaOrdem)
{
    SaleEnvironment amb; // the shared routines validate the CPF
    // An empty `campo` marks a row that must pass. `esvazia` says whether the dialog should clear
    // the field: true for a bad CPF, a future date or an unknown UF, false for empty fields, a
    // zero CRM and an impossible date such as 31/02.
    const struct {
        const char* nome;
        DadosPaciente dados;
        std::optional<CampoPaciente> campo;
        QString mensagem;
        bool esvazia;
    } casos[] = {
        {"tudo certo",
         {kCpfValido, QStringLiteral("123456"), QStringLiteral("sp"), QStringLiteral("15/03/2024")},
         {},
         {},
         false},
        {"cpf vazio",
         {QStringLiteral("   .   .   -  "), QStringLiteral("0"), {}, {}},
         CampoPaciente::Cpf,
         QStringLiteral("O CPF do Paciente não pode ficar vazio."),
         false},
        {"cpf digitos iguais",
         {QStringLiteral("111.111.111-11"), QStringLiteral("1"), QStringLiteral("SP"), QStringLiteral("01/01/2024")},
         CampoPaciente::Cpf,
         QStringLiteral("O CPF do Paciente é inválido."),
         true},
        {"cpf digito errado",
         {QStringLiteral("529.982.247-26"), QStringLiteral("1"), QStringLiteral("SP"), QStringLiteral("01/01/2024")},
         CampoPaciente::Cpf,
         QStringLiteral("O CPF do Paciente é inválido."),
         true},
        {"crm zero",
         {kCpfValido, QStringLiteral("0"), QStringLiteral("SP"), QStringLiteral("01/01/2024")},
         CampoPaciente::Crm,
         QStringLiteral("O CRM do Médico não pode ser zero."),
         false},
        {"data antes da uf",
         {kCpfValido, QStringLiteral("1"), {}, QStringLiteral("  /  /    ")},
         CampoPaciente::Data,
         QStringLiteral("A Data de Prescrição não pode ficar vazia."),
         false},
        {"data invalida",
         {kCpfValido, QStringLiteral("1"), QStringLiteral("SP"), QStringLiteral("31/02/2024")},
         CampoPaciente::Data,
         QStringLiteral("A Data de Prescrição digitada é inválida."),
         false},
        {"dia seguinte ao movimento",
         {kCpfValido, QStringLiteral("1"), QStringLiteral("SP"), QStringLiteral("16/03/2024")},
         CampoPaciente::Data,
         QStringLiteral("A Data de Prescrição não pode ser maior que a data atual."),
         true},
        {"uf vazia",
         {kCpfValido, QStringLiteral("1"), QStringLiteral("  "), QStringLiteral("15/03/2024")},
         CampoPaciente::Uf,
         QStringLiteral("A UF não pode ficar vazia."),
         false},
        {"uf fora da tabela",
         {kCpfValido, QStringLiteral("1"), QStringLiteral("XX"), QStringLiteral("15/03/2024")},
         CampoPaciente::Uf,
         QStringLiteral("A UF digitada é inválida."),
         true},
    };
    const RegrasPaciente regras = RegrasSpRj();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The check works on its own copy, because the row of the table is const.
        DadosPaciente dados = c.dados;
        const auto falha = regras.VerificaTudo(dados);
        // An ASSERT, since the lines below dereference both optionals and need them to agree.
        ASSERT_EQ(falha.has_value(), c.campo.has_value());
        if (!falha)
            continue;
        EXPECT_EQ(falha->campo, *c.campo);
        EXPECT_EQ(falha->mensagem, c.mensagem);
        EXPECT_EQ(falha->esvazia, c.esvazia);
    }
    // The boundary: the 15th is the movement date and passes, while the row above with the 16th is
    // refused.
    QString data = QStringLiteral("15/03/2024");
    EXPECT_FALSE(regras.VerificaData(data).has_value()) << "the movement date itself is accepted";
    // The movement date arrives with a two-digit year, and 24 has to be read as 2024.
    EXPECT_EQ(DataMovimento(QStringLiteral("15/03/24")), kMovimento);
}

// Both rules compare the numbers themselves, not the rounded texts the windows show.
TEST(RegrasFarmaciaPopular, PosologiaEDecisaoPorNumeros)
{
    // Both ends are allowed: a dose equal to the quantity requested, and a dose of zero.
    EXPECT_FALSE(VerificaPosologia(3, 3.0).has_value());
    EXPECT_FALSE(VerificaPosologia(0, 3.0).has_value());
    EXPECT_EQ(VerificaPosologia(4, 3.0),
              QStringLiteral("O valor da posologia não pode ser maior que a quantidade solicitada."));
    EXPECT_EQ(VerificaPosologia(-1, 3.0), QStringLiteral("O valor da posologia não pode ser menor que zero."));
    // The dose is whole but the quantity may be fractional: 2 is more than 1.5 and is refused,
    // although 1.5 is displayed as 02.
    EXPECT_EQ(VerificaPosologia(2, 1.5),
              QStringLiteral("O valor da posologia não pode ser maior que a quantidade solicitada."));

    // Nothing authorised asks about cancelling, less than requested asks about the quantity, and
    // the same or more is accepted. In the last row 0.0001 already counts as nothing, so it is not
    // treated as a partial authorisation.
    const struct {
        double solicitada, autorizada;
        DecisaoItem decisao;
    } casos[] = {
        {2, 0, DecisaoItem::PerguntaCancelamento},
        {3, 3, DecisaoItem::Autorizado},
        {3, 4, DecisaoItem::Autorizado},
        {3, 2, DecisaoItem::PerguntaQuantidade},
        // Both show "01" through the window's mask: the numbers still differ.
        {1.4, 1, DecisaoItem::PerguntaQuantidade},
        {1.5, 1.5, DecisaoItem::Autorizado},
        {0.0004, 0.0001, DecisaoItem::PerguntaCancelamento},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.solicitada << " " << c.autorizada);
        EXPECT_EQ(DecideItem(c.solicitada, c.autorizada), c.decisao);
    }
}

namespace {

// Each test types into a real dialog through Executa. Confirmed data ends up in `cliente`, where
// the test reads it.
class DialogoPaciente : public ::testing::Test {
protected:
    // Runs the dialog with the action inside it; true when confirmed.
    bool Executa(const std::function<void(TFInfPaciente*)>& acao)
    {
        ModalDriver driver;
        driver.Expect<TFInfPaciente>([&](TFInfPaciente* d) {
            acao(d);
            // Ends a dialog the action left open. It uses done() because Esc may only clear the
            // fields the first time and leave the window up.
            if (d->isVisible())
                d->done(QDialog::Rejected);
        });
        TFInfPaciente dialogo(RegrasSpRj());
        const bool ok = dialogo.InformaPaciente(cliente);
        EXPECT_TRUE(driver.Finish());
        return ok;
    }
    static QLineEdit* Campo(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QString::fromLatin1(nome));
    }
    static void Digita(QWidget* d, const char* nome, const QString& texto) { DigitaCampo(d, nome, texto); }

    // Declared before the client, so the environment is built first and destroyed last.
    SaleEnvironment amb;
    TFarmaciaPopular cliente;
};

} // namespace

// The script has no expected message, so every check must pass in silence. What is stored is the
// normalised form: the mask's punctuation in the CPF and the date, the CRM without its leading
// zeros and the UF in capitals.
TEST_F(DialogoPaciente, ConfirmadoPreencheOCliente)
{
    MessageScript script;
    EXPECT_TRUE(Executa([](TFInfPaciente* d) {
        Digita(d, "EdtCpfPaciente", QStringLiteral("52998224725"));
        Digita(d, "EdtCrmMedico", QStringLiteral("00123456"));
        Digita(d, "EdtUF", QStringLiteral("sp"));
        Digita(d, "EdtDataPrescricao", QStringLiteral("15032024"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    }));
    EXPECT_EQ(cliente.CpfPaciente, kCpfValido);
    EXPECT_EQ(cliente.CrmMedico, QStringLiteral("123456"));
    EXPECT_EQ(cliente.Uf, QStringLiteral("SP"));
    EXPECT_EQ(cliente.DataReceita, QStringLiteral("15/03/2024"));
}

// The same rules are applied at two moments: to one field when Enter leaves it, and to all of them
// when F4 tries to confirm. Either failure clears the offending field and puts the focus back on
// it.
TEST_F(DialogoPaciente, ChecagemAoSairComEnterEsvaziaEFoca)
{
    MessageScript script;
    // The order matters: the date's message comes from leaving the field, the CPF's from the later
    // F4.
    script.Expect(QStringLiteral("A Data de Prescrição não pode ser maior que a data atual."), mtInformacao)
        .Expect(QStringLiteral("O CPF do Paciente é inválido."), mtInformacao);
    EXPECT_FALSE(Executa([](TFInfPaciente* d) {
        Digita(d, "EdtDataPrescricao", QStringLiteral("16032024"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(SoDigitosMascara(Campo(d, "EdtDataPrescricao")->text()), QString());
        EXPECT_EQ(d->focusWidget(), Campo(d, "EdtDataPrescricao"));
        // The date is empty again by now, but the CPF is checked first, so its message is the one
        // that appears.
        Digita(d, "EdtCpfPaciente", QStringLiteral("11111111111"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        EXPECT_EQ(SoDigitosMascara(Campo(d, "EdtCpfPaciente")->text()), QString());
        EXPECT_EQ(d->focusWidget(), Campo(d, "EdtCpfPaciente"));
        // F5 must not confirm. If it left the window open, the helper would reject it, and the
        // result is false either way.
        QTest::keyClick(KeyTarget(d), Qt::Key_F5);
    }));
}

// The first Esc clears the form and returns the focus to the CPF; the second finds nothing to
// clear and closes.
TEST_F(DialogoPaciente, EscEsvaziaAntesDeFechar)
{
    MessageScript script;
    EXPECT_FALSE(Executa([](TFInfPaciente* d) {
        Digita(d, "EdtUF", QStringLiteral("SP"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Campo(d, "EdtUF")->text(), QString());
        // The CRM is a number field, so its cleared state is 0 and not an empty text.
        EXPECT_EQ(Campo(d, "EdtCrmMedico")->text(), QStringLiteral("0"));
        EXPECT_EQ(d->focusWidget(), Campo(d, "EdtCpfPaciente"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    }));
}

namespace {

// Types the dose, then each key in turn while the dialog is open.
int Posologia(double solicitada, const QString& dose, std::vector<Qt::Key> teclas, QString* final = nullptr)
{
    ModalDriver driver;
    driver.Expect<TFPosologia>([&](TFPosologia* d) {
        auto* campo = FindControl<TNumEdit>(d, QStringLiteral("EdtPosologia"));
        QTest::keyClicks(campo, dose);
        // Visibility is tested before each key, because an earlier one may have closed the dialog.
        for (Qt::Key tecla : teclas)
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), tecla);
        // The dose is read while the dialog still exists, as the control goes away with it.
        if (final)
            *final = QString::number(campo->Value());
        // A dialog that was not confirmed returns -1. It cannot be 0, since zero is a valid dose.
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
    TFPosologia dialogo(QStringLiteral("CX/DIA"), QStringLiteral("789"), QStringLiteral("REMÉDIO"), solicitada);
    const int r = dialogo.InformaPosologia();
    EXPECT_TRUE(driver.Finish());
    return r;
}

} // namespace

// A dose up to the quantity requested is confirmed. A larger one is reported and put back to zero
// with the dialog still open.
TEST(DialogoPosologia, LimitadaPelaQuantidadeSolicitada)
{
    SaleEnvironment amb;
    MessageScript script;
    EXPECT_EQ(Posologia(3, QStringLiteral("3"), {Qt::Key_F4}), 3);
    // Expected only now, after the dose of 3 for a quantity of 3 has gone through without a
    // message.
    script.Expect(QStringLiteral("O valor da posologia não pode ser maior que a quantidade solicitada."), mtAlerta);
    QString final;
    EXPECT_EQ(Posologia(3, QStringLiteral("4"), {Qt::Key_Return}, &final), -1);
    EXPECT_EQ(final, QStringLiteral("0"));
    // Settles the expected alert here, so the Esc and F5 runs that follow must show none.
    script.VerifyAndClear();
    // Esc takes the dose back to 0, a second Esc cancels.
    EXPECT_EQ(Posologia(3, QStringLiteral("2"), {Qt::Key_Escape}, &final), -1);
    EXPECT_EQ(final, QStringLiteral("0"));
    EXPECT_EQ(Posologia(3, QStringLiteral("2"), {Qt::Key_Escape, Qt::Key_Escape}), -1);
    EXPECT_EQ(Posologia(3, QStringLiteral("2"), {Qt::Key_F5}), -1);
}

namespace {

// Stands in for the review window and keeps what it is told to show, so the tests can check the
// texts without a real form.
class JanelaGravada : public IJanelaConferencia {
public:
    void MostraAutorizacao(const QString& numero, const QString& paciente) override
    {
        autorizacao = numero + QLatin1Char('/') + paciente;
    }
    // Each display is stored as its own entry, so an item shown, changed and shown again leaves
    // both versions to compare.
    void MostraItem(const TextosConferencia& t) override { itens.push_back(t); }
    void MostraNovamente() override { ++mostrada; }
    QString autorizacao;
    std::vector<TextosConferencia> itens;
    int mostrada = 0;
};

// The sale screen's entry of a code: a new item of that code and quantity, or nothing
// (no stock).
class TelaRegistro : public PortaTelaVazia {
public:
    explicit TelaRegistro(SaleEnvironment& amb) : amb_(amb) {}
    void RegistraProduto(const QString& codigo, std::optional<double> quantidade) override
    {
        // Noted before the stock is considered, so a refused entry is recorded too. Code 1 with
        // quantity 2 gives "1x2".
        entradas << codigo + QLatin1Char('x') + QString::number(quantidade.value_or(0));
        // The call returns nothing: without stock the queue simply does not grow, and that is all
        // a caller can see of the refusal.
        if (!semEstoque)
            amb_.Enfileira(codigo, quantidade.value_or(1), preco);
    }
    QStringList entradas;
    bool semEstoque = false;
    double preco = 10.0;

private:
    SaleEnvironment& amb_;
};

// The coupon is open on a scripted printer that already printed every item queued, so a
// cancellation shows on its paper.
class Revisao : public ::testing::Test {
protected:
    // Ownership of the printer goes to the environment, while `p` keeps a plain pointer for
    // reading its paper later.
    static std::unique_ptr<TZuvImp> Impressora(ScriptedPrinter*& p)
    {
        auto impressora = std::make_unique<ScriptedPrinter>();
        impressora->cupomAbertoNaImpressora = true;
        p = impressora.get();
        return impressora;
    }
    // The controller holds only a pointer to the screen. The destructor takes it back before the
    // members are destroyed, so it never points to a dead screen.
    Revisao() { t.amb.controle().DefinePorta(&tela); }
    ~Revisao() override { t.amb.controle().DefinePorta(nullptr); }

    // Queues one item of the programme at a price of 10 with the answer it received. The code
    // counts up from 1 and also forms the barcode, so the first item has code 1 and barcode 7891.
    TProduto& Item(double solicitada, double autorizada, double ministerio = 0, double paciente = 0)
    {
        ++codigo_;
        TProduto& p = t.ItemDoPrograma(QString::number(codigo_), QStringLiteral("789%1").arg(codigo_), solicitada, 10);
        p.SetQtdeAutorizadaFP(float(autorizada));
        p.SetVlrMinisterioFP(float(ministerio));
        p.SetVlrPacienteFP(float(paciente));
        // The ministry's share is also stored as the authorised value, so a test can see both
        // return to zero.
        p.SetVlrAutorizadoFP(float(ministerio));
        p.SetPosologia(1);
        // The printer must hold the same item under the same number, or a cancellation would have
        // nothing to act on.
        impressora->itens.append({codigo_, p.GetCodProd(), p.GetDescricao(), solicitada, 10.0, 0.0, false});
        return p;
    }
    void Executa()
    {
        t.cliente->NumeroAutorizacao = QStringLiteral("AUT1");
        t.cliente->NomePaciente = QStringLiteral("JOSÉ");
        TConfereAutorizacao(janela, *t.temporizador).Executa(t.amb.fila(), *t.cliente);
    }

    // Must stay above `t`, whose initialiser fills this pointer through Impressora. Declared below
    // it, the pointer would be set to null again afterwards. `tela` in turn comes after `t`,
    // because it refers to the environment inside it.
    ScriptedPrinter* impressora = nullptr;
    FarmaciaPopularTeste t{FarmaciaPopularTeste::LimiteCurto(), Impressora(impressora)};
    TelaRegistro tela{t.amb};
    JanelaGravada janela;
    int codigo_ = 0;
};

QString PerguntaCancelamento(const QString& descricao)
{
    return QStringLiteral("O Produto ") + descricao
           + QStringLiteral(" não obteve autorização para venda.\rDeseja cancelar o produto do Cupom Fiscal?");
}

// The quantities arrive already formatted with two decimals and a comma, such as 1,40. The
// question is thus more exact than the window, which shows the same quantity as 01.
QString PerguntaQuantidade(const QString& descricao, const QString& solicitada, const QString& autorizada)
{
    return QStringLiteral("A quantidade autorizada para o produto ") + descricao
           + QStringLiteral(" é menor que a quantidade solicitada.\rDeseja que o sistema atualize a quantidade "
                            "autorizada para o produto?\r\rQuantidade solicitada: ")
           + solicitada + QStringLiteral("\rQuantidade autorizada: ") + autorizada
           + QStringLiteral("\r\rOBS.: Caso não deseje que o sistema atualize a quantidade, o produto não será "
                            "autorizado.");
}

} // namespace

// A full authorisation asks nothing and registers nothing: the review only reports its status
// codes, pauses and shows the item.
TEST_F(Revisao, AutorizadoInteiroSoMostraOStatus)
{
    MessageScript script;
    std::vector<int> status;
    // The receiver is shared outside this test, so the previous one is kept and put back as soon
    // as the review ends.
    const ReceptorStatus anterior = DefineReceptorStatus([&](int codigo) { status.push_back(codigo); });
    // The shares add up to the price: 13.50 + 1.50 = 15.00, which is 1.5 × 10.
    Item(1.5, 1.5, 13.5, 1.5);
    Executa();
    DefineReceptorStatus(anterior);
    EXPECT_EQ(status, (std::vector<int>{41, 42}));
    EXPECT_EQ(t.temporizador->pausas, (std::vector<int>{500, 1500, 1500}));
    EXPECT_EQ(janela.autorizacao, QStringLiteral("AUT1/JOSÉ"));
    ASSERT_EQ(janela.itens.size(), 1u);
    // The window's mask has no decimals, so 1.5 is rounded and shown as 02.
    EXPECT_EQ(janela.itens[0].solicitada, QStringLiteral("02"));
    EXPECT_EQ(janela.itens[0].autorizada, QStringLiteral("02"));
    EXPECT_EQ(janela.itens[0].ministerio, QStringLiteral("13,50"));
    EXPECT_EQ(janela.mostrada, 3);
    EXPECT_TRUE(tela.entradas.isEmpty());
}

// Each item without authorisation gets its own question, in the order of the queue. The first is
// answered No and stays in the sale; the second is answered Yes and is cancelled.
TEST_F(Revisao, NaoAutorizadoPerguntaSeCancela)
{
    MessageScript script;
    TProduto& a = Item(2, 0);
    TProduto& b = Item(1, 0);
    script.Expect(PerguntaCancelamento(a.GetDescricao()), mtConfirmacao, mbSimNao, mrNao)
        .Expect(PerguntaCancelamento(b.GetDescricao()), mtConfirmacao, mbSimNao, mrSim);
    Executa();
    EXPECT_FALSE(a.GetCancelado());
    EXPECT_TRUE(b.GetCancelado());
    // Only the second item reaches the paper, under its position in the coupon.
    EXPECT_EQ(impressora->papel, QStringList{QStringLiteral("CANCELA ITEM 002")});
}

// Answering Yes replaces the item: the authorised quantity is registered as a new item, the
// authorisation data moves to it and the old item is cancelled.
TEST_F(Revisao, ParcialComSimRegistraNovamenteComOAutorizado)
{
    MessageScript script;
    TProduto& a = Item(3, 2, 18, 2);
    script.Expect(PerguntaQuantidade(a.GetDescricao(), QStringLiteral("3,00"), QStringLiteral("2,00")), mtConfirmacao,
                  mbSimNao, mrSim);
    Executa();
    ASSERT_EQ(tela.entradas, QStringList{QStringLiteral("1x2")});
    // Checked with ASSERT because the new item is fetched by position right after. It stands at
    // the end of the queue, at index 1.
    ASSERT_EQ(t.amb.fila().NumeroItens(), 2);
    TProduto& novo = *t.amb.fila().GetItem(1);
    EXPECT_TRUE(novo.GetFarmaciaPopular());
    EXPECT_FLOAT_EQ(novo.GetQtdeAutorizadaFP(), 2.0f);
    EXPECT_FLOAT_EQ(novo.GetVlrMinisterioFP(), 18.0f);
    EXPECT_FLOAT_EQ(novo.GetVlrPacienteFP(), 2.0f); // 2 × 10,00 − 18,00
    EXPECT_EQ(novo.GetPosologia(), 1);
    EXPECT_TRUE(a.GetCancelado());
    EXPECT_EQ(impressora->papel, QStringList{QStringLiteral("CANCELA ITEM 001")});
    EXPECT_EQ(janela.itens.size(), 1u) << "the new item is not reviewed again";
}

// Answering No takes the authorisation away: the quantity and the values return to zero, and the
// item is shown a second time with them.
TEST_F(Revisao, ParcialComNaoZeraEMostraZeros)
{
    MessageScript script;
    TProduto& a = Item(1.4, 1, 9, 1);
    script.Expect(PerguntaQuantidade(a.GetDescricao(), QStringLiteral("1,40"), QStringLiteral("1,00")), mtConfirmacao,
                  mbSimNao, mrNao);
    Executa();
    EXPECT_FLOAT_EQ(a.GetQtdeAutorizadaFP(), 0.0f);
    EXPECT_FLOAT_EQ(a.GetVlrMinisterioFP(), 0.0f);
    EXPECT_FLOAT_EQ(a.GetVlrAutorizadoFP(), 0.0f);
    ASSERT_EQ(janela.itens.size(), 2u);
    // The first display still has the rounded 01. Requested 1.4 and authorised 1 look alike there,
    // yet the question was asked, since the numbers differ.
    EXPECT_EQ(janela.itens[0].autorizada, QStringLiteral("01"));
    for (const QString& texto : {janela.itens[1].autorizada, janela.itens[1].paciente, janela.itens[1].ministerio})
        EXPECT_EQ(texto, QStringLiteral("0.00"));
}

// The operator accepts the smaller quantity but the screen cannot register it. The original item
// must then not be cancelled, or the sale would lose the product altogether; it stays with its
// authorisation set to zero.
TEST_F(Revisao, RegistroRecusadoMantemOItemSemAutorizacao)
{
    MessageScript script;
    tela.semEstoque = true;
    TProduto& a = Item(3, 2, 18, 2);
    // The question comes first, and the notice follows only after the attempt to register has
    // failed.
    script
        .Expect(PerguntaQuantidade(a.GetDescricao(), QStringLiteral("3,00"), QStringLiteral("2,00")), mtConfirmacao,
                mbSimNao, mrSim)
        .Expect(QStringLiteral("Não foi possível registrar novamente o produto ") + a.GetDescricao()
                    + QStringLiteral(".\rO produto não será autorizado."),
                mtInformacao);
    Executa();
    EXPECT_FALSE(a.GetCancelado());
    EXPECT_TRUE(impressora->papel.isEmpty());
    EXPECT_FLOAT_EQ(a.GetQtdeAutorizadaFP(), 0.0f);
    // Still the original item alone: the failed entry added nothing.
    EXPECT_EQ(t.amb.fila().NumeroItens(), 1);
}

// The coupon cancelled while the review pauses (the functions menu reached during a wait)
// frees the sale's items: the review ends there, asks nothing and cancels nothing.
TEST_F(Revisao, CupomCanceladoNumaPausaEncerraARevisao)
{
    // Pause 1 comes before any item is shown, and pause 2 after the first item's texts, which is
    // why `pausa - 1` displays are expected.
    for (const std::size_t pausa : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(pausa);
        MessageScript script;
        // Queued again in each round, because the previous one emptied the queue. This item has
        // nothing authorised, so a review that went on would ask about it.
        Item(2, 0);
        Item(1, 1, 9, 1);
        // Both rounds share one fixture, so the records of the first are cleared before the second
        // counts its own.
        janela.itens.clear();
        t.temporizador->pausas.clear();
        // The sale is emptied from inside the chosen pause, as when the coupon is cancelled while
        // the review waits.
        t.temporizador->aoAguardar = [&] {
            if (t.temporizador->pausas.size() == pausa)
                t.amb.fila().Limpa();
        };
        Executa();
        // No further pause may follow the one that emptied the queue: the review has to notice as
        // soon as it resumes, before it touches an item.
        EXPECT_EQ(t.temporizador->pausas.size(), pausa);
        EXPECT_EQ(janela.itens.size(), pausa - 1) << "the texts of an item still held";
        EXPECT_TRUE(impressora->papel.isEmpty());
    }
}
