// The demo as the README tells an owner to try it: each code the README gives for a means
// of payment or an import is looked up on a fresh demo database as the till's dialogs look
// it up, and the quote and order it names are listed by the import searches in their own
// default period on the day the database was made. So the README and the demo data cannot
// drift apart unseen.
#include "closing/importacoes/forms/PesqOrcs.h"
#include "closing/importacoes/forms/PesqPeds.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/ColunasPermitidas.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCondPag.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classDAV.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classFinanciamento.h"
#include "core/registros/classProduto.h"
#include "data/firebird/Consulta.h"
#include "data/sql/uDmFireBird.h"

#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

// The README without its pharmacy's services section: the codes typed there (the programme's
// and the laboratory's agreements) are rows its own switch writes, not the fresh demo's.
QString LeiameDaDemo()
{
    QFile leiame(QStringLiteral(VORPANE_PASTA_FONTES "/README.md"));
    if (!leiame.open(QIODevice::ReadOnly))
        return {};
    QString texto = QString::fromUtf8(leiame.readAll());
    const qsizetype servicos = texto.indexOf(QStringLiteral("\n### The pharmacy's services"));
    if (servicos >= 0)
        texto.remove(servicos, texto.indexOf(QStringLiteral("\n#"), servicos + 1) - servicos);
    return texto;
}

// The captures of every match of the pattern in the README.
QList<QStringList> CodigosDoLeiame(const QString& padrao)
{
    const QString texto = LeiameDaDemo().simplified();
    QList<QStringList> achados;
    for (auto it = QRegularExpression(padrao).globalMatch(texto); it.hasNext();)
        achados << it.next().capturedTexts().mid(1);
    return achados;
}

// The codes of a search grid's column.
QStringList ColunaDaGrade(QWidget* pesquisa, const QString& grade)
{
    const QAbstractItemModel* modelo = FindControl<QTableView>(pesquisa, grade)->model();
    QStringList codigos;
    for (int i = 0; modelo && i < modelo->rowCount(); ++i)
        codigos << modelo->index(i, 0).data().toString();
    return codigos;
}

