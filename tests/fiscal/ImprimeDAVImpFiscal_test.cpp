// The DAV of an order or a quote typed in its dialog and printed on the simulated printer
// through the Bematech stand-in: the boxes after the lookup, the paper, the report counter
// and the management report's row, and each refusal with its message and nothing printed.
#include "closing/CaixaBematechTeste.h"

#include "core/controle/Dialogos.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classDAV.h"
#include "fiscal/forms/ImprimeDAVImpFiscal.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <stdexcept>

namespace {

// The paper's lines without the blanks the printer pads them with.
QStringList Aparadas(const QStringList& papel)
{
    QStringList linhas;
    for (const QString& l : papel) {
        // Only the right side is trimmed, because the expected titles include the blanks that
        // centre them; a line of blanks becomes empty.
        qsizetype fim = l.size();
        while (fim > 0 && l.at(fim - 1) == u' ')
            --fim;
        linhas << l.left(fim);
    }
    return linhas;
}

// 12 x 2,50 = 30,00 plus 18,90 gives the 48,90 set as total of the order and the quotes. Each call
// builds a new list, since the caller becomes its owner.
std::unique_ptr<TColProdutos> Itens()
{
    auto itens = std::make_unique<TColProdutos>();
    // Only the first entry names the tuple; the list takes its type from it and the second entry
    // is converted.
    for (auto [descricao, quantidade, preco] :
         {std::tuple{"CERVEJA LATA 350ML", 12.0, 2.5}, {"CARVAO 5KG", 1.0, 18.9}}) {
        auto p = std::make_unique<TProduto>();
        p->SetDescricao(QString::fromLatin1(descricao));
        p->SetQuantidade(quantidade);
        p->SetPreco(preco);
        itens->AdicionaItem(std::move(p));
    }
    return itens;
}

// The back office's order 123 and quotes 5 (two items) and 9 (none) of customer 77; what the
// queries read is tested with the module.
class ModuloDAVs : public TDmFireBird {
public:
    // Arguments are noted before the number is checked, so failed lookups appear in the log too.
    // Any number but 123 gives null, the sign that the order does not exist.
    std::unique_ptr<TPedido> BuscaPedido(const QString& tipo, const QString& codigo, const QString& empresa) override
    {
        diario << QStringLiteral("BuscaPedido(%1,%2,%3)").arg(tipo, codigo, empresa);
        if (codigo != QLatin1String("123"))
            return nullptr;
        auto p = std::make_unique<TPedido>();
        p->SetCodigo(codigo);
        p->SetCodCliente(QStringLiteral("77"));
        p->SetNomeCliente(QStringLiteral("MARIA DA SILVA"));
        p->SetData(QStringLiteral("14/03/2024"));
        p->SetTotal(48.9);
        // Marks the order as invoiced, so that its payments are printed; 30,00 by card and 18,90
        // in cash make up the total of 48,90.
        p->SetFaturado(QStringLiteral("S"));
        p->GetEnceFat()->SetVlrCartao(30);
        p->GetEnceFat()->SetVlrDinheiro(18.9);
        return p;
    }
    // Quotes 5 and 9 have the same heading and customer; they differ only in their items, so 9
    // tests a quote that exists but has nothing to print.
    std::unique_ptr<TOrcamento> BuscaOrcamento(const QString& codigo, const QString& empresa) override
    {
        diario << QStringLiteral("BuscaOrcamento(%1,%2)").arg(codigo, empresa);
        if (codigo != QLatin1String("5") && codigo != QLatin1String("9"))
            return nullptr;
        auto o = std::make_unique<TOrcamento>(QDate(2024, 3, 14));
        o->SetCodigo(codigo);
        o->SetCodCliente(QStringLiteral("77"));
        o->SetNomeCliente(QStringLiteral("MARIA DA SILVA"));
        o->SetData(QStringLiteral("14/03/2024"));
        o->SetTotal(48.9);
        return o;
    }
    std::unique_ptr<TColProdutos> BuscaItensPedido(const QString& codigo, const QString& tipo, const QString& cliente,
                                                   const QString& empresa) override
    {
        diario << QStringLiteral("BuscaItensPedido(%1,%2,%3,%4)").arg(codigo, tipo, cliente, empresa);
        // The lookups at Enter and at F12 pass; the text's own reading fails.
        if (itensFalham && ++consultasItens > 2)
            throw std::runtime_error("conexão perdida");
        return Itens();
    }
    std::unique_ptr<TColProdutos> BuscaItensOrcamento(const QString& codigo, const QString&) override
    {
        return codigo == QLatin1String("5") ? Itens() : std::make_unique<TColProdutos>();
    }
    // Reads documento at each call, so a test may change the customer's document after the module
    // is installed.
    std::unique_ptr<TCliente> BuscaCliente(const QString& codigo) override
    {
        auto c = std::make_unique<TCliente>();
        c->SetCodCliente(codigo);
        c->SetNome(QStringLiteral("MARIA DA SILVA"));
        c->SetCGCCPF(documento);
        return c;
    }
    // Puts the number of items in the text, which shows in the dialog that the list just read was
    // the one handed over.
    void BuscaGruposProdutos(TColProdutos& itens, QString& grupos) override
    {
        grupos = QStringLiteral("BEBIDAS (%1)").arg(itens.NumeroItens());
    }

