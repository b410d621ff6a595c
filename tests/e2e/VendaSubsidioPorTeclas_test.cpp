// A chip sold with the operator's subsidy on the whole till of CaixaTeclas: a chip the
// operator's price table lacks is refused, Esc in the subsidy dialog refuses the item, and
// the row chosen by keys is what the paper charges (a cent for CLARO's test chip). The
// operator services ticked on the closing screen print under the coupon and join the
// sale's order.
#include "CaixaTeclas.h"

#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/pesquisas/forms/Serial.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "services/forms/ServicosTim.h"
#include "services/forms/SubsidioCel.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QString kChip = QStringLiteral("000030");
const QString kChipSemPreco = QStringLiteral("000031");
const QString kSerial = QStringLiteral("8955000000000000301");

// Two serial-controlled chips (the second without an operator price), a serial of the
// first in stock, its prepaid row valid on the day and one not yet, and two operator
// services; inserted before the till starts, as its data module reads the services when
// it connects.
void CadastraChipsEServicos(const TempBaseFolder& pasta)
{
    auto con = ConexaoEm(pasta);
    const QString produto = QStringLiteral(
        "insert into Produto (CodProd, Referencia, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, "
        "AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss, ControleSerie, CodClasFis) "
        "values ('%1', '%2', '%3', '%4', 0, 'UN', %5, 17, 17, 100, 'N', '000', '006', 'S', 0, '%6', '1')");
    con->ExecutaDireto(produto.arg(kChip, QStringLiteral("8955000000030"), QStringLiteral("CHIP PRÉ-PAGO"),
                                   QStringLiteral("R"), QStringLiteral("25"), QStringLiteral("S")));
    con->ExecutaDireto(produto.arg(kChipSemPreco, QStringLiteral("8955000000031"), QStringLiteral("CHIP PÓS-PAGO"),
                                   QStringLiteral("R"), QStringLiteral("25"), QStringLiteral("S")));
    con->ExecutaDireto(produto.arg(QStringLiteral("ST0001"), QStringLiteral("ST0001"), QStringLiteral("CAIXA POSTAL"),
                                   QStringLiteral("S"), QStringLiteral("0"), QStringLiteral("N")));
    con->ExecutaDireto(produto.arg(QStringLiteral("ST0002"), QStringLiteral("ST0002"),
                                   QStringLiteral("ROAMING NACIONAL"), QStringLiteral("S"), QStringLiteral("0"),
                                   QStringLiteral("N")));
    for (const QString& codigo : {kChip, kChipSemPreco})
        con->ExecutaDireto(
            QStringLiteral(
                "insert into CompProd (CodEmpresa, CodProd, CodGrade, Estoque) values ('01', '%1', '0000', 10)")
                .arg(codigo));
    con->ExecutaDireto(QStringLiteral("insert into ContSer (IdContSer, NumSerie, CodProd, CodEmpresa, TipoMov, "
                                      "Dt_Movimento, MovAtual, Defeituoso) "
                                      "values (1000, '%1', '%2', '01', '01', '2024-03-01', 'S', 'N')")
                           .arg(kSerial, kChip));
    con->ExecutaDireto(QStringLiteral("insert into TipoVenda (CodTVenda, Descricao, TipoPlano) "
                                      "values ('0100', 'PRÉ-PAGO', '0')"));
    const QString preco = QStringLiteral(
        "insert into PrecoOperadora (Referencia, CodTVenda, NumeroParcelas, Tabela, CodPromo, CodServ, "
        "InicioVigencia, Preco, ChipGratis) values ('8955000000030', '0100', 0, '1', 0, '000000', '%1', %2, 'N')");
    con->ExecutaDireto(preco.arg(QStringLiteral("2024-03-01"), QStringLiteral("15")));
    con->ExecutaDireto(preco.arg(QStringLiteral("2024-04-01"), QStringLiteral("9")));
}

