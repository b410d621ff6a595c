// The subsidy choice's rules without a screen: the operations and panel per operator, which
// list reloads on each event, the checks at OK in their order, and the price the item takes.
#include "services/RegrasSubsidioCel.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/registros/classProduto.h"

#include <gtest/gtest.h>

namespace {

using namespace subsidio;
using Regras = TRegrasSubsidioCel;

// The number before the dash is what NumeroOperacao reads and what the item stores, so it must
// match the operation in the lists.
const QString kNenhum = QStringLiteral("7 - NENHUM");
const QString kHabilitacao = QStringLiteral("1 - HABILITAÇÃO");
const QString kPortabilidade = QStringLiteral("10 - PORTABILIDADE");

// The lower-case name, like "Tim" below and "CLARO" in the table, shows that the operator is
// recognised whatever the letter case. T1 is the price table that applies while the standard one
// is selected.
Regras Claro(bool exibeTeste = true)
{
    return Regras(QStringLiteral("claro"), QStringLiteral("SP"), exibeTeste, QStringLiteral("T1"));
}
Regras Tim(bool exibeTeste = true)
{
    return Regras(QStringLiteral("Tim"), QStringLiteral("SP"), exibeTeste, QStringLiteral("T1"));
}

// The default of 99.9 is easy to tell from the one-cent test price, so a case that returns it
// shows the line's price was left alone.
TLinhaPreco LinhaPreco(const char* tipoVenda, const char* plano, double preco = 99.9)
{
    return {QLatin1String(tipoVenda), QLatin1String(plano), QStringLiteral("N"), preco};
}

TEST(RegrasSubsidioCel, OperacoesPainelELegendaPorOperadora)
{
    struct Caso {
        const char* nome;
        const char* operadora;
        const char* uf;
        int operacoes;
        const char* segunda;
        int altura;
        const char* legenda;
    };
    // The state changes Claro's list: SP has ten operations and MG has eight, with a different
    // second entry. The panel height and caption follow the operator alone, and an operator other
    // than the two known ones gets the lowest panel and no caption.
    const Caso casos[] = {
        {"claro", "Claro", "SP", 10, "2 - MIGRAÇÃO PÓS TDMA PÓS GSM", 174, "CLARO TESTE"},
        {"claro MG", "CLARO", "MG", 8, "4 - MIGRAÇÃO DE GSM", 174, "CLARO TESTE"},
        {"tim", "tim", "MG", 8, "2 - MIGRAÇÃO DE TDMA PÓS PAGO", 120, "CHIP ONLY"},
        {"outra", "VIVO", "SP", 8, "2 - MIGRAÇÃO DE TDMA PÓS PAGO", 89, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Regras r(QString::fromUtf8(c.operadora), QLatin1String(c.uf), true, QStringLiteral("T1"));
        EXPECT_EQ(r.Operacoes().size(), c.operacoes);
        EXPECT_EQ(r.Operacoes().value(0), kHabilitacao);
        EXPECT_EQ(r.Operacoes().value(1), QString::fromUtf8(c.segunda));
        EXPECT_EQ(r.Operacoes().last(), kPortabilidade);
        // A new object already has the first operation selected, without any event.
        EXPECT_EQ(r.Operacao(), kHabilitacao);
        EXPECT_EQ(AlturaPainel(r.Operadora()), c.altura);
        EXPECT_EQ(LegendaTeste(r.Operadora()), QString::fromUtf8(c.legenda));
        EXPECT_EQ(r.MostraControlesClaro(), r.Operadora() == Operadora::Claro);
    }
    // Number 5 means an upgrade for Claro and a loyalty renewal for Tim, so the number alone does
    // not identify an operation without its operator.
    EXPECT_TRUE(Claro().Operacoes().contains(QStringLiteral("5 - UPGRADE DE APARELHO")));
    EXPECT_TRUE(Tim().Operacoes().contains(QStringLiteral("5 - REFIDELIZAÇÃO")));
}

TEST(RegrasSubsidioCel, CaixaDeTesteSegueAOperacao)
{
    struct Caso {
        const char* nome;
        Regras regras;
        const char* operacao;
        // Three states: show, hide, or no value, which leaves the box as it is. The last is the
        // result for an operator other than Claro and Tim.
        std::optional<bool> visivel;
        bool desmarca;
    };
    // Hiding and unticking are separate results. Claro's upgrade with exibeTeste off hides the box
    // but does not ask to untick it, while Claro's portability and Tim's loyalty renewal do both.
    // Portability itself hides the box for Claro and leaves it visible for Tim.
    const Caso casos[] = {
        {"claro habilitação", Claro(), "1 - HABILITAÇÃO", true, false},
        {"claro upgrade", Claro(), "5 - UPGRADE DE APARELHO", true, false},
        {"claro upgrade sem ExibeClaroTeste", Claro(false), "5 - UPGRADE DE APARELHO", false, false},
        {"claro portabilidade", Claro(), "10 - PORTABILIDADE", false, true},
        {"tim gsm", Tim(), "4 - MIGRAÇÃO DE GSM", true, false},
        {"tim portabilidade", Tim(), "10 - PORTABILIDADE", true, false},
        {"tim refidelização", Tim(), "5 - REFIDELIZAÇÃO", false, true},
        {"outra", Regras(QStringLiteral("OI"), {}, true, QStringLiteral("T1")), "1 - HABILITAÇÃO", std::nullopt, false},
    };
    // Copied by value because DefineOperacao changes the rules object and the table is const.
    for (Caso c : casos) {
        SCOPED_TRACE(c.nome);
        c.regras.DefineOperacao(QString::fromUtf8(c.operacao));
        const Regras::Efeito e = c.regras.CliqueOperacao();
        EXPECT_EQ(e.testeVisivel, c.visivel);
        EXPECT_EQ(e.desmarcaTeste, c.desmarca);
    }
}

TEST(RegrasSubsidioCel, CadaEventoRecarregaSuaLista)
{
    using P = Regras::EstadoPromocao;
    struct Caso {
        const char* nome;
        const char* operacao;
        const QString& tabela;
        const QString& tipoPreco;
        // A pointer to the event method lets one loop run all four events. They are const: an
        // event returns what the screen should do and leaves the selections as they were.
        Regras::Efeito (Regras::*evento)() const;
        // The expected reload in order: source of the list, table code, price type, promotion
        // code. The price type is 6 for kAPrazo and 0 for kAVista, and a promotion of 0 means none
        // is applied.
        TRecargaPrecos recarga;
        P promocao;
    };
    // The promotion counts with the standard table at the cash price. Choosing trade-in or the
    // instalment price through MudaTabela or MudaTipoPreco drops it and asks for the list to be
    // cleared and disabled; going back enables it. An operation click reloads without the
    // promotion unless the operation is NENHUM, which reads the promotion source. MudaTipoPreco
    // reloads from T1 even while trade-in is selected, and only MudaTabela moves to TI.
    const Caso casos[] = {
        {"clique",
         "1 - HABILITAÇÃO",
         kTabelaPadrao,
         kAVista,
         &Regras::CliqueOperacao,
         {FontePrecos::Operadora, "T1", 0, 0},
         P::Mantem},
        {"clique a prazo",
         "1 - HABILITAÇÃO",
         kTabelaPadrao,
         kAPrazo,
         &Regras::CliqueOperacao,
         {FontePrecos::Operadora, "T1", 6, 0},
         P::Mantem},
        {"clique nenhum",
         "7 - NENHUM",
         kTabelaPadrao,
         kAVista,
         &Regras::CliqueOperacao,
         {FontePrecos::Promocao, "T1", 0, 12},
         P::Mantem},
        {"trade in",
         "1 - HABILITAÇÃO",
         kTabelaTradeIn,
         kAVista,
         &Regras::MudaTabela,
         {FontePrecos::Operadora, "TI", 0, 0},
         P::LimpaDesabilita},
        {"trade in nenhum",
         "7 - NENHUM",
         kTabelaTradeIn,
         kAVista,
         &Regras::MudaTabela,
         {FontePrecos::Promocao, "TI", 0, 0},
         P::LimpaDesabilita},
        {"padrão nenhum",
         "7 - NENHUM",
         kTabelaPadrao,
         kAVista,
         &Regras::MudaTabela,
         {FontePrecos::Promocao, "T1", 0, 12},
         P::Mantem},
        {"padrão",
         "1 - HABILITAÇÃO",
         kTabelaPadrao,
         kAVista,
         &Regras::MudaTabela,
         {FontePrecos::OperadoraPromocao, "T1", 0, 12},
         P::Habilita},
        {"padrão a prazo",
         "1 - HABILITAÇÃO",
         kTabelaPadrao,
         kAPrazo,
         &Regras::MudaTabela,
         {FontePrecos::OperadoraPromocao, "T1", 6, 0},
         P::LimpaDesabilita},
        {"a prazo",
         "1 - HABILITAÇÃO",
         kTabelaPadrao,
         kAPrazo,
         &Regras::MudaTipoPreco,
         {FontePrecos::OperadoraPromocao, "T1", 6, 0},
         P::LimpaDesabilita},
        {"à vista",
         "1 - HABILITAÇÃO",
         kTabelaPadrao,
         kAVista,
         &Regras::MudaTipoPreco,
         {FontePrecos::OperadoraPromocao, "T1", 0, 12},
         P::Habilita},
        {"à vista no trade in",
         "1 - HABILITAÇÃO",
         kTabelaTradeIn,
         kAVista,
         &Regras::MudaTipoPreco,
         {FontePrecos::OperadoraPromocao, "T1", 0, 0},
         P::LimpaDesabilita},
        {"promoção",
         "1 - HABILITAÇÃO",
         kTabelaPadrao,
         kAVista,
         &Regras::EscolhePromocao,
         {FontePrecos::OperadoraPromocao, "T1", 0, 12},
         P::Mantem},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Regras r = Claro();
        r.DefineOperacao(QString::fromUtf8(c.operacao));
        r.DefineTabela(c.tabela);
        r.DefineTipoPreco(c.tipoPreco);
        // Promotion 12 is set in every case, so a 0 in the expected reload shows that the event
        // left it out, not that there was none to use.
        r.DefinePromocao(QStringLiteral("012 - PROMO"), 12);
        const Regras::Efeito e = (r.*c.evento)();
        EXPECT_EQ(e.recarga, c.recarga) << int(e.recarga.fonte) << " " << e.recarga.tabela.toStdString() << " "
                                        << e.recarga.tipoPreco << " " << e.recarga.promocao;
        EXPECT_EQ(e.promocao, c.promocao);
    }
    // Before any event the first load uses the operator's list, the standard table, the cash price
    // and no promotion.
    EXPECT_EQ(Claro().CargaInicial(), (TRecargaPrecos{FontePrecos::Operadora, "T1", 0, 0}));
}

TEST(RegrasSubsidioCel, CodigoDaPromocaoEMascara)
{
    // The code is the number before the dash, with leading zeros and blanks ignored: "012 - PROMO"
    // gives 12. A blank text gives no value instead of 0, so it cannot pass for a real code.
    EXPECT_EQ(CodigoPromocao(QStringLiteral("012 - PROMO")), 12);
    EXPECT_EQ(CodigoPromocao(QStringLiteral(" 7 - PROMO")), 7);
    EXPECT_EQ(CodigoPromocao(QString()), std::nullopt);
    EXPECT_EQ(CodigoPromocao(QStringLiteral("   ")), std::nullopt);
    // Both digits must be read; taking just the first would turn portability into 1, which is
    // HABILITAÇÃO.
    EXPECT_EQ(NumeroOperacao(kPortabilidade), 10);
    EXPECT_EQ(NumeroOperacao(kNenhum), 7);

    struct Caso {
        int decimais;
        const char* mascara;
        const char* texto;
    };
    // Zero decimals gives an empty mask, so the formatting check is skipped for it.
    for (const Caso& c : {Caso{0, "", ""}, Caso{2, "##0.00", "1234,50"}, Caso{3, "##0.000", "0,010"}}) {
        SCOPED_TRACE(c.decimais);
        EXPECT_EQ(MascaraValor(c.decimais), QLatin1String(c.mascara));
        if (c.decimais) {
            // The mask has a point but the output has a comma: 1234.5 with two decimals becomes
            // 1234,50, without a thousands separator, and 0.01 with three becomes 0,010.
            EXPECT_EQ(FormataMascaraBr(MascaraValor(c.decimais), c.decimais == 2 ? 1234.5 : 0.01),
                      QLatin1String(c.texto));
        }
    }
}

TEST(RegrasSubsidioCel, ConferenciasDoOkNaOrdem)
{
    const QString semNenhum =
        QStringLiteral("Troca de Chip ou Venda Só de Aparelho permite apenas operação \"Nenhum\"!");
    const QString avulso = QStringLiteral("Venda chip avulso permite apenas operação \"Nenhum\"!");
    const QString soChip = QStringLiteral("Venda chip avulso permite apenas produtos CHIP!");
    const QString portabilidade = QStringLiteral(
        "Plano inválido para o processo de Portabilidade, favor escolher um plano Pré, Pós, Controle ou Família.");
    struct Caso {
        const char* nome;
        Regras regras;
        const char* operacao;
        // No value stands for a grid with no plan selected, which is refused with its own message.
        std::optional<TLinhaPreco> linha;
        bool chip;
        QString mensagem; // empty: accepted
        int tipo;
        bool foco;
    };
    // Sale types 1028 and 1029 refuse any operation but NENHUM, whether or not the product is a
    // chip. Type 1099 has two conditions: NENHUM as the operation, then a chip product. The case
    // with HABILITAÇÃO uses a chip, so the operation is the sole cause of refusal. The plan check
    // for portability applies to Claro: plan 4 is refused there and accepted for Tim.
    const Caso casos[] = {
        {"sem operação", Claro(), "", LinhaPreco("01", "1"), false,
         QStringLiteral("A Operação não pode ficar em branco!"), mtAlerta, false},
        {"sem plano", Claro(), "1 - HABILITAÇÃO", std::nullopt, false,
         QStringLiteral("Não foi selecionado nenhum plano!"), mtAlerta, false},
        {"1028 com habilitação", Claro(), "1 - HABILITAÇÃO", LinhaPreco("1028", "1"), false, semNenhum, mtInformacao,
         true},
        {"1029 com habilitação", Tim(), "1 - HABILITAÇÃO", LinhaPreco("1029", "1"), true, semNenhum, mtInformacao,
         true},
        {"1029 com nenhum", Tim(), "7 - NENHUM", LinhaPreco("1029", "1"), false, {}, 0, false},
        {"1099 com habilitação", Claro(), "1 - HABILITAÇÃO", LinhaPreco("1099", "1"), true, avulso, mtInformacao, true},
        {"1099 fora de ProdutosChip", Claro(), "7 - NENHUM", LinhaPreco("1099", "1"), false, soChip, mtInformacao,
         true},
        {"1099 de um chip", Claro(), "7 - NENHUM", LinhaPreco("1099", "1"), true, {}, 0, false},
        {"claro portabilidade plano 4", Claro(), "10 - PORTABILIDADE", LinhaPreco("01", "4"), false, portabilidade,
         mtErro, false},
        {"claro portabilidade plano 1", Claro(), "10 - PORTABILIDADE", LinhaPreco("01", "1"), false, {}, 0, false},
        {"tim portabilidade plano 4", Tim(), "10 - PORTABILIDADE", LinhaPreco("01", "4"), false, {}, 0, false},
    };
    // A copy again, since setting the operation alters the rules object held in the case.
    for (Caso c : casos) {
        SCOPED_TRACE(c.nome);
        c.regras.DefineOperacao(QString::fromUtf8(c.operacao));
        const auto recusa = c.regras.ConfereOk(c.linha, c.chip);
        // Stops the test on a mismatch, because the lines below dereference the refusal. Accepted
        // cases have none and go on to the next one.
        ASSERT_EQ(recusa.has_value(), !c.mensagem.isEmpty());
        if (!recusa)
            continue;
        EXPECT_EQ(recusa->mensagem, c.mensagem);
        EXPECT_EQ(recusa->tipo, c.tipo);
        // Focus goes to the grid for refusals caused by the sale type, where another line may be
        // the answer. A blank operation, a missing plan and the portability plan do not move it.
        EXPECT_EQ(recusa->focoNaGrade, c.foco);
    }
}

TEST(RegrasSubsidioCel, UmCentavoSoNoTesteDaClaroComChip)
{
    struct Caso {
        const char* nome;
        Regras regras;
        const char* plano;
        bool chip;
        bool teste;
        double preco;
    };
    // Four conditions must hold together for 0.01: Claro, a chip product, the test box ticked, and
    // plan 0, 2 or 3. The last three cases keep plan 2 and break one condition apiece, and the
    // line's own 99.9 comes back.
    const Caso casos[] = {
        {"plano 0", Claro(), "0", true, true, 0.01},           {"plano 2", Claro(), "2", true, true, 0.01},
        {"plano 3", Claro(), "3", true, true, 0.01},           {"plano 1", Claro(), "1", true, true, 99.9},
        {"plano 4", Claro(), "4", true, true, 99.9},           {"não é chip", Claro(), "2", false, true, 99.9},
        {"caixa desmarcada", Claro(), "2", true, false, 99.9}, {"tim", Tim(), "2", true, true, 99.9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(c.regras.Preco(LinhaPreco("01", c.plano), c.chip, c.teste), c.preco);
    }
}

TEST(RegrasSubsidioCel, GravaAEscolhaNoItem)
{
    Regras r = Claro();
    r.DefineOperacao(QStringLiteral("5 - UPGRADE DE APARELHO"));
    r.DefinePromocao(QStringLiteral("012 - PROMO"), 12);
    TProduto item;
    // Starts with a different code, so the 12 read later can be told from a value that was never
    // written.
    item.SetCodPromocao(3);
    TLinhaPreco linha = LinhaPreco("0105", "2", 150);
    linha.chipGratis = QStringLiteral("S");
    // Plan 2 on Claro could take the one-cent price, but not with these flags: the item keeps the
    // line's 150 while still being marked as a test offer.
    r.Grava(item, linha, true, false, true);
    EXPECT_EQ(item.GetCodTVenda(), QStringLiteral("0105"));
    EXPECT_DOUBLE_EQ(item.GetPreco(), 150);
    EXPECT_EQ(item.GetTipoPlano(), QStringLiteral("2"));
    EXPECT_EQ(item.GetChipGratis(), QStringLiteral("S"));
    // The item stores the number taken from the front of the operation text, not the text itself.
    EXPECT_EQ(item.GetOperacao(), 5);
    EXPECT_TRUE(item.GetOfertaTeste());
    EXPECT_EQ(item.GetTabelaPreco(), QStringLiteral("T1"));
    EXPECT_EQ(item.GetCodPromocao(), 12);

    // Writing to the same item again shows which fields are replaced: the table code goes from T1
    // to TI and the test-offer mark is cleared, so nothing stale remains from the first choice.
    r.DefineTabela(kTabelaTradeIn);
    r.Grava(item, linha, false, true, false);
    EXPECT_EQ(item.GetTabelaPreco(), QStringLiteral("TI"));
    EXPECT_EQ(item.GetCodPromocao(), 12) << "a hidden promotion list leaves the code alone";
    EXPECT_FALSE(item.GetOfertaTeste());
}

} // namespace
