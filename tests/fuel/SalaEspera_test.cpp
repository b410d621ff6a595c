// The waiting room's rules without its window: the selected count, the keys that close the
// room, the sale by contract and the fuellings turned into sale items.
#include "fuel/SalaEspera.h"

#include "fuel/forms/PdvFiscPosto.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/tela/TeclasFuncao.h"
#include "fuel/AbastecimentosPendentes.h"
#include "fuel/DialogosPosto.h"
#include "harness/FakeDatabase.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/TelaTeclasVazia.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

// The one date all sample fuellings here share. The time of day travels apart, as text through
// SetHora, so a lookup compares only the date part of this value.
const QDateTime kDia(QDate(2024, 3, 15), QTime(0, 0));

// Builds one fuelling whose defaults agree with each other: 10 litres at 5 make 50. The opening
// meter reading is derived from the closing one, so 10 litres give 1000 - 10 = 990. A test that
// passes its own litres, price or total must keep them coherent itself, because nothing is
// recalculated here.
std::unique_ptr<TAbastecimento> Abastecimento(const QString& bico, const QString& hora, double litros = 10,
                                              double preco = 5, double valor = 50)
{
    auto a = std::make_unique<TAbastecimento>();
    a->SetData(kDia);
    a->SetHora(hora);
    a->SetCodBico(bico);
    a->SetCodProd(QStringLiteral("GAS"));
    a->SetDescCombustivel(QStringLiteral("GASOLINA COMUM"));
    a->SetLitros(litros);
    a->SetPrecoUnitario(preco);
    a->SetValor(valor);
    a->SetEncerranteFinal(1000);
    a->SetEncerranteInicial(1000 - litros);
    a->SetGrade(QStringLiteral("0101"));
    return a;
}

// The station's rows the room reads: pending fuellings and one contract customer.
class BancoPosto : public FakeDatabase {
public:
    // Holds factories rather than objects, because each search hands its caller ownership of what
    // it returns. Building anew on every call lets the same pending row be read many times.
    QList<std::function<std::unique_ptr<TAbastecimento>()>> pendentes;
    QSet<QString> autorizados;
    QSet<QString> foraDoLimite; // products beyond the contract's limits
    // Zero stands for no contract price: AplicaPrecoContrato then leaves the item as it was.
    double precoContrato = 0;

    // An empty nozzle code selects every pending fuelling; otherwise only those with that exact
    // code are listed.
    std::unique_ptr<TColAbastecimento> BuscaAbastecimentosBico(const QString& codBico) override
    {
        auto lista = std::make_unique<TColAbastecimento>();
        for (const auto& cria : pendentes)
            if (auto a = cria(); codBico.isEmpty() || a->GetCodBico() == codBico)
                lista->Add(std::move(a));
        // No match is answered with null, not with an empty list, so callers meet the same case as
        // a station with nothing pending.
        if (lista->Count() == 0)
            return nullptr;
        return lista;
    }
    // Time, nozzle and date together identify a fuelling. The caller owns the fresh object it
    // gets, or receives null when no row has all three.
    std::unique_ptr<TAbastecimento> BuscaAbastecimento(const QString& hora, const QString& bico,
                                                       const QDate& data) override
    {
        for (const auto& cria : pendentes)
            if (auto a = cria(); a->GetHora() == hora && a->GetCodBico() == bico && a->GetData().date() == data)
                return a;
        return nullptr;
    }
    bool VerificaClienteAutorizado(const QString& codCliente) override { return autorizados.contains(codCliente); }
    // Decides by product alone: customer, quantity and value are ignored, so a test trips the
    // limit just by naming the product in foraDoLimite.
    bool BuscaLimitesPromocao(const QString&, const QString& codProd, double, double) override
    {
        return !foraDoLimite.contains(codProd);
    }
    double BuscaPrecoPromocional(const QString&, const QString&) override { return precoContrato; }
};

