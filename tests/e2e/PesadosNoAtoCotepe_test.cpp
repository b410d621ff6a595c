// Weighed cheese sold by keys in four coupons on the Bematech over the simulated printer, the
// last with an item discount, then the period sales file of "Vendas do Período": its summary by
// product (C495) and its inventory (H005, H010) hold what the paper printed for the items,
// cent for cent, read by the reader typed from the public layout. Price times weight has
// fractions of a cent the paper does not: summed over the period, they used to move a cent.
#include "CaixaTeclas.h"
#include "LeitorArquivosDia.h"
#include "PapelDoDia.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "fiscal/forms/GeraVendasPeriodo.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// "Vendas do Período", its tab of the Ato Cotepe from `inicio` to today: the file its "Gerar"
// made.
QByteArray AtoCotepeGerado(CaixaTeclas& caixa, const QDate& inicio)
{
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    caixa.mensagens.ExpectMatching(QStringLiteral("^Arquivo salvo em "), mtInformacao);
    {
        TFVendasPeriodo dialogo;
        dialogo.Paginas->setCurrentIndex(1);
        dialogo.EdIni->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
        dialogo.BtGerarAtoCotepe->click();
    }
    caixa.mensagens.VerifyAndClear();
    const QStringList nomes = QDir(pasta).entryList({QStringLiteral("*.txt")}, QDir::Files);
    if (nomes.size() != 1) {
        ADD_FAILURE() << nomes.join(u' ').toStdString();
        return {};
    }
    QFile f(pasta + nomes.first());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PesadosNoAtoCotepe, ResumoEInventarioSomamOQueOPapelImprimiu)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    // 0,735 kg of cheese at 49,90 a coupon, the quantity typed first; 1,00 off the last.
    for (const QString& desconto : {QString(), QString(), QString(), QStringLiteral("1,00")}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        CaixaTeclas::Digita(QStringLiteral("0,735"));
        CaixaTeclas::Digita(QStringLiteral("000015"));
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("EdtDesconto")) << caixa.Diagnostico();
        CaixaTeclas::Digita(desconto);
        ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
        ASSERT_TRUE(caixa.Encerra(QStringLiteral("50")));
    }
    const simecf::Estado e = caixa.Impressora();
    const QList<dia::ItemDoPapel> itens = dia::ItensDoPapel(e.documentos, {kAgora.date()});
    ASSERT_EQ(itens.size(), 4) << e.Papel().join(u'\n').toStdString();
    qint64 noPapel = 0;
    for (const dia::ItemDoPapel& i : itens)
        noPapel += i.bruto;
    ASSERT_EQ(noPapel, 4 * 3668) << "four lines of 36,68 on the paper";

    const QByteArray arquivo = AtoCotepeGerado(caixa, kAgora.date());
    const auto achados = fiscalcheck::VerificaAtoCotepe(arquivo);
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    const dia::AtoCotepe a = dia::LeAtoCotepe(arquivo);
    EXPECT_TRUE(a.achados.isEmpty()) << a.achados.join(u'\n').toStdString();
    const QString queijo = QStringLiteral("000015");
    const QMap<QString, dia::ResumoProduto> doPapel = dia::ResumoDoPapel(itens);
    ASSERT_EQ(a.c495.keys(), doPapel.keys());
    EXPECT_EQ(a.c495.first().Texto().toStdString(), doPapel.first().Texto().toStdString())
        << "C495: the paper's items, their discount and the base they leave";
    EXPECT_EQ(a.h005.values(), QList<qint64>{noPapel}) << "H005: the day's items as printed";
    ASSERT_EQ(a.h010.keys(), QStringList{queijo});
    EXPECT_EQ(a.h010.value(queijo).valor, noPapel) << "H010: the product's items as printed";
    EXPECT_EQ(a.h010.value(queijo).quantidade, 4 * 735);
}