// The lines printed since `antes`, from the coupon's title on, without the padding.
QStringList PapelDesde(const simecf::Estado& antes, const simecf::Estado& depois)
{
    QStringList papel = depois.Papel().mid(antes.Papel().size());
    const qsizetype inicio = papel.indexOf(QStringLiteral("CUPOM FISCAL"));
    if (inicio > 0)
        papel = papel.mid(inicio);
    for (QString& linha : papel)
        linha = linha.trimmed();
    return papel;
}

class VendaSubsidioPorTeclas : public ::testing::Test {
protected:
    // The till started for `operadora`'s subsidised sales, the test box shown.
    void Abre(const QString& operadora)
    {
        RegistraSubsidioCel();
        RegistraServicosTim();
        CadastraChipsEServicos(caixa.pasta);
        auto con = ConexaoEm(caixa.pasta);
        // The branch's price table is read for a shop on the web system only.
        con->ExecutaDireto(QStringLiteral("update ParamEcf set VendaSubsidio = 'S', UsaSistemaWeb = 'S'"));
        con->ExecutaDireto(QStringLiteral("update ParaFat set ControleSerie = 'S'"));
        con->ExecutaDireto(QStringLiteral("update ParaWEB set ProdutosChip = '%1;%2', NomeOperadora = '%3'")
                               .arg(kChip, kChipSemPreco, operadora));
        con->ExecutaDireto(QStringLiteral("update ParaWEB2 set ExibeClaroTeste = 'S'"));
        con.reset();
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    }

    // The code typed: a serial-controlled item is checked at once, and the subsidy dialog,
    // when it opens, is `dialogo`'s to answer; a settled subsidy then asks for the chip's
    // serial, the line's phone and its contract.
    void VendeChip(const QString& codigo, const std::function<void(TFSubsidioCel*)>& dialogo, bool serial = false)
    {
        ModalDriver driver;
        if (dialogo)
            driver.Expect<TFSubsidioCel>(dialogo);
        if (serial)
            driver.Expect<TFSerial>([](TFSerial* d) {
                const std::pair<const char*, QString> campos[] = {{"EdtSerial", kSerial},
                                                                  {"EdtFone", QStringLiteral("1198765432")},
                                                                  {"EdtContrato", QStringLiteral("123456")}};
                for (const auto& [nome, texto] : campos) {
                    auto* edit = FindControl<QLineEdit>(d, QLatin1String(nome));
                    edit->setFocus();
                    QTest::keyClicks(edit, texto);
                }
                QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            });
        CaixaTeclas::Digita(codigo);
        ASSERT_TRUE(driver.Finish()) << caixa.Diagnostico();
    }

    // Enter on the item discount the demo settings ask for; the item is then committed.
    bool ConfirmaItem()
    {
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("EdtDesconto")) << caixa.Diagnostico();
        CaixaTeclas::Digita(QString());
        return caixa.EsperaItens(1);
    }

    // The grid entered on its first row, whose Enter presses OK.
    static void EscolhePrimeiraLinha(TFSubsidioCel* d)
    {
        auto* grade = FindControl<QTableView>(d, QStringLiteral("GridSubsidio"));
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Return);
    }

    TRegistroDialogo<decltype(Dialogos::InformaSubsidio)> subsidio_{Dialogos::InformaSubsidio, {}};
    TRegistroDialogo<decltype(DialogosFechamento::SelecionaServicosTim)> servicos_{
        DialogosFechamento::SelecionaServicosTim, {}};
    CaixaTeclas caixa;
};