    QString documento = QStringLiteral("12345678000190");
    bool itensFalham = false;
    // Grows only while itensFalham is set, because the condition stops at its first part; a test
    // that sets it must start the count again from 0.
    int consultasItens = 0;
    QStringList diario;
};

// Runs the dialog against the simulated printer with the fake back office installed. Both import
// settings start on, and tests that need another combination call Parametros before opening the
// dialog.
class ImprimeDAVImpFiscal : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        CaixaBematechTeste::SetUp();
        auto modulo = std::make_unique<ModuloDAVs>();
        // The pointer is taken before the module is moved away. The fixture does not own it and
        // uses it only to set up answers and read the log.
        modulo_ = modulo.get();
        InstalaModulo(std::move(modulo));
        Parametros(QStringLiteral("S"), QStringLiteral("S"));
    }
    void Parametros(const QString& pedido, const QString& orcamento)
    {
        ctx.params().ParamEcf.ImportaPedido = pedido;
        ctx.params().ParamEcf.ImportaOrcamento = orcamento;
    }
    // The dialog run with its number typed and left with Enter; `depois` acts before it closes.
    bool Executa(const QString& numero, const std::function<void(TFImprimeDAVImpFiscal*)>& depois)
    {
        ModalDriver driver;
        // The steps have to be registered before the dialog runs, because Executa does not return
        // until the dialog closes; they are carried out while it is open.
        driver.Expect<TFImprimeDAVImpFiscal>([&](TFImprimeDAVImpFiscal* d) {
            auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("edtCodDAV"));
            codigo->setFocus();
            TypeText(codigo, numero);
            // Enter in the number box starts the lookup, so the other boxes are already filled or
            // cleared when depois looks at them.
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
            depois(d);
            // A successful print closes the dialog by itself. After a refusal or a plain lookup it
            // is still open, and without Escape the test would wait for ever.
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFImprimeDAVImpFiscal dialogo;
        const bool impresso = dialogo.Executa();
        EXPECT_TRUE(driver.Finish());
        return impresso;
    }
    static QString Campo(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QString::fromLatin1(nome))->text();
    }
    static void F12(QWidget* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F12); }

    ModuloDAVs* modulo_ = nullptr;
};

} // namespace

