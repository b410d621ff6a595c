#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/PrecondicoesEncerramento.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classComanda.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"
#include "core/tela/PesqLoteModelo.h"
#include "core/tela/forms/ImportaComandas.h"
#include "core/tela/forms/ItensNaoBaixados.h"
#include "core/tela/forms/PesqLote.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Comandas and lots as the SQL data module answers them, calls journaled.
class BancoDialogos : public FakeDatabase {
public:
    QMap<QString, int> comandas; // reference -> sale code
    bool falhaAoFechar = false;
    QList<std::function<std::unique_ptr<TLote>()>> lotes;

    std::unique_ptr<TComanda> BuscaComanda(const QString& referencia) override
    {
        if (!comandas.contains(referencia))
            return nullptr;
        auto c = std::make_unique<TComanda>();
        c->SetReferencia(referencia);
        c->SetCodVenda(QString::number(comandas.value(referencia)));
        c->SetTotal(1234.5);
        return c;
    }
    void FechaComandas(const QList<int>& codigos) override
    {
        diario << QStringLiteral("FechaComandas(") + Lista(codigos) + QLatin1Char(')');
        if (falhaAoFechar)
            throw std::runtime_error("comanda bloqueada");
        (transacaoAtiva ? pendentes : confirmados) << QStringLiteral("FechaComandas");
    }
    void BuscaItensComandas(const QList<int>& codigos) override
    {
        diario << QStringLiteral("BuscaItensComandas(") + Lista(codigos) + QLatin1Char(')');
    }
    std::unique_ptr<TColLotes> BuscaLotesProduto(const QString&, const QString&) override
    {
        auto lista = std::make_unique<TColLotes>();
        for (const auto& lote : lotes)
            lista->Adiciona(lote());
        return lista;
    }

private:
    static QString Lista(const QList<int>& codigos)
    {
        QStringList textos;
        for (int c : codigos)
            textos << QString::number(c);
        return textos.join(QStringLiteral(", "));
    }
};

struct Dialogo : ::testing::Test {
    SaleEnvironment ambiente{SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>()};
    MessageScript mensagens;
    Dialogo() { Contexto().InstalaDmPdvFisc(std::make_unique<BancoDialogos>()); }
    ~Dialogo() override { ExpectNoTopLevelWindow(); }
    BancoDialogos& banco() { return static_cast<BancoDialogos&>(*DmPdvFisc()); }
    ScriptedPrinter& impressora() { return static_cast<ScriptedPrinter&>(ambiente.impressora()); }
};

using Comandas = Dialogo;

TEST_F(Comandas, TheSameComandaTwiceIsRefusedAndF3RemovesOneRow)
{
    banco().comandas = {{QStringLiteral("10"), 12}, {QStringLiteral("11"), 7}};
    TFImportaComandas dialogo;
    dialogo.show();
    auto* caixa = FindControl<QLineEdit>(&dialogo, QStringLiteral("edtComanda"));
    auto* grade = FindControl<QTableWidget>(&dialogo, QStringLiteral("GridComandasEmAberto"));
    auto* ok = FindControl<QPushButton>(&dialogo, QStringLiteral("btOk"));
    EXPECT_FALSE(ok->isEnabled());
    auto adiciona = [&](const char* referencia) {
        caixa->setFocus();
        caixa->setText(QLatin1String(referencia));
        QTest::keyClick(caixa, Qt::Key_F2);
    };
    adiciona("10");
    adiciona("11");
    EXPECT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(ok->isEnabled());
    mensagens.Expect(QStringLiteral("A Comanda 10 já está adicionada."), mtAlerta);
    adiciona("10");
    EXPECT_EQ(caixa->text(), QStringLiteral("10"));
    grade->setCurrentCell(1, 0);
    mensagens.Expect(QStringLiteral("A Comanda 10 já está adicionada."), mtAlerta);
    adiciona("10");
    mensagens.Expect(QStringLiteral("Não existe venda em aberto para a comanda 99."), mtAlerta);
    adiciona("99");
    mensagens.VerifyAndClear();

    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_F3);
    EXPECT_EQ(grade->rowCount(), 1);
    QTest::keyClick(grade, Qt::Key_F3);
    EXPECT_EQ(grade->rowCount(), 0);
    EXPECT_FALSE(ok->isEnabled());
    dialogo.close();
}

