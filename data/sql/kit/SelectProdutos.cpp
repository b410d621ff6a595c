#include "data/sql/kit/SelectProdutos.h"

#include "data/firebird/Consulta.h"

#include <array>

namespace {

struct Token {
    const char16_t* nomes[2];
    const char16_t* selecao;
    const char16_t* agrupamento; // null: the same as the selection
};

// PR is not here: it needs the movement date as a parameter.
const std::array kTokens{
    Token{{u"CODEMPRESA", u"EMP"}, u"COMPPROD.CODEMPRESA EMP, ", u"COMPPROD.CODEMPRESA, "},
    Token{{u"PRECOMEDIO", nullptr}, u"COMPPROD.PRECOMEDIO, ", nullptr},
    Token{{u"PRECOCUSTO", nullptr}, u"COMPPROD.PRECOCUSTO, ", nullptr},
    Token{{u"ESTMAXIMO", nullptr}, u"COMPPROD.ESTMAXIMO ESTMAXIMO, ", u"COMPPROD.ESTMAXIMO, "},
    Token{{u"ESTMINIMO", nullptr}, u"COMPPROD.ESTMINIMO ESTMINIMO, ", u"COMPPROD.ESTMINIMO, "},
    Token{{u"DISPONIVEL", nullptr},
          u"(COMPPROD.ESTOQUE + COMPPROD.QUANTIDADECOMPRADA - COMPPROD.QUANTBLOQUEADA) DISPONIVEL, ",
          u"COMPPROD.ESTOQUE, COMPPROD.QUANTIDADECOMPRADA, COMPPROD.QUANTBLOQUEADA, "},
    // the sum is the aggregate: grouped by the stock itself, a product with grades would
    // come once per distinct stock value
    Token{{u"ESTOQUE", nullptr}, u"SUM(COMPPROD.ESTOQUE) ESTOQUE, ", u""},
    Token{{u"CODGRUPO", u"GRUPO"},
          u"GRUPROD.CODGRUPO, GRUPROD.DESCRICAO GRUPO, ",
          u"GRUPROD.DESCRICAO, GRUPROD.CODGRUPO, "},
    Token{{u"CODSUBGRUPO", u"SUB_GRUPO"},
          u"SUBGRUP.CODSUBGRUPO, SUBGRUP.DESCRICAO SUB_GRUPO, ",
          u"SUBGRUP.DESCRICAO, SUBGRUP.CODSUBGRUPO, "},
    Token{{u"CODLOCAL", u"LOCALIZACAO"},
          u"LOCPROD.CODLOCAL, LOCPROD.DESCRICAO LOCALIZACAO, ",
          u"LOCPROD.DESCRICAO, LOCPROD.CODLOCAL, "},
    Token{{u"CODFABRIC", u"FABRICANTE"},
          u"CADFABR.DESCRICAO FABRICANTE, CADFABR.CODFABRIC, ",
          u"CADFABR.DESCRICAO, CADFABR.CODFABRIC, "},
    Token{{u"FORNECEDOR", nullptr},
          u"FORNECE.CODFORNEC, FORNECE.NOME FORNECEDOR, ",
          u"FORNECE.NOME, FORNECE.CODFORNEC, "},
    Token{{u"PRINCIPALFORNEC", nullptr},
          u"FORNECE.CODFORNEC, FORNECE.NOME PRINCIPALFORNEC, ",
          u"FORNECE.NOME, FORNECE.CODFORNEC, "},
    // the column is a text blob, which cannot be grouped: cut to a plain text
    Token{{u"OBSERVACAO", nullptr},
          u"CAST(SUBSTRING(PRODUTO.OBSERVACAO FROM 1 FOR 250) AS VARCHAR(250)) AS OBSERVACAO, ",
          u"CAST(SUBSTRING(PRODUTO.OBSERVACAO FROM 1 FOR 250) AS VARCHAR(250)), "},
    Token{{u"CODGRADE", nullptr}, u"COMPPROD.CODGRADE, ", nullptr},
    Token{{u"QUANTBLOQUEADA", nullptr}, u"COMPPROD.QUANTBLOQUEADA, ", nullptr},
    Token{{u"QUANTIDADECOMPRADA", nullptr}, u"COMPPROD.QUANTIDADECOMPRADA, ", nullptr},
};

const Token* AchaToken(const QString& nome)
{
    for (const Token& t : kTokens)
        for (const char16_t* n : t.nomes)
            if (n && nome == QStringView(n))
                return &t;
    return nullptr;
}

struct Listas {
    QString selecao;
    QString agrupamento;
};

void AdicionaToken(const QString& token, const TEntradaSelectProdutos& e, Listas& l, TSelectProdutos& r)
{
    if (token == u"PR") {
        // grouped by the columns it reads: a select alias cannot be grouped
        l.selecao += QStringLiteral("IIF(CAST(:PDATAMOV AS DATE) BETWEEN PRODUTO.DATAINIPROMO AND "
                                    "PRODUTO.DATAFIMPROMO, '1', ' ') AS PR, ");
        l.agrupamento += QStringLiteral("PRODUTO.DATAINIPROMO, PRODUTO.DATAFIMPROMO, ");
        r.parametros.push_back({QStringLiteral("PDATAMOV"), e.dataMovimento});
        return;
    }
    if (const Token* t = AchaToken(token)) {
        l.selecao += QString::fromUtf16(t->selecao);
        l.agrupamento += QString::fromUtf16(t->agrupamento ? t->agrupamento : t->selecao);
        return;
    }
    if (!e.colunasProduto.contains(token)) {
        r.recusados << token;
        return;
    }
    l.selecao += QStringLiteral("PRODUTO.%1, ").arg(token);
    l.agrupamento += QStringLiteral("PRODUTO.%1, ").arg(token);
}

QString Juncoes(const TEntradaSelectProdutos& e, const QString& colunas)
{
    QString j;
    if (colunas.contains(u"COMPPROD."))
        j += QStringLiteral("LEFT JOIN COMPPROD ON (PRODUTO.CODPROD = COMPPROD.CODPROD AND "
                            "COMPPROD.CODEMPRESA = :PEMPRESA) ");
    if (colunas.contains(u"GRUPROD."))
        j += QStringLiteral("LEFT JOIN GRUPROD ON (GRUPROD.CODGRUPO = PRODUTO.CODGRUPO) ");
    if (colunas.contains(u"SUBGRUP."))
        j += QStringLiteral("LEFT JOIN SUBGRUP ON (SUBGRUP.CODGRUPO = PRODUTO.CODGRUPO AND "
                            "SUBGRUP.CODSUBGRUPO = PRODUTO.CODSUBGRUPO) ");
    if (colunas.contains(u"LOCPROD."))
        j += QStringLiteral("LEFT JOIN LOCPROD ON (LOCPROD.CODLOCAL = PRODUTO.CODLOCAL) ");
    if (colunas.contains(u"CADFABR."))
        j += QStringLiteral("LEFT JOIN CADFABR ON (CADFABR.CODFABRIC = PRODUTO.CODFABRIC) ");
    if (colunas.contains(u"FORNECE."))
        j += QStringLiteral("LEFT JOIN FORNECE ON (PRODUTO.PRINCIPALFORNEC = FORNECE.CODFORNEC) ");
    if (e.precoPorFilial)
        j += QStringLiteral("INNER JOIN PRECOFILIAL ON (PRECOFILIAL.CODPROD = PRODUTO.CODPROD AND "
                            "PRECOFILIAL.CODEMPRESA = :PEMPRESA) ");
    return j;
}

QString Condicoes(const TEntradaSelectProdutos& e, TSelectProdutos& r)
{
    // STARTING WITH reads the description index; LIKE only when the text has wildcards
    QString c = e.textoComCuringa ? QStringLiteral("WHERE (PRODUTO.DESCRICAO LIKE :PDESCRICAO || '%') ")
                                  : QStringLiteral("WHERE (PRODUTO.DESCRICAO STARTING WITH :PDESCRICAO) ");
    c += QStringLiteral("AND NOT (PRODUTO.CODPROD STARTING WITH 'P') AND NOT (PRODUTO.CODPROD STARTING WITH 'S') "
                        "AND (PRODUTO.ATIVO = 'S' OR PRODUTO.ATIVO IS NULL) ");
    if (e.somenteFilialAtiva != u"S")
        return c;
    const QString prefixo = e.codEmpresaProd.toUpper() == u"E" ? e.empresa.mid(1, 1) : e.empresa.left(2);
    r.parametros.push_back({QStringLiteral("PFILIAL"), prefixo});
    return c + QStringLiteral("AND (PRODUTO.CODPROD STARTING WITH :PFILIAL) ");
}

// The stock sum read per product: with no other COMPPROD column the rows need no grouping,
// so the first page comes straight from the description index instead of after a sort of
// every matching row. The rows are the same: every other join gives one row per product.
const QString kSomaEstoque = QStringLiteral("SUM(COMPPROD.ESTOQUE) ESTOQUE");
const QString kSomaEstoquePorProduto = QStringLiteral(
    "(SELECT SUM(C.ESTOQUE) FROM COMPPROD C WHERE C.CODPROD = PRODUTO.CODPROD AND C.CODEMPRESA = :PEMPRESA) ESTOQUE");

void SomaEstoquePorProduto(Listas& l)
{
    if (!l.selecao.contains(kSomaEstoque))
        return;
    QString outras = l.selecao + l.agrupamento;
    outras.remove(kSomaEstoque);
    if (!outras.contains(u"COMPPROD."))
        l.selecao.replace(kSomaEstoque, kSomaEstoquePorProduto);
}

// The "Isento" case of the situation. Its parameters follow PIAT, the statement's first.
// Asked per row, the tax code's row is read only for a product neither substituted nor
// taxed (a join read it for every row of the page, about a third of the bare select's
// time); with the exempt codes read beforehand the row is not read at all, which a page
// of untaxed products otherwise paid one index look per row for. A long list is left to
// the per-row form, so the statement stays small.
constexpr int kMaxCstIsentos = 100;

QString CasoIsento(const TEntradaSelectProdutos& e, TSelectProdutos& r)
{
    r.parametros.push_back({QStringLiteral("PIAT"), e.truncarRed.left(1)});
    if (!e.cstIsentos || e.cstIsentos->size() > kMaxCstIsentos)
        return QStringLiteral("WHEN EXISTS (SELECT 1 FROM CST WHERE CST.CODTRIBUT = PRODUTO.CODTRIBUT00 AND "
                              "CST.ISENTOOUTRAS = '0') THEN 'Isento' ");
    if (e.cstIsentos->isEmpty())
        return {};
    QStringList marcas;
    for (qsizetype i = 0; i < e.cstIsentos->size(); ++i) {
        const QString nome = QStringLiteral("PCSTISENTO%1").arg(i);
        marcas << u':' + nome;
        r.parametros.push_back({nome, e.cstIsentos->at(i)});
    }
    return QStringLiteral("WHEN PRODUTO.CODTRIBUT00 IN (%1) THEN 'Isento' ").arg(marcas.join(QStringLiteral(", ")));
}

} // namespace

