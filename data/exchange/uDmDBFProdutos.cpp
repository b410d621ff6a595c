// The product lookup on table files: scale labels first, then the code, then the bar code.
// Every read goes through Produto's cursor, so the groups the shop hides are never found.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classProduto.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/QuantidadeValor.h"
#include "data/exchange/TabelaAberta.h"

namespace {

// A weighed-label code whose product is sold in this unit keeps the quantity MontaProduto gave it,
// zero, and is not marked as read from a scale label.
const QString kUnidadeInteira = QStringLiteral("UNID");

// Reads a label-layout setting kept as text: blanks around it are dropped, and empty or
// non-numeric text clears ok, which makes BuscaProdutoBalanca give up on the label.
int Digitos(const QString& texto, bool& ok)
{
    return texto.trimmed().toInt(&ok);
}

} // namespace

// Leaves the tag active and, when achou is true, Produto's cursor on the row found. The reference
// returned is the module's shared table, not a copy, so the row must be read before the next
// product search moves it.
TTabelaAberta& TDmDBF::LocalizaProduto(const QString& tag, const QString& coluna, const QString& valor, bool& achou)
{
    TTabelaAberta& produto = TabelaObrigatoria(QStringLiteral("Produto"));
    produto.AtivaTag(tag);
    dbf::CursorDbf& c = produto.Cursor();
    achou = c.Busca(c.ChaveDasColunas({{coluna, valor}}));
    return produto;
}

// Builds the product from Produto's current row, so the caller must have found one first. Returns
// null, after telling the operator, when no registered rate code matches.
std::unique_ptr<TProduto> TDmDBF::MontaProduto(TTabelaAberta& produto)
{
    const TParamsEcf& p = *ParamsEcf();
    const TFuncoesVorpane& f = *Funcoes();
    const dbf::CursorDbf& c = produto.Cursor();
    auto item = std::make_unique<TProduto>();
    item->SetCodProd(Texto(c, "CodProd"));
    item->SetReferencia(Texto(c, "Referencia"));
    item->SetDescricao(Texto(c, "Descricao"));
    const double preco = f.AjustaValor(Numero(c, "Preco"));
    item->SetPreco(preco);
    item->SetPrecoBase(preco);
    item->SetPrecoTabela(preco);
    item->SetUnidadeSaida(Texto(c, "Unidade"));
    item->SetCodGrupo(Texto(c, "CodGrupo"));
    const QString subsTrib = Texto(c, "SubsTrib");
    const double base = Numero(c, "BaseICMS");
    const bool servico = Sim(c, "VendaRev");
    const QString letra = servico ? QStringLiteral("S") : QStringLiteral("N");
    item->SetSubsTrib(subsTrib);
    item->SetPercBaseIcms(base);
    item->SetTipoProd(letra);
    item->SetTipoAliquota(letra);
    // The service test comes first, so a service marked SubsTrib still takes its rate from
    // AliqIss; other goods so marked go at zero.
    double aliquota = Numero(c, "PercICMS");
    if (servico)
        aliquota = Numero(c, "AliqIss");
    else if (subsTrib == u"S")
        aliquota = 0;
    item->SetAliquota(aliquota);
    // With SubsTrib other than "S", a base of 100 and a rate of 18 give "3", a base of 100 and a
    // rate of 0 give "0", and a base of 0 gives "1".
    QString situacao = QStringLiteral("1");
    if (subsTrib == u"S")
        situacao = QStringLiteral("2");
    else if (base > 0 && aliquota > 0)
        situacao = QStringLiteral("3");
    else if (base > 0)
        situacao = QStringLiteral("0");
    item->SetSitTributaria(situacao);
    item->SetQuantidade(0);
    item->SetVlrDesc(0);
    item->SetTipoQuant(p.LocalConfig.TIPOQUANT);
    item->SetTipoDesc(p.LocalConfig.TIPODESC);
    item->SetNDecimaisValor(p.LocalConfig.NDECIMAISVALOR);
    item->SetDescricao2(Texto(c, "Descricao1"));
    item->SetPercDescontoMaximo(Numero(c, "MaiorDesc"));
    // The column test stands before the read, so a table without UsaFarma is not asked for it.
    item->SetFarmaciaPopular(p.ParaCad.ControlaFarmaciaPopular && produto.TemColuna(QStringLiteral("UsaFarma"))
                             && Sim(c, "UsaFarma"));
    // Without the product's own column the answer is the same for the whole shop: it depends on
    // Paramet having the ContValid column, not on what that column holds.
    if (produto.TemColuna(QStringLiteral("ContrLote")))
        item->SetControleLote(Texto(c, "ContrLote"));
    else
        item->SetControleLote(ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("ContValid"))
                                  ? QStringLiteral("S")
                                  : QStringLiteral("N"));
    QString codigo;
    // Works on the item as filled so far, so the rate and the type letter have to be set before
    // this call.
    RetornaAliquotaProduto(*item, codigo);
    item->SetCodAliquota(codigo);
    if (codigo == u"xx") {
        MostraMensagem(QStringLiteral("O Produto ") + item->GetCodProd()
                           + QStringLiteral(" Está com a Aliquota Inválida\r") + QStringLiteral("Alíquota ")
                           + TextoGeralBr(aliquota) + u'-' + letra + QStringLiteral(" não Cadastrada!!!"),
                       mtAlerta, mbOk);
        return nullptr;
    }
    return item;
}

