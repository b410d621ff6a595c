/*
 * Exercises the default answers of the back-end base class and the sale logic built on it: the
 * table of sold items with its totals, the rate code for the printer, the cancellation of the
 * current coupon and the fiscal records. Except for the bare defaults, the tests run inside a
 * SaleEnvironment, which supplies a fake database, a printer and the parameters. Tests about sold
 * items queue a product with Enfileira, adjust it, then call ConfirmaItemVenda with its queue
 * index, after which the row and the totals can be read. Parameters, printer codes and the TEF
 * client have to be in place before the call that consults them.
 */
#include "core/interfaces/uDmPdvFisc.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassSintegra.h"
#include "core/registros/ItensVendidos.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include <QtCore/QAbstractItemModel>
#include <gtest/gtest.h>

namespace {

// A back end that overrides nothing.
class BancoVazio : public TDmPdvFisc {};

// TEF double whose pending state the test sets and which logs the numbers it is asked to undo, in
// call order. An undo does not clear the pending flag, so a repeated request would show up as a
// second entry.
class TefRegistrado : public TTef {
public:
    bool pendente = false;
    QList<int> desfeitas;
    bool TransacaoPendente() override { return pendente; }
    bool NaoConfirmaTransacaoTef(int numero) override
    {
        desfeitas << numero;
        return true;
    }
};

} // namespace

// Creating an object of an empty subclass also proves at compile time that the base has no pure
// virtual method. The defaults follow a rule callers can rely on here: single records come back
// null, while the item list and the search models come back empty but not null.
TEST(DmPdvFiscPadrao, BackEndSemNadaRespondeOsPadroes)
{
    BancoVazio banco;
    const QString semLinhas = QString(QChar(255));
    auto itens = banco.BuscaItensCupom();
    ASSERT_NE(itens, nullptr) << "lista vazia, nunca nula";
    EXPECT_EQ(itens->NumeroItens(), 0);
    QAbstractItemModel* produtos = banco.PesquisaProdutos(semLinhas);
    ASSERT_NE(produtos, nullptr);
    EXPECT_EQ(produtos->rowCount(), 0);
    EXPECT_EQ(banco.PesquisaClientes(TColunaCliente::Nome(), semLinhas)->rowCount(), 0);
    EXPECT_EQ(banco.BuscaProduto(QStringLiteral("1")), nullptr);
    EXPECT_EQ(banco.BuscaOperador(QStringLiteral("1")), nullptr);
    EXPECT_EQ(banco.BuscaUnidades({}, {}, {}), nullptr);
    EXPECT_FALSE(banco.VerificaCaixaAberto());
    EXPECT_FALSE(banco.GravaItemVenda());
    EXPECT_EQ(banco.VerificaSituacaoEncerra({}, {}, {}), 0);
    // Dereferencing the temporary unique_ptr gives an lvalue, which can bind to a non-const
    // QString reference. The string lives until the end of the full expression, so it outlasts the
    // call.
    EXPECT_EQ(banco.ConsultaEstoqueKit(QStringLiteral("K"), *std::make_unique<QString>(QStringLiteral("x"))), 0.0);
    // Starts with leftover text, so an empty result proves that the method cleared the output and
    // did not just leave it alone.
    QString saida = QStringLiteral("sobra");
    banco.BuscaTurnoAtual(QStringLiteral("1"), saida);
    EXPECT_TRUE(saida.isEmpty()) << "o texto de saida e esvaziado";
    EXPECT_FALSE(banco.CalculaVencimentoMensal(10, 0, QDate(2024, 3, 1)).isValid());
    EXPECT_EQ(banco.ConfiguraLookupCartoes().fonte, nullptr);
    EXPECT_TRUE(banco.MontaColunasPesqCliente().isEmpty());
    banco.IniciaTransacao(1);
    banco.DesfazTransacao(1);
    banco.CancelaCupomBanco();
}

