#pragma once
// A shop's table set with a little history, for the journal and ledger suites: two products
// with their movements, one account's balances and two branches' daily balances. The
// transaction the suites take back or kill is one place (TransacaoLoja): two stock
// movements (the first dated before a later movement of its product) and two cash entries.
#include "data/dbf/CursorDbf.h"
#include "data/dbf/IndiceNtx.h"
#include "data/dbf/TabelaDbf.h"
#include "data/exchange/LivroCaixa.h"
#include "data/exchange/LivroEstoque.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/ConjuntoDbf.h"
#include "harness/LeituraConjuntoDbf.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QDate>
#include <QtCore/QProcess>
#include <QtCore/QVariantMap>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace lojadbf {

inline QDate Dia(int d)
{
    return QDate(2026, 3, d);
}

struct Movimento {
    const char* produto;
    int dia;
    const char* tipo;
    double estoqAnt, precMedAnt, quantidade, prCusto;
    const char* documento = "X00001";
};

inline void IncluiMovimento(const dbfteste::ConjuntoDbf& c, const Movimento& m)
{
    c.Inclui(QStringLiteral("MvGeral"), {{QStringLiteral("CODPROD"), QString::fromLatin1(m.produto)},
                                         {QStringLiteral("DATAMOVIM"), Dia(m.dia)},
                                         {QStringLiteral("TIPOMOV"), QString::fromLatin1(m.tipo)},
                                         {QStringLiteral("CODCLIFOR"), QStringLiteral("00001")},
                                         {QStringLiteral("DOCUMENTO"), QString::fromLatin1(m.documento)},
                                         {QStringLiteral("QUANTIDADE"), m.quantidade},
                                         {QStringLiteral("ESTOQANT"), m.estoqAnt},
                                         {QStringLiteral("PRECMEDANT"), m.precMedAnt},
                                         {QStringLiteral("PRCUSTO"), m.prCusto}});
}

