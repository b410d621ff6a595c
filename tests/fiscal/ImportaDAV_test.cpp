// The import of DAV files into the sale: what each record brings, the refusals with their
// messages, and a refused file leaving the sale exactly as it was.
#include "fiscal/ImportaDAV.h"

#include "BancoDAV.h"
#include "LinhasDAV.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classDAV.h"
#include "core/registros/classDAVImportado.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classRelGerencial.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace linhasdav;

namespace {

// Registers a product under the key a lookup will use, which may be its code or a bar code; two
// keys can lead to the same product code.
void Produto(FakeDatabase& banco, const QString& chave, const QString& codigo, const QString& descricao,
             const QString& refFabricante = {})
{
    // The strings are captured by copy because the function runs later, at the lookup, when the
    // arguments are gone.
    banco.produtos[chave] = [=](TProduto& p) {
        p.SetCodProd(codigo);
        p.SetDescricao(descricao);
        p.SetRefFabricante(refFabricante);
    };
}

// Common ground for the import tests: a sale environment, a fake database with a few products, one
// customer and one convênio, and a folder for the DAV files. The environment is a member, so it
// exists before the constructor body uses the context.
class ImportaDAVTeste : public ::testing::Test {
protected:
    ImportaDAVTeste()
    {
        // Has to come before the first banco(), which casts whatever module is installed to
        // BancoDAV without a check.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoDAV>());
        Produto(banco(), QStringLiteral("000001"), QStringLiteral("000001"), QStringLiteral("ARROZ"),
                QStringLiteral("REF1"));
        Produto(banco(), QStringLiteral("7890000000017"), QStringLiteral("000001"), QStringLiteral("ARROZ"));
        // FEIJAO is registered under its bar code alone, so an item that finds it proves the
        // search by bar code. ARROZ has its manufacturer's reference only under the code.
        Produto(banco(), QStringLiteral("7890000000024"), QStringLiteral("000002"), QStringLiteral("FEIJAO"));
        Produto(banco(), QStringLiteral("P00001"), QStringLiteral("P00001"), QStringLiteral("AVULSO"));
        // The customer of the quote record; the document given here is what the sale should end up
        // with as the consumer's document.
        banco().clientes[QStringLiteral("00000007")] = [](TCliente& c) {
            c.SetNome(QStringLiteral("MARIA"));
            c.SetCGCCPF(QStringLiteral("12345678909"));
        };
        banco().convenios << QStringLiteral("0012");
        QDir().mkpath(ambiente.pasta.Path(QStringLiteral("dav")));
    }

    BancoDAV& banco() const { return static_cast<BancoDAV&>(*DmPdvFisc()); }
    // Creates the closing on first use, so tests can read or prepare it before any import; later
    // calls return the same object until something replaces it.
    TEncerramento& enc() const
    {
        if (!ImpressoraFiscal()->Encerramento())
            ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        return *ImpressoraFiscal()->Encerramento();
    }

