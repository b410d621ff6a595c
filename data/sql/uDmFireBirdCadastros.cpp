// Register lookups of the sale and the closing: operator, card network, agreement,
// payment terms, salesman, bank, operation type and the bureau's services. Typed codes
// are made the register's width before they are bound.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCondPag.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classOperador.h"
#include "core/registros/classServicosCDL.h"
#include "core/registros/classTipoOperacao.h"
#include "core/registros/classVendedor.h"
#include "data/sql/kit/ModuloComum.h"

using sql::CodigoCadastro;

using sql::Numero;
using sql::Sim;
using sql::Texto;

namespace {

// The card brands the till's TEF can take: 9 always, then one per TEF switched on.
QList<int> BandeirasAceitas(const TParamsEcf& p)
{
    // The list is never empty, because 9 goes in before any switch is tested. With only
    // USAGERENCDISC and HIPERTEF on, it comes out as 9, 2, 3.
    QList<int> b{9};
    if (p.Tef.USAGERENCDIAL)
        b << 1;
    if (p.Tef.USAGERENCDISC)
        b << 2;
    if (p.Tef.HIPERTEF)
        b << 3;
    if (p.ParamEcf.UsaCartaoNovartis)
        b << 4;
    return b;
}

} // namespace

std::unique_ptr<TOperador> TDmFireBird::BuscaOperador(const QString& codOperador)
{
    // The left join keeps an operator whose user has no row in CadUsua; an inner join would make
    // that operator unknown to the till. CodVendedor is then null in the result.
    auto q = CriaQuery(QStringLiteral(
        "select o.CodOper, o.Nome, o.Senha, o.Usuario, o.Sangria, o.CancelaItem, o.CancelaVenda, o.CancelaAtual, "
        "o.LeituraX, o.LeituraZ, o.LeituraMemoria, o.AberturaGaveta, o.HistoricoCliente, o.LiquidaDocuRec, "
        "u.CodVendedor from CadOper o left join CadUsua u on o.Usuario = u.Usuario where o.CodOper = :PCodOper"));
    q->DefineTexto(QStringLiteral("PCodOper"), CodigoCadastro(codOperador, 5));
    q->Abre();
    // An unknown code gives a null pointer, without a message or an exception, so the caller has
    // to test the result.
    if (q->Eof())
        return nullptr;
    auto o = std::make_unique<TOperador>();
    o->SetCodigo(Texto(*q, "CodOper"));
    o->SetNome(Texto(*q, "Nome"));
    o->SetSenha(Texto(*q, "Senha"), sql::FuncoesModulo());
    o->SetNomeUsuario(Texto(*q, "Usuario"));
    o->SetSangria(Sim(*q, "Sangria"));
    o->SetSuprimento(Sim(*q, "Sangria")); // the supply right has no column of its own
    o->SetCancelaItem(Sim(*q, "CancelaItem"));
    o->SetCancelaVenda(Sim(*q, "CancelaVenda"));
    o->SetCancelaCupomAtual(Sim(*q, "CancelaAtual"));
    o->SetLeituraX(Sim(*q, "LeituraX"));
    o->SetReducaoZ(Sim(*q, "LeituraZ"));
    o->SetLeituraMF(Sim(*q, "LeituraMemoria"));
    o->SetAbreGaveta(Sim(*q, "AberturaGaveta"));
    o->SetBaixaReceber(Sim(*q, "LiquidaDocuRec"));
    // Unlike the rights around it, this column holds a level and is read as a number, not as a yes
    // or no.
    o->SetNivelHistorico(q->CampoPorNome(QStringLiteral("HistoricoCliente")).Inteiro());
    o->SetCodVendedor(Texto(*q, "CodVendedor"));
    return o;
}