// Three units of each product less its discount give 3.30, 6.50, 9.90, 13.35 and 0.86. Cancelling
// index 2 must take out the 9.90 and its 0.15 discount, which leaves 24.01 in items and 0.10 +
// 0.01 = 0.11 in discounts. The row itself stays in the table, marked as cancelled, with its
// number and amounts still readable.
TEST(ItensVendidos, CancelarUmItemTiraExatamenteOQueEleSomou)
{
    SaleEnvironment ambiente;
    const double precos[] = {1.10, 2.20, 3.35, 4.45, 0.29};
    const double descontos[] = {0.0, 0.10, 0.15, 0.0, 0.01};
    ambiente.controle().SetCupomAberto(true);
    for (int i = 0; i < 5; ++i) {
        ambiente.Enfileira(QString::number(i + 1), 3, precos[i], descontos[i]);
        ambiente.banco().ConfirmaItemVenda(i);
    }
    TDmPdvFisc& banco = ambiente.banco();
    banco.CancelaItemVendido(2);
    // A second cancellation of the same row and one of a row that does not exist must leave the
    // totals as they are.
    banco.CancelaItemVendido(2);
    banco.CancelaItemVendido(9);
    EXPECT_DOUBLE_EQ(banco.RetornaTotalItens(), 3.30 + 6.50 + 13.35 + 0.86);
    EXPECT_DOUBLE_EQ(banco.RetornaTotalDescontos(), 0.11);
    const TItensVendidos& tabela = banco.KbmItensVendidos();
    const TItemVendido& cancelado = tabela.Linha(2);
    EXPECT_TRUE(cancelado.Cancelado);
    EXPECT_EQ(cancelado.Fundo, QStringLiteral("ggg"));
    EXPECT_EQ(tabela.data(tabela.index(2, TItensVendidos::Coluna(QStringLiteral("Item")))).toString(),
              QStringLiteral("003"));
    EXPECT_EQ(tabela.data(tabela.index(2, TItensVendidos::Coluna(QStringLiteral("TotalItem")))).toString(),
              QStringLiteral("9,90"));
    EXPECT_EQ(tabela.data(tabela.index(2, TItensVendidos::Coluna(QStringLiteral("VlrUnit")))).toString(),
              QStringLiteral("3,35"));
    banco.LimpaItensVendidos();
    EXPECT_EQ(tabela.rowCount(), 0);
    // Compared exactly, without tolerance: clearing has to reset the sum to zero, since
    // subtracting the rows one by one could leave a rounding residue.
    EXPECT_EQ(banco.RetornaTotalItens(), 0.0);
}

TEST(ItensVendidos, LinhaDoItemImpresso)
{
    SaleEnvironment ambiente;
    ambiente.params().ParamEcf.ImprimeReferencia = QStringLiteral("R");
    // The amounts are picked to show the rounding of the displayed text: 1.2346 becomes 1,235 with
    // three decimals, 2.006 becomes 2,01 with two, and a discount of 0.004 becomes 0,00. The rate
    // column shows the percentage for an item with code T03, but the code itself for F.
    TProduto& tributado = ambiente.Enfileira(QStringLiteral("10"), 1.2346, 2.006, 0.004);
    tributado.SetReferencia(QStringLiteral("REF-10"));
    tributado.SetCodAliquota(QStringLiteral("T03"));
    tributado.SetAliquota(18);
    ambiente.Enfileira(QStringLiteral("20"), 1, 1).SetCodAliquota(QStringLiteral("F"));
    ambiente.banco().ConfirmaItemVenda(0);
    ambiente.banco().ConfirmaItemVenda(1);
    const TItensVendidos& t = ambiente.banco().KbmItensVendidos();
    const auto texto = [&](int linha, const char* coluna) {
        return t.data(t.index(linha, TItensVendidos::Coluna(QLatin1String(coluna)))).toString();
    };
    EXPECT_EQ(texto(0, "CodProd"), QStringLiteral("REF-10"));
    EXPECT_EQ(texto(0, "PDV"), QStringLiteral("01"));
    EXPECT_EQ(texto(0, "Cupom"), QStringLiteral("000042"));
    EXPECT_EQ(texto(0, "Quantidade"), QStringLiteral("1,235")) << "3 casas de quantidade";
    EXPECT_EQ(texto(0, "VlrUnit"), QStringLiteral("2,01")) << "2 casas de valor";
    EXPECT_EQ(texto(0, "ValorDesc"), QStringLiteral("0,00"));
    EXPECT_EQ(texto(0, "AliqIcm"), QStringLiteral("18,00"));
    EXPECT_EQ(texto(1, "AliqIcm"), QStringLiteral("F")) << "codigo de substituicao da impressora";
    EXPECT_EQ(texto(1, "Cancelado"), QStringLiteral("N"));
    EXPECT_EQ(texto(1, "Item"), QStringLiteral("002"));
}