    // The file name matters to the tests, since the DAV's number is taken from it when the quote
    // record has none. Writing the same name again replaces the content.
    QString Grava(const QStringList& linhas, const QString& nome = QStringLiteral("DAV123.txt")) const
    {
        const QString caminho = ambiente.pasta.Path(QStringLiteral("dav/") + nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(Arquivo(linhas));
        return caminho;
    }

    // Keeps the path in arquivo so that the test can check afterwards whether the file is still
    // there. Without pre the importer gets a null pre-authorization.
    bool Importa(const QStringList& linhas, IPreAutorizacaoDAV* pre = nullptr)
    {
        arquivo = Grava(linhas);
        return TImportaDAV(pre).ImportaArquivo(arquivo);
    }

    // Everything an import may change, as one text to compare.
    QString Retrato() const
    {
        const TEncerramento& e = enc();
        QStringList r;
        for (double v : {e.GetVlrDinheiro(), e.GetVlrReceber(), e.GetVlrConvenio(), e.GetVlrCartao(), e.GetVlrCheque(),
                         e.GetVlrChPreDatado(), e.GetVlrTroco()})
            r << QString::number(v);
        // Convênios and cards are compared by count, but the linked coupons, reports, DAVs and
        // quote by address: a refused import may not even swap one of these objects for an equal
        // one.
        r << e.GetCodCartaoImportado() << QString::number(e.GetConvenios()->Count())
          << QString::number(e.GetCartoes2()->Count())
          << QString::number(reinterpret_cast<quintptr>(e.GetCuponsVinculados()))
          << QString::number(reinterpret_cast<quintptr>(e.GetRelatoriosGerenciais()))
          << QString::number(reinterpret_cast<quintptr>(e.GetDAVsImportados()))
          << QString::number(reinterpret_cast<quintptr>(e.GetOrcamento()))
          << QString::number(ambiente.fila().NumeroItens()) << ControlePDV()->GetDocConsumidor();
        return r.join(QLatin1Char('|'));
    }

    SaleEnvironment ambiente;
    QString arquivo;
};

// Quantity 1000 is 1,000 and price 10000 is 10,000, so this item is worth 10,00.
const QString kItem1 = Item(QStringLiteral("000001"), 1000, 10000);
// The empty code forces the search by bar code. With kItem1 the products add up to 25,00, the sum
// the payment tests are built around.
const QString kItem2 = Item(QString(), 1500, 10000, QStringLiteral("7890000000024")); // 15,00

} // namespace

// One file with nearly every kind of record. Products are 10,00 + 15,00 = 25,00 and cash is 3 x
// 10,00 = 30,00, so the change is 5,00.
TEST_F(ImportaDAVTeste, ArquivoCompletoChegaAVendaDeUmaVez)
{
    MessageScript mensagens;
    // An older document is put in first, so that the final check proves the import replaced it
    // with the customer's.
    ControlePDV()->SetDocConsumidor(QStringLiteral("antigo"));
    // A text line belongs to the linked coupon just before it. The report record ends that coupon,
    // so "PERDIDA" goes nowhere, neither to the coupon nor to the report.
    const QStringList linhas = {
        Cabecalho(true),
        Orc().Linha(),
        kItem1,
        kItem2,
        Item(QStringLiteral("999999"), 1000, 1000, QStringLiteral("000")), // unknown: skipped
        Pag(QStringLiteral("01"), 1000),
        Pag(QStringLiteral("01"), 1000),
        Pag(QStringLiteral("01"), 1000),
        Vinc(2, QStringLiteral("01"), 1000),
        LinhaVinc(QStringLiteral("PRIMEIRA")),
        Rel(1, QStringLiteral("RELATORIO")),
        LinhaVinc(QStringLiteral("PERDIDA")),
        Dav(QStringLiteral("77"), 2500),
    };
    ASSERT_TRUE(Importa(linhas));
    // A successful import takes the file out of the folder, so it cannot be brought into another
    // sale.
    EXPECT_FALSE(QFile::exists(arquivo));
    TEncerramento& e = enc();
    const TOrcamento& orc = *e.GetOrcamento();
    // The quote record has no number here, so it comes from DAV123.txt: six characters, filled
    // with two blanks on the left to make eight.
    EXPECT_EQ(orc.GetCodigo(), QStringLiteral("  DAV123"));
    EXPECT_EQ(orc.GetCodCliente(), QStringLiteral("00000007"));
    EXPECT_EQ(orc.GetData(), QStringLiteral("14/03/2024"));
    EXPECT_EQ(orc.GetTipo(), QStringLiteral("ORCAMENTO"));
    EXPECT_EQ(orc.GetCodEmpresa(), QStringLiteral("01"));
    EXPECT_TRUE(orc.GetArquivoDav());
    // Code 999999 is found neither by code nor by bar code; the item is left out and the import
    // still succeeds.
    ASSERT_EQ(ambiente.fila().NumeroItens(), 2);
    EXPECT_EQ(ambiente.fila().GetItem(1)->GetCodProd(), QStringLiteral("000002"));
    EXPECT_DOUBLE_EQ(ambiente.fila().GetItem(1)->GetQuantidade(), 1.5);
    // Cash records are added together, and cash above the products becomes change instead of a
    // refusal.
    EXPECT_DOUBLE_EQ(e.GetVlrDinheiro(), 30.0);
    EXPECT_DOUBLE_EQ(e.GetVlrTroco(), 5.0);
    ASSERT_EQ(e.GetCuponsVinculados()->Count(), 1);
    const TCupomVinculado& v = *e.GetCuponsVinculados()->GetItem(0);
    EXPECT_EQ(v.GetCopias(), 2);
    // The file's "01" is translated to the code the printer has for cash; the raw code is not
    // kept.
    EXPECT_EQ(v.GetCodFormaPagto(), ImpressoraFiscal()->FormaPagto(fpDinheiro).codigo);
    EXPECT_EQ(v.GetLinhas(), QStringList{QStringLiteral("PRIMEIRA")});
    ASSERT_EQ(e.GetRelatoriosGerenciais()->Count(), 1);
    EXPECT_EQ(e.GetRelatoriosGerenciais()->GetItem(0)->GetTexto(), QStringLiteral("RELATORIO"));
    ASSERT_EQ(e.GetDAVsImportados()->Count(), 1);
    EXPECT_EQ(e.GetDAVsImportados()->GetItem(0)->GetNumeroDav(), QStringLiteral("0000000077"));
    EXPECT_EQ(ControlePDV()->GetDocConsumidor(), QStringLiteral("12345678909"));
    // By code, by bar code only, and the unknown one by code then by bar code.
    EXPECT_EQ(banco().diario.filter(QStringLiteral("BuscaProduto")),
              (QStringList{QStringLiteral("BuscaProduto(000001)"), QStringLiteral("BuscaProduto(7890000000024)"),
                           QStringLiteral("BuscaProduto(999999)"), QStringLiteral("BuscaProduto(000)")}));
}

// Covers the forms of payment other than cash, and how each linked coupon finds its form. The
// first text line comes before any linked coupon and must be ignored without stopping the import.
TEST_F(ImportaDAVTeste, PagamentosCartoesConvenioEVinculados)
{
    MessageScript mensagens;
    const QStringList linhas = {
        Cabecalho(),
        LinhaVinc(QStringLiteral("SEM VINCULADO")),
        Orc().Linha(),
        kItem1,
        kItem2,
        Pag(QStringLiteral("02"), 500),
        Pag(QStringLiteral("02"), 700),
        Pag(QStringLiteral("03"), 300, QStringLiteral("0012")),
        Vinc(1, QStringLiteral("03"), 300),
        Pag(QStringLiteral("04"), 400, QStringLiteral("0101")),
        Pag(QStringLiteral("04"), 600, QStringLiteral("0202")),
        Vinc(1, QStringLiteral("04"), 1000),
        LinhaVinc(QStringLiteral("A")),
        LinhaVinc(QStringLiteral("B")),
    };
    ASSERT_TRUE(Importa(linhas));
    TEncerramento& e = enc();
    // Unlike cash, a second "02" record replaces the first: 7,00 remains, not 5,00 + 7,00 = 12,00.
    EXPECT_DOUBLE_EQ(e.GetVlrReceber(), 7.0);
    EXPECT_DOUBLE_EQ(e.GetVlrConvenio(), 3.0);
    ASSERT_EQ(e.GetConvenios()->Count(), 1);
    // The associate's name is the customer code of the quote record, which is why a convênio
    // payment needs that record before it.
    EXPECT_EQ(e.GetConvenios()->GetItem(0)->GetNomeAssociado(), QStringLiteral("00000007"));
    EXPECT_DOUBLE_EQ(e.GetConvenios()->GetItem(0)->GetValor(), 3.0);
    ASSERT_EQ(e.GetCartoes2()->Count(), 2);
    // Imported cards are numbered in file order from 0, and the last one read leaves its code as
    // the imported card code.
    EXPECT_EQ(e.GetCartoes2()->GetItem(0)->GetMatricula(), QStringLiteral("0"));
    EXPECT_EQ(e.GetCartoes2()->GetItem(1)->GetMatricula(), QStringLiteral("1"));
    EXPECT_EQ(e.GetCartoes2()->GetItem(1)->GetNomeAssociado(), QStringLiteral("Importado"));
    EXPECT_EQ(e.GetCodCartaoImportado(), QStringLiteral("0202"));
    // The 4,00 and 6,00 of the cards are not put into this total, which stays at zero although the
    // list has both cards.
    EXPECT_DOUBLE_EQ(e.GetVlrCartao(), 0.0);
    EXPECT_DOUBLE_EQ(e.GetVlrTroco(), 0.0);
    ASSERT_EQ(e.GetCuponsVinculados()->Count(), 2);
    // A convênio's coupon takes the code worked out from the convênio itself and the printer's
    // list of convênio forms, while the card's coupon uses the fixed card form.
    EXPECT_EQ(e.GetCuponsVinculados()->GetItem(0)->GetCodFormaPagto(),
              e.GetConvenios()->GetItem(0)->GetCodFormaPagtoEcf(ImpressoraFiscal()->FormasPagtoConvenio()));
    EXPECT_EQ(e.GetCuponsVinculados()->GetItem(1)->GetCodFormaPagto(), ImpressoraFiscal()->FormaPagto(fpCartao).codigo);
    EXPECT_EQ(e.GetCuponsVinculados()->GetItem(1)->GetLinhas(),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

// Without a number in the record, the name without its extension is cut to its last eight
// characters or filled with blanks on the left: ABCDEFGHIJ gives CDEFGHIJ. A number in the record
// wins over the name.
TEST_F(ImportaDAVTeste, NumeroDoDavPeloNomeDoArquivoOuPeloRegistro)
{
    MessageScript mensagens;
    struct Caso {
        const char* nome;
        QString arquivo;
        QString dav;
        QString esperado;
    } casos[] = {
        {"nome curto", QStringLiteral("DAV123.txt"), {}, QStringLiteral("  DAV123")},
        {"nome longo", QStringLiteral("ABCDEFGHIJ.TXT"), {}, QStringLiteral("CDEFGHIJ")},
        {"do registro", QStringLiteral("X.txt"), QStringLiteral("00000042"), QStringLiteral("00000042")},
    };
    for (const Caso& c : casos) {
        Orc o;
        o.dav = c.dav;
        arquivo = Grava({Cabecalho(), o.Linha(), kItem1}, c.arquivo);
        // The three imports go into the same sale, so each one must also replace the number left
        // by the one before.
        ASSERT_TRUE(TImportaDAV().ImportaArquivo(arquivo)) << c.nome;
        EXPECT_EQ(enc().GetOrcamento()->GetCodigo(), c.esperado) << c.nome;
    }
}

// Every case stops the import at a different point, several of them after payments or items were
// already read, so anything applied to the sale too early shows up in the portrait.
TEST_F(ImportaDAVTeste, RecusasDeixamAVendaComoEstava)
{
    struct Caso {
        const char* nome;
        QStringList linhas;
        QString mensagem;
    };
    Orc comNsu;
    // A quote with this number asks for a pre-authorization; Importa passes none, so the import
    // has to ask whether to go on.
    comNsu.nsu = QStringLiteral("555");
    const QString recusaPre = QStringLiteral(
        "Não foi possível recuperar a pré-autorização.\rDeseja continuar com a importação sem os subsídios?");
    const QString semOrcamento = QStringLiteral("O arquivo DAV não possui o registro do orçamento (tipo 1).");
    // The cheque of 30,00 is refused against products of 25,00, where the same amount in cash
    // would give change. In the damaged number, the "x" in column 9 turns the quantity field of
    // columns 8 to 16 into "0x0001000", and the message counts lines from 1.
    const Caso casos[] = {
        {"sem itens",
         {Cabecalho(), Orc().Linha(), Pag(QStringLiteral("01"), 100)},
         QStringLiteral("Não foram encontrados Produtos para serem Importados!")},
        {"cheque acima dos produtos",
         {Cabecalho(), Orc().Linha(), kItem1, kItem2, Pag(QStringLiteral("05"), 3000)},
         QStringLiteral("O total das formas de pagamentos está maior que a soma dos produtos.")},
        {"avulso sem descrição",
         {Cabecalho(), Orc().Linha(), Pag(QStringLiteral("01"), 100), Item(QStringLiteral("P00001"), 1000, 1000)},
         QStringLiteral("Não foi informada a descrição do Produto avulso.")},
        {"sem estoque",
         {Cabecalho(), Orc().Linha(), Pag(QStringLiteral("04"), 100, QStringLiteral("01")), kItem1},
         QStringLiteral("O Produto 000001 - ARROZ\rnão possui estoque suficiente!")},
        {"pré-autorização recusada", {Cabecalho(), Pag(QStringLiteral("01"), 100), comNsu.Linha(), kItem1}, recusaPre},
        {"sem registro 1", {Cabecalho(), kItem1}, semOrcamento},
        {"convênio antes do registro 1",
         {Cabecalho(), Pag(QStringLiteral("03"), 100, QStringLiteral("0012")), Orc().Linha(), kItem1},
         semOrcamento},
        {"convênio desconhecido",
         {Cabecalho(), Orc().Linha(), kItem1, Pag(QStringLiteral("03"), 100, QStringLiteral("9999"))},
         QStringLiteral("Não foi possivel importar o DAV!\rConvênio 9999 não encontrado.")},
        {"número danificado",
         {Cabecalho(), Orc().Linha(), Vinc(1, QStringLiteral("01"), 100), Trocado(kItem1, 9, QStringLiteral("x"))},
         QStringLiteral("Não foi possivel importar o DAV!\rLinha 4, registro 2, colunas 8 a 16: \"0x0001000\" não é "
                        "um número válido.")},
        {"banco falha",
         {Cabecalho(), Orc().Linha(), kItem1, kItem2},
         QStringLiteral("Não foi possivel importar o DAV!\rFalha injetada em BuscaProduto")},
    };
    // Turns on the stock check, which the case of the product without stock depends on.
    ambiente.params().ParamEcf.ValidarEst = QStringLiteral("S");
    banco().semEstoque << QStringLiteral("000001");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set again for every case, because most of them use product 000001 and would otherwise
        // stop at the stock message instead of their own.
        banco().semEstoque =
            QString(c.nome) == u"sem estoque" ? QSet<QString>{QStringLiteral("000001")} : QSet<QString>{};
        // Failures are set by call number, counted from the start of the test. Calls so far plus 2
        // is the second lookup of this case, so the first item is already found when the database
        // fails.
        if (QString(c.nome) == u"banco falha")
            banco().FalhaEm(QStringLiteral("BuscaProduto"), banco().Chamadas(QStringLiteral("BuscaProduto")) + 2);
        // Gives the sale something to lose: with empty values, an import that cleared the closing
        // on refusal would go unnoticed. The convênios grow by one per case, so the portrait is
        // taken after this.
        enc().SetVlrDinheiro(1.0);
        enc().GetConvenios()->Add(std::make_unique<TConvenio>());
        ControlePDV()->SetDocConsumidor(QStringLiteral("antes"));
        const QString antes = Retrato();
        MessageScript mensagens;
        // Only the pre-authorization case is a question, and it is the No that refuses the file;
        // the others are alerts with OK.
        const bool pergunta = c.mensagem == recusaPre;
        mensagens.Expect(c.mensagem, pergunta ? mtConfirmacao : mtAlerta, pergunta ? mbSimNao : mbOk,
                         pergunta ? mrNao : mrOk);
        EXPECT_FALSE(Importa(c.linhas));
        EXPECT_EQ(Retrato(), antes);
        // The importer leaves a refused file under its own name; renaming it is up to the step
        // that called it.
        EXPECT_TRUE(QFile::exists(arquivo));
    }
}

// The check looks at the header only: a file with no items passes, and the items are judged later
// by the import.
TEST_F(ImportaDAVTeste, ValidacaoDoArquivo)
{
    const QString bom = Grava({Cabecalho(true), Orc().Linha()}, QStringLiteral("bom.txt"));
    const QString ruim = Grava({QStringLiteral("0ZUV"), Orc().Linha()}, QStringLiteral("ruim.txt"));
    MessageScript mensagens;
    TImportaDAV importa;
    EXPECT_TRUE(importa.ValidaArquivo(bom));
    // A name that does not exist is refused without a message, which is why nothing is expected
    // before this call.
    EXPECT_FALSE(importa.ValidaArquivo(ambiente.pasta.Path(QStringLiteral("dav/nenhum.txt"))));
    mensagens.Expect(QStringLiteral("Arquivo não foi Especificado, Favor Especifica-lo !!!"), mtInformacao);
    EXPECT_FALSE(importa.ValidaArquivo(QString()));
    mensagens.Expect(QStringLiteral("Arquivo não foi Especificado, Favor Especifica-lo !!!"), mtInformacao);
    // The untouched file mask counts as no file chosen and gets the same message as an empty name.
    EXPECT_FALSE(importa.ValidaArquivo(QStringLiteral("*.Txt")));
    mensagens.Expect(QStringLiteral("Layout do arquivo esta fora do Padrão"), mtInformacao);
    EXPECT_FALSE(importa.ValidaArquivo(ruim));
    EXPECT_TRUE(QFile::exists(ruim));
}

// The header may name a file of records to load first. Only its last part is used, looked up
// beside the DAV, so the folder in C:\BACK\CAD.TXT is ignored.
TEST_F(ImportaDAVTeste, ArquivoDeCadastrosSoNaPastaDoDav)
{
    MessageScript mensagens;
    const QString cadastros = ambiente.pasta.Path(QStringLiteral("dav/CAD.TXT"));
    // The temporary creates an empty file and closes it at once; it only has to exist, as the test
    // looks at the path handed to the database.
    QFile(cadastros).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Importa({Cabecalho(false, QStringLiteral("C:\\BACK\\CAD.TXT")), Orc().Linha(), kItem1}));
    EXPECT_EQ(banco().cadastrosImportados, QStringList{cadastros});
    // A named file that is not there is passed over: the import succeeds and the list of loaded
    // files stays at one.
    ASSERT_TRUE(Importa({Cabecalho(false, QStringLiteral("FALTA.TXT")), Orc().Linha(), kItem1}));
    EXPECT_EQ(banco().cadastrosImportados.size(), 1);
}

namespace {

// A scripted pre-authorization that accepts every query, notes it as number/till, and knows only
// the product with reference REF1. ARROZ found by code has that reference; FEIJAO has none, so it
// is not recovered.
class PreAutorizacaoRoteiro : public IPreAutorizacaoDAV {
public:
    bool Consulta(const QString& nsu, const QString& pdv) override
    {
        consultas << nsu + QLatin1Char('/') + pdv;
        return true;
    }
    std::optional<Produto> Localiza(const QString& ref) const override
    {
        if (ref != u"REF1")
            return std::nullopt;
        // Produto here is the type inherited from the interface, which hides this file's function
        // of the same name. The test reads back the first value as the quantity and the third as
        // the price.
        return Produto{2.0, 12.0, 8.0, 3.0};
    }
    QStringList consultas;
};

} // namespace

// FEIJAO comes twice and the same question is asked for each: Yes brings the item in without the
// subsidy, No leaves out that item alone and the import still succeeds. Two items remain from
// three.
TEST_F(ImportaDAVTeste, PreAutorizacaoDoCartaoBeneficio)
{
    PreAutorizacaoRoteiro pre;
    Orc o;
    o.nsu = QStringLiteral("000000000555");
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("O produto 000002 - FEIJAOnão foi recuperado na pré-autorização.\rDeseja continuar "
                                    "com a importação do produto sem os subsídios?"),
                     mtConfirmacao, mbSimNao, mrSim);
    mensagens.Expect(QStringLiteral("O produto 000002 - FEIJAOnão foi recuperado na pré-autorização.\rDeseja continuar "
                                    "com a importação do produto sem os subsídios?"),
                     mtConfirmacao, mbSimNao, mrNao);
    ASSERT_TRUE(Importa({Cabecalho(), o.Linha(), kItem1, kItem2, kItem2}, &pre));
    // The authorization is queried once for the whole quote, not once per item.
    EXPECT_EQ(pre.consultas, QStringList{QStringLiteral("000000000555/01")});
    ASSERT_EQ(ambiente.fila().NumeroItens(), 2);
    const TProduto& p = *ambiente.fila().GetItem(0);
    // The authorized quantity of 2 replaces the 1,000 written in the file, and the discount
    // follows it: (10,00 - 8,00) x 2 = 4,00.
    EXPECT_DOUBLE_EQ(p.GetQuantidade(), 2.0);
    EXPECT_DOUBLE_EQ(p.GetPrecoNovartis(), 8.0);
    EXPECT_DOUBLE_EQ(p.GetVlrDesc(), (10.0 - 8.0) * 2.0);
    EXPECT_TRUE(p.GetVendidoNovartis());
    EXPECT_FALSE(ambiente.fila().GetItem(1)->GetVendidoNovartis());
}