TEST_F(VendaSubsidioPorTeclas, SemPrecoEscOkComServicosNoRodapeENoPedido)
{
    ASSERT_NO_FATAL_FAILURE(Abre(QStringLiteral("TIM")));
    caixa.mensagens.Expect(QStringLiteral("O produto está sem informação na tabela de preço operadora"), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(VendeChip(kChipSemPreco, {}));
    EXPECT_EQ(caixa.mensagens.Shown().size(), 1) << caixa.Diagnostico();

    QStringList linhas;
    ASSERT_NO_FATAL_FAILURE(VendeChip(kChip, [&](TFSubsidioCel* d) {
        const QAbstractItemModel* m = FindControl<QTableView>(d, QStringLiteral("GridSubsidio"))->model();
        for (int l = 0; l < m->rowCount(); ++l)
            linhas << m->index(l, 1).data().toString() + u' ' + m->index(l, 3).data().toString();
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    }));
    EXPECT_EQ(linhas, QStringList{QStringLiteral("0100 15,00")}) << "only the row valid on the day";
    EXPECT_TRUE(caixa.EsperaItens(0)) << "Esc refuses the item";
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(caixa.pdv->PrimeiroCampo()));

    const simecf::Estado antes = caixa.Impressora();
    ASSERT_NO_FATAL_FAILURE(VendeChip(kChip, EscolhePrimeiraLinha, true));
    ASSERT_TRUE(ConfirmaItem()) << caixa.Diagnostico();

    ModalDriver driver;
    QString aberta;
    // Alt+O is also the observation's label, so the button is reached by focus and Space.
    EsperaEncerramento(driver, QStringLiteral("20"), aberta, [](TFPdvEnc* tela) {
        auto* botao = FindControl<QPushButton>(tela, QStringLiteral("BtServicoTim"));
        botao->setFocus();
        QTest::keyClick(botao, Qt::Key_Space);
    });
    driver.Expect<TFServicosTim>([](TFServicosTim* d) {
        auto* lista = FindControl<QListWidget>(d, QStringLiteral("ListaServicosTim"));
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Space);
        QTest::keyClick(lista, Qt::Key_Up);
        QTest::keyClick(lista, Qt::Key_Space);
        QTest::keyClick(lista, Qt::Key_F4);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    ASSERT_TRUE(AgiuELiberou(driver, aberta, caixa.pdv.get())) << caixa.Diagnostico();

    const QStringList papel = PapelDesde(antes, caixa.Impressora());
    EXPECT_EQ(papel.mid(2, 3),
              (QStringList{QStringLiteral("001 000030 CHIP PRÉ-PAGO"), QStringLiteral("Serial:") + kSerial,
                           QStringLiteral("1,000 UN X 15,00 01T17,00% 15,00")}))
        << papel.join(u'\n').toStdString();
    const qsizetype servicos = papel.indexOf(QStringLiteral("Serviços TIM:"));
    ASSERT_GE(servicos, 0) << papel.join(u'\n').toStdString();
    EXPECT_EQ(papel.mid(servicos + 1, 2),
              (QStringList{QStringLiteral("CAIXA POSTAL"), QStringLiteral("ROAMING NACIONAL")}))
        << "in the list's order";
    EXPECT_EQ(
        Colunas(caixa.Consulta(QStringLiteral("select * from PedidoI where CodPedido = '01000001' order by CodProd")),
                {"CODPROD", "QUANTIDADE", "PRECOUNIT", "CODTVENDA"}),
        (QStringList{QStringLiteral("000030 1 15 0100"), QStringLiteral("ST0001 1 0 0999"),
                     QStringLiteral("ST0002 1 0 0999")}));
}

TEST_F(VendaSubsidioPorTeclas, ChipDeTesteDaClaroSaiPorUmCentavo)
{
    ASSERT_NO_FATAL_FAILURE(Abre(QStringLiteral("CLARO")));
    const simecf::Estado antes = caixa.Impressora();
    bool marcado = false;
    ASSERT_NO_FATAL_FAILURE(VendeChip(
        kChip,
        [&](TFSubsidioCel* d) {
            auto* teste = FindControl<QCheckBox>(d, QStringLiteral("CkClaroTeste"));
            teste->setFocus();
            QTest::keyClick(teste, Qt::Key_Space);
            marcado = teste->isChecked();
            EscolhePrimeiraLinha(d);
        },
        true));
    EXPECT_TRUE(marcado);
    ASSERT_TRUE(ConfirmaItem()) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("1")));
    const QStringList papel = PapelDesde(antes, caixa.Impressora());
    EXPECT_EQ(papel.mid(2, 3),
              (QStringList{QStringLiteral("001 000030 CHIP PRÉ-PAGO"), QStringLiteral("Serial:") + kSerial,
                           QStringLiteral("1,000 UN X 0,01 01T17,00% 0,01")}))
        << papel.join(u'\n').toStdString();
}

} // namespace