// Members are built before the constructor's body runs, so the room already exists when the
// database is installed and the sample rows are filled in. Tests that need pending fuellings add
// them first and then call Carrega().
class SalaEspera : public ::testing::Test {
protected:
    SalaEspera()
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoPosto>());
        ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
        banco().produtos[QStringLiteral("GAS")] = [](TProduto& p) {
            p.SetCodProd(QStringLiteral("GAS"));
            p.SetDescricao(QStringLiteral("GASOLINA COMUM"));
        };
        banco().clientes[QStringLiteral("00000042")] = [](TCliente& c) {
            c.SetCodCliente(QStringLiteral("00000042"));
            c.SetNome(QStringLiteral("TRANSPORTES"));
        };
        banco().autorizados << QStringLiteral("00000042");
        ambiente.impressora().DefineEncerramento(std::make_unique<TEncerramento>());
    }
    // The cast is valid only because the constructor installs a BancoPosto; a test that installed
    // another database would have to stop using this accessor.
    BancoPosto& banco() { return static_cast<BancoPosto&>(*DmPdvFisc()); }
    // Adds n fuellings of the same nozzle told apart by time alone: 08:00:00, 08:01:00 and so on.
    // The format has room for one digit, so n must not exceed 10.
    void Pendentes(int n)
    {
        for (int i = 0; i < n; ++i)
            banco().pendentes <<
                [i] { return Abastecimento(QStringLiteral("01/01"), QStringLiteral("08:0%1:00").arg(i)); };
    }
    TColAbastecimento& selecao() { return AbastecimentosSelecionados(); }

    SaleEnvironment ambiente;
    TelaTeclasVazia tela;
    // Holds on to the declaration order: the keys are built from the screen above and the room
    // from the keys, so each must be declared after what it is given.
    TTeclasFuncao teclas{tela};
    TSalaEspera sala{teclas};
    MessageScript mensagens;
};

// Derived, so removing or re-picking a fuelling can never leave it off by one.
TEST_F(SalaEspera, ContagemSaoItensDeAbastecimentoDoCupomMaisASelecao)
{
    auto& fila = ambiente.fila();
    // Queues two fuelling items, the first valid and the second cancelled, to show that a
    // cancelled one is left out of the count.
    for (bool cancelado : {false, true}) {
        TProduto& item = ambiente.Enfileira(QStringLiteral("GAS"), 10, 5);
        item.SetAbastecimento(Abastecimento(QStringLiteral("01/01"), QStringLiteral("07:00:00")));
        item.SetCancelado(cancelado);
    }
    ambiente.Enfileira(QStringLiteral("OLEO"), 1, 20); // not a fuelling
    selecao().Add(Abastecimento(QStringLiteral("01/03"), QStringLiteral("08:00:00")));
    // One valid queued fuelling plus one selected makes 2; the cancelled item and the oil add
    // nothing.
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 2) << "queued, not yet sold";
    ambiente.controle().SetCupomAberto(true);
    // The queue holds three items, so index 3 marks all of them as sold. The valid one still
    // counts while the coupon is open.
    ambiente.controle().SetIndiceItem(3);
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 2) << "sold in the open coupon";
    ambiente.controle().SetCupomAberto(false);
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 1) << "the closed coupon's items count no more";
    fila.Limpa();
    selecao().LimpaSemLiberar();
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 0);
}

TEST_F(SalaEspera, SelecionarTodosELimparSelecao)
{
    // Nothing has been loaded or picked yet, so both commands must answer with a message instead
    // of changing the selection.
    mensagens.Expect(QStringLiteral("Não existe abastecimentos para serem selecionados!"), mtInformacao);
    sala.SelecionaTodos();
    mensagens.Expect(QStringLiteral("Não existe abastecimentos selecionados na lista!"), mtInformacao);
    sala.LimpaSelecao();
    mensagens.VerifyAndClear();

    Pendentes(3);
    // Same nozzle, date and time as the second pending row, which Pendentes(3) builds with i = 1.
    // Selecting all must therefore add only the other two: 1 + 2 = 3.
    selecao().Add(Abastecimento(QStringLiteral("01/01"), QStringLiteral("08:01:00"))); // picked in an earlier visit
    sala.Carrega();
    sala.SelecionaTodos();
    EXPECT_EQ(selecao().Count(), 3) << "the one already picked is not picked twice";
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 3);
    sala.LimpaSelecao();
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 0);
}

