// What the functions menu offers: each row changes one thing from a closed coupon with no
// optional function configured, and names the buttons whose state must differ from that base.
#include "closing/operador/FuncoesEcfBotoes.h"

#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "devices/bematech/classBemaMP25.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Feeds a menu state and the terminal's parameters to ConfiguraBotoes and checks the returned map,
// keyed by component name, through two-letter codes. In the table test, Quadro prepares each row
// on a copy of the fixture's base state, so changes to the state end with the row. Changes to the
// parameters go straight into the shared environment and stay set for the rows after it, so the
// order of the rows matters. The other tests narrow which functions count as present, pair the
// greyed Z button with the reason given for it, and read the capabilities of a real printer model.
struct Caso {
    const char* nome;
    std::function<void(EstadoFuncoesEcf&, TParamsEcf&)> prepara;
    // component -> "VH" visible+enabled, "V-" visible+disabled, "-H"/"--" hidden.
    std::map<QString, const char*> esperado;
};

// The two flags are coded independently, so a hidden button can still read as enabled: visivel
// false with habilitado true gives "-H", and the reverse gives "V-".
QString Estado(const EstadoBotao& b)
{
    return QString(b.visivel ? QLatin1Char('V') : QLatin1Char('-'))
           + (b.habilitado ? QLatin1Char('H') : QLatin1Char('-'));
}

// Holds the starting point the tests share: a default state plus an environment whose parameters
// ConfiguraBotoes reads. GoogleTest builds a new fixture for each TEST_F, so nothing set in one
// test reaches the next.
class FuncoesEcfBotoes : public ::testing::Test {
protected:
    FuncoesEcfBotoes()
    {
        // Every later function present, so that the rules alone decide.
        base.destinoDisponivel = [](const QString&) { return true; };
    }
    // Returns the whole button map for one row. The row's function gets the copied state and the
    // live parameters, and ConfiguraBotoes runs only after both have been changed.
    QHash<QString, EstadoBotao> Quadro(const Caso& c)
    {
        // The copy keeps base untouched, including its destinoDisponivel function, which each row
        // therefore starts with.
        EstadoFuncoesEcf estado = base;
        c.prepara(estado, ambiente.params());
        return ConfiguraBotoes(estado, ambiente.params());
    }

    SaleEnvironment ambiente;
    EstadoFuncoesEcf base;
};

