/*
 * Exports a closed or cancelled sale to a text file and checks the result against stored files,
 * byte for byte, or by column. The fixture joins a sale environment to a printer with fixed
 * answers, fills its closing and item queue, and points the export at the folder that plays drive
 * X. GravaExportacaoVenda writes the sale, and GravaExportacaoCancelamento then works on the same
 * file. Settings, closing and items must be in place before either call.
 */
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include "core/config/classParamEcf.h"
#include "core/controle/ExportacaoVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// Fixed answers keep the exported bytes repeatable. The 0007 turns up in the sale record, which
// for a cancelled sale starts 1S0007001234: 1, the S flag, 0007 and receipt 1234 in six digits.
class ImpressoraExportacao : public ScriptedPrinter {
public:
    void RetornaNumeroECF(QString& texto) override { texto = QStringLiteral("0007"); }
    void RetornaDataMovimento(QString& texto) override { texto = QStringLiteral("14/03/24"); }
};

// Opened without text mode, so the CR LF pairs reach the comparison unchanged. The marker keeps an
// absent file distinct from an empty one.
QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QByteArray ArquivoEsperado(const char* nome)
{
    return LeArquivo(QStringLiteral(VORPANE_PASTA_FONTES "/tests/core/controle/exportacao/") + QLatin1String(nome));
}

struct Exportacao : ::testing::Test {
    // Has to stay above pasta, whose initialiser reads it: members are built in order of
    // declaration.
    SaleEnvironment ambiente{SaleEnvironment::DefaultIni(), std::make_unique<ImpressoraExportacao>()};
    QString pasta = ambiente.pasta.Path(QStringLiteral("drives/x/VENDAS"));

    void SetUp() override
    {
        QDir().mkpath(pasta);
        // The export must trim these blanks, or the file would not land in pasta.
        ambiente.params().ParamEcf.PathCupomEmit = QStringLiteral("  X:\\VENDAS  ");
        ambiente.params().ParamEcf.TipoGerCupomEmit = 0;
        auto& imp = static_cast<ScriptedPrinter&>(ambiente.impressora());
        imp.coo = 1234;
        imp.ccf = 88;
        imp.numeroSerie = QStringLiteral("BE0123456789");
        // enc() dereferences this closing, so it must be installed before a test fills in its
        // figures.
        imp.DefineEncerramento(std::make_unique<TEncerramento>());
    }
    TEncerramento& enc() { return *ambiente.impressora().Encerramento(); }
    QString Arquivo() const { return QDir(pasta).filePath(QStringLiteral("0001001234.TXT")); }
    // Latin-1 gives one character per byte, so positions in a line are the file's columns. The
    // tests read a line with value(1), which gives an empty string if the line is missing.
    QStringList Linhas() const { return QString::fromLatin1(LeArquivo(Arquivo())).split(QStringLiteral("\r\n")); }

    TProduto& Item(const QString& codigo, double qtde, double preco, double desc, double aliquota)
    {
        TProduto& p = ambiente.Enfileira(codigo, qtde, preco, desc);
        p.SetAliquota(aliquota);
        p.SetTipoProd(QStringLiteral("P"));
        return p;
    }