// The coupon's footer has room for four fuellings' totalisers.
TEST_F(SalaEspera, QuatroAbastecimentosPorCupomComImpEncMsgPromo)
{
    const QString recusa = QStringLiteral("O número de abastecimentos por cupom não pode ser maior que 4!");
    // The limit of four is tied to this parameter, so it must be on before the closing commands
    // are tried.
    ambiente.params().ParaPosto.ImpEncMsgPromo = true;
    TProduto& vendido = ambiente.Enfileira(QStringLiteral("GAS"), 10, 5); // picked in an earlier visit
    vendido.SetAbastecimento(Abastecimento(QStringLiteral("01/03"), QStringLiteral("07:00:00")));
    Pendentes(4);
    sala.Carrega();
    sala.SelecionaTodos();
    // Four picked now plus the one already queued make 5, one over the limit, although the
    // selection alone would fit.
    ASSERT_EQ(ContaAbastecimentosSelecionados(), 5);
    // One refusal is expected for each of the three commands below, since every way of closing the
    // room must check the limit.
    for (int tecla = 0; tecla < 3; ++tecla)
        mensagens.Expect(recusa, mtInformacao);
    EXPECT_FALSE(sala.Vende());
    EXPECT_FALSE(sala.FinalizaDireto());
    EXPECT_FALSE(sala.VendaContrato());
    mensagens.VerifyAndClear();
    EXPECT_FALSE(sala.GetVende());

    {
        // One fewer picked.
        auto resto = std::make_unique<TAbastecimento>(*selecao().GetItem(1));
        auto outro = std::make_unique<TAbastecimento>(*selecao().GetItem(2));
        auto ultimo = std::make_unique<TAbastecimento>(*selecao().GetItem(3));
        // The three copies are taken before this call because GetItem reads from the list being
        // emptied. Leaving out item 0 gives 3 picked + 1 queued = 4, which is exactly at the limit
        // and must pass.
        selecao().LimpaSemLiberar();
        selecao().Add(std::move(resto));
        selecao().Add(std::move(outro));
        selecao().Add(std::move(ultimo));
    }
    {
        // A second room shares the same selection but has its own flags, so finishing directly
        // here does not disturb the check on `sala` that follows.
        TSalaEspera outra(teclas);
        EXPECT_TRUE(outra.FinalizaDireto());
        EXPECT_TRUE(outra.GetVende() && outra.GetFinalizaDireto());
    }
    EXPECT_TRUE(sala.Vende());
    EXPECT_FALSE(sala.GetFinalizaDireto());
}

TEST_F(SalaEspera, FinalizarSemSelecaoSoComCupomAberto)
{
    mensagens.Expect(QStringLiteral("Não existem abastecimentos selecionados para finalizar a venda direta!"),
                     mtInformacao);
    EXPECT_FALSE(sala.FinalizaDireto());
    mensagens.VerifyAndClear();
    // With the selection still empty, an open coupon alone is enough to let the direct finish
    // through.
    ambiente.controle().SetCupomAberto(true);
    EXPECT_TRUE(sala.FinalizaDireto());
    EXPECT_TRUE(sala.GetVende());
}

