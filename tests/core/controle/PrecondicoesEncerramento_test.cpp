/*
 * Checks the rules a sale must pass before it is closed, and the comparison of a quote with the
 * queued items. The rule cases turn short rows into queued products and run each queue twice, once
 * per operator setting, reducing the optional refusal to its first line. The quote case builds
 * barer products and keeps adding to a single queue, so its later expectations depend on the rows
 * added before them.
 */
#include "core/controle/PrecondicoesEncerramento.h"

#include "core/registros/classDAV.h"
#include "core/registros/classProduto.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The case tables fill these members by position, so their order matters: {"PAC", "", 0, "", "C1",
// true} reaches cancelado, and one more value reaches pacote. A member inserted in the middle
// would shift those rows. Members left out keep their defaults, so rows share contract C1 unless
// they name another.
struct Item {
    const char* codigo;
    const char* grupo = "";
    int operacao = 0;
    const char* tvenda = "";
    const char* contrato = "C1";
    bool cancelado = false;
    bool pacote = false;
};

void Enfileira(TColProdutos& fila, const Item& i)
{
    auto p = std::make_unique<TProduto>();
    p->SetCodProd(QLatin1String(i.codigo));
    p->SetDescricao(QStringLiteral("DESC ") + QLatin1String(i.codigo));
    p->SetCodGrupo(QLatin1String(i.grupo));
    p->SetTipoProd(QStringLiteral("P"));
    p->SetOperacao(i.operacao);
    p->SetCodTVenda(QLatin1String(i.tvenda));
    p->SetCancelado(i.cancelado);
    p->SetPacoteDados(i.pacote);
    p->SetQuantidade(1);
    // Services and chips get a serial too, with the same phone for every item, so rows can differ
    // by contract but not by phone.
    auto serial = std::make_unique<TSerial>();
    serial->SetContrato(QLatin1String(i.contrato));
    serial->SetTelefone(QStringLiteral("11999990000"));
    p->SetSerial(std::move(serial));
    fila.AdicionaItem(std::move(p));
}

TRegrasCelular Regras(bool claro)
{
    TRegrasCelular r;
    r.produtosChip = QStringLiteral("CHIP");
    r.claro = claro;
    r.servPacoteDados = QStringLiteral("PAC");
    r.grupoProdCel = QStringLiteral("CEL");
    r.grupoProdModem = QStringLiteral("MOD");
    r.servClaroPoc = QStringLiteral("POC");
    r.servPortabilidade = QStringLiteral("PORT");
    // The promotion callback answers no for whatever it is given, so no outcome here rests on a
    // promotion.
    r.verificaPromocaoPoc = [](int) { return false; };
    return r;
}

// The refusal's first line, or "" when every rule passes.
QString PrimeiraLinha(const TResultadoRegra& r)
{
    // Refusal texts separate their lines with \r, so the split accepts both \r and \n. A null
    // QString compares equal to an empty one, which lets the tables write QString() for a sale
    // that passes.
    return r ? r->texto.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0) : QString();
}

TEST(PrecondicoesEncerramento, OneCasePerMessageForClaroAndAnotherOperator)
{
    const QString planos = QStringLiteral("Os produtos vendidos têm o mesmo contrato porém planos diferentes!");
    const QString operacoes = QStringLiteral("Os produtos vendidos possuem operações diferentes !");
    // The number at the end is the item's position counted from 1; the device comes first in each
    // case that expects this text. Plan 1033 with operation 1 needs two chips: one CHIP row is
    // still refused, a second one passes.
    const QString chip = QStringLiteral("- Não foi encontrado ou foi lançado incorretamente o(s) CHIP(s) do item: 1");
    // Row order decides this one: it is refused only when the cancelled PAC comes before the
    // device, and only with claro set.
    const QString pacote = QStringLiteral("O serviço Pacote de Dados foi cancelado !!! ");
    // Several rules open with this same line, so these cases prove that a refusal came but not
    // which rule gave it.
    const QString atencao = QStringLiteral("Atenção !!");
    struct Caso {
        const char* nome;
        std::vector<Item> itens;
        QString claro;
        QString outra;
        bool semListaChip = false;
    } casos[] = {
        {"planos diferentes",
         {{"AP1", "CEL", 1, "1001"}, {"AP2", "CEL", 1, "1002"}, {"CHIP", "", 1, "1001"}},
         planos,
         planos},
        {"operações diferentes",
         {{"AP1", "CEL", 1, "1001"}, {"AP2", "CEL", 2, "1001"}, {"CHIP", "", 1, "1001"}},
         operacoes,
         operacoes},
        {"aparelho sem chip", {{"AP1", "CEL", 1, "1001"}}, chip, chip},
        {"operação 8 dispensa o chip só na CLARO", {{"AP1", "CEL", 8, "1001"}}, QString(), chip},
        {"1033 com habilitação pede dois chips", {{"AP1", "CEL", 1, "1033"}, {"CHIP", "", 1, "1033"}}, chip, chip},
        {"1033 com dois chips passa",
         {{"AP1", "CEL", 1, "1033"}, {"CHIP", "", 1, "1033"}, {"CHIP", "", 1, "1033"}},
         QString(),
         QString()},
        {"pacote de dados cancelado com aparelho depois",
         {{"PAC", "", 0, "", "C1", true}, {"AP1", "CEL", 0, "", "C1", false, true}},
         pacote,
         QString()},
        {"pacote de dados cancelado depois do aparelho",
         {{"AP1", "CEL", 0, "", "C1", false, true}, {"PAC", "", 0, "", "C1", true}},
         QString(),
         QString()},
        {"POC sem aparelho e chip", {{"POC"}}, atencao, QString()},
        {"POC completo", {{"AP1", "CEL"}, {"CHIP"}, {"POC"}}, QString(), QString()},
        {"portabilidade sem chip da linha", {{"PORT"}}, atencao, QString()},
        {"portabilidade com chip da linha", {{"PORT"}, {"CHIP"}}, QString(), QString()},
        {"operação 10 sem chip de operação 10", {{"AP1", "CEL", 10}}, atencao, atencao, true},
        {"venda sem regras", {{"AP1", "CEL"}, {"X"}}, QString(), QString()},
    };
    for (const Caso& c : casos) {
        // Both operator runs share this queue, while the rules are built anew for each run because
        // a case may clear the chip list.
        TColProdutos fila;
        for (const Item& i : c.itens)
            Enfileira(fila, i);
        for (bool claro : {true, false}) {
            TRegrasCelular regras = Regras(claro);
            if (c.semListaChip)
                regras.produtosChip.clear();
            const QString esperado = claro ? c.claro : c.outra;
            // The empty third argument supplies no quote check, so only the sale rules can refuse.
            EXPECT_EQ(PrimeiraLinha(ConfereRegrasEncerramento(fila, regras, {})), esperado)
                << c.nome << (claro ? " (CLARO)" : " (outra operadora)");
        }
    }
}