TEST_F(Comandas, ConfirmingClosesTheComandasInTableOrderAfterOpeningTheCoupon)
{
    banco().comandas = {{QStringLiteral("A"), 12}, {QStringLiteral("B"), 7}, {QStringLiteral("C"), 30}};
    TImportaComandasModelo modelo;
    for (const char* r : {"A", "B", "C"})
        modelo.AdicionaComanda(QLatin1String(r));
    ASSERT_TRUE(modelo.Confirma());
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("AbreCupom")), 1);
    EXPECT_TRUE(ambiente.controle().GetCupomAberto());
    const QStringList diario = banco().diario;
    EXPECT_TRUE(diario.contains(QStringLiteral("FechaComandas(12, 7, 30)")));
    EXPECT_GT(diario.indexOf(QStringLiteral("BuscaItensComandas(12, 7, 30)")),
              diario.indexOf(QStringLiteral("ConfirmaTransacao(1)")));
    EXPECT_TRUE(banco().confirmados.contains(QStringLiteral("FechaComandas")));
}

TEST_F(Comandas, AFailureKeepsTheDialogAndTheCouponOpen)
{
    banco().comandas = {{QStringLiteral("A"), 12}};
    TImportaComandasModelo modelo;
    modelo.AdicionaComanda(QStringLiteral("A"));
    impressora().Recusa(QStringLiteral("AbreCupom"));
    mensagens.Expect(QStringLiteral("Não foi Possível abrir o cumpom."), mtAlerta);
    EXPECT_FALSE(modelo.Confirma());
    EXPECT_EQ(banco().Chamadas(QStringLiteral("FechaComandas")), 0);

    banco().falhaAoFechar = true;
    mensagens.Expect(QStringLiteral("Erro ao atualizar comandas\rMotivo:comanda bloqueada"), mtErro);
    EXPECT_FALSE(modelo.Confirma());
    EXPECT_TRUE(banco().diario.contains(QStringLiteral("DesfazTransacao(1)")));
    EXPECT_FALSE(banco().diario.join('|').contains(QStringLiteral("BuscaItensComandas")));
    EXPECT_TRUE(ambiente.controle().GetCupomAberto());
    EXPECT_TRUE(impressora().cupomAbertoNaImpressora);
}

std::function<std::unique_ptr<TLote>()> Lote(const char* codigo, double quantidade, double baixada,
                                             const char* fornecedor = "F1", const char* documento = "D1")
{
    return [=] {
        auto l = std::make_unique<TLote>();
        l->SetCodLote(QLatin1String(codigo));
        l->SetQuantidade(quantidade);
        l->SetQtdeBaixada(baixada);
        l->SetCodFornec(QLatin1String(fornecedor));
        l->SetDocumento(QLatin1String(documento));
        l->SetTipoMov(QStringLiteral("E"));
        return l;
    };
}

using Lotes = Dialogo;