TEST(ItensVendidos, SegundaDescricao)
{
    struct Caso {
        const char* nome;
        const char* serie;
        const char* grade;
        bool lote;
        QString esperado;
    };
    const QString longa = QString(60, QLatin1Char('G'));
    // The sources replace one another instead of being joined: lots win over the grid, and the
    // grid wins over the serial number. A grid code of 0000 counts as no grid, so the last case
    // stays empty although the item has a grid description.
    const std::vector<Caso> casos = {
        {"so serie", "SN123", "", false, QStringLiteral("SN123")},
        {"grade substitui a serie", "SN123", "0007", false, QStringLiteral("0007 - AZUL")},
        {"lotes substituem a grade", "SN123", "0007", true, QStringLiteral("Lote(s): L1")},
        {"nada", "", "0000", false, QString()},
    };
    SaleEnvironment ambiente;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TProduto item;
        auto serie = std::make_unique<TSerial>();
        serie->SetNumSerie(QString::fromUtf8(c.serie));
        item.SetSerial(std::move(serie));
        item.SetCodGrade(QString::fromUtf8(c.grade));
        item.SetDescGrade(QStringLiteral("AZUL"));
        if (c.lote) {
            auto lotes = std::make_unique<TColLotes>();
            auto lote = std::make_unique<TLote>();
            lote->SetCodLote(QStringLiteral("L1"));
            lote->SetQtdeBaixada(2);
            lotes->Add(std::move(lote));
            item.SetLotes(std::move(lotes));
        }
        QString texto;
        ambiente.banco().MontaSegundaDescricao(item, texto);
        EXPECT_EQ(texto, c.esperado);
    }
    TProduto comprido;
    comprido.SetCodGrade(QStringLiteral("0001"));
    comprido.SetDescGrade(longa);
    QString texto;
    ambiente.banco().MontaSegundaDescricao(comprido, texto);
    // The prefix takes 7 characters, so of the 60 letters 43 survive the cut at 50.
    EXPECT_EQ(texto, (QStringLiteral("0001 - ") + longa).left(50));
}

TEST(AliquotaProduto, CodigoQueAImpressoraRecebe)
{
    SaleEnvironment ambiente;
    TColAliquota& tabela = ambiente.params().Aliquotas;
    const auto entrada = [&](const char* codigo, double valor, const char* tipo, const char* sufixo) {
        auto a = std::make_unique<TAliquota>();
        a->SetCodigo(QString::fromUtf8(codigo));
        a->SetValor(valor);
        a->SetTipo(QString::fromUtf8(tipo));
        a->SetSufixo(QString::fromUtf8(sufixo));
        tabela.Adiciona(std::move(a));
    };
    // Three entries share the rate 18 and differ in type and suffix, so a lookup by rate alone
    // could not tell them apart. T02 is found by its type N and T03 by its suffix Sim. There is no
    // entry for 12, which is what the xx case needs.
    entrada("T01", 18.0, "T", "001");
    entrada("T02", 18.0, "N", "002");
    entrada("T03", 18.0, "T", "Sim");
    entrada("T04", 7.0, "N", "004");
    entrada("S05", 5.0, "S", "005");

    struct Caso {
        const char* nome;
        const char* tipoProd;
        const char* subst;
        double aliquota;
        double base;
        const char* letra;
        const char* situacao;
        const char* esperado;
    };
    const Caso casos[] = {
        {"base reduzida pega a primeira Sim", "N", "N", 18.0, 61.11, "N", "0", "T03"},
        {"base cheia pega a letra do produto", "N", "N", 18.0, 100.0, "N", "0", "T02"},
        {"R sem entrada propria tenta N", "N", "N", 7.0, 100.0, "R", "0", "T04"},
        {"aliquota em nenhuma entrada", "N", "N", 12.0, 100.0, "T", "0", "xx"},
        {"servico com ISS", "S", "N", 5.0, 100.0, "S", "0", "S05"},
        {"substituicao", "N", "S", 18.0, 100.0, "T", "0", "F"},
        {"substituicao de servico", "S", "S", 5.0, 100.0, "S", "0", "SF"},
        {"nao incidencia", "N", "N", 0.0, 100.0, "T", "1", "N"},
        {"nao incidencia de servico", "S", "N", 0.0, 100.0, "S", "1", "SN"},
        {"isento", "N", "N", 0.0, 100.0, "T", "0", "I"},
        {"isento de servico", "S", "N", 0.0, 100.0, "S", "0", "SI"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TProduto item;
        item.SetTipoProd(QString::fromUtf8(c.tipoProd));
        item.SetSubsTrib(QString::fromUtf8(c.subst));
        item.SetAliquota(c.aliquota);
        item.SetPercBaseIcms(c.base);
        item.SetTipoAliquota(QString::fromUtf8(c.letra));
        item.SetSitTributaria(QString::fromUtf8(c.situacao));
        QString codigo;
        ambiente.banco().RetornaAliquotaProduto(item, codigo);
        EXPECT_EQ(codigo, QString::fromUtf8(c.esperado));
    }
    // Other families' codes: the printer decides them.
    ambiente.impressora().CodSubstituicao = QStringLiteral("FF");
    ambiente.impressora().CodIsencao = QStringLiteral("-3");
    TProduto item;
    item.SetSubsTrib(QStringLiteral("S"));
    QString codigo;
    ambiente.banco().RetornaAliquotaProduto(item, codigo);
    EXPECT_EQ(codigo, QStringLiteral("FF"));
    // The flag has to be taken back first, because substitution would otherwise win again and the
    // exemption code would not be reached.
    item.SetSubsTrib(QStringLiteral("N"));
    item.SetSitTributaria(QStringLiteral("0"));
    ambiente.banco().RetornaAliquotaProduto(item, codigo);
    EXPECT_EQ(codigo, QStringLiteral("-3"));
}

// With no coupon open, the demonstration printer answers the next number, 42, so the coupon to
// cancel is one below it, 41. A successful cancellation also switches ChecaVendaAssistida off and
// calls CancelaCupomBanco once.
TEST(CancelaCupomAtual, DemonstracaoSemCupomUsaONumeroAbaixoDoContador)
{
    SaleEnvironment ambiente;
    std::vector<int> status;
    // DefineReceptorStatus hands back the receiver it replaces. The test puts that one back at the
    // end, because this lambda refers to a local vector that is gone once the test returns.
    const auto receptor = DefineReceptorStatus([&](int codigo) { status.push_back(codigo); });
    ambiente.params().Execucao.ChecaVendaAssistida = true;
    ASSERT_TRUE(ambiente.banco().CancelaCupomAtual());
    EXPECT_EQ(ambiente.impressora().cacheCOO, QStringLiteral("000041"));
    EXPECT_FALSE(ambiente.params().Execucao.ChecaVendaAssistida);
    EXPECT_EQ(ambiente.banco().Chamadas(QStringLiteral("CancelaCupomBanco")), 1);
    EXPECT_EQ(status, std::vector<int>{2}) << "sem TEF pendente so o status 2";
    ASSERT_NE(ambiente.banco().RetornaProdutosCupom(), nullptr);
    DefineReceptorStatus(receptor);
}

// This printer reports the last document itself, 41, so subtracting one would cancel the wrong
// coupon. The empty cacheCOO shows that no corrected number was stored.
TEST(CancelaCupomAtual, ImpressoraQueRespondeOUltimoDocumentoNaoDescontaUm)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>());
    static_cast<ScriptedPrinter&>(ambiente.impressora()).coo = 41;
    ASSERT_TRUE(ambiente.banco().CancelaCupomAtual());
    QString coo;
    ambiente.impressora().RetornaCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("000041"));
    EXPECT_TRUE(ambiente.impressora().cacheCOO.isEmpty());
}

