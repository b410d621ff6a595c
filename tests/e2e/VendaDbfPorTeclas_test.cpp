// A whole sale by keys on the back office's table files: the till set to DATABASE "DBF" on a
// shop's table set, the operator 001 logs in, sells by a short code, a bar code and a scale
// price label, and pays cash with F12 on the closing screen. With stock updated later the
// coupon stays staged for the back office; with stock updated online it also moves to the
// history tables, the order, the fiscal book and the cash. Paper, counters and a reader
// written by others must agree with the tables.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/LeituraConjuntoDbf.h"
#include "harness/LojaVendaDbf.h"
#include "platform/WinIniFile.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

class VendaDbfPorTeclas : public testing::Test {
protected:
    explicit VendaDbfPorTeclas(bool atualizaEst)
    {
        plataforma::WinIniFile ini(caixa.pasta.Path(T("VorpaneECF.Ini")));
        ini.WriteString(T("CONEXAO"), T("DATABASE"), T("DBF"));
        ini.WriteString(T("CONEXAO"), T("CAMINHO"), T("C:\\LOJA"));
        dbfteste::SemeiaLojaVenda(conjunto, {atualizaEst});
        caixa.codigoOperador = T("001");
    }

    // A 2-digit code (40,00), a 13-digit bar code (60,00) and a price label of 123,45 on the
    // scale product of 10,00 a kilo: 223,45, paid with 250,00.
    void VendeECobra()
    {
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        antes = caixa.Impressora();
        const char* const codigos[] = {"02", "7891000000011", "2000003123450"};
        int n = 0;
        for (const char* codigo : codigos) {
            CaixaTeclas::Digita(T(codigo));
            ASSERT_TRUE(caixa.EsperaItens(++n)) << codigo << "\n" << caixa.Diagnostico();
        }
        ASSERT_TRUE(caixa.Encerra(T("250")));
        depois = caixa.Impressora();
    }

    QStringList Colunas(const char* tabela, const QStringList& colunas) const
    {
        return dbfteste::Colunas(conjunto, T(tabela), colunas);
    }

    // A column of every row with 3 decimals, as quantities are kept.
    QStringList Milesimos(const char* tabela, const char* coluna) const
    {
        QStringList r;
        for (const QVariantMap& l : dbfteste::Linhas(conjunto, T(tabela)))
            r.append(QString::number(l.value(T(coluna)).toDouble(), 'f', 3));
        return r;
    }

    // What both modes show alike: paper, counters, a free till and files others can read.
    void ConfereImpressoraEArquivos()
    {
        EXPECT_EQ(
            LinhasCupom(depois.Papel().mid(antes.Papel().size()), T("TROCO R$ 26,55")),
            (QStringList{T("CUPOM FISCAL"), T("ITEM CODIGO DESCRICAO QTD UN VL UNIT ST VL ITEM"), T("001 00002 FEIJAO"),
                         T("    1,000 UN X 40,00 01T17,00% 40,00"), T("002 00001 ARROZ"),
                         T("    1,000 UN X 60,00 01T17,00% 60,00"), T("003 00003 BALANCA"),
                         T("    12,345 KG X 10,00 01T17,00% 123,45"), T("SUBTOTAL R$ 223,45"), T("TOTAL R$ 223,45"),
                         T("Dinheiro                                  250,00"), T("TROCO R$ 26,55")}));
        EXPECT_EQ(depois.coo, antes.coo + 1);
        EXPECT_EQ(depois.ccf, antes.ccf + 1);
        EXPECT_EQ(depois.grandeTotal, antes.grandeTotal + 22345);
        EXPECT_EQ(caixa.GTGuardado(), QString::number(depois.grandeTotal).rightJustified(18, u'0'));
        EXPECT_EQ(caixa.Informacao(), T("Caixa Livre!"));
        EXPECT_FALSE(ControlePDV()->GetCupomAberto());
        EXPECT_EQ(dbfteste::FalhasXBase(conjunto), QString());
    }

    CaixaTeclas caixa;
    dbfteste::ConjuntoDbf conjunto{caixa.pasta.Path(T("drives/c/loja"))};
    simecf::Estado antes;
    simecf::Estado depois;
};

const QStringList kFechamento = {T("PDV"),   T("CUPOM"),    T("DTMOVIMEN"),  T("FLAG"),   T("VLRDINHEIR"),
                                 T("TROCO"), T("CODPRAZO"), T("CODCLIENTE"), T("NUMPDV"), T("MAQUINA")};
const QStringList kItem = {T("PDV"),     T("CUPOM"),    T("ITEM"),   T("PRODUTO"),
                           T("VLRITEM"), T("ALIQICMS"), T("NUMPDV"), T("FLAG")};
const QString kLinhaFechamento = T("0001 000001 15/03/2024 S 250.00 26.55 00 99999 E 001");
const QStringList kLinhasItens = {T("0001 000001 001 00002 40.00 17.00 E S"),
                                  T("0001 000001 002 00001 60.00 17.00 E S"),
                                  T("0001 000001 003 00003 10.00 17.00 E S")};
const QStringList kQuantidades = {T("1.000"), T("1.000"), T("12.345")};