    // Card, agreement, instalments, a cheque, a discount, three items of which one cancelled.
    void VendaCompleta()
    {
        enc().GetVendedor()->SetCodVendedor(QStringLiteral("12"));
        enc().GetCliente()->SetCodCliente(QStringLiteral("000123"));
        enc().SetAjuste(-2.5);
        // The payment amounts differ from one another, so a value written in another's column
        // shows in the comparison.
        enc().SetVlrCheque(150.0);
        enc().SetVlrConvenio(30.0);
        enc().SetVlrDinheiro(20.0);
        enc().SetVlrReceber(40.0);
        enc().SetVlrCartao(25.0);
        enc().SetVlrTroco(5.0);
        // The accented letter takes one byte in Latin-1 but two in UTF-8, which would shift the
        // columns after it.
        enc().SetObservacao(QStringLiteral("ENTREGAR À TARDE"));
        enc().GetOrcamento()->SetCodEmpresa(QStringLiteral("01"));
        enc().GetOrcamento()->SetCodigo(QStringLiteral("555"));
        auto cartao = std::make_unique<TCartao>();
        cartao->SetRede(QStringLiteral("REDECARD"));
        cartao->SetIdentificacao(QStringLiteral("VISA"));
        cartao->SetHora(QStringLiteral("10:15:30"));
        cartao->SetData(QStringLiteral("15/03/2024"));
        cartao->SetFinalizacao(QStringLiteral("FIN123"));
        enc().GetCartoes()->Add(std::move(cartao));
        auto convenio = std::make_unique<TConvenio>();
        convenio->SetCodConvenio(QStringLiteral("7"));
        convenio->SetMatricula(QStringLiteral("M123"));
        convenio->SetNomeAssociado(QStringLiteral("JOSÉ DA SILVA"));
        enc().GetConvenios()->Add(std::move(convenio));
        for (const char* vencimento : {"15/04/2024", "15/05/2024"}) {
            auto parcela = std::make_unique<TParc>();
            parcela->SetValor(20.0);
            parcela->SetDtVencimento(QLatin1String(vencimento));
            enc().GetReceber()->GetParcelas()->Add(std::move(parcela));
        }
        auto cheque = std::make_unique<TCheque>();
        cheque->SetBanco(QStringLiteral("1"));
        cheque->SetAgencia(QStringLiteral("1234"));
        cheque->SetDigAgencia(QStringLiteral("5"));
        cheque->SetConta(QStringLiteral("98765"));
        cheque->SetDigConta(QStringLiteral("0"));
        cheque->SetNumCheque(QStringLiteral("100200"));
        cheque->SetDigCheque(QStringLiteral("3"));
        cheque->SetValor(150.0);
        cheque->SetCliente(QStringLiteral("MARIA"));
        cheque->SetCnpjCpf(QStringLiteral("12345678901"));
        cheque->SetDtEmissao(QStringLiteral("15/03/2024"));
        cheque->SetDtEntrada(QStringLiteral("15/04/2024"));
        enc().GetCheques()->Add(std::move(cheque));
        Item(QStringLiteral("A001"), 2, 10.0, 1.0, 18.0).SetReferencia(QStringLiteral("REF1"));
        TProduto& servico = Item(QStringLiteral("B002"), 1, 5.0, 0, 0);
        servico.SetTipoProd(QStringLiteral("S"));
        servico.SetCancelado(true);
        Item(QStringLiteral("C003"), 1.5, 4.0, 0, 0).SetCodAliquota(QStringLiteral("FF"));
    }
};