TEST_F(FuncoesEcfBotoes, RegrasDeCadaBotao)
{
    // A row lists only the buttons it cares about; a button left out is not checked for that row.
    // The first row fixes the closed-coupon values that the later ones are read against, for
    // example BtCancUltItem going from "V-" to "VH" once a coupon is open.
    const std::vector<Caso> casos{
        {"fechado", [](EstadoFuncoesEcf&, TParamsEcf&) {}, {{"BtReducaoZ", "VH"},       {"BtCancUltItem", "V-"},
                                                            {"BtCancItemAleat", "V-"},  {"BtCancCupom", "VH"},
                                                            {"btCancNovartis", "-H"},   {"BtImpOrcamento", "-H"},
                                                            {"btImpComandas", "-H"},    {"TabImportacao", "-H"},
                                                            {"BtAdminTEF", "VH"},       {"BtRecargaCelular", "-H"},
                                                            {"BtPagtosDiversos", "-H"}, {"BtSangria", "VH"},
                                                            {"BtAutentica", "VH"},      {"BtAbreGaveta", "V-"},
                                                            {"BtDavImpFiscal", "-H"},   {"BtReceber", "-H"},
                                                            {"BtSintegra", "-H"},       {"TabSintegra", "-H"},
                                                            {"BtEstornoFarma", "-H"},   {"btEncerrantesVendidos", "-H"},
                                                            {"BtMenuFiscal", "VH"},     {"Button1", "VH"}}},
        {"cupom aberto",
         [](EstadoFuncoesEcf& e, TParamsEcf&) { e.cupomAberto = true; },
         {{"BtReducaoZ", "V-"},
          {"BtCancUltItem", "VH"},
          {"BtCancItemAleat", "VH"},
          {"BtCancCupom", "VH"},
          {"BtAdminTEF", "V-"},
          {"BtCancTEF", "V-"},
          {"BtSangria", "V-"},
          {"BtSuprimento", "V-"},
          {"BtHoraVerao", "V-"},
          {"BtAberturaDia", "V-"},
          {"BtAutentica", "V-"},
          {"BtMenuFiscal", "VH"}}},
        {"cupom encerrado na impressora e não gravado: nada dos seus itens se cancela",
         [](EstadoFuncoesEcf& e, TParamsEcf&) {
             // The coupon still counts as open here, and the pending number is what changes the
             // outcome: BtCancUltItem and BtCancItemAleat drop from "VH" in the previous row to
             // "V-", while BtCancCupom stays "VH".
             e.cupomAberto = true;
             e.cupomNaoGravado = QStringLiteral("000002");
         },
         {{"BtReducaoZ", "V-"},
          {"BtCancUltItem", "V-"},
          {"BtCancItemAleat", "V-"},
          {"BtCancCupom", "VH"},
          {"BtSangria", "V-"},
          {"BtSuprimento", "V-"},
          {"BtAberturaDia", "V-"}}},
        {"aberto com pedido importado",
         [](EstadoFuncoesEcf& e, TParamsEcf&) { e.cupomAberto = e.pedidoImportado = true; },
         {{"BtCancUltItem", "V-"}, {"BtCancItemAleat", "V-"}}},
        {"aberto com orçamento sem venda assistida",
         [](EstadoFuncoesEcf& e, TParamsEcf&) { e.cupomAberto = e.orcamentoImportado = true; },
         {{"BtCancUltItem", "V-"}}},
        {"aberto com orçamento e venda assistida",
         [](EstadoFuncoesEcf& e, TParamsEcf& p) {
             // Same state as the row before; only the assisted sale parameter differs, and it
             // turns BtCancUltItem from "V-" to "VH". The row without it has to come first,
             // because the parameter stays true from here on.
             e.cupomAberto = e.orcamentoImportado = true;
             p.ParamEcf.OrcVendaAssistida = true;
         },
         {{"BtCancUltItem", "VH"}}},
        {"importações configuradas",
         [](EstadoFuncoesEcf&, TParamsEcf& p) {
             // Each of the three options brings up its own button, and together they bring up the
             // label and the tab, which the first row shows hidden while no import is configured.
             p.ParamEcf.ImportaOrcamento = p.ParamEcf.ImportaPedido = p.ParamEcf.ImpDocAuxVenda = QStringLiteral("S");
         },
         {{"BtImpOrcamento", "VH"},
          {"BtImpPedido", "VH"},
          {"BtImpTxtAux", "VH"},
          {"LabelImportacao", "VH"},
          {"TabImportacao", "VH"}}},
        {"importações com cupom aberto: só as comandas",
         [](EstadoFuncoesEcf& e, TParamsEcf& p) {
             // An open coupon hides the budget import even though its option is "S". The comandas
             // button stays, and that is enough to keep the import tab visible.
             e.cupomAberto = true;
             p.ParamEcf.ImportaOrcamento = p.ParamEcf.ImportaComanda = QStringLiteral("S");
         },
         {{"BtImpOrcamento", "-H"}, {"btImpComandas", "VH"}, {"TabImportacao", "VH"}}},
        {"TEF por biblioteca e gerenciador Disc",
         [](EstadoFuncoesEcf&, TParamsEcf& p) {
             // Both settings are made together, so the row proves the three buttons appear with
             // the pair, not which setting brings up which button.
             p.Tef.TIPOTEF = 2;
             p.Tef.USAGERENCDISC = true;
         },
         {{"BtRecargaCelular", "VH"}, {"BtCancCheque", "VH"}, {"BtPagtosDiversos", "VH"}}},
        {"gaveta, DAV, liquidação, CDL, doações, cartão benefício",
         [](EstadoFuncoesEcf&, TParamsEcf& p) {
             // Unrelated options share this row because each expected button can be checked by
             // itself. On failure the message names the button, which is what leads back to the
             // option concerned.
             p.LocalConfig.ABRIRGAVETA = QStringLiteral("S");
             p.ParaTlm.IMPRIMEDAVIMPFISCAL = true;
             p.ParamEcf.CdOperLiqEcf = QStringLiteral("7");
             p.ParamEcf.UsaConsCDL = p.ParamEcf.ControlaDoacoesEntidades = p.ParamEcf.UsaCartaoNovartis = true;
         },
         {{"BtAbreGaveta", "VH"},
          {"BtDavImpFiscal", "VH"},
          {"BtReceber", "VH"},
          {"BtConsultaCheque", "VH"},
          {"BtDoacoes", "VH"},
          {"btCancNovartis", "VH"}}},
        {"impressora sem autenticação e com Sintegra, cupom aberto",
         [](EstadoFuncoesEcf& e, TParamsEcf&) {
             // Two effects meet here: the Sintegra label and tab become visible through the
             // printer's capability, while the open coupon leaves the button itself visible but
             // disabled.
             e.semAutenticacao = e.sintegraPelaImpressora = true;
             e.cupomAberto = true;
         },
         {{"BtAutentica", "V-"}, {"BtSintegra", "V-"}, {"LSintegra", "VH"}, {"TabSintegra", "VH"}}},
        {"impressora sem autenticação, cupom fechado",
         [](EstadoFuncoesEcf& e, TParamsEcf&) { e.semAutenticacao = true; },
         {{"BtAutentica", "V-"}}},
        {"farmácia popular e posto",
         [](EstadoFuncoesEcf&, TParamsEcf& p) {
             // Both options were off in the first row, where BtEstornoFarma and
             // btEncerrantesVendidos read "-H"; switching them on makes the buttons and their
             // label and tab visible.
             p.ParaCad.ControlaFarmaciaPopular = true;
             p.ParamEcf.UsaPosto = QStringLiteral("S");
         },
         {{"BtEstornoFarma", "VH"},
          {"LbFarmaciaPopular", "VH"},
          {"btEncerrantesVendidos", "VH"},
          {"TabAbastVendidos", "VH"}}},
        {"posto com cupom aberto",
         [](EstadoFuncoesEcf& e, TParamsEcf& p) {
             // With the station option on, opening a coupon disables btEncerrantesVendidos but
             // does not hide it: "VH" in the row above becomes "V-".
             e.cupomAberto = true;
             p.ParamEcf.UsaPosto = QStringLiteral("S");
         },
         {{"btEncerrantesVendidos", "V-"}}},
    };
    for (const Caso& c : casos) {
        const QHash<QString, EstadoBotao> quadro = Quadro(c);
        for (const auto& [nome, esperado] : c.esperado) {
            // QHash::value returns a default EstadoBotao for an unknown key, so a misspelt or
            // removed name would be compared as if it were a real button. The assertion ends the
            // test at that name instead.
            ASSERT_TRUE(quadro.contains(nome)) << c.nome << ": " << nome.toStdString();
            EXPECT_EQ(Estado(quadro.value(nome)), QLatin1String(esperado)) << c.nome << ": " << nome.toStdString();
        }
    }
}

