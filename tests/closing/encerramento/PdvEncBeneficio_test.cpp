// The amounts the closing takes from the items (price tables, the benefit programme's
// agreement), the consumer's document, and the screen's payment form and customer data.
#include "closing/encerramento/PdvEncBeneficio.h"

#include "PdvEncFixture.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartaFrete.h"
#include "core/registros/classCartao.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classFormaPagto.h"
#include "core/registros/classProduto.h"

#include "harness/FindControl.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Checks the benefit and price-table calculations twice: first by calling the functions directly
// on a product list and a fake database, then through the closing screen opened by the fixture.
// The direct tests fix the arithmetic in cents and the rules for replacing an agreement or using
// up a document. The screen tests fill the shared product list and the parameters first, then open
// the screen with f.Abre and read its labels, fields and buttons. The closing record outlives each
// opening, so tests that open the screen in a loop set again whatever the previous pass left in
// it.
std::unique_ptr<TProduto> Item(const QString& cod, double qtd, double preco, bool cancelado = false)
{
    auto p = std::make_unique<TProduto>();
    p->SetCodProd(cod);
    p->SetQuantidade(qtd);
    p->SetPreco(preco);
    p->SetCancelado(cancelado);
    return p;
}

// The programme's agreement pays the card price less the customer's part: 30.00 and 12.00 leave
// 18.00.
std::unique_ptr<TProduto> ItemBeneficio(double precoCartao, double cliente)
{
    auto p = Item(QStringLiteral("9"), 1, precoCartao);
    p->SetPrecoNovartis(precoCartao);
    p->SetClienteNovartis(cliente);
    return p;
}

QLineEdit* CampoCliente(QWidget* tela)
{
    return FindControl<QLineEdit>(tela, QStringLiteral("CodCliente"));
}

QPushButton* Botao(QWidget* tela, const char* nome)
{
    return FindControl<QPushButton>(tela, QLatin1String(nome));
}

// As when a dialog opened from the screen closes.
void Reativa(QWidget* tela)
{
    // sendEvent delivers the event before it returns, so the event can live on the stack and the
    // screen has already reacted when the caller checks its labels.
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(tela, &ativa);
}

// The order of the members matters: banco takes its address from f, so f has to be built first.
struct Ambiente {
    FixtureEncerramento f;
    BancoEncerramento* banco = &f.banco();
    TColProdutos itens;
};

// The adjustment is the total at the table's prices less the total at the prices sold, in cents.
// Two units at 9.00 instead of 10.00 give -200; one more unit at 4.50 instead of 4.00 adds 50 and
// gives -150. Had the cancelled item counted, its three units at 4.50 instead of 5.00 would have
// taken the sum to -350.
TEST(AjusteTabelaPreco, DiferencaParaATabelaDosItensNaoCancelados)
{
    Ambiente a;
    // The fake's key joins the price column of the table with the product code: PRECO3:1 is the
    // price of product 1 in table 3.
    a.banco->precos = {{"PRECO3:1", 9.0}, {"PRECO3:2", 4.5}};
    a.itens.AdicionaItem(Item(QStringLiteral("1"), 2, 10.0));
    EXPECT_EQ(AjusteTabelaPreco(3, a.itens, *a.banco), -200);
    a.itens.AdicionaItem(Item(QStringLiteral("2"), 3, 5.0, true));
    EXPECT_EQ(AjusteTabelaPreco(3, a.itens, *a.banco), -200) << "a cancelled item counts neither side";
    a.itens.AdicionaItem(Item(QStringLiteral("2"), 1, 4.0));
    EXPECT_EQ(AjusteTabelaPreco(3, a.itens, *a.banco), -150);
}

TEST(AjusteTabelaPreco, SemAjusteParaATabelaUmOuForaDaLista)
{
    Ambiente a;
    a.itens.AdicionaItem(Item(QStringLiteral("1"), 2, 10.0));
    for (int tabela : {1, 0, -1, 100}) {
        EXPECT_FALSE(AjusteTabelaPreco(tabela, a.itens, *a.banco)) << tabela;
    }
    // The table number is rejected before the items are looked at: no product price was requested
    // from the database, even with an item in the list.
    EXPECT_EQ(a.banco->Chamadas(QStringLiteral("BuscaValorCampoProduto")), 0);
}