// A pending TEF transaction is undone as part of the cancellation, and status 39 is sent before
// status 2. Without cards in the closing record the number passed is -1; with cards 4 and 9 it is
// 9, the last one added, and 4 is not undone separately.
TEST(CancelaCupomAtual, TefPendenteEDesfeito)
{
    struct Caso {
        const char* nome;
        bool comCartao;
        int esperado;
    };
    const Caso casos[] = {{"sem cartao desfaz a pendente", false, -1}, {"ultimo cartao da lista", true, 9}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SaleEnvironment ambiente;
        auto tef = std::make_unique<TefRegistrado>();
        tef->pendente = true;
        // Taken before the move: the context owns the object from then on, and the log is still
        // read through this reference.
        TefRegistrado& registro = *tef;
        Contexto().InstalaTef(std::move(tef));
        ambiente.impressora().IniciaVenda();
        if (c.comCartao) {
            auto cartoes = std::make_unique<TColCartoes>();
            for (int n : {4, 9}) {
                auto cartao = std::make_unique<TCartao>();
                cartao->SetNumeroTransacao(n);
                cartoes->Add(std::move(cartao));
            }
            ambiente.impressora().Encerramento()->SetCartoes(std::move(cartoes));
        }
        std::vector<int> status;
        const auto receptor = DefineReceptorStatus([&](int codigo) { status.push_back(codigo); });
        EXPECT_TRUE(ambiente.banco().CancelaCupomAtual());
        DefineReceptorStatus(receptor);
        EXPECT_EQ(registro.desfeitas, QList<int>{c.esperado});
        EXPECT_EQ(status, (std::vector<int>{39, 2}));
    }
}