// Walks the contract sale through its gates in order: a code must be given, the customer must be
// authorised, and a product beyond its limits needs a password release. Only when all are passed
// are the flags set and the customer placed in the closing.
TEST_F(SalaEspera, VendaPorContrato)
{
    // Captured by reference, so changing it between calls changes what the customer dialog answers
    // next.
    QString informado;
    TRegistroDialogo cliente(DialogosPosto::InformaClienteContrato, [&] { return informado; });
    int liberacoes = 0;
    bool libera = false;
    TRegistroDialogo senha(Dialogos::ConfereSenhaLiberacao, [&] {
        ++liberacoes;
        return libera;
    });
    selecao().Add(Abastecimento(QStringLiteral("01/01"), QStringLiteral("08:00:00")));

    EXPECT_FALSE(sala.VendaContrato()) << "no code given: nothing happens";

    informado = QStringLiteral("00000007");
    mensagens.Expect(QStringLiteral("Cliente não tem contrato!"), mtInformacao);
    EXPECT_FALSE(sala.VendaContrato());
    mensagens.VerifyAndClear();

    informado = QStringLiteral("00000042");
    banco().foraDoLimite << QStringLiteral("GAS");
    const QString limite =
        QStringLiteral("O Cliente atingiu a quantidade e/ou valor máximo permitido em seu contrato\r"
                       "para o produto:  GASOLINA COMUM\rPara continuar, informe a senha de liberação.");
    mensagens.Expect(limite, mtInformacao);
    EXPECT_FALSE(sala.VendaContrato()) << "release refused: the room stays";
    EXPECT_FALSE(sala.GetVende());
    // A refused release must leave the closing without a customer, or the next sale could carry
    // this one's.
    EXPECT_EQ(ImpressoraFiscal()->Encerramento()->GetCliente()->GetCodCliente(), QString());

    libera = true;
    mensagens.Expect(limite, mtInformacao);
    EXPECT_TRUE(sala.VendaContrato());
    mensagens.VerifyAndClear();
    // One refused and one granted. The attempts without a code and with an unauthorised customer
    // stopped before the password was asked.
    EXPECT_EQ(liberacoes, 2);
    EXPECT_TRUE(sala.GetVende() && sala.GetVendaContrato());
    EXPECT_FALSE(sala.GetFinalizaDireto());
    EXPECT_EQ(ImpressoraFiscal()->Encerramento()->GetCliente()->GetNome(), QStringLiteral("TRANSPORTES"));
}

TEST_F(SalaEspera, ItensDosAbastecimentosLevamCadaUmSuaCopia)
{
    ambiente.params().ParaPosto.CorrigeLitragem = true;
    // The litres charged do not reach the total: 10 x 2.999 is 29.99, not 30.00. Dividing gives
    // 30.00 / 2.999 = 10.0033..., and rounding up to 10.004 makes 30.001996, which covers the
    // 30.00; 10.003 would give only 29.998997.
    selecao().Add(Abastecimento(QStringLiteral("01/01"), QStringLiteral("08:00:00"), 10.0, 2.999, 30.00));
    auto semCadastro = Abastecimento(QStringLiteral("01/03"), QStringLiteral("08:05:00"));
    // This code has no entry in the fake's products, so no sale item can be made from the
    // fuelling.
    semCadastro->SetCodProd(QStringLiteral("XXX"));
    selecao().Add(std::move(semCadastro));

    const std::vector<std::unique_ptr<TProduto>> itens = sala.GeraItensAbastecimentos();
    ASSERT_EQ(itens.size(), 1u);
    const TProduto& item = *itens[0];
    EXPECT_DOUBLE_EQ(item.GetQuantidade(), 10.004) << "30,00 / 2,999 rounded up; 29,99 was charged";
    // The pump's own litres are kept beside the corrected quantity, and the meter readings below
    // still differ by 10, not 10.004.
    EXPECT_DOUBLE_EQ(item.GetLitragemBomba(), 10.0);
    EXPECT_DOUBLE_EQ(item.GetPreco(), 2.999);
    EXPECT_EQ(item.GetCodBico(), QStringLiteral("01/01"));
    EXPECT_EQ(item.GetHoraMov(), QStringLiteral("08:00:00"));
    EXPECT_EQ(item.GetCodGrade(), QStringLiteral("0101"));
    EXPECT_DOUBLE_EQ(item.GetEncerranteFinal(), 1000.0);
    EXPECT_DOUBLE_EQ(item.GetEncerranteInicial(), 990.0);
    ASSERT_NE(item.GetAbastecimento(), nullptr);
    EXPECT_EQ(item.GetAbastecimento()->GetHora(), QStringLiteral("08:00:00"));
    // The unregistered fuel's fuelling stays picked and pending; the sold one left the selection.
    ASSERT_EQ(selecao().Count(), 1);
    EXPECT_EQ(selecao().GetItem(0)->GetCodProd(), QStringLiteral("XXX"));
    selecao().LimpaSemLiberar();
    EXPECT_EQ(item.GetAbastecimento()->GetCodBico(), QStringLiteral("01/01")) << "the item's copy outlives it";
}

