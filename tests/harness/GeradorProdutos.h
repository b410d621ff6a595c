#pragma once
// Products made up for tests and benchmarks: codes of six digits (never starting with P
// or S, which the search leaves out), descriptions of two words from a fixed list and a
// serial number, ten groups, two tax situations, and one stock row per product for the
// company. The same count always gives the same rows.
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"

#include <QtCore/QStringList>

namespace gerador {

inline const QStringList& Palavras()
{
    static const QStringList p =
        QStringLiteral("ARROZ FEIJAO ACUCAR CAFE LEITE OLEO SABAO MACARRAO FARINHA BISCOITO MANTEIGA QUEIJO "
                       "PRESUNTO TOMATE BATATA CEBOLA ALHO BANANA MACA LARANJA DETERGENTE AMACIANTE ESPONJA "
                       "VASSOURA REFRIGERANTE CERVEJA AGUA SUCO IOGURTE PAO BOLO CHOCOLATE GRANOLA AVEIA MILHO "
                       "ERVILHA ATUM SARDINHA FRANGO CARNE")
            .split(u' ');
    return p;
}

inline QString CodigoProduto(int i)
{
    return QString::number(i + 1).rightJustified(6, u'0');
}

inline QString DescricaoProduto(int i)
{
    const QStringList& p = Palavras();
    return p[i % p.size()] + u' ' + p[(i / p.size() + 3 * i) % p.size()] + u' ' + QString::number(i + 1);
}

inline QString GrupoProduto(int i)
{
    return QStringLiteral("G%1").arg(i % 10, 2, 10, QChar(u'0'));
}

// Inserts the products primeiro .. primeiro+quantidade-1 with their stock rows, in one
// transaction.
inline void GeraProdutos(sql::Conexao& con, int quantidade, const QString& empresa = QStringLiteral("01"),
                         int primeiro = 0)
{
    con.IniciaTransacao();
    sql::Consulta grupo(con, QStringLiteral("update or insert into GruProd (CodGrupo, Descricao) values (:G, :D) "
                                            "matching (CodGrupo)"));
    for (int g = 0; g < 10; ++g) {
        grupo.DefineTexto(QStringLiteral("G"), GrupoProduto(g));
        grupo.DefineTexto(QStringLiteral("D"), QStringLiteral("GRUPO %1").arg(g));
        grupo.Executa();
    }
    sql::Consulta cst(con, QStringLiteral("update or insert into Cst (CodTribut, IsentoOutras) values (:C, :I) "
                                          "matching (CodTribut)"));
    for (const auto& [codigo, isento] : {std::pair{"000", "1"}, std::pair{"040", "0"}}) {
        cst.DefineTexto(QStringLiteral("C"), QString::fromLatin1(codigo));
        cst.DefineTexto(QStringLiteral("I"), QString::fromLatin1(isento));
        cst.Executa();
    }
    sql::Consulta produto(
        con,
        QStringLiteral(
            "insert into Produto (CodProd, Descricao, unidadesaida, Preco, AliqIcmsPdv, TipoProd, SubsTrib, Ativo, "
            "CodGrupo, CodTribut00) values (:C, :D, 'UN', :P, :A, 'R', 'N', 'S', :G, :T)"));
    sql::Consulta estoque(con, QStringLiteral("insert into CompProd (CodEmpresa, CodProd, CodGrade, Estoque) "
                                              "values (:E, :C, '0000', :Q)"));
    estoque.DefineTexto(QStringLiteral("E"), empresa);
    for (int i = primeiro; i < primeiro + quantidade; ++i) {
        const bool isento = i % 4 == 0;
        produto.DefineTexto(QStringLiteral("C"), CodigoProduto(i));
        produto.DefineTexto(QStringLiteral("D"), DescricaoProduto(i));
        produto.DefineDouble(QStringLiteral("P"), 1.0 + i % 500 / 10.0);
        produto.DefineDouble(QStringLiteral("A"), isento ? 0.0 : 17.0);
        produto.DefineTexto(QStringLiteral("G"), GrupoProduto(i));
        produto.DefineTexto(QStringLiteral("T"), isento ? QStringLiteral("040") : QStringLiteral("000"));
        produto.Executa();
        estoque.DefineTexto(QStringLiteral("C"), CodigoProduto(i));
        estoque.DefineDouble(QStringLiteral("Q"), i % 37);
        estoque.Executa();
    }
    con.ConfirmaTransacao();
}

} // namespace gerador