// Two separate answers are checked: the customer code and whether the document was used. A valid
// document with no customer gives the casual code 00000000 and still counts as used; an invalid or
// empty one gives the same code but stays unused. The fake is keyed by bare digits, so the masked
// rows also show that punctuation is removed before the search.
TEST(ClienteDoDocumento, DocumentoValidoEncontraOClienteEoConsome)
{
    Ambiente a;
    a.banco->porDocumento = {{"52998224725", "123"}, {"11222333000181", "77"}};
    const struct {
        const char* nome;
        const char* documento;
        const char* codigo;
        bool usado;
    } casos[] = {
        {"cpf_com_mascara", "529.982.247-25", "123", true},
        {"cnpj_com_mascara", "11.222.333/0001-81", "77", true},
        {"cpf_valido_sem_cadastro", "11144477735", "00000000", true},
        {"cpf_invalido", "529.982.247-24", "00000000", false},
        {"vazio", "", "00000000", false},
    };
    for (const auto& c : casos) {
        const ClienteDoDocumento r = BuscaClienteDoDocumento(QString::fromLatin1(c.documento), *a.banco);
        EXPECT_EQ(r.codigo, QLatin1String(c.codigo)) << c.nome;
        EXPECT_EQ(r.documentoUsado, c.usado) << c.nome;
    }
}

TEST(ConvenioBeneficio, LancadoUmaVezESubstituidoQuandoChamadoDeNovo)
{
    Ambiente a;
    a.banco->convenios.insert(QStringLiteral("0042"));
    TEncerramento enc;
    const DadosConvenioBeneficio dados{QStringLiteral("0042"), QStringLiteral("01"), QStringLiteral("000123"),
                                       QDate(2024, 3, 15)};
    a.itens.AdicionaItem(Item(QStringLiteral("1"), 1, 10.0));
    EXPECT_FALSE(LancaConvenioBeneficio(enc, a.itens, *a.banco, dados)) << "no programme item: nothing";
    EXPECT_TRUE(enc.GetConvenios()->Vazia());

    // This agreement has the same 18.00 as the programme's own, so code that looked for the entry
    // to replace by amount alone could remove the wrong one.
    auto outro = std::make_unique<TConvenio>();
    outro->SetCodConvenio(QStringLiteral("0007"));
    outro->SetVlrConvenio(18.0);
    enc.GetConvenios()->Add(std::move(outro));
    a.itens.AdicionaItem(ItemBeneficio(30.0, 12.0));
    // The first pass adds the entry and the next two must replace it, so the count stays at 2
    // while the same 1800 is returned.
    for (int vez = 0; vez < 3; ++vez) {
        EXPECT_EQ(LancaConvenioBeneficio(enc, a.itens, *a.banco, dados), 1800) << vez;
        ASSERT_EQ(enc.GetConvenios()->Count(), 2) << "replaced, not added: " << vez;
    }
    const TConvenio& c = *enc.GetConvenios()->GetItem(1);
    EXPECT_EQ(c.GetCodConvenio(), QStringLiteral("0042"));
    EXPECT_DOUBLE_EQ(c.GetVlrConvenio(), 18.0);
    EXPECT_DOUBLE_EQ(c.GetValor(), 18.0);
    // The document number is 01 followed by 000123, with a leading 1 when another agreement is
    // already in the list. After three passes it is still 1, so the programme's own entry is not
    // counted as an earlier one.
    EXPECT_EQ(c.GetDocumento(), QStringLiteral("101000123")) << "after the agreement already paid";
    EXPECT_EQ(enc.GetConvenios()->GetItem(0)->GetCodConvenio(), QStringLiteral("0007"))
        << "another agreement of the same amount stays";

    // A clearing that emptied the list and the amounts: added afresh, first of the sale.
    enc.GetConvenios()->Limpa();
    // The amount is a field of the record, not of the list, so it is reset separately from Limpa.
    enc.SetVlrConvenioBeneficio(0);
    EXPECT_EQ(LancaConvenioBeneficio(enc, a.itens, *a.banco, dados), 1800);
    ASSERT_EQ(enc.GetConvenios()->Count(), 1);
    EXPECT_EQ(enc.GetConvenios()->GetItem(0)->GetDocumento(), QStringLiteral("01000123"));

    // A programme item is present this time, but the agreement's code is no longer registered: the
    // call tests false and the list stays empty.
    a.banco->convenios.clear();
    TEncerramento semRegistro;
    EXPECT_FALSE(LancaConvenioBeneficio(semRegistro, a.itens, *a.banco, dados));
    EXPECT_TRUE(semRegistro.GetConvenios()->Vazia());
}