// A contract price below the item's keeps the price and becomes a discount over the whole
// quantity; one above it replaces the price with no discount. An equal or zero contract price
// changes nothing.
TEST(PrecoContrato, AbaixoIgualAcimaEZero)
{
    struct Caso {
        const char* nome;
        double contrato;
        double preco;
        double desconto;
        double promo;
    };
    // For an item of 10 litres at 5.00, a contract at 4.50 gives (5.00 - 4.50) x 10 = 5.00 of
    // discount, and one at 4.999 gives 0.001 x 10 = 0.01.
    const Caso casos[] = {
        {"abaixo", 4.50, 5.00, 5.00, 4.50}, {"abaixo num milesimo", 4.999, 5.00, 0.01, 4.999},
        {"igual", 5.00, 5.00, 0.0, 0.0},    {"acima", 5.20, 5.20, 0.0, 0.0},
        {"zero", 0.0, 5.00, 0.0, 0.0},
    };
    for (const Caso& c : casos) {
        // A new item for each case, so no price or discount carries over from the one before.
        TProduto item;
        item.SetPreco(5.00);
        item.SetQuantidade(10.0);
        AplicaPrecoContrato(item, c.contrato);
        EXPECT_DOUBLE_EQ(item.GetPreco(), c.preco) << c.nome;
        EXPECT_DOUBLE_EQ(item.GetVlrDesc(), c.desconto) << c.nome;
        EXPECT_DOUBLE_EQ(item.GetPrecoPromo(), c.promo) << c.nome;
    }
}

TEST_F(SalaEspera, ContratoDaVendaDaOPrecoAosItens)
{
    banco().precoContrato = 4.50;
    TRegistroDialogo cliente(DialogosPosto::InformaClienteContrato, [] { return QStringLiteral("00000042"); });
    selecao().Add(Abastecimento(QStringLiteral("01/01"), QStringLiteral("08:00:00"), 10, 5, 50));
    // Must come before the items are generated: it is the accepted contract sale that makes them
    // take the contract price.
    ASSERT_TRUE(sala.VendaContrato());
    const auto itens = sala.GeraItensAbastecimentos();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_DOUBLE_EQ(itens[0]->GetVlrDesc(), 5.00);
    EXPECT_DOUBLE_EQ(itens[0]->GetPrecoPromo(), 4.50);

    // The Z's road has no contract, and its items carry no fuelling.
    const auto z = ItemDoAbastecimento(*Abastecimento(QStringLiteral("01/01"), QStringLiteral("08:00:00")), false);
    // The contract price is still 4.50 in the database, yet an item made this way takes no
    // discount from it.
    EXPECT_DOUBLE_EQ(z->GetVlrDesc(), 0.0);
    EXPECT_EQ(z->GetAbastecimento(), nullptr);
}

// A station without nozzles still opens its room, and Esc leaves it with no flag.
TEST_F(SalaEspera, SemBicosASalaFicaVaziaEEscSai)
{
    ModalDriver driver;
    // The steps are registered before the room is shown, because the call that shows it does not
    // return until the window is closed.
    driver.Expect<TFPdvFiscPosto>([](TFPdvFiscPosto* janela) {
        EXPECT_TRUE(janela->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^btnBico"))).isEmpty());
        EXPECT_EQ(FindControl<QTableView>(janela, QStringLiteral("GrdEncerrantes"))->model()->rowCount(), 0);
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    // All three start true so that finding them false afterwards proves the room wrote them.
    bool vende = true, finaliza = true, contrato = true;
    EXPECT_TRUE(TFPdvFiscPosto::MostraSalaEspera(teclas, vende, finaliza, contrato).empty());
    ASSERT_TRUE(driver.Finish());
    EXPECT_FALSE(vende || finaliza || contrato);
    ExpectNoTopLevelWindow();
}

} // namespace
