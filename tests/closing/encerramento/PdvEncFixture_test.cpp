/*
 * Sets up a sale that is ready to be closed and runs the closing screen over it. The constructor
 * builds the environment, swaps in a database answering from the maps a test fills, and sells one
 * item of 100. Abre then shows the modal screen and runs the test's action inside it, while the
 * free helpers press keys, type amounts and read labels.
 */
#include "PdvEncFixture.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ColunasPermitidas.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/ItensVendidos.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCondPag.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classCredito.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classVendedor.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

BancoEncerramento::BancoEncerramento()
{
    lista_.setHorizontalHeaderLabels({QStringLiteral("CodVendedor"), QStringLiteral("Nome")});
}

std::unique_ptr<TVendedor> BancoEncerramento::BuscaVendedor(const QString& codVendedor)
{
    // Logged before the check, so lookups of unknown codes appear in the log too.
    diario << QStringLiteral("BuscaVendedor(%1)").arg(codVendedor);
    if (!vendedores.contains(codVendedor))
        return nullptr;
    auto v = std::make_unique<TVendedor>();
    v->SetCodVendedor(codVendedor);
    v->SetNome(vendedores.value(codVendedor));
    return v;
}

std::unique_ptr<TColCreditos> BancoEncerramento::BuscaCreditosCliente(const QString&, const QString& codCliente)
{
    if (!comCredito.contains(codCliente))
        return nullptr;
    // An empty collection is enough: having credits is told by a non-null result, not by its
    // contents.
    return std::make_unique<TColCreditos>();
}

TDescricaoLookup BancoEncerramento::ConfiguraLookupVendedores()
{
    // Drops the rows of an earlier call but keeps the column headers, so opening the list again
    // does not show each salesman twice.
    lista_.setRowCount(0);
    for (auto it = vendedores.cbegin(); it != vendedores.cend(); ++it)
        lista_.appendRow({new QStandardItem(it.key()), new QStandardItem(it.value())});
    // The model stays owned by this database, which must therefore outlive any list showing it.
    return {&lista_, QStringLiteral("CodVendedor"), QStringLiteral("CodVendedor;Nome")};
}

bool BancoEncerramento::FinalizaCupomBanco()
{
    const bool aceita = !aoFinalizar || aoFinalizar();
    // The base call stands first so that it runs even when the hook refused; with the operands
    // swapped, && would skip it and a refused attempt would go uncounted.
    return FakeDatabase::FinalizaCupomBanco() && aceita;
}

double BancoEncerramento::BuscaValorCampoProduto(const TColunaProduto& coluna, const QString& codProd)
{
    diario << QStringLiteral("BuscaValorCampoProduto(%1, %2)").arg(coluna.Texto(), codProd);
    // Looks up keys such as "PRECO3:1"; a product without a price in that table yields 0.
    return precos.value(coluna.Texto() + u':' + codProd);
}

void BancoEncerramento::BuscaClientePorCpf(const QString& cpf, QString& codCliente)
{
    // An unregistered document gives the casual customer's code, not an empty one.
    codCliente = porDocumento.value(cpf, QStringLiteral("00000000"));
}

std::unique_ptr<TConvenio> BancoEncerramento::BuscaConvenio(const QString& codConvenio)
{
    if (!convenios.contains(codConvenio))
        return nullptr;
    auto c = std::make_unique<TConvenio>();
    c->SetCodConvenio(codConvenio);
    return c;
}

// Marks the quote as the real module does; the amounts are the test's own.
void BancoEncerramento::CarregaPagamentosOrcamento(TEncerramento& encerramento)
{
    ++cargasOrcamento;
    encerramento.GetOrcamento()->SetPagamentosCarregados(true);
}

std::unique_ptr<TCondPag> BancoEncerramento::BuscaCondPag(const QString& codPrazo)
{
    if (!condicoes.contains(codPrazo))
        return nullptr;
    auto c = std::make_unique<TCondPag>();
    c->SetCodigo(codPrazo);
    c->SetAcrescimo(condicoes.value(codPrazo));
    // A single instalment, due in 30 days and carrying 100 percent of the amount.
    c->SetDias(1, 30);
    c->SetPercent(1, 100);
    return c;
}