// Base for the tests that drive the whole screen. The product list reached through ColProdutos is
// shared beyond this object, so it is emptied both before and after a test; otherwise items of one
// test would enter the price and benefit sums of the next.
class PdvEncFormaPagto : public ::testing::Test {
protected:
    PdvEncFormaPagto()
    {
        // Customer 123 is found by its short code but loads as 00000123. Seeing the padded code in
        // the field therefore shows that the customer was really loaded, not just that the text
        // was copied.
        f.banco().clientes.insert(QStringLiteral("123"), [](TCliente& c) {
            c.SetCodCliente(QStringLiteral("00000123"));
            c.SetNome(QStringLiteral("MARIA"));
        });
        ColProdutos()->Limpa();
    }
    ~PdvEncFormaPagto() override { ColProdutos()->Limpa(); }

    // Returns a reference, so a test changes the parameters in place; they are set before f.Abre
    // for the screen to find them.
    TParamTabelaEcf& Params() { return f.ambiente->params().ParamEcf; }

    FixtureEncerramento f;
};

// The payment form button needs the parameter on and a sale that is not an imported order. Its
// position is compared in the hidden cases too, since it takes the place of the services button
// whether or not it is shown.
TEST_F(PdvEncFormaPagto, BotaoDaFormaNoLugarDosServicos)
{
    const struct {
        const char* nome;
        bool utilizaPreco;
        bool importado;
        bool formaVisivel;
    } casos[] = {
        {"desligado", false, false, false},
        {"ligado", true, false, true},
        {"ligado_importado", true, true, false},
    };
    for (const auto& c : casos) {
        Params().UtilizaPrecoFormaPgto = c.utilizaPreco;
        // The record is the same for the three cases, so the order code is cleared explicitly when
        // the case is not an imported order.
        f.enc().GetPedido()->SetCodigo(c.importado ? QStringLiteral("55") : QString());
        f.Abre([&](TFPdvEnc* tela) {
            EXPECT_EQ(Botao(tela, "BtFormPag")->isVisible(), c.formaVisivel) << c.nome;
            EXPECT_FALSE(Botao(tela, "BtServicoTim")->isVisible()) << c.nome << ": no operator services";
            EXPECT_EQ(Botao(tela, "BtFormPag")->geometry(), Botao(tela, "BtServicoTim")->geometry()) << c.nome;
        });
    }
}

// Two units sold at 10.00 cost 9.00 in table 3, so choosing that form gives a final discount of
// 2.00 and leaves 18.00 of the 20.00 to pay. The label shows the amount without a sign; the
// description beside it says that it is a discount.
TEST_F(PdvEncFormaPagto, TabelaDePrecoDaFormaViraAjusteFinal)
{
    Params().UtilizaPrecoFormaPgto = true;
    f.banco().precos.insert(QStringLiteral("PRECO3:1"), 9.0);
    ColProdutos()->AdicionaItem(Item(QStringLiteral("1"), 2, 10.0));
    f.Vende(20);
    int escolhas = 0;
    // Stands in for the picker while this object lives, so it is declared before the screen opens
    // and outlasts it. The first choice answers with table 3 and later ones with table 1, which
    // carries no adjustment.
    TRegistroDialogo picker(DialogosFechamento::SelecionaFormaPagto, [&] {
        auto forma = std::make_unique<TFormaPagto>();
        forma->SetDescricao(QStringLiteral("TABELA 3"));
        forma->SetPrecoUtilizar(++escolhas == 1 ? 3 : 1);
        return forma;
    });
    f.Abre([&](TFPdvEnc* tela) {
        Botao(tela, "BtFormPag")->click();
        EXPECT_EQ(Rotulo(tela, "LbDescAcreFin"), QStringLiteral("2,00"));
        EXPECT_EQ(Rotulo(tela, "LbDescAcresDescricao"), QStringLiteral("Desconto Final"));
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("18,00"));
        // The description of the chosen form is also written into the observation field.
        EXPECT_EQ(FindControl<QLineEdit>(tela, QStringLiteral("EdtObservacao"))->text(), QStringLiteral("TABELA 3"));
        ASSERT_TRUE(f.enc().GetFormaPagto());
        EXPECT_EQ(f.enc().GetFormaPagto()->GetDescricao(), QStringLiteral("TABELA 3"));
        Botao(tela, "BtFormPag")->click(); // table 1: the adjustment of the earlier form goes
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("20,00"));
    });
}