QStringList TokensCampos(const QString& campos)
{
    QStringList r = campos.split(u'#');
    r.removeLast(); // the text after the last "#" is no token
    return r;
}

TSelectProdutos MontaSelectProdutos(const TEntradaSelectProdutos& e)
{
    TSelectProdutos r;
    Listas l;
    l.selecao =
        QStringLiteral("CASE WHEN PRODUTO.SUBSTRIB = 'S' THEN 'Substituição tributária' "
                       "WHEN PRODUTO.ALIQICMSPDV > 0 OR PRODUTO.ALIQISS > 0 THEN 'Tributado' ")
        + CasoIsento(e, r)
        + QStringLiteral("ELSE 'Não tributado' END AS SITUACAO, "
                         "CAST(:PIAT AS VARCHAR(1)) AS IAT, "
                         "CASE PRODUTO.TIPOPROD WHEN 'R' THEN 'T' WHEN 'V' THEN 'P' ELSE PRODUTO.TIPOPROD END AS IPPT, "
                         "CASE PRODUTO.TIPOPROD WHEN 'R' THEN 'T' WHEN 'V' THEN 'P' ELSE PRODUTO.TIPOPROD END AS ST, ");
    l.agrupamento = QStringLiteral(
        "PRODUTO.TIPOPROD, PRODUTO.SUBSTRIB, PRODUTO.ALIQICMSPDV, PRODUTO.ALIQISS, PRODUTO.CODTRIBUT00, ");
    const QString campos = e.campos.trimmed().isEmpty() ? QString::fromUtf16(kCamposPadraoProduto) : e.campos;
    for (const QString& token : TokensCampos(campos))
        AdicionaToken(token, e, l, r);
    l.selecao = l.selecao.trimmed();
    l.selecao.chop(1);
    SomaEstoquePorProduto(l);
    const QString juncoes = Juncoes(e, l.selecao + l.agrupamento);
    if ((juncoes + l.selecao).contains(u":PEMPRESA"))
        r.parametros.push_back({QStringLiteral("PEMPRESA"), e.empresa});
    r.sql = QStringLiteral("SELECT ") + l.selecao + QStringLiteral(" FROM PRODUTO ") + juncoes + Condicoes(e, r);
    if (l.selecao.contains(u"COMPPROD.")) {
        const QString preco = e.precoPorFilial ? QStringLiteral("PRECOFILIAL.PRECO") : QStringLiteral("PRODUTO.PRECO");
        r.sql += QStringLiteral("GROUP BY PRODUTO.CODPROD, PRODUTO.DESCRICAO, ") + l.agrupamento + preco + u' ';
    }
    r.sql += QStringLiteral("ORDER BY PRODUTO.DESCRICAO, PRODUTO.CODPROD");
    return r;
}

void TSelectProdutos::Vincula(sql::Consulta& q) const
{
    for (const TParametroSelect& p : parametros) {
        if (p.valor.metaType().id() == QMetaType::QDate)
            q.DefineData(p.nome, p.valor.toDate());
        else
            q.DefineTexto(p.nome, p.valor.toString());
    }
}