std::unique_ptr<TCartao> TDmFireBird::BuscaCartao(const QString& codCartao)
{
    const TParamsEcf& p = Params();
    QString sql = QStringLiteral("select Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, Bandeira, "
                                 "NumeroParcelas, Indice, ContaCxa, CartaoDebito from CartCon "
                                 "where (Desativado <> 'S' or Desativado is null) and Codigo = :PCodigo");
    // With TIPOTEF equal to 2 the list stays empty, no brand condition is added to the query, and
    // a card of any brand is found.
    const QList<int> bandeiras = p.Tef.TIPOTEF == 2 ? QList<int>() : BandeirasAceitas(p);
    // Each brand gets its own numbered parameter. Two brands give "and Bandeira in (:PBandeira0,
    // :PBandeira1)". The binding loop further down builds the same names from the same indexes, so
    // the two loops must change together.
    QStringList marcas;
    for (int i = 0; i < bandeiras.size(); ++i)
        marcas << QStringLiteral(":PBandeira%1").arg(i);
    if (!marcas.isEmpty())
        sql += QStringLiteral(" and Bandeira in (") + marcas.join(QStringLiteral(", ")) + u')';
    auto q = CriaQuery(sql);
    q->DefineTexto(QStringLiteral("PCodigo"), CodigoCadastro(codCartao, 4));
    for (int i = 0; i < bandeiras.size(); ++i)
        q->DefineTexto(QStringLiteral("PBandeira%1").arg(i), QString::number(bandeiras[i]));
    q->Abre();
    // Null covers a code that is not registered, a card that is switched off, and a card whose
    // brand this till does not take. The caller cannot tell them apart.
    if (q->Eof())
        return nullptr;
    auto c = std::make_unique<TCartao>();
    c->SetCodConvenio(Texto(*q, "Codigo"));
    c->SetNome(Texto(*q, "Nome"));
    c->SetCodCliente(Texto(*q, "Codcliente"));
    // A blank due day or brand skips its setter, so the new TCartao keeps its own initial value
    // instead of a number converted from blank text.
    if (!Texto(*q, "Diavencimento").trimmed().isEmpty())
        c->SetDiaVencimento(sql::FuncoesModulo().TextoParaInteiro(Texto(*q, "Diavencimento")));
    if (!Texto(*q, "Bandeira").trimmed().isEmpty())
        c->SetBandeira(sql::FuncoesModulo().TextoParaInteiro(Texto(*q, "Bandeira")));
    c->SetPercDesconto(Numero(*q, "Percdesc"));
    // The payment terms are a second lookup, made only when the card names a term. BuscaCondPag
    // does not return null, so a term missing from Condpag still sets an object, one with nothing
    // filled in.
    if (const QString prazo = Texto(*q, "Codprazo"); !prazo.isEmpty())
        c->SetCondPag(BuscaCondPag(prazo));
    c->SetContaCaixa(Texto(*q, "ContaCxa"));
    c->SetNumeroParcelas(q->CampoPorNome(QStringLiteral("NumeroParcelas")).Inteiro());
    c->SetIndice(Numero(*q, "Indice"));
    c->SetCartaoDebito(Sim(*q, "CartaoDebito"));
    return c;
}

void TDmFireBird::BuscaCodigoProduto(const QString& codigoDigitado, QString& codProd)
{
    // Cleared first, so a caller that catches the exception below does not go on with the code of
    // an earlier product.
    codProd.clear();
    // The setting gives the search order, one letter per column, and only its first three letters
    // count. Anything shorter is replaced as a whole by CRF: product code, then reference, then
    // manufacturer's reference.
    QString ordem = Params().ParaPesq.Chave3;
    if (ordem.size() < 3)
        ordem = QStringLiteral("CRF");
    for (const QChar letra : ordem.left(3)) {
        QString coluna;
        // The product code is tried only for input of up to six characters. With the order CRF, a
        // typed code of 13 characters skips CodProd and is looked for in Referencia, then in
        // RefFabricante.
        if (letra == u'C' && codigoDigitado.size() <= 6)
            coluna = QStringLiteral("CodProd");
        else if (letra == u'R')
            coluna = QStringLiteral("Referencia");
        else if (letra == u'F')
            coluna = QStringLiteral("RefFabricante");
        // Reached with no column for a letter other than C, R and F, and for C when the input is
        // too long; the search just moves to the next letter.
        if (coluna.isEmpty())
            continue;
        // A column name cannot be a bound parameter, so it is placed in the text. It is one of the
        // three literals above; what the user typed goes in through PCodigo only.
        auto q = CriaQuery(QStringLiteral("select CodProd from Produto where %1 = :PCodigo").arg(coluna));
        q->DefineTexto(QStringLiteral("PCodigo"), codigoDigitado);
        q->Abre();
        // The first column with a match ends the search, so the order of the letters decides when
        // one text is the code of one product and the reference of another.
        if (!q->Eof()) {
            codProd = Texto(*q, "CodProd");
            return;
        }
    }
    throw ErroBancoDados(QStringLiteral("Produto ") + codigoDigitado + QStringLiteral(" Não Encontrado."));
}