TEST_F(PdvEncFormaPagto, DocumentoDoConsumidorNaPrimeiraExibicao)
{
    Params().usacat52 = true;
    f.banco().porDocumento.insert(QStringLiteral("52998224725"), QStringLiteral("123"));
    f.ambiente->controle().SetDocConsumidor(QStringLiteral("529.982.247-25"));
    f.Abre([&](TFPdvEnc* tela) {
        EXPECT_EQ(CampoCliente(tela)->text(), QStringLiteral("00000123"));
        EXPECT_EQ(Rotulo(tela, "LbCliente"), QStringLiteral("MARIA"));
        EXPECT_FALSE(CampoCliente(tela)->isEnabled());
        EXPECT_TRUE(f.ambiente->controle().GetDocConsumidor().isEmpty()) << "the document is used up";
        // By now the document has been emptied, and an empty one resolves to the casual code
        // 00000000. A second reading on activation would therefore replace the customer just
        // found.
        Reativa(tela);
        EXPECT_EQ(CampoCliente(tela)->text(), QStringLiteral("00000123")) << "not read again after a nested dialog";
    });

    f.ambiente->controle().SetDocConsumidor(QStringLiteral("529.982.247-24"));
    f.Abre([&](TFPdvEnc* tela) {
        EXPECT_EQ(CampoCliente(tela)->text(), QStringLiteral("00000000")) << "an invalid document: the casual customer";
        // An invalid document is not used up: it stays in the control object as it was, unlike the
        // valid one above.
        EXPECT_EQ(f.ambiente->controle().GetDocConsumidor(), QStringLiteral("529.982.247-24"));
    });
}

TEST_F(PdvEncFormaPagto, ConvenioDoBeneficioUmaVezESubstituidoNoF2)
{
    Params().ConvenioNovartis = QStringLiteral("0042");
    f.banco().convenios.insert(QStringLiteral("0042"));
    auto item = Item(QStringLiteral("9"), 1, 30.0);
    item->SetPrecoNovartis(30.0);
    item->SetClienteNovartis(12.0);
    ColProdutos()->AdicionaItem(std::move(item));
    f.Vende(30);
    for (const bool importado : {false, true}) {
        SCOPED_TRACE(importado ? "imported order" : "sale");
        // Without these two resets the second pass would start with the agreement of the first and
        // could not show that the screen enters it by itself.
        f.enc().GetConvenios()->Limpa();
        f.enc().SetVlrConvenioBeneficio(0);
        f.enc().GetPedido()->SetCodigo(importado ? QStringLiteral("55") : QString());
        Params().AlterarPrazo = QStringLiteral("N");
        f.Abre([&](TFPdvEnc* tela) {
            for (int i = 0; i < 3; ++i)
                Reativa(tela);
            EXPECT_EQ(Rotulo(tela, "LbTotalConvenio"), QStringLiteral("18,00"));
            EXPECT_EQ(f.enc().GetConvenios()->Count(), 1);
            Tecla(tela, Qt::Key_F2);
            EXPECT_EQ(Rotulo(tela, "LbTotalConvenio"), QStringLiteral("18,00"));
            EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("12,00"));
            ASSERT_EQ(f.enc().GetConvenios()->Count(), 1) << "replaced, not doubled";
            EXPECT_EQ(f.enc().GetConvenios()->GetItem(0)->GetCodConvenio(), QStringLiteral("0042"));
        });
    }
}