// Both settings on: the order wins; its invoiced payments follow the total.
TEST_F(ImprimeDAVImpFiscal, PedidoFaturadoImpressoComoRelatorioGerencial)
{
    // Taken before printing, because the report counter is checked by its increase and not by its
    // value.
    const simecf::Estado antes = Estado();
    const bool impresso = Executa(QStringLiteral("123"), [](TFImprimeDAVImpFiscal* d) {
        EXPECT_EQ(Campo(d, "edtCliente"), QStringLiteral("MARIA DA SILVA"));
        // Fourteen digits get the CNPJ mask: 12345678000190 becomes 12.345.678/0001-90.
        EXPECT_EQ(Campo(d, "edtCPF_CNPJ"), QStringLiteral("12.345.678/0001-90"));
        EXPECT_EQ(Campo(d, "edtDataDAV"), QStringLiteral("14/03/2024"));
        EXPECT_EQ(Campo(d, "edtGrupoProduto"), QStringLiteral("BEBIDAS (2)"));
        F12(d);
    });
    EXPECT_TRUE(impresso);
    const QString empresa = ctx.ambiente.controle().GetCodEmpresa();
    // Orders are searched with type "55" and the till's company. The items query takes the number
    // first and the type second, and adds the customer found with the order.
    EXPECT_TRUE(modulo_->diario.contains(QStringLiteral("BuscaPedido(55,123,") + empresa + u')'))
        << modulo_->diario.join(u'\n').toStdString();
    EXPECT_TRUE(modulo_->diario.contains(QStringLiteral("BuscaItensPedido(123,55,77,") + empresa + u')'));

    const QStringList papel = Aparadas(Documento(QStringLiteral("RG")));
    // The number is filled with zeros to ten digits, and the item line shows 12,000 x 2,50 =
    // 30,00. Each line is looked for on its own, so their order on the paper is not checked.
    for (const QString& linha :
         {QStringLiteral("          PEDIDO  Nº 0000000123"), QStringLiteral("CLIENTE : MARIA DA SILVA"),
          QStringLiteral("CNPJ/CPF: 12.345.678/0001-90"),
          QStringLiteral(" 12,000 CERVEJA LATA 350ML          2,50   30,00"),
          QStringLiteral("VALOR TOTAL DO DAV                         48,90"),
          QStringLiteral("CARTÃO :                                   30,00"),
          QStringLiteral("DINHEIRO :                                 18,90")})
        EXPECT_TRUE(papel.contains(linha)) << linha.toStdString() << "\n" << papel.join(u'\n').toStdString();
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.grg, antes.grg + 1);
    // The print must leave exactly one document, of kind RG; a second row would mean the report
    // was recorded twice.
    EXPECT_EQ(CaixaBematechTeste::Documentos().size(), 1);
    EXPECT_EQ(CaixaBematechTeste::Documentos().at(0).at(4), "RG");
}