class VendaDbfPorTeclasEstoqueDepois : public VendaDbfPorTeclas {
protected:
    VendaDbfPorTeclasEstoqueDepois() : VendaDbfPorTeclas(false) {}
};

class VendaDbfPorTeclasEstoqueOnline : public VendaDbfPorTeclas {
protected:
    VendaDbfPorTeclasEstoqueOnline() : VendaDbfPorTeclas(true) {}
};

// Stock updated later: the coupon stays staged for the back office, and nothing else moves.
TEST_F(VendaDbfPorTeclasEstoqueDepois, CupomFicaNoEncerraENoVendasParaARetaguarda)
{
    ASSERT_NO_FATAL_FAILURE(VendeECobra());
    EXPECT_EQ(Colunas("Encerra", kFechamento), QStringList{kLinhaFechamento});
    EXPECT_EQ(Colunas("Vendas", kItem), kLinhasItens);
    EXPECT_EQ(Milesimos("Vendas", "QUANTIDADE"), kQuantidades);
    for (const char* tabela : {"EnceOld", "VendOld", "PedidoC", "PedidoI", "RegSaid", "Movimen"})
        EXPECT_TRUE(dbfteste::Linhas(conjunto, T(tabela)).isEmpty()) << tabela;
    EXPECT_EQ(Milesimos("Produto", "ESTOQUE"),
              (QStringList{T("50.000"), T("50.000"), T("50.000"), T("50.000"), T("50.000")}));
    EXPECT_EQ(dbfteste::Linhas(conjunto, T("MvGeral")).size(), 5) << "the five purchases only";
    ConfereImpressoraEArquivos();
}

// Stock updated online: the coupon moves to the history tables, and becomes an order, a
// fiscal book line, stock movements and a cash entry with its balances (the operator's
// branch 03, which has none yet).
TEST_F(VendaDbfPorTeclasEstoqueOnline, CupomVaiAoHistoricoAoPedidoAoLivroEAoCaixa)
{
    ASSERT_NO_FATAL_FAILURE(VendeECobra());
    EXPECT_TRUE(dbfteste::Linhas(conjunto, T("Encerra")).isEmpty());
    EXPECT_TRUE(dbfteste::Linhas(conjunto, T("Vendas")).isEmpty());
    EXPECT_EQ(Colunas("EnceOld", kFechamento), QStringList{kLinhaFechamento});
    EXPECT_EQ(Colunas("VendOld", kItem), kLinhasItens);
    EXPECT_EQ(Milesimos("VendOld", "QUANTIDADE"), kQuantidades);
    EXPECT_EQ(Colunas("PedidoC", {T("CODPEDIDO"), T("CODCLIENTE"), T("DATAPEDIDO"), T("TOTALVENDA"), T("FATURADO"),
                                  T("NATOPER"), T("USUARIO")}),
              QStringList{T("E00001 99999 15/03/2024 223.45 true 512 MARIA")});
    EXPECT_EQ(Colunas("PedidoI", {T("CODPEDIDO"), T("CODPROD"), T("VLRUNIT"), T("NATOPER")}),
              (QStringList{T("E00001 00002 40.00 512"), T("E00001 00001 60.00 512"), T("E00001 00003 10.00 512")}));
    EXPECT_EQ(Milesimos("PedidoI", "QUANTIDADE"), kQuantidades);
    EXPECT_EQ(Colunas("RegSaid", {T("DOCUMENTO"), T("SERIE"), T("CODFISC"), T("DATAEMIS"), T("VALORCONT"),
                                  T("BASEIMPOST"), T("ALIQIMPOST"), T("VLRIMPOSTO")}),
              QStringList{T("CF1503 CF 512 15/03/2024 223.45 223.45 17.00 37.99")});
    EXPECT_EQ(Colunas("Movimen", {T("CODFIL"), T("CODCO"), T("DATALAN"), T("ENTRADA"), T("CODDOCTO"), T("HISTORICO")}),
              QStringList{T("03 11001 15/03/2024 223.45 E00001 Ref. ao Cupom 01000001")});
    EXPECT_EQ(Colunas("SaldosC", {T("CODFIL"), T("CODCO"), T("SALDO")}),
              (QStringList{T("01 11001 500.00"), T("01 11 500.00"), T("03 11001 223.45"), T("03 11 223.45")}));
    EXPECT_EQ(Colunas("SaldosT", {T("CODFIL"), T("DATALAN"), T("SALDOTRAN")}),
              (QStringList{T("01 15/03/2024 900.00"), T("01 16/03/2024 900.00"), T("03 15/03/2024 223.45")}));
    EXPECT_EQ(Milesimos("Produto", "ESTOQUE"),
              (QStringList{T("49.000"), T("49.000"), T("37.655"), T("50.000"), T("50.000")}));
    EXPECT_EQ(Colunas("MvGeral", {T("CODPROD"), T("TIPOMOV"), T("DOCUMENTO"), T("ESTOQANT")}).mid(5),
              (QStringList{T("00002 7 E00001 50.00"), T("00001 7 E00001 50.00"), T("00003 7 E00001 50.00")}))
        << "one sale movement per product, after the five purchases";
    EXPECT_EQ(Milesimos("MvGeral", "QUANTIDADE").mid(5), kQuantidades);
    ConfereImpressoraEArquivos();
}

} // namespace