// The value is scaled by 10 to the power of casas, rounded, and padded with zeros to largura, the
// sign counting in the width: -12.5 with 2 places gives -1250 and then -00001250. A half rounds up
// here: 0.125 becomes 12.5 and then 13, where rounding to even would give 12.
TEST(ValorExportacao, RoundsToTheUnitWithTheSignFirst)
{
    struct Caso {
        const char* nome;
        double valor;
        int casas;
        int largura;
        const char* esperado;
    } casos[] = {
        {"doze e cinquenta", 12.5, 2, 9, "000001250"},     {"zero", 0.0, 2, 9, "000000000"},
        {"um oitavo arredonda", 0.125, 2, 9, "000000013"}, {"troco negativo", -12.5, 2, 9, "-00001250"},
        {"cheque em 13", 150.0, 2, 13, "0000000015000"},   {"quantidade em milésimos", 1.5, 3, 9, "000001500"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValorExportacao(c.valor, c.casas, c.largura), QLatin1String(c.esperado)) << c.nome;
}

TEST_F(Exportacao, ClosedSaleMatchesTheGoldenFileByteForByte)
{
    VendaCompleta();
    ambiente.controle().GravaExportacaoVenda(QStringLiteral("N"));
    EXPECT_EQ(LeArquivo(Arquivo()), ArquivoEsperado("venda_completa.TXT"));
    EXPECT_EQ(Linhas().value(1).size(), 361);
}

TEST_F(Exportacao, CancelledSaleLeavesTheHeaderAndTheCancellationRecord)
{
    VendaCompleta();
    ambiente.controle().GravaExportacaoVenda(QStringLiteral("S"));
    const QStringList venda = Linhas();
    // Cheque records begin with 5; the flag S must leave them out although the sale holds a
    // cheque.
    EXPECT_EQ(venda.filter(QRegularExpression(QStringLiteral("^5"))), QStringList()) << "no cheques when cancelled";
    EXPECT_TRUE(venda.value(1).startsWith(QLatin1String("1S0007001234")));
    // Runs on the file the S export has just left; the stored file is compared after both steps.
    ambiente.controle().GravaExportacaoCancelamento();
    EXPECT_EQ(LeArquivo(Arquivo()), ArquivoEsperado("venda_cancelada.TXT"));
}

TEST_F(Exportacao, SaleWithoutCustomerCardOrAgreement)
{
    Item(QStringLiteral("A001"), 1, 12.5, 0, 0).SetCodAliquota(QStringLiteral("T01"));
    Item(QStringLiteral("A002"), 2, 1.0, 0, 7.5);
    enc().SetVlrDinheiro(12.5);
    enc().SetVlrReceber(2.0);
    enc().SetVlrTroco(-12.5);
    enc().GetReceber()->GetCondPag()->SetCodigo(QStringLiteral("030"));
    auto parcela = std::make_unique<TParc>();
    parcela->SetValor(2.0);
    parcela->SetDtVencimento(QStringLiteral("15/04/2024"));
    enc().GetReceber()->GetParcelas()->Add(std::move(parcela));
    ambiente.controle().GravaExportacaoVenda(QStringLiteral("N"));
    EXPECT_EQ(LeArquivo(Arquivo()), ArquivoEsperado("venda_sem_cliente.TXT"));
    const QString r1 = Linhas().value(1);
    // Column ranges counted from 1 with both ends included, hence de - 1 and the + 1: 61 to 64
    // becomes mid(60, 4). They must be blank without customer, card or agreement data.
    for (auto [de, ate] : {std::pair{61, 64}, {74, 135}, {163, 246}})
        EXPECT_EQ(r1.mid(de - 1, ate - de + 1).trimmed(), QString()) << de << "-" << ate;
    // This offset counts from 0, so it covers columns 315 to 322.
    EXPECT_EQ(r1.mid(314, 8), QLatin1String("99999999"));
}

TEST_F(Exportacao, NothingIsWrittenWhenTheSettingsSaySo)
{
    MessageScript mensagens;
    ambiente.params().ParamEcf.PathCupomEmit = QStringLiteral("   ");
    ambiente.controle().GravaExportacaoVenda(QStringLiteral("N"));
    ambiente.controle().GravaExportacaoCancelamento();
    // The path is made valid again so that TipoGerCupomEmit = 1 alone has to stop both writers.
    ambiente.params().ParamEcf.PathCupomEmit = QStringLiteral("X:\\VENDAS");
    ambiente.params().ParamEcf.TipoGerCupomEmit = 1;
    ambiente.controle().GravaExportacaoVenda(QStringLiteral("N"));
    ambiente.controle().GravaExportacaoCancelamento();
    // Hidden files are listed too, so a leftover temporary one would also fail the test.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(Exportacao, UnwritableFolderShowsTheReasonAndLeavesNoFile)
{
    VendaCompleta();
    ambiente.params().ParamEcf.PathCupomEmit = QStringLiteral("X:\\NAOEXISTE");
    MessageScript mensagens;
    mensagens.ExpectMatching(QStringLiteral("^Não foi possível gravar o Cabeçalho das Importações de Venda:\r.+"),
                             mtAlerta);
    ambiente.controle().GravaExportacaoVenda(QStringLiteral("N"));
    EXPECT_FALSE(QDir(ambiente.pasta.Path(QStringLiteral("drives/x/NAOEXISTE"))).exists());
    // The two writers fail differently: the sale export shows an alert and returns, while the
    // cancellation lets the exception reach its caller.
    EXPECT_THROW(ambiente.controle().GravaExportacaoCancelamento(), std::exception);
}

TEST_F(Exportacao, AFailureInTheItemRecordsLeavesTheOldFileWhole)
{
    QFile antigo(Arquivo());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("ANTIGO\r\n");
    antigo.close();
    // The folder is writable and the failure comes from the item, so the export must not replace
    // the existing file until the whole content is ready.
    Item(QStringLiteral("A001"), 1, 1e30, 0, 0); // a price that no field can hold
    MessageScript mensagens;
    mensagens.ExpectMatching(QStringLiteral("^Não foi possível gravar o Cabeçalho das Importações de Venda:\r"),
                             mtAlerta);
    ambiente.controle().GravaExportacaoVenda(QStringLiteral("N"));
    EXPECT_EQ(LeArquivo(Arquivo()), QByteArray("ANTIGO\r\n"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