// Visibility and availability are decided apart: a configured function whose destination is
// missing stays on the menu but cannot be clicked.
TEST_F(FuncoesEcfBotoes, FuncoesAindaAusentesFicamDesabilitadas)
{
    // Only BtMenuFiscal has a destination now; this replaces the answer set in the constructor,
    // which accepted every name.
    base.destinoDisponivel = [](const QString& botao) { return botao == QLatin1String("BtMenuFiscal"); };
    // Without this option BtImpOrcamento would be hidden, and the "V-" expected below could not
    // tell a missing destination from a missing configuration.
    ambiente.params().ParamEcf.ImportaOrcamento = QStringLiteral("S");
    ambiente.params().ParaCad.ControlaFarmaciaPopular = true;
    const QHash<QString, EstadoBotao> quadro = ConfiguraBotoes(base, ambiente.params());
    // Only the second letter is compared, since these buttons differ in whether they are visible
    // at all.
    for (const char* nome : {"BtImpOrcamento", "BtEstornoFarma", "BtAdminTEF", "BtCancTEF", "Button1", "BtReceber"})
        EXPECT_EQ(Estado(quadro.value(QLatin1String(nome))).back(), QLatin1Char('-')) << nome;
    EXPECT_EQ(Estado(quadro.value(QStringLiteral("BtImpOrcamento"))), QStringLiteral("V-"));
    EXPECT_EQ(Estado(quadro.value(QStringLiteral("BtMenuFiscal"))), QStringLiteral("VH"));
    // These names must not ask for a destination, so a missing dialog can never be what disables
    // them.
    for (const char* nome : {"btImpComandas", "btEncerrantesVendidos", "BtSangria", "BtReducaoZ", "BtCancCupom"})
        EXPECT_FALSE(DependeDeDestino(QLatin1String(nome))) << nome << " works without another part";
}

