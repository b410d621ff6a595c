// The closing screen's rules without widgets: keys, what the clearing empties, which
// payments the record drops.
#include "closing/encerramento/PdvEncRegras.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Checks the decisions the closing screen delegates to plain functions, with no window involved. A
// key and its modifiers become an action, and for a panel also a means of payment; the parameters
// decide which parts of the screen may be cleared; and the clearing is then applied to a closing
// record. The last step depends on where the sale came from and on whether it is being closed, so
// the same record goes through it several times in a row.
TEST(PdvEncRegras, Teclas)
{
    struct Caso {
        const char* nome;
        int tecla;
        Qt::KeyboardModifiers mod;
        AcaoEncerramento acao;
        Meio meio;
    };
    // A letter needs Alt or Ctrl, but not both together: C alone and Alt+Ctrl+C do nothing. In the
    // rows whose action is not Painel, DIN only fills the field.
    const Caso casos[] = {
        {"F3", Qt::Key_F3, Qt::NoModifier, AcaoEncerramento::Painel, Meio::DIN},
        {"F9", Qt::Key_F9, Qt::NoModifier, AcaoEncerramento::Painel, Meio::FIN},
        {"Alt+C", Qt::Key_C, Qt::AltModifier, AcaoEncerramento::Painel, Meio::CRE},
        {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, AcaoEncerramento::Painel, Meio::CFR},
        {"Alt+T", Qt::Key_T, Qt::AltModifier, AcaoEncerramento::Painel, Meio::CHT},
        {"Alt+O", Qt::Key_O, Qt::AltModifier, AcaoEncerramento::Observacao, Meio::DIN},
        {"Alt+Ctrl+C", Qt::Key_C, Qt::AltModifier | Qt::ControlModifier, AcaoEncerramento::Nenhuma, Meio::DIN},
        {"C", Qt::Key_C, Qt::NoModifier, AcaoEncerramento::Nenhuma, Meio::DIN},
        {"F12", Qt::Key_F12, Qt::NoModifier, AcaoEncerramento::Finalizar, Meio::DIN},
        {"F2", Qt::Key_F2, Qt::NoModifier, AcaoEncerramento::Limpar, Meio::DIN},
    };
    for (const Caso& c : casos) {
        const TeclaEncerramento t = ClassificaTeclaEncerramento(c.tecla, c.mod);
        EXPECT_EQ(t.acao, c.acao) << c.nome;
        // The means of payment has a meaning only for a panel, so it is not compared for the other
        // actions.
        if (t.acao == AcaoEncerramento::Painel) {
            EXPECT_EQ(t.meio, c.meio) << c.nome;
        }
    }
}

TEST(PdvEncRegras, LimpezaDeVendaImportada)
{
    SaleEnvironment ambiente;
    TParamTabelaEcf& p = ambiente.params().ParamEcf;
    // The values alternate on purpose: with N, S, N a function that mixed up two neighbouring
    // parameters would give a wrong flag below.
    p.AlterarCliente = QStringLiteral("N");
    p.AlterarPrazo = QStringLiteral("S");
    p.AlterarDescAcre = QStringLiteral("N");
    const LimpezaTela importada = DecideLimpezaTela(true, ambiente.params());
    EXPECT_FALSE(importada.cliente);
    EXPECT_TRUE(importada.pagamentos);
    EXPECT_FALSE(importada.descAcre);
    // None of the three parameters governs this flag: it is off because the sale is imported.
    EXPECT_FALSE(importada.observacaoVendedor);
    // The same parameters, "N" included, hold nothing back in an ordinary sale: they restrict
    // imports only.
    const LimpezaTela normal = DecideLimpezaTela(false, ambiente.params());
    EXPECT_TRUE(normal.cliente && normal.pagamentos && normal.descAcre && normal.observacaoVendedor);
}

std::unique_ptr<TCartao> NovoCartao(bool aprovado)
{
    auto c = std::make_unique<TCartao>();
    c->SetVlrConvenio(10);
    // An identification is what marks a card as approved. Without one the clearing treats the card
    // as not yet charged and drops it.
    if (aprovado)
        c->SetIdentificacao(QStringLiteral("987"));
    return c;
}

TEST(PdvEncRegras, LimpaPagamentosGuardaCartoesAprovados)
{
    SaleEnvironment ambiente;
    TEncerramento enc;
    enc.GetCartoes()->Add(NovoCartao(true));
    enc.GetCartoes()->Add(NovoCartao(false));
    enc.SetVlrDinheiro(10);
    enc.GetCliente()->SetCodCliente(QStringLiteral("1"));
    enc.SetFormaPagto(std::make_unique<TFormaPagto>());
    // The default options describe an ordinary sale: cash, customer and form of payment go, and
    // only the approved card remains.
    LimpaPagamentos(enc, {}, ambiente.params());
    ASSERT_EQ(enc.GetCartoes()->Count(), 1);
    EXPECT_EQ(enc.GetCartoes()->GetItem(0)->GetIdentificacao(), QStringLiteral("987"));
    EXPECT_EQ(enc.GetVlrDinheiro(), 0.0);
    EXPECT_TRUE(enc.GetCliente()->GetCodCliente().isEmpty());
    EXPECT_FALSE(enc.TemFormaPagto());

    // One approved card is left from the first clearing, so this makes two, and a count of 2 below
    // means that even the unapproved one was kept.
    enc.GetCartoes()->Add(NovoCartao(false));
    LimpezaPagamentos orcamento;
    // Both flags are needed to describe a quote: the general one for an import and the one for its
    // kind.
    orcamento.importado = orcamento.orcamentoImportado = true;
    enc.SetVlrDinheiro(10);
    LimpaPagamentos(enc, orcamento, ambiente.params()); // AlterarPrazo "N" by default
    EXPECT_EQ(enc.GetCartoes()->Count(), 2) << "an imported quote keeps its cards";
    EXPECT_EQ(enc.GetVlrDinheiro(), 10.0);
    // This option overrides the protection of an import, so the very call that kept the 10,00 a
    // moment ago now removes them.
    orcamento.mesmoImportado = true;
    LimpaPagamentos(enc, orcamento, ambiente.params());
    EXPECT_EQ(enc.GetVlrDinheiro(), 0.0) << "at the close the payments go also for an import";
}

} // namespace