// Quotes only: a quote without items keeps its number and forgets the customer; a
// document of 13 characters is printed empty but does not stop the print.
TEST_F(ImprimeDAVImpFiscal, OrcamentoSemItensEDocumentoForaDasMascaras)
{
    // With orders off, the number is looked up among the quotes.
    Parametros(QStringLiteral("N"), QStringLiteral("S"));
    // Thirteen characters fit neither the 11 of a CPF nor the 14 of a CNPJ, so no mask applies and
    // the printed field stays blank.
    modulo_->documento = QStringLiteral("1234567890123");
    // Set so that the test can see the print turn it off again.
    ctx.params().Execucao.ChecaVendaAssistida = true;
    const bool impresso = Executa(QStringLiteral("9"), [](TFImprimeDAVImpFiscal* d) {
        EXPECT_EQ(Campo(d, "edtCodDAV"), QStringLiteral("9"));
        EXPECT_EQ(Campo(d, "edtCliente"), QString());
        // The refused quote left its 9 in the box, which has to be cleared or typing 5 would add
        // to it. The same open dialog then accepts the second number.
        auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("edtCodDAV"));
        codigo->clear();
        TypeText(codigo, QStringLiteral("5"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(Campo(d, "edtCliente"), QStringLiteral("MARIA DA SILVA"));
        F12(d);
    });
    EXPECT_TRUE(impresso);
    EXPECT_FALSE(ctx.params().Execucao.ChecaVendaAssistida);
    const QStringList papel = Aparadas(Documento(QStringLiteral("RG")));
    EXPECT_TRUE(papel.contains(QStringLiteral("          ORCAMENTO  Nº 0000000005")))
        << papel.join(u'\n').toStdString();
    // The label stands alone because the blanks after it were trimmed.
    EXPECT_TRUE(papel.contains(QStringLiteral("CNPJ/CPF:"))) << papel.join(u'\n').toStdString();
}

// Each refusal leaves the dialog open with its message and prints nothing.
TEST_F(ImprimeDAVImpFiscal, RecusasNaoImprimem)
{
    // One row for each point where printing can stop: the settings, the customer's document, the
    // building of the text and the printer itself.
    struct Caso {
        const char* nome;
        QString pedido, numero, documento;
        bool itensFalham, impressoraRecusa;
        QString mensagem;
    };
    // A document made only of blanks counts as missing and blocks the print, unlike one of the
    // wrong length, which is merely left out.
    const QString semDocumento =
        QStringLiteral("Não existe CPF/CNPJ cadastrado para o cliente MARIA DA SILVA.\rO DAV não poderá ser impresso.");
    const QString naoImpresso = QStringLiteral("Não foi possível imprimir o DAV.");
    const Caso casos[] = {
        {"sem parâmetro", QStringLiteral("N"), QStringLiteral("123"), QStringLiteral("12345678901"), false, false,
         QStringLiteral("Parametro não configurado.")},
        {"cliente sem documento", QStringLiteral("S"), QStringLiteral("123"), QStringLiteral("  "), false, false,
         semDocumento},
        {"texto não montado", QStringLiteral("S"), QStringLiteral("123"), QStringLiteral("12345678901"), true, false,
         naoImpresso},
        {"impressora recusa", QStringLiteral("S"), QStringLiteral("123"), QStringLiteral("12345678901"), false, true,
         naoImpresso},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Quotes are off in every case, so the row with orders off as well has no source left to
        // search.
        Parametros(c.pedido, QStringLiteral("N"));
        modulo_->documento = c.documento;
        modulo_->itensFalham = c.itensFalham;
        // Makes the third items query of this case the one that fails: Enter is the first, F12 the
        // second and the text the third. The exception must end as the ordinary message.
        modulo_->consultasItens = 0;
        const simecf::Estado antes = Estado();
        if (c.impressoraRecusa) {
            // The refusal is set on the report command itself, so everything before it succeeds
            // and only the printer says no.
            Falha(QStringLiteral("Bematech_FI_RelatorioGerencial"), QStringLiteral("recusa"));
            EsperaRecusa();
        }
        // Without a setting the lookup itself refuses, at Enter and again at F12.
        if (c.pedido == QLatin1String("N"))
            ctx.mensagens.Expect(c.mensagem, mtInformacao);
        ctx.mensagens.Expect(c.mensagem, mtInformacao);
        EXPECT_FALSE(Executa(c.numero, [](TFImprimeDAVImpFiscal* d) {
            F12(d);
            // Checked inside the dialog, since Executa closes it with Escape right after and would
            // return false in either case.
            EXPECT_TRUE(d->isVisible());
        }));
        // Checked inside the loop, so a message that never came is reported under its own case and
        // does not carry over to the next.
        ctx.mensagens.VerifyAndClear();
        EXPECT_EQ(Estado().grg, antes.grg);
    }
    // Looks at all the cases together: none of them may have left a document.
    EXPECT_TRUE(CaixaBematechTeste::Documentos().empty());
}

// A number the back office does not have clears every box.
TEST_F(ImprimeDAVImpFiscal, NumeroDesconhecidoLimpaOsCampos)
{
    // Here the number box is cleared too, while a quote that exists without items keeps its
    // number.
    EXPECT_FALSE(Executa(QStringLiteral("999"), [](TFImprimeDAVImpFiscal* d) {
        EXPECT_EQ(Campo(d, "edtCodDAV"), QString());
        EXPECT_EQ(Campo(d, "edtCliente"), QString());
        EXPECT_EQ(Campo(d, "edtCPF_CNPJ"), QString());
    }));
}

// An empty number opens the back office's search of orders of type "55" for the till's
// company; its choice is loaded, and a search closed without a choice loads nothing.
TEST_F(ImprimeDAVImpFiscal, NumeroVazioAbreAPesquisa)
{
    QStringList pedidos;
    QString escolha = QStringLiteral("123");
    // escolha is captured by reference, so clearing it later changes what the same handler
    // answers: an empty text is a search closed without a choice.
    TRegistroDialogo pesquisa(Dialogos::PesquisaPedido, [&](const QString& empresa, const QString& tipo) {
        pedidos << empresa + u'/' + tipo;
        return escolha;
    });
    const QString empresa = ctx.ambiente.controle().GetCodEmpresa();
    // Nothing is typed, so Enter meets an empty box. The result is false because no F12 follows;
    // only the lookup is tested.
    EXPECT_FALSE(Executa(QString(), [](TFImprimeDAVImpFiscal* d) {
        EXPECT_EQ(Campo(d, "edtCodDAV"), QStringLiteral("123"));
        EXPECT_EQ(Campo(d, "edtCliente"), QStringLiteral("MARIA DA SILVA"));
    }));
    escolha.clear();
    EXPECT_FALSE(Executa(QString(), [](TFImprimeDAVImpFiscal* d) { EXPECT_EQ(Campo(d, "edtCliente"), QString()); }));
    // Two equal entries: the search opened once per run, each time with the same company and type.
    EXPECT_EQ(pedidos, QStringList(2, empresa + QStringLiteral("/55")));
}