// Whenever the Z and the cash documents are greyed, the menu says why and what ends it.
TEST_F(FuncoesEcfBotoes, ZCinzaDizPorque)
{
    // Three situations: no coupon, a coupon open, and a coupon closed on the printer whose number
    // is still pending. The last also has aberto set, so the pending number has to win when the
    // reason is chosen.
    const struct {
        bool aberto;
        const char* naoGravado;
        const char* motivo; // how the reason begins; empty: none
    } casos[] = {
        {false, "", ""},
        {true, "",
         "Há um cupom aberto: a Redução Z e os documentos de caixa aguardam que ele seja finalizado ou "
         "cancelado."},
        {true, "000002",
         "O cupom 000002 foi encerrado na impressora e ainda não foi gravado no banco de dados: a "
         "Redução Z e os documentos de caixa aguardam essa gravação, e o cupom só pode ser cancelado depois dela. "
         "O caixa o gravará sozinho assim que o banco de dados voltar, sem que nada precise ser teclado."},
    };
    for (const auto& c : casos) {
        EstadoFuncoesEcf estado = base;
        estado.cupomAberto = c.aberto;
        estado.cupomNaoGravado = QLatin1String(c.naoGravado);
        const QString motivo = MotivoFuncoesIndisponiveis(estado);
        // Ties the two functions together: the Z button is enabled exactly when no reason is
        // given. A rule changed in only one of them fails here.
        EXPECT_EQ(ConfiguraBotoes(estado, ambiente.params()).value(QStringLiteral("BtReducaoZ")).habilitado,
                  motivo.isEmpty());
        // The expected text has accents and is decoded as UTF-8, while the coupon number above is
        // plain digits, for which Latin-1 is enough.
        const QString comeco = QString::fromUtf8(c.motivo);
        // Only the beginning is compared, so the reason may go on after it. With nothing expected,
        // left(0) would match whatever text came back, which is why the next check compares
        // emptiness as well.
        EXPECT_EQ(motivo.left(comeco.size()).toStdString(), comeco.toStdString());
        EXPECT_EQ(motivo.isEmpty(), comeco.isEmpty()) << motivo.toStdString();
    }
}

// The thermal model cannot authenticate and writes the Sintegra file itself, whose function
// is left absent here.
TEST_F(FuncoesEcfBotoes, ModeloTermicoDaBematech)
{
    const TBemaTH2000 th2000;
    // Copies what the printer model can do into base, so the rules below run on the model's own
    // answers and not on flags set by hand.
    LeRecursosImpressora(base, th2000);
    base.destinoDisponivel = [](const QString& botao) { return botao != QLatin1String("BtSintegra"); };
    const QHash<QString, EstadoBotao> quadro = ConfiguraBotoes(base, ambiente.params());
    // BtAutentica has a destination here, so its disabled state comes from the printer's
    // capability. BtSintegra is the opposite case: its capability shows it and its tab, and the
    // missing destination disables it.
    EXPECT_EQ(Estado(quadro.value(QStringLiteral("BtAutentica"))), QStringLiteral("V-"));
    EXPECT_EQ(Estado(quadro.value(QStringLiteral("BtSintegra"))), QStringLiteral("V-"));
    EXPECT_EQ(Estado(quadro.value(QStringLiteral("TabSintegra"))), QStringLiteral("VH"));
}

} // namespace
