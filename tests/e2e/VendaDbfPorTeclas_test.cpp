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

// The coupon's lines from its title to the change.
QStringList Cupom(const QStringList& papel)
{
    const qsizetype inicio = papel.indexOf(T("CUPOM FISCAL"));
    const qsizetype fim = papel.indexOf(T("TROCO R$ 26,55"));
    return inicio < 0 || fim < inicio ? papel : papel.mid(inicio, fim - inicio + 1);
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

    // What both modes show alike: paper, counters, stock, a free till and sound files.
    void ConfereImpressoraEstoqueEArquivos()
    {
        EXPECT_EQ(Cupom(depois.Papel().mid(antes.Papel().size())),
                  (QStringList{T("CUPOM FISCAL"), T("ITEM CODIGO DESCRICAO QTD UN VL UNIT ST VL ITEM")}));
        EXPECT_EQ(depois.coo, antes.coo + 1);
        EXPECT_EQ(depois.ccf, antes.ccf + 1);
        EXPECT_EQ(depois.grandeTotal, antes.grandeTotal + 22345);
        EXPECT_EQ(caixa.GTGuardado(), QString::number(depois.grandeTotal).rightJustified(18, u'0'));
        EXPECT_EQ(Colunas("Produto", {T("CODPROD"), T("ESTOQUE")}),
                  (QStringList{T("00001 49.00"), T("00002 49.00"), T("00003 37.66"), T("00004 50.00"),
                               T("00005 50.00")}));
        EXPECT_EQ(Colunas("MvGeral", {T("CODPROD"), T("TIPOMOV"), T("QUANTIDADE"), T("ESTOQANT")}).mid(5),
                  (QStringList{T("00002 7 1.00 50.00"), T("00001 7 1.00 50.00"), T("00003 7 12.35 50.00")}))
            << "one sale movement per product, after the five purchases";
        EXPECT_EQ(caixa.Informacao(), T("Caixa Livre!"));
        EXPECT_FALSE(ControlePDV()->GetCupomAberto());
        EXPECT_EQ(dbfteste::FalhasXBase(conjunto), QString());
    }

    CaixaTeclas caixa;
    dbfteste::ConjuntoDbf conjunto{caixa.pasta.Path(T("drives/c/loja"))};
    simecf::Estado antes;
    simecf::Estado depois;
};

const QStringList kFechamento = {T("PDV"), T("CUPOM"), T("FLAG"), T("TOTAL"), T("VLRDINHEIR"), T("TROCO"),
                                 T("CODCLIENTE"), T("NUMPDV"), T("MAQUINA")};
const QStringList kItem = {T("CUPOM"), T("ITEM"), T("PRODUTO"), T("QUANTIDADE"), T("VLRITEM"), T("FLAG")};

class VendaDbfPorTeclasEstoqueDepois : public VendaDbfPorTeclas {
protected:
    VendaDbfPorTeclasEstoqueDepois() : VendaDbfPorTeclas(false) {}
};

class VendaDbfPorTeclasEstoqueOnline : public VendaDbfPorTeclas {
protected:
    VendaDbfPorTeclasEstoqueOnline() : VendaDbfPorTeclas(true) {}
};

TEST_F(VendaDbfPorTeclasEstoqueDepois, CupomFicaNoEncerraENoVendasParaARetaguarda)
{
    ASSERT_NO_FATAL_FAILURE(VendeECobra());
    EXPECT_EQ(Colunas("Encerra", kFechamento), QStringList{T("")});
    EXPECT_EQ(Colunas("Vendas", kItem), QStringList{T("")});
    for (const char* tabela : {"EnceOld", "VendOld", "PedidoC", "PedidoI", "RegSaid", "Movimen"})
        EXPECT_TRUE(Colunas(tabela, {T("CUPOM")}).isEmpty()) << tabela;
    ConfereImpressoraEstoqueEArquivos();
}

TEST_F(VendaDbfPorTeclasEstoqueOnline, CupomVaiAoHistoricoAoPedidoAoLivroEAoCaixa)
{
    ASSERT_NO_FATAL_FAILURE(VendeECobra());
    EXPECT_EQ(Colunas("Encerra", kFechamento), QStringList{T("")});
    EXPECT_EQ(Colunas("Vendas", kItem), QStringList{T("")});
    EXPECT_EQ(Colunas("EnceOld", kFechamento), QStringList{T("")});
    EXPECT_EQ(Colunas("VendOld", kItem), QStringList{T("")});
    EXPECT_EQ(Colunas("PedidoC", {T("CODPEDIDO"), T("TOTALVENDA"), T("NATOPER")}), QStringList{T("")});
    EXPECT_EQ(Colunas("PedidoI", {T("CODPROD"), T("QUANTIDADE"), T("VLRUNIT")}), QStringList{T("")});
    EXPECT_EQ(Colunas("RegSaid", {T("DOCUMENTO"), T("CODFISC"), T("VALORCONT"), T("BASEIMPOST"), T("VLRIMPOSTO")}),
              QStringList{T("")});
    EXPECT_EQ(Colunas("Movimen", {T("CODFIL"), T("CODCO"), T("ENTRADA"), T("CODDOCTO")}), QStringList{T("")});
    EXPECT_EQ(Colunas("SaldosC", {T("CODCO"), T("SALDO")}), QStringList{T("")});
    EXPECT_EQ(Colunas("SaldosT", {T("DATALAN"), T("SALDOTRAN")}), QStringList{T("")});
    ConfereImpressoraEstoqueEArquivos();
}

} // namespace