TEST_F(Lotes, DistributionsAreCheckedRowByRowAndAsAWhole)
{
    using R = TPesqLoteModelo::ResultadoEnter;
    struct Caso {
        const char* nome;
        double quantidadeItem;
        QStringList digitados;
        QList<R> esperados;
        bool confirma;
        const char* mensagem;
    } casos[] = {
        {"2 e 1 para 3", 3, {"2", "1"}, {R::ProximaLinha, R::ProximaLinha}, true, nullptr},
        {"1,5 e 1,5 para 3", 3, {"1,5", "1,5"}, {R::ProximaLinha, R::ProximaLinha}, true, nullptr},
        {"2 e 2 para 3",
         3,
         {"2", "2"},
         {R::ProximaLinha, R::Recusado},
         false,
         "A quantidade somada dos lotes ultrapassa o quantidade de itens informados"},
        {"2 num lote de 1,50",
         3,
         {"0", "0", "2"},
         {R::ProximaLinha, R::ProximaLinha, R::Recusado},
         false,
         "A quantidade informada é maior que a quantidade disponível em lote"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().lotes = {Lote("L1", 5, 0), Lote("L2", 2, 0), Lote("L3", 2, 0.5)};
        TProduto item;
        item.SetQuantidade(c.quantidadeItem);
        TPesqLoteModelo modelo;
        modelo.Carrega(item);
        if (c.mensagem)
            mensagens.Expect(QString::fromUtf8(c.mensagem), mtAlerta);
        for (int i = 0; i < c.digitados.size(); ++i) {
            modelo.DefineQuantidade(i, c.digitados[i]);
            EXPECT_EQ(modelo.Enter(i), c.esperados[i]) << "linha " << i;
        }
        if (c.mensagem) {
            EXPECT_EQ(modelo.Linhas()[c.digitados.size() - 1].quantidade, QStringLiteral("0,00"));
            mensagens.Expect(QStringLiteral("A quantidade de lotes têm que ser igual à quantidade de itens informados\r"
                                            "Verifique os lançamentos da quantidade de lotes"),
                             mtAlerta);
        }
        EXPECT_EQ(modelo.Confirma(item), c.confirma);
        mensagens.VerifyAndClear();
    }
}

TEST_F(Lotes, OnlyLotsWithSomethingAvailableAreShownAndConfirmedWithTheirOrigin)
{
    banco().lotes = {Lote("L1", 2, 0, "F1", "D1 "), Lote("L2", 1, 1, "F2", "D2"), Lote("L3", 4, 2.999, "F3", "D3")};
    TProduto item;
    item.SetQuantidade(2.5);
    item.SetCodProd(QStringLiteral("P"));
    TPesqLoteModelo modelo;
    modelo.Carrega(item);
    ASSERT_EQ(modelo.Linhas().size(), 2);
    EXPECT_EQ(modelo.Linhas()[1].codLote, QStringLiteral("L3"));
    EXPECT_EQ(modelo.Linhas()[1].disponivel, 100) << "4 - 2,999 truncated to 1,00";
    modelo.DefineQuantidade(0, QStringLiteral("1,5"));
    modelo.DefineQuantidade(1, QStringLiteral("1"));
    ASSERT_TRUE(modelo.Confirma(item));
    ASSERT_EQ(item.GetLotes()->Count(), 2);
    const TLote& segundo = *item.GetLotes()->GetLote(1);
    EXPECT_EQ(segundo.GetCodFornec(), QStringLiteral("F3"));
    EXPECT_EQ(segundo.GetDocumento(), QStringLiteral("D3"));
    EXPECT_EQ(segundo.GetQtdeBaixada(), 1.0);
    EXPECT_EQ(item.GetLotes()->GetLote(0)->GetDocumento(), QStringLiteral("D1"));
    EXPECT_EQ(item.GetLotes()->GetLote(0)->GetQtdeBaixada(), 1.5);
}

TEST(LotesTeclas, OnlyDigitsAndOneCommaReachTheCell)
{
    EXPECT_TRUE(TPesqLoteModelo::AceitaCaractere(QStringLiteral("1"), QLatin1Char('2')));
    EXPECT_TRUE(TPesqLoteModelo::AceitaCaractere(QStringLiteral("1"), QLatin1Char(',')));
    EXPECT_FALSE(TPesqLoteModelo::AceitaCaractere(QStringLiteral("1,"), QLatin1Char(',')));
    EXPECT_FALSE(TPesqLoteModelo::AceitaCaractere(QStringLiteral("1"), QLatin1Char('.')));
    EXPECT_FALSE(TPesqLoteModelo::AceitaCaractere(QStringLiteral("1"), QLatin1Char('a')));
    EXPECT_TRUE(TPesqLoteModelo::AceitaCaractere(QStringLiteral("1"), QLatin1Char('\b')));
}

TEST_F(Lotes, TypedDistributionIsConfirmedWithF4)
{
    banco().lotes = {Lote("L1", 5, 0), Lote("L2", 2, 0)};
    TProduto item;
    item.SetQuantidade(3);
    ModalDriver driver;
    driver.Expect<TFPesqLote>([](TFPesqLote* d) {
        auto* grade = FindControl<QTableWidget>(d, QStringLiteral("GridLotes"));
        for (const char* texto : {"2", "1a,,"}) {
            for (const char* c = texto; *c; ++c)
                TypeText(QApplication::focusWidget(), QString(QLatin1Char(*c)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents(); // the editor closes through a queued call
        }
        EXPECT_EQ(grade->item(1, 5)->text(), QStringLiteral("1,00"));
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("TotalLotes"))->text(), QStringLiteral("3,00"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_TRUE(TFPesqLote::Seleciona(item));
    EXPECT_TRUE(driver.Finish());
    ASSERT_TRUE(item.GetLotes());
    EXPECT_EQ(item.GetLotes()->TotalBaixado(), 3.0);
}

TEST(ItensNaoBaixadosForm, ListsTheRowsWithoutTheTrailingOneAndAnswersByF4OrF5)
{
    for (auto [tecla, esperado] : {std::pair{Qt::Key_F4, true}, {Qt::Key_F5, false}}) {
        ModalDriver driver;
        driver.Expect<TFItensNaoBaixados>([tecla = tecla](TFItensNaoBaixados* d) {
            auto* grade = FindControl<QTableWidget>(d, QStringLiteral("GridProdutos"));
            EXPECT_EQ(grade->rowCount(), 1);
            EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("2,00"));
            EXPECT_EQ(QApplication::focusWidget(), FindControl<QPushButton>(d, QStringLiteral("BtNao")));
            QTest::keyClick(KeyTarget(d), tecla);
        });
        EXPECT_EQ(TFItensNaoBaixados::Confirma(
                      {TItemNaoBaixado{QStringLiteral("PRODUTO A"), QStringLiteral("2,00"), QStringLiteral("A"), 2.0}}),
                  esperado);
        EXPECT_TRUE(driver.Finish());
    }
}

} // namespace