std::unique_ptr<TVendedor> TDmFireBird::BuscaVendedor(const QString& codVendedor)
{
    const QString codigo = CodigoCadastro(codVendedor, 4);
    // The statement is kept apart from its company condition because it runs a second time without
    // it when the first search fails.
    const QString base =
        QStringLiteral("select CodVendedor, Nome, Comissao from Vendend where CodVendedor = :PCodVendedor");
    // A salesman with no company belongs to every branch.
    auto q =
        CriaQuery(base + QStringLiteral(" and (CodEmpresa = :PCodEmpresa or CodEmpresa = '' or CodEmpresa is null)"));
    q->DefineTexto(QStringLiteral("PCodVendedor"), codigo);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
    q->Abre();
    if (!q->Eof()) {
        auto v = std::make_unique<TVendedor>();
        v->SetCodVendedor(Texto(*q, "CodVendedor"));
        v->SetNome(Texto(*q, "Nome"));
        v->SetComissao(Numero(*q, "Comissao"));
        return v;
    }
    // This second search only chooses the message: a hit means the salesman belongs to another
    // company, no hit means the code is not registered. The result is null in both cases.
    auto outra = CriaQuery(base);
    outra->DefineTexto(QStringLiteral("PCodVendedor"), codigo);
    outra->Abre();
    if (!outra->Eof())
        MostraMensagem(QStringLiteral("Vendedor cadastrado em outra filial!"), mtInformacao, mbOk);
    else
        MostraMensagem(QStringLiteral("Vendedor não cadastrado!"), mtAlerta, mbOk);
    return nullptr;
}

std::unique_ptr<TCondPag> TDmFireBird::BuscaCondPag(const QString& codPrazo)
{
    // This lookup answers an unknown term with an untouched TCondPag, not with null. A caller has
    // to look at the code, not the pointer, to know whether the term exists.
    auto c = std::make_unique<TCondPag>();
    // Every column is selected because some registers lack the last three. Naming a missing column
    // would fail the whole statement, while here each one can be tested with temCampo before it is
    // read.
    auto q = CriaQuery(QStringLiteral("select * from Condpag where CodPrazo = :PCodPrazo"));
    q->DefineTexto(QStringLiteral("PCodPrazo"), CodigoCadastro(codPrazo, 3));
    q->Abre();
    if (q->Eof())
        return c;
    c->SetCodigo(Texto(*q, "CodPrazo"));
    c->SetDescricao(Texto(*q, "Descricao"));
    // The instalment number forms the column names, so n = 2 reads PRAZO2 and PERCENT2. A larger
    // MaxParcelas needs matching columns in Condpag.
    for (int n = 1; n <= TCondPag::MaxParcelas; ++n) {
        c->SetDias(n, q->CampoPorNome(QStringLiteral("PRAZO%1").arg(n)).Inteiro());
        c->SetPercent(n, q->CampoPorNome(QStringLiteral("PERCENT%1").arg(n)).Double());
    }
    c->SetAcrescimo(Numero(*q, "AUMENTOPRECO1"));
    c->SetLancaCheque(Sim(*q, "GERALANCCH"));
    // Older registers lack these columns; the fields then stay 0.
    const auto opcional = [&q](const char* coluna) {
        const QString nome = QString::fromLatin1(coluna);
        return q->temCampo(nome) ? q->CampoPorNome(nome).Inteiro() : 0;
    };
    c->SetVencerNoDia(opcional("VencerNoDia"));
    c->SetCarencia(opcional("Carencia"));
    c->SetNumParcelas(opcional("NumParcelas"));
    return c;
}