QString FixtureEncerramento::Totalizadores(const QStringList& chaves)
{
    QString linhas = QStringLiteral("[TOTALIZADORES]\n");
    // Numbers follow the order of the list, padded to two digits: with the default forms, CARTAO
    // is third and becomes "CARTAO=03-CARTAO".
    int n = 1;
    for (const QString& chave : chaves)
        linhas += chave + QStringLiteral("=%1-%2\n").arg(n++, 2, 10, QLatin1Char('0')).arg(chave);
    return linhas;
}

FixtureEncerramento::FixtureEncerramento(const QStringList& formas)
{
    QString ini = SaleEnvironment::DefaultIni();
    // The text must match the default settings exactly; if those change, nothing is replaced and
    // formas has no effect.
    ini.replace(QStringLiteral("[TOTALIZADORES]\nDINHEIRO=01-Dinheiro\nCHEQUE=02-Cheque\nCARTAO=03-Cartao\n"),
                Totalizadores(formas));
    ambiente = std::make_unique<SaleEnvironment>(ini);
    auto banco = std::make_unique<BancoEncerramento>();
    // Kept before the move hands the object over, as banco() still has to reach it afterwards.
    banco_ = banco.get();
    Contexto().InstalaDmPdvFisc(std::move(banco));
    TParamsEcf& p = ambiente->params();
    p.SetClienteAv(QString());
    p.ParamEcf.SolicitaVendedor = QStringLiteral("N");
    p.ParamEcf.SolicitaVendedor2 = QStringLiteral("N");
    p.ParamEcf.DescontoFinal = QStringLiteral("S");
    banco_->clientes.insert(QStringLiteral("00000000"), [](TCliente& c) {
        c.SetCodCliente(QStringLiteral("00000000"));
        c.SetNome(QStringLiteral("CONSUMIDOR"));
        c.SetEndereco(QStringLiteral("RUA DO AVULSO"));
    });
    ambiente->impressora().IniciaVenda();
    ambiente->controle().SetCupomAberto(true);
    Vende(100);
}

FixtureEncerramento::~FixtureEncerramento() = default;

TEncerramento& FixtureEncerramento::enc() const
{
    return *ambiente->impressora().Encerramento();
}

void FixtureEncerramento::Vende(double total)
{
    TItensVendidos& itens = banco_->KbmItensVendidos();
    // Cleared first so that a test's Vende(250) leaves a total of 250, not 350 with the
    // constructor's item.
    itens.Limpa();
    TItemVendido item;
    item.Item = 1;
    item.CodProd = QStringLiteral("1");
    item.Quantidade = 1;
    item.VlrUnit = total;
    item.TotalItem = total;
    itens.Adiciona(item);
}

void FixtureEncerramento::Abre(const std::function<void(TFPdvEnc*)>& acao, bool vendaContrato)
{
    ModalDriver driver;
    // Registered before Executa, which blocks while the modal screen is open; the action runs from
    // within that call.
    driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
        acao(tela);
        // An action such as a successful F12 may have closed the screen already.
        if (tela->isVisible())
            tela->reject();
    });
    TFPdvEnc::Executa(nullptr, vendaContrato);
    EXPECT_TRUE(driver.Finish());
    ExpectNoTopLevelWindow();
}

QString Rotulo(QWidget* tela, const char* nome)
{
    return FindControl<QLabel>(tela, QLatin1String(nome))->text();
}

void Tecla(QWidget* tela, Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    QTest::keyClick(KeyTarget(tela), tecla, modificadores);
}

void Digita(QWidget* tela, const char* campo, const QString& texto)
{
    auto* edit = FindControl<TNumEdit>(tela, QLatin1String(campo));
    edit->setFocus();
    // Selects the amount already there so that the typed keys replace it instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

std::unique_ptr<TCartao> Cartao(double valor, double acrescimo, bool aprovado)
{
    auto c = std::make_unique<TCartao>();
    c->SetVlrConvenio(valor);
    c->SetAcrescimo(acrescimo);
    if (aprovado)
        c->SetIdentificacao(QStringLiteral("123456"));
    return c;
}
