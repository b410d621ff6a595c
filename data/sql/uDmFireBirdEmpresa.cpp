// Lookups of the company and its branch register, of the products the fiscal files list,
// and the small yes-or-no checks of promotions, states, media and phone prices.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classProduto.h"
#include "data/sql/kit/ModuloComum.h"

using sql::Numero;
using sql::Sim;
using sql::Texto;

namespace {

// Kind 0 services, 1 goods, 2 every product. A product without a type is a good.
QString CondicaoTipo(int tipo)
{
    // The fragments start with "and" and use the alias p, so they fit just behind a query that
    // already has a where clause and names Produto p. Values other than 0 and 1 add no condition.
    if (tipo == 0)
        return QStringLiteral(" and p.TipoProd = 'S'");
    // In SQL a null compared with 'S' is not true, so products without a type need the second test
    // or they would drop out of both kinds.
    if (tipo == 1)
        return QStringLiteral(" and (p.TipoProd <> 'S' or p.TipoProd is null)");
    return {};
}

// A one-row question answered by whether a row exists.
bool Existe(TDmFireBird& dm, const QString& sql, const QString& parametro, const QVariant& valor)
{
    // The whole question must stand in the where clause, since the row's content is not read. The
    // parameter name has to match the one in the query text.
    auto q = dm.CriaQuery(sql);
    // Promotion codes arrive as int and are bound as integers. Another numeric type, such as a
    // 64-bit one, would be bound as text.
    if (valor.typeId() == QMetaType::Int)
        q->DefineInteiro(parametro, valor.toInt());
    else
        q->DefineTexto(parametro, valor.toString());
    q->Abre();
    return !q->Eof();
}

// Production indicator (P own, T outside: the layout knows no other, and a service the
// shop renders is its own), rate × 100 through its four-digit text, and the tax letter of
// a product as the fiscal files list it.
void PreencheAtivo(TProduto& p, const sql::Consulta& q)
{
    const QString tipo = Texto(q, "TipoProd");
    const QString subst = Texto(q, "Substrib");
    p.SetTipoProd(tipo == QLatin1String("R") ? QStringLiteral("T") : QStringLiteral("P"));
    p.SetSubsTrib(subst);
    p.SetCodProd(Texto(q, "CodProd"));
    p.SetDescricao(Texto(q, "Descricao"));
    p.SetUnidadeSaida(Texto(q, "UnidadeSaida"));
    p.SetPreco(Numero(q, "Preco"));
    p.SetReferencia(Texto(q, "Referencia"));
    // The standard rate is the starting point. A service takes its ISS rate instead, even if that
    // is zero, a product under tax substitution takes zero, and otherwise a point-of-sale rate
    // above zero wins. With 18 as the standard rate and 12 for the point of sale, the result is
    // 12.
    double aliquota = Numero(q, "AliqICMSReg00");
    if (tipo == QLatin1String("S"))
        aliquota = Numero(q, "AliqISS");
    else if (subst == QLatin1String("S"))
        aliquota = 0;
    else if (Numero(q, "AliqICMSPDV") > 0)
        aliquota = Numero(q, "AliqICMSPDV");
    // A rate of 7 becomes 0700 as text and 700 as a number. The letter below is chosen from this
    // same text, so letter and stored rate agree on what counts as zero.
    const QString quatro = sql::FuncoesModulo().FormataValorZeros(4, 0, aliquota * 100);
    p.SetAliquota(quatro.toInt());
    const QString isento = Texto(q, "IsentoOutras");
    QString letra;
    if (tipo == QLatin1String("S"))
        letra = QStringLiteral("S");
    else if (subst == QLatin1String("S"))
        letra = QStringLiteral("F");
    else if (quatro != QLatin1String("0000"))
        letra = QStringLiteral("T");
    else if (!isento.isEmpty())
        letra = isento == QLatin1String("0") ? QStringLiteral("I") : QStringLiteral("N");
    else
        letra = Numero(q, "BaseICMSReg00") > 0 ? QStringLiteral("I") : QStringLiteral("N");
    p.SetCodAliquota(letra);
}

} // namespace