// One column of every row of a model, as text.
QStringList ColunaDoModelo(const QAbstractItemModel* modelo, const QString& campo)
{
    QStringList valores;
    for (int c = 0; modelo && c < modelo->columnCount(); ++c) {
        if (modelo->headerData(c, Qt::Horizontal).toString().compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        for (int i = 0; i < modelo->rowCount(); ++i)
            valores << modelo->index(i, c).data(Qt::EditRole).toString().trimmed();
    }
    return valores;
}

class DemoDoLeiame : public ::testing::Test {
protected:
    DemoDoLeiame()
    {
        // The day the database was made is the database's own today.
        sql::Consulta q(banco.con(), QStringLiteral("select current_timestamp as AGORA from rdb$database"));
        q.Abre();
        ambiente.relogio.clock().Define(q.CampoPorNome(QStringLiteral("AGORA")).DataHora());
        TParamsEcf& p = ambiente.params();
        p.Conexao.CAMINHO = banco.Caminho();
        p.Conexao.USER = QStringLiteral("SYSDBA");
        auto dm = std::make_unique<TDmFireBird>();
        dm->Create(); // reads the demo's own parameter tables
        Contexto().InstalaDmPdvFisc(std::move(dm));
        // What scripts/demo-tef.sh switches on for card sales.
        p.Tef.TIPOTEF = 1;
        p.Tef.USAGERENCDIAL = true;
    }

    // Each match of the README's pattern, checked; a pattern the README lost fails too.
    void ParaCada(const char* padrao, const std::function<void(const QStringList&)>& confere)
    {
        const QList<QStringList> achados = CodigosDoLeiame(QString::fromUtf8(padrao));
        EXPECT_FALSE(achados.isEmpty()) << "the README no longer says: " << padrao;
        for (const QStringList& codigos : achados) {
            SCOPED_TRACE(codigos.join(QLatin1Char(' ')).toStdString());
            confere(codigos);
        }
    }
    static QString Zeros(const QString& codigo, int tamanho) { return Funcoes()->PreencheZeros(codigo, tamanho); }
    // One field of every row a lookup of the data module lists.
    static QStringList Coluna(std::unique_ptr<TCursorLinhas> cursor, const char* campo)
    {
        QStringList valores;
        for (; cursor && !cursor->Eof(); cursor->Next())
            valores << cursor->FieldByName(QLatin1String(campo)).toString().trimmed();
        return valores;
    }

    TestDatabase banco{TestDatabase::Dados::Demo}; // outlives the data module the environment frees
    // The demo folder's printer rates, which the items of an import pass through.
    SaleEnvironment ambiente{SaleEnvironment::DefaultIni()
                             + QStringLiteral("\n[ALIQUOTAECF]\nALIQ01=01-17,00-N-Nao\nALIQ02=02-12,00-N-Nao\n")};
    MessageScript mensagens; // the README's path shows no message
};

TEST_F(DemoDoLeiame, OrcamentoEPedidoNoPeriodoPadraoDasImportacoes)
{
    const TParamTabelaEcf& p = ambiente.params().ParamEcf;
    EXPECT_EQ(p.ImportaOrcamento + p.ImportaPedido, QStringLiteral("SS")) << "the functions menu offers both imports";
    TDmPdvFisc& dm = *DmPdvFisc();
    ParaCada("quote `([0-9]+)`", [&](const QStringList& c) {
        TFPesqOrcs pesquisa(QStringLiteral("01"));
        ASSERT_TRUE(pesquisa.Pesquisar());
        EXPECT_TRUE(ColunaDaGrade(&pesquisa, QStringLiteral("GridOrcs")).contains(Zeros(c[0], 8)));
        EXPECT_NE(dm.BuscaOrcamento(c[0], QStringLiteral("01")), nullptr);
        const auto itens = dm.BuscaItensOrcamento(Zeros(c[0], 8), QStringLiteral("01"));
        EXPECT_GT(itens ? itens->NumeroItens() : 0, 0);
    });
    ParaCada("order `([0-9]+)`", [&](const QStringList& c) {
        TFPesqPeds pesquisa(QStringLiteral("01"), QStringLiteral("55"));
        ASSERT_TRUE(pesquisa.Pesquisar());
        EXPECT_TRUE(ColunaDaGrade(&pesquisa, QStringLiteral("GridPedidos")).contains(Zeros(c[0], 8)));
        const auto pedido = dm.BuscaPedido(QStringLiteral("55"), c[0], QStringLiteral("01"));
        ASSERT_NE(pedido, nullptr);
        const auto itens =
            dm.BuscaItensPedido(Zeros(c[0], 8), QStringLiteral("55"), pedido->GetCodCliente(), QStringLiteral("01"));
        EXPECT_GT(itens ? itens->NumeroItens() : 0, 0);
    });
}

TEST_F(DemoDoLeiame, CodigosDosMeiosDePagamento)
{
    TDmPdvFisc& dm = *DmPdvFisc();
    ParaCada("finance company `([0-9]+)`, plan `([0-9]+)`", [&](const QStringList& c) {
        const auto financeira = dm.BuscaFinanceira(c[0]);
        ASSERT_TRUE(financeira && !financeira->GetCodEmpresa().isEmpty());
        QStringList planos;
        for (int i = 0; i < financeira->GetPlanos()->Count(); ++i)
            planos << financeira->GetPlanos()->GetItem(i)->GetCodPlano();
        EXPECT_TRUE(planos.contains(c[1])) << planos.join(u' ').toStdString();
    });
    ParaCada("agreement `([0-9]+)`", [&](const QStringList& c) {
        const auto convenio = dm.BuscaConvenio(c[0]);
        EXPECT_FALSE(convenio->GetCodConvenio().isEmpty());
    });
    ParaCada("card network `([0-9]+)`", [&](const QStringList& c) {
        const auto rede = dm.BuscaCartao(c[0]);
        ASSERT_NE(rede, nullptr);
        EXPECT_EQ(rede->GetBandeira(), 1) << "through the TEF manager that scripts/demo-tef.sh serves";
    });
    ParaCada("terms `([0-9]+)`",
             [&](const QStringList& c) { EXPECT_FALSE(dm.BuscaCondPag(c[0])->GetCodigo().isEmpty()); });
    ParaCada("in the closing's \"Cliente\" \\(`([0-9]+)`, Enter\\); then F5", [&](const QStringList& c) {
        const auto cliente = dm.BuscaCliente(c[0]);
        ASSERT_NE(cliente, nullptr);
        EXPECT_FALSE(cliente->GetUsaNotinhas()) << "a contract would take the place of the terms";
        const auto contrato = dm.BuscaContratoCliente(Zeros(c[0], 8));
        EXPECT_TRUE(!contrato || contrato->Eof());
    });
    ParaCada("bank `([0-9]+)` \\(Enter fills in the bank's name, \"([^\"]+)\"", [&](const QStringList& c) {
        QString nome;
        dm.BuscaBanco(c[0], nome);
        EXPECT_EQ(nome, c[1]);
    });
    ParaCada("receivables of customer `([0-9]+)`", [&](const QStringList& c) {
        const auto documentos = dm.BuscaDocumentosReceber(c[0], QString(), QDate(1950, 1, 1), QDate(2999, 1, 1));
        EXPECT_GT(documentos ? documentos->Count() : 0, 0);
    });
}

// The fuel-station closing's freight letter and change cheques, as the README names them:
// the customer's contract allows letters, the carriers are in the dialog's list and the
// cheques are waiting to be given.
TEST_F(DemoDoLeiame, CartaFreteEChequeTrocoDoPosto)
{
    ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S"); // what scripts/demo-home.sh --posto switches on
    TDmPdvFisc& dm = *DmPdvFisc();
    ParaCada("type customer `([0-9]+)`, whose contract allows them", [&](const QStringList& c) {
        const auto cliente = dm.BuscaCliente(c[0]);
        ASSERT_NE(cliente, nullptr);
        EXPECT_TRUE(cliente->GetUsaCartaFrete());
        const auto contrato = dm.BuscaContratoCliente(Zeros(c[0], 8));
        EXPECT_TRUE(contrato && !contrato->Eof());
    });
    const QStringList transportadoras = Coluna(dm.BuscaTransportadoras(), "NOME");
    ParaCada("the carrier from the list, which opens by itself \\(Down, Enter: \"([^\"]+)\" or \"([^\"]+)\"\\)",
             [&](const QStringList& c) {
                 for (const QString& nome : c)
                     EXPECT_TRUE(transportadoras.contains(nome)) << transportadoras.join(u',').toStdString();
             });
    const QStringList cheques = Coluna(dm.BuscaChequesTroco(), "NUMERO");
    ParaCada("space on cheque `([0-9]+)` or `([0-9]+)`", [&](const QStringList& c) {
        for (const QString& numero : c)
            EXPECT_TRUE(cheques.contains(numero)) << cheques.join(u',').toStdString();
    });
}

} // namespace