// Covers what happens to the customer field after the data dialog answers. It is freed, emptied
// and focused in one combination: cancelled, with UsaPosto on and no contract sale. With a
// contract, with UsaPosto off, or with the answers Ok and Sair shown here, it stays locked.
TEST_F(PdvEncFormaPagto, EditarDadosDoCliente)
{
    Params().ImpDadosCliente = QStringLiteral("S");
    const struct {
        const char* nome;
        bool posto;
        bool contrato;
        ResultadoInfCliente resposta;
        bool campoLivre;
    } casos[] = {
        {"ok", false, false, ResultadoInfCliente::Ok, false},
        {"cancela", false, false, ResultadoInfCliente::Cancelar, false},
        {"cancela_posto", true, false, ResultadoInfCliente::Cancelar, true},
        {"cancela_posto_contrato", true, true, ResultadoInfCliente::Cancelar, false},
        {"sair_posto", true, false, ResultadoInfCliente::Sair, false},
    };
    for (const auto& c : casos) {
        Params().UsaPosto = c.posto ? QStringLiteral("S") : QStringLiteral("N");
        int aberturas = 0;
        TRegistroDialogo dados(DialogosFechamento::InformaDadosCliente, [&](TEncerramento& enc, bool contrato) {
            ++aberturas;
            EXPECT_EQ(contrato, c.contrato) << c.nome;
            enc.GetCliente()->SetNome(QStringLiteral("MARIA SILVA"));
            return c.resposta;
        });
        f.Abre([&](TFPdvEnc* tela) {
            // Set before the click, because the screen passes this flag on to the dialog and also
            // uses it to decide whether a cancel frees the field.
            tela->DefineVendaContrato(c.contrato);
            CampoCliente(tela)->setText(QStringLiteral("123"));
            Botao(tela, "BtAlterarCliente")->click();
            EXPECT_EQ(aberturas, 1) << c.nome;
            EXPECT_EQ(CampoCliente(tela)->isEnabled(), c.campoLivre) << c.nome;
            if (c.campoLivre) {
                EXPECT_TRUE(CampoCliente(tela)->text().isEmpty()) << c.nome;
                EXPECT_TRUE(CampoCliente(tela)->hasFocus()) << c.nome;
            } else if (c.resposta == ResultadoInfCliente::Ok) {
                EXPECT_EQ(Rotulo(tela, "LbCliente"), QStringLiteral("MARIA SILVA")) << c.nome;
            }
        });
    }
}

// An imported order whose customer, terms and adjustment may not change: F2 keeps what was
// agreed and removes only the freight letters and the cards the network did not approve.
TEST_F(PdvEncFormaPagto, F2NoPedidoImportadoSemAlteracoes)
{
    TParamTabelaEcf& p = Params();
    p.AlterarCliente = p.AlterarPrazo = p.AlterarDescAcre = QStringLiteral("N");
    p.SolicitaVendedor = QStringLiteral("S");
    f.banco().vendedores = {{QStringLiteral("7"), QStringLiteral("JOAO")}};
    // The order brings its customer and salesman, which the screen takes over and locks.
    f.enc().GetPedido()->SetCodigo(QStringLiteral("55"));
    f.enc().GetPedido()->SetCodCliente(QStringLiteral("123"));
    f.enc().GetPedido()->SetCodVendedor(QStringLiteral("7"));
    // The first card is approved and the second is not. After F2 the card total is 30.00, without
    // the other 20.00, and the 2.00 that came with the approved card is still there as the final
    // adjustment.
    f.enc().GetCartoes()->Add(Cartao(30, 2, true));
    f.enc().GetCartoes()->Add(Cartao(20, 0, false));
    f.enc().GetCartasFrete()->Add(std::make_unique<TCartaFrete>());
    f.Abre([&](TFPdvEnc* tela) {
        auto* cliente = CampoCliente(tela);
        auto* vendedor = FindControl<QLineEdit>(tela, QStringLiteral("CodVendedor"));
        // Typed cash and the observation are not part of the order, and they must survive F2 as
        // well.
        Digita(tela, "EdtDinheiro", QStringLiteral("10"));
        FindControl<QLineEdit>(tela, QStringLiteral("EdtObservacao"))->setText(QStringLiteral("ENTREGA"));
        Tecla(tela, Qt::Key_F2);
        EXPECT_EQ(cliente->text(), QStringLiteral("00000123"));
        EXPECT_FALSE(cliente->isEnabled());
        EXPECT_EQ(Rotulo(tela, "LbTotalDinheiro"), QStringLiteral("10,00"));
        EXPECT_EQ(Rotulo(tela, "LbTotalCartao"), QStringLiteral("30,00"));
        EXPECT_EQ(Rotulo(tela, "LbDescAcreFin"), QStringLiteral("2,00"));
        EXPECT_EQ(FindControl<QLineEdit>(tela, QStringLiteral("EdtObservacao"))->text(), QStringLiteral("ENTREGA"));
        EXPECT_EQ(vendedor->text(), QStringLiteral("7"));
    });
    EXPECT_TRUE(f.enc().GetCartasFrete()->Vazia());
    ASSERT_EQ(f.enc().GetCartoes()->Count(), 1);
    // The remaining card has an identification, which shows that the approved one was kept and not
    // merely that one card was removed.
    EXPECT_FALSE(f.enc().GetCartoes()->GetItem(0)->GetIdentificacao().isEmpty());
}

} // namespace