// The result is not null: when no row is found the caller gets a blank TEmpresa, so it has to look
// at a field to tell. BuscaFilial answers the same case with null.
std::unique_ptr<TEmpresa> TDmFireBird::BuscaEmpresa()
{
    auto e = std::make_unique<TEmpresa>();
    // The inner join means a branch whose city code is not in Cidades yields no row and comes back
    // blank, although it is registered.
    auto q = CriaQuery(QStringLiteral(
        "select f.CodEmpresa, f.NomeEmpresa, f.razaosocial, f.CGC, f.InscEst, f.Endereco, f.numero, f.Bairro, "
        "f.Cidade, f.Estado, f.Cep, f.inscmunicipal, c.CodMunicipio, f.telefone, f.email, f.contador, f.crc "
        "from Filiais f inner join Cidades c on f.CodCidade = c.CodCidade where f.CodEmpresa = :PCodEmpresa"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
    q->Abre();
    if (q->Eof())
        return e;
    e->SetCodEmpresa(Texto(*q, "CodEmpresa"));
    e->SetNomeEmpresa(Texto(*q, "NomeEmpresa"));
    e->SetRazaoSocial(Texto(*q, "razaosocial"));
    e->SetCGC(Texto(*q, "CGC"));
    e->SetInscEst(Texto(*q, "InscEst"));
    e->SetEndereco(Texto(*q, "Endereco"));
    e->SetNumero(Texto(*q, "numero"));
    e->SetBairro(Texto(*q, "Bairro"));
    e->SetCidade(Texto(*q, "Cidade"));
    e->SetEstado(Texto(*q, "Estado"));
    e->SetCep(Texto(*q, "Cep"));
    e->Setinscmunicipal(Texto(*q, "inscmunicipal"));
    e->SetCodMunicipio(Texto(*q, "CodMunicipio"));
    e->SetFone(Texto(*q, "telefone"));
    e->SetEmail(Texto(*q, "email"));
    e->SetContador(Texto(*q, "contador"));
    e->SetCrcContador(Texto(*q, "crc"));
    return e;
}

// Returns null when the company has no row in Filiais, so the caller must test before using it.
std::unique_ptr<TFilial> TDmFireBird::BuscaFilial()
{
    auto q = CriaQuery(QStringLiteral("select Cgc, RazaoSocial, InscEst, InscMunicipal from Filiais "
                                      "where CodEmpresa = :PCodEmpresa"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
    q->Abre();
    if (q->Eof())
        return nullptr;
    auto f = std::make_unique<TFilial>();
    f->SetCGC(Texto(*q, "Cgc"));
    f->SetInscEst(Texto(*q, "InscEst"));
    f->SetInscMunicipal(Texto(*q, "InscMunicipal"));
    f->SetRazaoSocial(Texto(*q, "RazaoSocial"));
    return f;
}

// True when the branch exists with all the listed fields filled. Otherwise it shows the message
// itself before returning false, and an unknown branch gets the same message as an incomplete one.
bool TDmFireBird::VerificaCadastroFilial(const QString& empresa)
{
    // A null field also fails a comparison with '', so the text columns need no separate null
    // test. The count gives one row even for zero matches, which is why Eof is not checked.
    auto q = CriaQuery(QStringLiteral(
        "select count(*) as N from Filiais where CodEmpresa = :PCodEmpresa and CustCode <> '' "
        "and CodClassificacaoLoja <> '' and CodCoordenador <> '' and CodConsultor <> '' and Tabela <> '' "
        "and IdLojista is not null and Area is not null and Regional is not null"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->Abre();
    if (q->CampoPorNome(QStringLiteral("N")).Int64() != 0)
        return true;
    MostraMensagem(QStringLiteral("O cadastro de filiais não foi corretamente preenchido,\n"
                                  "pois alguns campos essenciais não contêm dados !\n"
                                  "Vide cadastro de filiais antes de iniciar o ECF"),
                   mtInformacao, mbOk);
    return false;
}

void TDmFireBird::VerificaMidia(const QString& codMidia, QString& codigo)
{
    // Cleared first, so an unknown medium leaves the caller with an empty code after the message
    // and not with an earlier value.
    codigo.clear();
    auto q = CriaQuery(QStringLiteral("select CodigoMidia from TiposMidia where CodigoMidia = :PCodigoMidia"));
    q->DefineTexto(QStringLiteral("PCodigoMidia"), sql::CodigoCadastro(codMidia, 4));
    q->Abre();
    if (q->Eof()) {
        MostraMensagem(QStringLiteral("Tipo de mídia não cadastrado !"), mtInformacao, mbOk);
        return;
    }
    // The caller gets the code as the table holds it, not as it was typed.
    codigo = Texto(*q, "CodigoMidia");
}

// A price row alone is not enough: zero and null prices fail the comparison and give false.
bool TDmFireBird::VerificaPrecoOperadora(const QString& referencia)
{
    return Existe(*this,
                  QStringLiteral("select first 1 Referencia from PrecoOperadora "
                                 "where Referencia = :PReferencia and Preco > 0"),
                  QStringLiteral("PReferencia"), referencia);
}

// Uses the same active test and kind filter as BuscaProdutosAtivos, and a product with a null
// Ativo counts as active in both. Change them together, or the count and the list will disagree.
int TDmFireBird::ContaProdutosAtivos(int tipo)
{
    auto q = CriaQuery(QStringLiteral("select count(*) as N from Produto p where (p.Ativo = 'S' or p.Ativo is null)")
                       + CondicaoTipo(tipo));
    q->Abre();
    return q->CampoPorNome(QStringLiteral("N")).Inteiro();
}

// Returns null, not an empty list, when no product matches.
std::unique_ptr<TColProdutos> TDmFireBird::BuscaProdutosAtivos(int tipo)
{
    // The left join keeps products whose tax code has no row in Cst. An inner join would drop them
    // from the fiscal files.
    auto q = CriaQuery(QStringLiteral("select p.TipoProd, p.Substrib, p.CodProd, p.Descricao, p.UnidadeSaida, p.Preco, "
                                      "p.Referencia, p.AliqICMSReg00, p.BaseICMSReg00, p.AliqICMSPDV, p.AliqISS, "
                                      "c.IsentoOutras from Produto p left join Cst c on p.CodTribut00 = c.CodTribut "
                                      "where (p.Ativo = 'S' or p.Ativo is null)")
                       + CondicaoTipo(tipo));
    q->Abre();
    if (q->Eof())
        return nullptr;
    auto lista = std::make_unique<TColProdutos>();
    for (; !q->Eof(); q->Proximo()) {
        auto p = std::make_unique<TProduto>();
        PreencheAtivo(*p, *q);
        // The list takes over the product, so p must not be used after this.
        lista->AdicionaItem(std::move(p));
    }
    return lista;
}

// The column comes from a fixed list of price columns, and must be one the register has.
double TDmFireBird::BuscaValorCampoProduto(const TColunaProduto& coluna, const QString& codProd)
{
    const QString nome = coluna.Texto();
    // A column name cannot be bound as a parameter and has to be put into the query text, so it is
    // first looked up in Firebird's catalogue. The catalogue holds unquoted names in capitals and
    // the comparison respects case, so the column's text must be in capitals too.
    if (!Existe(*this,
                QStringLiteral("select first 1 RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                               "where RDB$RELATION_NAME = 'PRODUTO' and RDB$FIELD_NAME = :PCampo"),
                QStringLiteral("PCampo"), nome))
        throw ErroBancoDados(QStringLiteral("O cadastro de produtos não tem a coluna ") + nome + u'.');
    auto q = CriaQuery(QStringLiteral("select %1 as VALOR from PRODUTO where CODPROD = :PCodProd").arg(nome));
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->Abre();
    // An unknown product gives 0.0, which the caller cannot tell from a price of zero.
    return q->Eof() ? 0.0 : Numero(*q, "VALOR");
}

// The flag is part of the condition, so an unknown promotion and one without the flag both give
// false.
bool TDmFireBird::VerificaPromocaoPoc(int codPromocao)
{
    return Existe(*this,
                  QStringLiteral("SELECT PROMOCAOPOC FROM PROMOCAOCLARO WHERE CODPROMO = :PCODPROMO "
                                 "AND PROMOCAOPOC = 'S'"),
                  QStringLiteral("PCODPROMO"), codPromocao);
}

bool TDmFireBird::VerificaSegundoProdutoCustoZero(int codPromocao)
{
    return Existe(*this,
                  QStringLiteral("SELECT SEGUNDOPRODUTOCUSTOZERO FROM PROMOCAOCLARO WHERE CODPROMO = :PCODPROMO "
                                 "AND SEGUNDOPRODUTOCUSTOZERO = 'S'"),
                  QStringLiteral("PCODPROMO"), codPromocao);
}

// The state is compared as passed in, with no trimming or change of case here.
bool TDmFireBird::VerificaEstado(const QString& estado)
{
    return Existe(*this, QStringLiteral("SELECT ESTADO FROM ESTADOS WHERE ESTADO = :PESTADO"),
                  QStringLiteral("PESTADO"), estado);
}

void TDmFireBird::BuscaDescricaoGrade(const QString& codProd, const QString& codGrade, QString& descricao)
{
    try {
        // The procedure is read like a table, and with select * the code depends on its output
        // column being called DESCRICAOGRADE.
        auto q = CriaQuery(QStringLiteral(" select * from pdescricaograde(:PcodProd,:PcodGrade)"));
        q->DefineTexto(QStringLiteral("PcodProd"), codProd);
        q->DefineTexto(QStringLiteral("PcodGrade"), codGrade);
        q->Abre();
        // No row gives an empty description. On a database error the assignment is not reached, so
        // the caller's text keeps its earlier value.
        descricao = q->Eof() ? QString() : Texto(*q, "DESCRICAOGRADE");
    } catch (const sql::ErroBanco& e) {
        // The known-cause mark of the original error is handed on, so whoever catches the new one
        // can still read it.
        throw ErroBancoDados(QStringLiteral("Erro ao buscar a descrição da grade.") + e.mensagem(), e.CausaConhecida());
    }
}