// Three outcomes: nullopt means the code is no usable label and BuscaProduto goes on searching; a
// null product inside the optional means a refusal already told to the operator; otherwise the
// product found.
std::optional<std::unique_ptr<TProduto>> TDmDBF::BuscaProdutoBalanca(const QString& codigo)
{
    const TParamTabelaPdv& b = ParamsEcf()->ParamPDV;
    // An empty prefix has to be ruled out by itself, since every code starts with empty text.
    if (b.IdenBalancaCodBarra == u"?" || b.IdenBalancaCodBarra.isEmpty() || codigo.size() != b.TamanhoCodBarra
        || !codigo.startsWith(b.IdenBalancaCodBarra))
        return std::nullopt;
    bool okRef = false;
    bool okValor = false;
    bool okDec = false;
    const int digsRef = Digitos(b.DigsRefCodBarra, okRef);
    const int digsValor = Digitos(b.DigsValorCodBarra, okValor);
    const int decimais = Digitos(b.DecimaisCodBarra, okDec);
    double valor = 0;
    // With 7 reference digits, 5 value digits and 3 decimals, 2001234015007 splits into the bar
    // code 2001234 and the value 01500, read as 1.5. The prefix stays part of the reference.
    if (!okRef || !okValor || !okDec || !TentaLeDecimaisImplicitos(codigo.mid(digsRef, digsValor), decimais, valor))
        return std::nullopt;
    bool achou = false;
    TTabelaAberta& produto =
        LocalizaProduto(QStringLiteral("Produto4"), QStringLiteral("CODBARRA"), codigo.left(digsRef), achou);
    if (!achou)
        return std::nullopt;
    std::unique_ptr<TProduto> item = MontaProduto(produto);
    if (!item || item->GetUnidadeSaida() == kUnidadeInteira)
        return item;
    if (b.TipoCodBarra == u"V") {
        // A label's price divided by a price of zero buys no quantity at all: refused
        // instead of selling an endless quantity.
        const qint64 preco = EmInteiroEscalado(item->GetPreco(), 3);
        if (preco <= 0) {
            MostraMensagem(QStringLiteral("O Produto ") + item->GetCodProd()
                               + QStringLiteral(" está com preço zero e não pode ser vendido por código de preço."),
                           mtAlerta, mbOk);
            return std::unique_ptr<TProduto>();
        }
        const TParamsEcf& p = *ParamsEcf();
        const int casas = p.LocalConfig.NDECIMAISQUANT;
        // Price goes in thousandths and the label's value in cents; the result is a whole number
        // scaled by casas. At a price of 10.00, a label of 15.00 with 3 places gives 1500, which
        // the division by 1000 turns into 1.5.
        const qint64 q = QuantidadePorValor(preco, EmCentavos(valor), casas, p.LocalConfig.TRUNCARRED == u"T");
        double escala = 1;
        for (int i = 0; i < casas; ++i)
            escala *= 10;
        item->SetQuantidade(double(q) / escala);
    } else {
        item->SetQuantidade(valor);
    }
    item->SetLidoEtiquetaBalanca(true);
    return item;
}

std::unique_ptr<TProduto> TDmDBF::BuscaProduto(const QString& codigoDigitado)
{
    // The optional decides, not the pointer in it: a refused label returns null here, without a
    // second search or the not-found message.
    if (auto balanca = BuscaProdutoBalanca(codigoDigitado))
        return std::move(*balanca);
    bool achou = false;
    TTabelaAberta* produto = nullptr;
    // Short codes are padded, so 123 is sought as 00123. When that fails, the bar code search
    // below uses the text as typed, without the zeros.
    if (codigoDigitado.size() <= 5)
        produto = &LocalizaProduto(QStringLiteral("Produto1"), QStringLiteral("CODPROD"),
                                   Funcoes()->PreencheZeros(codigoDigitado, 5), achou);
    if (!achou)
        produto = &LocalizaProduto(QStringLiteral("Produto4"), QStringLiteral("CODBARRA"), codigoDigitado, achou);
    if (!achou) {
        MostraMensagem(QStringLiteral("Produto não encontrado!"), mtAlerta, mbOk);
        return nullptr;
    }
    return MontaProduto(*produto);
}