// An exception raised by the database step must not escape: its text becomes the reason in the
// message and the method answers false.
TEST(CancelaCupomAtual, FalhaNoBancoRespondeFalsoComOMotivo)
{
    SaleEnvironment ambiente;
    MessageScript mensagens;
    ambiente.banco().FalhaEm(QStringLiteral("CancelaCupomBanco"));
    mensagens.Expect(QStringLiteral("Erro ao Cancelar o Cupom.\rMotivo: Falha injetada em CancelaCupomBanco"),
                     mtInformacao);
    EXPECT_FALSE(ambiente.banco().CancelaCupomAtual());
}

TEST(DmPdvFiscBase, RegistrosSintegraDoArquivoDaImpressora)
{
    SaleEnvironment ambiente;
    EXPECT_FALSE(ambiente.banco().GravaRegistrosSintegra()) << "sem SINTEGRA.TXT";
    // One fixed-width line: the record type 60A, the date 20240105, the serial number padded to 20
    // columns, then the digits. Without the padding the later fields would shift. The amount has
    // two implied decimals, so the trailing 12345 is read as 123.45.
    ambiente.pasta.WriteIni(QStringLiteral("SINTEGRA.TXT"), QStringLiteral("60A20240105")
                                                                + QStringLiteral("ECF-A").leftJustified(20)
                                                                + QStringLiteral("1800000000012345"));
    ASSERT_TRUE(ambiente.banco().GravaRegistrosSintegra());
    ASSERT_EQ(ambiente.banco().Sintegra()->NumeroRegistros60A(), 1);
    EXPECT_DOUBLE_EQ(ambiente.banco().Sintegra()->Registro60A(0)->ValorTotal, 123.45);
}

TEST(AnexoVI, IdentificacaoDoR01)
{
    TParamDadosAplicativo aplicativo;
    aplicativo.CNPJ = QStringLiteral("11222333000181");
    aplicativo.RAZAOSOCIAL = QStringLiteral("CASA DO SOFTWARE LTDA");
    aplicativo.VERSAO = QStringLiteral("1.0.4");
    aplicativo.MD5 = QStringLiteral("abc");
    TFilial filial;
    filial.SetCGC(QStringLiteral("99.888.777/0001-66"));
    filial.SetInscEst(QStringLiteral("123"));
    TR01 r01;
    // The shop's fields come from the branch record and the software house's from the application
    // data. The CNPJ is copied with its punctuation, and the municipal registration, which the
    // test does not supply, stays empty.
    r01.PreencheIdentificacao(aplicativo, &filial);
    EXPECT_EQ(r01.CnpjUsuario, QStringLiteral("99.888.777/0001-66"));
    EXPECT_EQ(r01.InscEstUsuario, QStringLiteral("123"));
    EXPECT_EQ(r01.CnpjSoftwareHouse, QStringLiteral("11222333000181"));
    EXPECT_EQ(r01.RazaoSocialSoftwareHouse, QStringLiteral("CASA DO SOFTWARE LTDA"));
    EXPECT_TRUE(r01.InscMunicipalSoftwareHouse.isEmpty());
    EXPECT_EQ(r01.NomeAplicativo, QStringLiteral("VorpaneECF"));
    EXPECT_EQ(r01.VersaoAplicativo, QStringLiteral("1.0.4"));
    EXPECT_EQ(r01.Md5Aplicativo, QStringLiteral("abc"));
    EXPECT_EQ(r01.VersaoLeiaute, QStringLiteral("0104"));

    SaleEnvironment ambiente; // no branch record from the fake: the shop part stays empty
    // Built after the environment because its constructor already fills R01, taking the MD5 from
    // the parameters installed there.
    TAnexoVI anexo;
    EXPECT_TRUE(anexo.R01->CnpjUsuario.isEmpty());
    EXPECT_EQ(anexo.R01->Md5Aplicativo, QStringLiteral("0123456789abcdef0123456789abcdef"));
}

// The fuel group counts only while UsaPosto is S: the same product in group 07 passes before the
// switch and is refused after it, and group 08 passes in both respects that matter.
TEST(DmPdvFiscBase, CombustivelDigitadoSoEmModoPosto)
{
    SaleEnvironment ambiente;
    ambiente.params().ParamEcf.GrupoCombustivel = QStringLiteral("07");
    TProduto gasolina;
    gasolina.SetCodGrupo(QStringLiteral("07"));
    EXPECT_TRUE(ambiente.banco().VerificaItemNaoCombustivel(gasolina)) << "fora do modo posto";
    ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    EXPECT_FALSE(ambiente.banco().VerificaItemNaoCombustivel(gasolina));
    gasolina.SetCodGrupo(QStringLiteral("08"));
    EXPECT_TRUE(ambiente.banco().VerificaItemNaoCombustivel(gasolina));
}