std::unique_ptr<TConvenio> TDmFireBird::BuscaConvenio(const QString& codConvenio)
{
    // Agreements come from CartCon, the same table as the cards, but without the brand condition.
    // An unknown or switched-off agreement gives an untouched object, where BuscaCartao would give
    // null.
    auto c = std::make_unique<TConvenio>();
    auto q =
        CriaQuery(QStringLiteral("select Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, ContaCxa "
                                 "from CartCon where Codigo = :PCodigo and (Desativado <> 'S' or Desativado is null)"));
    q->DefineTexto(QStringLiteral("PCodigo"), CodigoCadastro(codConvenio, 4));
    q->Abre();
    if (q->Eof())
        return c;
    c->SetCodConvenio(Texto(*q, "Codigo"));
    c->SetNome(Texto(*q, "Nome"));
    c->SetCodCliente(Texto(*q, "Codcliente"));
    c->SetDiaVencimento(sql::FuncoesModulo().TextoParaInteiro(Texto(*q, "Diavencimento")));
    c->SetPercDesconto(Numero(*q, "Percdesc"));
    c->SetContaCaixa(Texto(*q, "ContaCxa"));
    if (const QString prazo = Texto(*q, "Codprazo"); !prazo.isEmpty())
        c->SetCondPag(BuscaCondPag(prazo));
    return c;
}

void TDmFireBird::BuscaBanco(const QString& codBanco, QString& banco)
{
    // An unknown bank is no error here: the name comes back empty, never left over from the
    // previous call.
    banco.clear();
    auto q = CriaQuery(QStringLiteral("select CodBanco, NomeBanco from Bancos where CodBanco = :PCodBanco"));
    q->DefineTexto(QStringLiteral("PCodBanco"), CodigoCadastro(codBanco, 4));
    q->Abre();
    if (!q->Eof())
        banco = Texto(*q, "NomeBanco");
}

std::unique_ptr<TTipoOperacao> TDmFireBird::BuscaTipoOperacao(const QString& codOperacao)
{
    auto q =
        CriaQuery(QStringLiteral("select CodOper, AtualEst, GeraRec, IntCxa from CdOperc where CodOper = :PCodOper"));
    // The operation code is bound as it arrives, without being brought to a width, so the caller
    // must pass it in the register's own form.
    q->DefineTexto(QStringLiteral("PCodOper"), codOperacao);
    q->Abre();
    if (q->Eof()) {
        MostraMensagem(QStringLiteral("Não foi possível definir o Tipo de Operação"), mtAlerta, mbOk);
        return nullptr;
    }
    auto t = std::make_unique<TTipoOperacao>();
    t->SetCodOperacao(Texto(*q, "CodOper"));
    t->SetAtualEst(Texto(*q, "AtualEst"));
    t->SetGeraRec(Texto(*q, "GeraRec"));
    t->SetIntCxa(Texto(*q, "IntCxa"));
    return t;
}

std::unique_ptr<TColServicosCDL> TDmFireBird::BuscaServicosCdl(bool somenteSelecionados)
{
    auto lista = std::make_unique<TColServicosCDL>();
    auto q = CriaQuery(QStringLiteral("select Codigo, Descricao, Checked from ServCDL order by Codigo"));
    q->Abre();
    for (; !q->Eof(); q->Proximo()) {
        const bool marcado = Sim(*q, "Checked");
        // The flag is tested here and not in the query, so the filter and SetMarcado share one
        // reading of it. If nothing passes, the caller gets an empty list, not null.
        if (somenteSelecionados && !marcado)
            continue;
        auto s = std::make_unique<TServicosCDL>();
        s->SetCodigo(Texto(*q, "Codigo"));
        s->SetDescricao(Texto(*q, "Descricao"));
        s->SetMarcado(marcado);
        lista->Add(std::move(s));
    }
    return lista;
}