namespace {

// The customer history's path: the search takes a name and finds the customer the README
// names, a code finds no one, and the demo operator needs the release whose password the
// README gives.
TEST_F(DemoDoLeiame, HistoricoPeloNomeComLiberacao)
{
    TDmPdvFisc& dm = *DmPdvFisc();
    const auto codigos = [&](const QString& texto) {
        return ColunaDoModelo(dm.PesquisaClientes(TColunaCliente::Nome(), texto), QStringLiteral("CodCliente"));
    };
    ParaCada("a code finds no one\\): `([A-Z]+)`, Enter, F4", [&](const QStringList& c) {
        EXPECT_EQ(codigos(c[0]), QStringList{QStringLiteral("00000001")});
        EXPECT_TRUE(codigos(QStringLiteral("00000001")).isEmpty());
    });
    ParaCada("after the supervisor's release: `([A-Z]+)`, Enter", [&](const QStringList& c) {
        EXPECT_EQ(ambiente.params().ParaCad.SenhaLibECF, c[0]);
        sql::Consulta q(banco.con(), QStringLiteral("select HistoricoCliente from CadOper where CodOper = '00001'"));
        q.Abre();
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("HistoricoCliente")).Inteiro(), 1) << "level 1: after a release";
    });
}

// The demo sells a quote once: a sale marks it (ParaCad.CodigoFeed1) and ImpOrcFechado "N"
// then leaves it out of the import.
TEST_F(DemoDoLeiame, OrcamentoVendidoUmaVez)
{
    ParaCada("A quote is sold once: its sale marks it, the search leaves it out", [&](const QStringList&) {
        EXPECT_EQ(ambiente.params().ParamEcf.ImpOrcFechado, QStringLiteral("N"));
        EXPECT_FALSE(ambiente.params().ParaCad.CodigoFeed1.isEmpty());
    });
}