inline void IncluiProduto(const dbfteste::ConjuntoDbf& c, const char* codigo, double estoque, double media)
{
    c.Inclui(QStringLiteral("Produto"),
             {{QStringLiteral("CODPROD"), QString::fromLatin1(codigo)},
              {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO ") + QString::fromLatin1(codigo)},
              {QStringLiteral("ESTOQUE"), estoque},
              {QStringLiteral("PRECOMEDIO"), media}});
}

inline void IncluiSaldoT(const dbfteste::ConjuntoDbf& c, const char* filial, int dia, double saldo)
{
    c.Inclui(QStringLiteral("SaldosT"), {{QStringLiteral("CODFIL"), QString::fromLatin1(filial)},
                                         {QStringLiteral("DATALAN"), Dia(dia)},
                                         {QStringLiteral("SALDOTRAN"), saldo}});
}

inline void IncluiSaldoC(const dbfteste::ConjuntoDbf& c, const char* conta, double saldo)
{
    c.Inclui(QStringLiteral("SaldosC"), {{QStringLiteral("CODFIL"), QStringLiteral("01")},
                                         {QStringLiteral("CODCO"), QString::fromLatin1(conta)},
                                         {QStringLiteral("MES"), QStringLiteral("03")},
                                         {QStringLiteral("SALDO"), saldo}});
}

// The shop's history: a purchase and a later exit of P0001, a stock entry of P0002; the
// balances of account 11001 and its group; branch 01 on the 5th and the 12th, branch 02 on
// the 8th.
inline void Semeia(const dbfteste::ConjuntoDbf& c)
{
    c.Inclui(QStringLiteral("Paramet"), {{QStringLiteral("OUTRAS1"), QStringLiteral("AB-11001-22222-X")}});
    c.Inclui(QStringLiteral("ParamECF"), {{QStringLiteral("ESTONLINE"), QStringLiteral("S")},
                                          {QStringLiteral("USAPOSTO"), QStringLiteral("N")},
                                          {QStringLiteral("VALIDAREST"), QStringLiteral("S")}});
    IncluiProduto(c, "00001", 18, 3);
    IncluiProduto(c, "00002", 5, 1);
    IncluiMovimento(c, {"00001", 1, "1", 10, 2, 10, 4});
    IncluiMovimento(c, {"00001", 12, "5", 20, 3, 2, 0});
    IncluiMovimento(c, {"00002", 5, "4", 0, 0, 5, 1});
    IncluiSaldoC(c, "11001", 100);
    IncluiSaldoC(c, "11   ", 500);
    IncluiSaldoT(c, "01", 5, 1000);
    IncluiSaldoT(c, "01", 12, 1200);
    IncluiSaldoT(c, "02", 8, 77);
}

inline void MovimentoVenda(TDmDBF& dm, const char* produto, int dia, double quantidade)
{
    TTabelaAberta& mv = dm.TabelaObrigatoria(QStringLiteral("MvGeral"));
    TLivroEstoque livro(dm);
    const TEstoqueCusto antes = livro.CalculaEstoqueData(QString::fromLatin1(produto), Dia(dia));
    dm.IncluiRegistro(mv, {{QStringLiteral("CODPROD"), QString::fromLatin1(produto)},
                           {QStringLiteral("DATAMOVIM"), Dia(dia)},
                           {QStringLiteral("TIPOMOV"), QStringLiteral("7")},
                           {QStringLiteral("CODCLIFOR"), QStringLiteral("99999")},
                           {QStringLiteral("DOCUMENTO"), QStringLiteral("E00042")},
                           {QStringLiteral("QUANTIDADE"), quantidade},
                           {QStringLiteral("ESTOQANT"), antes.estoque},
                           {QStringLiteral("PRECMEDANT"), antes.media},
                           {QStringLiteral("PRCUSTO"), antes.media}});
    livro.RecalculaDesde(QString::fromLatin1(produto), Dia(dia));
}

inline TLancamentoCaixa Entrada(const char* conta, double valor, int dia)
{
    TLancamentoCaixa l;
    l.filial = QStringLiteral("01");
    l.conta = QString::fromLatin1(conta);
    l.valor = valor;
    l.dataLan = Dia(dia);
    l.historico = QStringLiteral("Ref. ao Cupom 01000042");
    l.documento = QStringLiteral("E00042");
    l.cliente = QStringLiteral("99999");
    l.usuario = QStringLiteral("CAIXA");
    return l;
}

// Two stock movements, the first back-dated before P0001's exit of the 12th, and two cash
// entries: one on a day branch 01 had no balance for, one on its day of the 12th.
inline void TransacaoLoja(TDmDBF& dm)
{
    MovimentoVenda(dm, "00001", 10, 3);
    MovimentoVenda(dm, "00002", 14, 1);
    TLivroCaixa caixa(dm);
    caixa.LancaEntradaCaixa(Entrada("11001", 50, 10));
    caixa.LancaEntradaCaixa(Entrada("11002", 20.25, 12));
}

using dbfteste::FalhasXBase;
using dbfteste::Linhas;

// "filial dia saldo" of every SaldosT row, in file order.
inline QStringList SaldosDia(const dbfteste::ConjuntoDbf& c)
{
    QStringList s;
    for (const QVariantMap& l : Linhas(c, QStringLiteral("SaldosT")))
        s.append(QStringLiteral("%1 %2 %3")
                     .arg(l[QStringLiteral("CODFIL")].toString())
                     .arg(l[QStringLiteral("DATALAN")].toDate().day())
                     .arg(l[QStringLiteral("SALDOTRAN")].toDouble(), 0, 'f', 2));
    return s;
}

// The till on the shop's tables below C:\LOJA of the test's base folder.
class LojaDbf : public testing::Test {
protected:
    LojaDbf() : anterior_(DefineReceptorTermino([this] { ++terminos; }))
    {
        EsqueceTermino();
        ambiente.params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA");
        Semeia(*conjunto);
    }
    ~LojaDbf() override
    {
        DefineReceptorTermino(std::move(anterior_));
        EsqueceTermino();
    }

    std::unique_ptr<TDmDBF> Constroi()
    {
        auto dm = std::make_unique<TDmDBF>();
        dm->Create();
        return dm;
    }
    QString Jornal() const { return ambiente.pasta.Path(QStringLiteral("JornalTabelas.dat")); }

    SaleEnvironment ambiente;
    MessageScript mensagens;
    int terminos = 0;
    std::unique_ptr<dbfteste::ConjuntoDbf> conjunto =
        std::make_unique<dbfteste::ConjuntoDbf>(ambiente.pasta.Path(QStringLiteral("drives/c/loja")));

private:
    ReceptorTermino anterior_;
};

} // namespace lojadbf