TEST(PrecondicoesEncerramento, MessagesCarryTheItemAndItsLine)
{
    TColProdutos fila;
    // An unrelated item goes first so that the device sits at position 2, which tells its queue
    // position apart from a fixed 1.
    Enfileira(fila, {"X"});
    Enfileira(fila, {"AP1", "CEL", 1, "1001", "C9"});
    const TResultadoRegra r = ConfereChips(fila, Regras(false));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, QStringLiteral("- Não foi encontrado ou foi lançado incorretamente o(s) CHIP(s) do item: 2\r"
                                       "- Produto : DESC AP1\r- Fone    : 11999990000\r- Contrato: C9"));
    EXPECT_EQ(r->tipo, 2);
}

TEST(PrecondicoesEncerramento, TheQuoteRefusalComesRightAfterTheChips)
{
    TColProdutos fila;
    // A lone POC is itself refused under claro in the case table, so getting the quote's text back
    // proves the quote is asked before that rule.
    Enfileira(fila, {"POC"});
    int chamadas = 0;
    const auto recusa = ConfereRegrasEncerramento(fila, Regras(true), [&]() -> TResultadoRegra {
        ++chamadas;
        return TRecusa{QStringLiteral("orçamento"), 0};
    });
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(PrimeiraLinha(recusa), QStringLiteral("orçamento"));
}

std::unique_ptr<TProduto> ItemOrcado(const char* codigo, double quantidade)
{
    auto p = std::make_unique<TProduto>();
    p->SetCodProd(QLatin1String(codigo));
    p->SetDescricao(QStringLiteral("DESC ") + QLatin1String(codigo));
    p->SetQuantidade(quantidade);
    return p;
}

TEST(PrecondicoesEncerramento, QuoteComparedInThousandthsGivesMissingRowsAndMarks)
{
    TOrcamento orcamento(QDate(2024, 3, 15));
    orcamento.SetItens(std::make_unique<TColProdutos>());
    orcamento.GetItens()->AdicionaItem(ItemOrcado("A", 3));
    orcamento.GetItens()->AdicionaItem(ItemOrcado("B", 0.3));
    orcamento.GetItens()->AdicionaItem(ItemOrcado("C", 1));
    TColProdutos fila;
    fila.AdicionaItem(ItemOrcado("A", 1));
    fila.AdicionaItem(ItemOrcado("B", 0.1));
    fila.AdicionaItem(ItemOrcado("B", 0.2)); // 0,1 + 0,2 is 0,3 here, not above it
    fila.AdicionaItem(ItemOrcado("C", 1));
    // Cancelled rows must not count: with this one included, C would reach 2 against the quoted 1
    // and be refused.
    fila.GetItem(3)->SetCancelado(true);
    fila.AdicionaItem(ItemOrcado("C", 1));
    const TConferenciaOrcamento c = ComparaOrcamento(orcamento, fila);
    EXPECT_FALSE(c.recusa);
    ASSERT_EQ(c.naoBaixados.size(), 1);
    EXPECT_EQ(c.naoBaixados[0].descricao, QStringLiteral("DESC A"));
    // A is quoted at 3 and queued at 1, which leaves 2 missing.
    EXPECT_EQ(c.naoBaixados[0].quantidade, QStringLiteral("2,00"));
    MarcaEntregaOrcamento(orcamento, fila);
    QStringList marcas;
    for (int i = 0; i < fila.NumeroItens(); ++i)
        marcas << fila.GetItem(i)->GetMarcaEntrega();
    // A is only partly covered and gets M. The two B rows together reach the quoted 300
    // thousandths and both get R, as does the cancelled C row.
    EXPECT_EQ(marcas, (QStringList{"M", "R", "R", "R", "R"}));
    EXPECT_EQ(MarcaItemAdicionado(orcamento, QStringLiteral("A"), 2), QStringLiteral("I"));
    EXPECT_EQ(MarcaItemAdicionado(orcamento, QStringLiteral("A"), 3), QStringLiteral("A"));

    fila.AdicionaItem(ItemOrcado("C", 1));
    const TConferenciaOrcamento acima = ComparaOrcamento(orcamento, fila);
    ASSERT_TRUE(acima.recusa);
    EXPECT_EQ(acima.recusa->texto,
              QStringLiteral("Produto C - DESC C\rcom quantidade diferente da informada no orçamento."));
}

} // namespace