// In the fuel-station mode: the customer's receivable goes by her weekly contract, and the
// freight letter leaves change for both cheques as the README reckons it, from the
// fuellings scripts/demo-home.sh records, at the nozzles' prices.
TEST_F(DemoDoLeiame, ContratoECartaFreteDoPosto)
{
    ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    TDmPdvFisc& dm = *DmPdvFisc();
    ParaCada("In this mode customer `([0-9]+)` pays what she leaves as a receivable by her weekly contract: F5 in the "
             "closing \\(\"F5 - Notinhas\"\\) shows \"Pagamento semanal: Sexta-feira\"",
             [&](const QStringList& c) {
                 const auto cliente = dm.BuscaCliente(c[0]);
                 ASSERT_NE(cliente, nullptr);
                 EXPECT_TRUE(cliente->GetUsaNotinhas());
                 const auto contrato = dm.BuscaContratoCliente(Zeros(c[0], 8));
                 ASSERT_TRUE(contrato && !contrato->Eof());
                 EXPECT_EQ(contrato->FieldByName(QStringLiteral("TIPOPAGTO")).toInt(), 2) << "weekly";
                 EXPECT_EQ(contrato->FieldByName(QStringLiteral("DIASEMANAL")).toInt(), 6) << "Friday, Sunday being 1";
             });

    QFile script(QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString roteiro = QString::fromUtf8(script.readAll());
    QStringList valores;
    double venda = 0;
    for (auto it = QRegularExpression(QStringLiteral("abastece (\\d\\d/\\d\\d) (\\d+)")).globalMatch(roteiro);
         it.hasNext();) {
        const auto a = it.next();
        sql::Consulta q(banco.con(), QStringLiteral("select PrecoVenda from BOMBAS where CodBico = :PBico"));
        q.DefineTexto(QStringLiteral("PBico"), a.captured(1));
        q.Abre();
        ASSERT_FALSE(q.Eof()) << a.captured(1).toStdString();
        const double valor =
            TruncaDecimais(2, q.CampoPorNome(QStringLiteral("PrecoVenda")).Double() * a.captured(2).toInt());
        valores << FormataNumeroBr(valor, 2);
        venda += valor;
    }
    std::unique_ptr<TCursorLinhas> cheques = dm.BuscaChequesTroco();
    double troco = 0;
    for (; cheques && !cheques->Eof(); cheques->Next())
        troco += cheques->FieldByName(QStringLiteral("VALOR")).toDouble();
    ParaCada(
        "both need a letter at least ([0-9,]+) above the sale: `([0-9]+)` on the two fuellings the switch records, "
        "([0-9,]+) and ([0-9,]+);",
        [&](const QStringList& c) {
            EXPECT_EQ(c[0], FormataNumeroBr(troco, 2)) << "the two cheques together";
            EXPECT_EQ((QStringList{c[2], c[3]}), valores);
            EXPECT_GE(c[1].toDouble() - venda, troco);
        });
}

} // namespace
