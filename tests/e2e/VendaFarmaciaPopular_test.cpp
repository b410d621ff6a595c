// A Farmácia Popular sale by keys on the whole till of CaixaTeclas, the outside program being
// the farmpopsim peer run as a process of its own on the till's send, receive and ready
// folders. Two programme medicines, F11, the programme's agreement: the patient and the
// dosages asked, the authorisation exchanged and reviewed, the agreement worth the Ministry's
// share; F12 confirms the sale with the coupon's number before the coupon closes, the
// database keeps the prescription and the items, the paper the patient's receipt.
#include "CaixaTeclas.h"

#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/pagamentos/forms/EncConvenio.h"
#include "core/config/Contexto.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/DigitaCampo.h"
#include "harness/Espera.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "platform/CodePage.h"
#include "platform/WinIniFile.h"
#include "services/forms/DialogosFarmaciaPopular.h"
#include "services/forms/InfPaciente.h"
#include "services/forms/Posologia.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QString kConvenio = QStringLiteral("0005");
const QString kLosartana = QStringLiteral("7896000001016");  // 10,00 a box
const QString kMetformina = QStringLiteral("7896000001023"); // 6,00 a box
const QString kPronto =
    QStringLiteral("drives/c/Arquivos de programas/sstecnologia/ssfarmaciapopular/ssfarmaciapopular");

// The demo base folder with the programme switched on: its agreement, two medicines of the
// programme, the exchange folders in VorpaneECF.Ini; the outside program started unless
// `programaNoAr` is false. `roteiro` scripts its replies (farmpopsim's words).
class CaixaFarmacia {
public:
    explicit CaixaFarmacia(const QStringList& roteiro = {}, bool programaNoAr = true)
    {
        RegistraDialogosFarmaciaPopular();
        plataforma::WinIniFile ini(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        ini.WriteString(QStringLiteral("FARMACIAS"), QStringLiteral("CAMINHO_AUT_PRE_VENDA"),
                        QStringLiteral("C:\\FP\\ENVIO"));
        ini.WriteString(QStringLiteral("FARMACIAS"), QStringLiteral("CAMINHO_CONF_PRE_VENDA"),
                        QStringLiteral("C:\\FP\\RECEBE"));
        Prepara(*ConexaoEm(caixa.pasta));
        if (!programaNoAr)
            return;
        // Started with no attachment open: a child would inherit the database file's lock.
        programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programa.start(QStringLiteral(VORPANE_PASTA_BIN "/farmpopsim"),
                       QStringList{Pasta(QStringLiteral("drives/c/FP/ENVIO")),
                                   Pasta(QStringLiteral("drives/c/FP/RECEBE")), Pasta(kPronto),
                                   Pasta(QStringLiteral("farmpopsim.txt"))}
                           + roteiro);
        EXPECT_TRUE(AguardaCondicao([this] { return QFile::exists(Pasta(kPronto + QStringLiteral("/PRONTO.TXT"))); }))
            << "farmpopsim did not start";
    }
    ~CaixaFarmacia()
    {
        if (programa.state() == QProcess::NotRunning)
            return;
        programa.terminate();
        if (!programa.waitForFinished(10000))
            programa.kill();
    }

    QString Pasta(const QString& relativo) const { return caixa.pasta.Path(relativo); }
    // What the outside program took and the faults it saw, one line each.
    QStringList Registro() const
    {
        QFile f(Pasta(QStringLiteral("farmpopsim.txt")));
        return f.open(QIODevice::ReadOnly) ? plataforma::DeCp1252(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
    // Waits until the outside program's record holds `linha`.
    bool Registrou(const QString& linha) const
    {
        return AguardaCondicao([&] { return Registro().contains(linha); });
    }

    // The two medicines sold (`caixasLosartana` boxes of the first), F11, the programme's agreement by F6 with the
    // patient and a dose of 1 for each item, the rest in cash, F12. `aposF12` acts on the closing screen if it is still
    // open after F12 (a refused confirmation keeps it). Waits for the till to be free again.
    bool VendeNoPrograma(const QString& dinheiro, const std::function<void(TFPdvEnc*)>& aposF12 = {})
    {
        if (caixasLosartana != 1) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            CaixaTeclas::Digita(QString::number(caixasLosartana));
        }
        caixa.Vende(kLosartana);
        caixa.Vende(kMetformina);
        if (!caixa.EsperaItens(2))
            return false;
        ModalDriver driver;
        driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
            QTest::keyClick(KeyTarget(tela), Qt::Key_F6);
            DigitaDinheiro(tela, dinheiro);
            QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
            if (tela->isVisible() && aposF12)
                aposF12(tela);
            if (tela->isVisible()) {
                aberta = QStringLiteral("closing screen still open");
                tela->reject();
            }
        });
        driver.Expect<TFEncConvenio>([&](TFEncConvenio* d) {
            DigitaCampo(d, "CodConvenio", kConvenio);
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            restanteConvenio = FindControl<TNumEdit>(d, QStringLiteral("VlrRestante"))->text();
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        driver.Expect<TFInfPaciente>([](TFInfPaciente* d) {
            DigitaCampo(d, "EdtCpfPaciente", QStringLiteral("52998224725"));
            DigitaCampo(d, "EdtCrmMedico", QStringLiteral("123456"));
            DigitaCampo(d, "EdtUF", QStringLiteral("sp"));
            DigitaCampo(d, "EdtDataPrescricao", QStringLiteral("15032024"));
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        for (int i = 0; i < 2; ++i)
            driver.Expect<TFPosologia>([](TFPosologia* d) {
                QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("EdtPosologia")), QStringLiteral("1"));
                QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        const bool agiu = driver.Finish();
        EXPECT_TRUE(aberta.isEmpty()) << aberta.toStdString();
        return agiu
               && QTest::qWaitFor(
                   [&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!") && ProcUnic()->Livre(); },
                   kEsperaMs);
    }

    CaixaTeclas caixa;
    QProcess programa;
    int caixasLosartana = 1;
    QString aberta;
    QString restanteConvenio; // what the agreement dialog left to pay once the programme's share was taken

private:
    static void Prepara(TConexaoSql& con)
    {
        for (const QString& sql : {
                 QStringLiteral("update ParaCad set ControlaFarmaciaPopular = 'S', ConvenioFarmacia = '%1'")
                     .arg(kConvenio),
                 QStringLiteral("insert into CartCon (Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, "
                                "Bandeira, NumeroParcelas, Indice, ContaCxa, CartaoDebito, Desativado, tipo) values "
                                "('%1', 'FARMÁCIA POPULAR', 0, '00000002', '030', '10', '', 1, 0, '1010002', 'N', "
                                "'N', '2')")
                     .arg(kConvenio),
                 Medicamento(QStringLiteral("000201"), kLosartana, QStringLiteral("LOSARTANA 50MG CX 30"), 10),
                 Medicamento(QStringLiteral("000202"), kMetformina, QStringLiteral("METFORMINA 850MG CX 30"), 6),
                 QStringLiteral("insert into CompProd (CodEmpresa, CodProd, CodGrade, Estoque) select '01', CodProd, "
                                "'0000', 100 from Produto where FarmaciaPopular = 'S'"),
             })
            con.ExecutaDireto(sql);
    }
    static QString Medicamento(const QString& codigo, const QString& ean, const QString& descricao, double preco)
    {
        return QStringLiteral("insert into Produto (CodProd, Referencia, Descricao, TipoProd, Grade, unidadesaida, "
                              "Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, "
                              "Ativo, AliqIss, CodClasFis, FarmaciaPopular) values ('%1', '%2', '%3', 'R', 0, 'CX', "
                              "%4, 17, 17, 100, 'N', '000', '001', 'S', 0, '1', 'S')")
            .arg(codigo, ean, descricao, QString::number(preco));
    }
};

} // namespace

TEST(VendaFarmaciaPopular, AutorizadaConfirmadaComOCooEGravada)
{
    CaixaFarmacia t;
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    const simecf::Estado antes = t.caixa.Impressora();
    ASSERT_TRUE(t.VendeNoPrograma(QStringLiteral("1,60"))) << t.caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(t.restanteConvenio, QStringLiteral("1,60")) << t.restanteConvenio.toStdString();
    const QStringList registro = t.Registro();
    EXPECT_EQ(registro.filter(QStringLiteral("REQUISICAO")),
              (QStringList{QStringLiteral("REQUISICAO 00000001.EA"), QStringLiteral("REQUISICAO 00000001.EC")}));
    EXPECT_TRUE(registro.contains(QStringLiteral("05000001"))) << "the coupon's COO confirmed";
    EXPECT_TRUE(registro.filter(QStringLiteral("FALHA")).isEmpty()) << registro.join(u'\n').toStdString();

    EXPECT_EQ(
        Colunas(t.caixa.Consulta(QStringLiteral("select * from FarmaciaPopularC")),
                {"CUPOM", "DATAPRESCRICAO", "CPFPACIENTE", "CRMMEDICO", "UF", "NUMEROAUTORIZACAO", "NOMEPACIENTE",
                 "CANCELADO"}),
        QStringList{QStringLiteral("000001 15/03/2024 52998224725 123456 SP AUT20260001 JOSÉ DA CONCEIÇÃO ÁVILA N")});
    const QStringList itens =
        Colunas(t.caixa.Consulta(QStringLiteral("select * from FarmaciaPopularI order by Item")),
                {"ITEM", "CODPROD", "QUANTIDADEAUTORIZADA", "POSOLOGIA", "PARCELAMS", "PARCELAPACIENTE"});
    EXPECT_EQ(itens, (QStringList{QStringLiteral("000 000201 1 1 9 1"), QStringLiteral("001 000202 1 1 5,4 0,6")}))
        << itens.join(u'|').toStdString();
    EXPECT_EQ(Colunas(t.caixa.Consulta(QStringLiteral("select * from ConvEnceFat")), {"CONVENIO", "VALOR"}),
              QStringList{kConvenio + QStringLiteral(" 14,4")});

    // The patient's receipt, twice, after the coupon.
    const QStringList papel = t.caixa.Impressora().Papel().mid(antes.Papel().size());
    EXPECT_EQ(papel.filter(QStringLiteral("NUMERO DA AUTORIZACAO: AUT20260001")).size(), 2)
        << papel.join(u'\n').toStdString();
    EXPECT_EQ(papel.filter(QStringLiteral("NOME DO PACIENTE: JOSE DA CONCEICAO AVILA")).size(), 2);
    EXPECT_EQ(papel.filter(QStringLiteral("PRODUTO: LOSARTANA 50MG CX 30")).size(), 2);
}

TEST(VendaFarmaciaPopular, ConfirmacaoRecusadaNaoFechaOCupomNemGrava)
{
    CaixaFarmacia t({QStringLiteral("autoriza"), QStringLiteral("erro")});
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    t.caixa.mensagens.Expect(QStringLiteral("CPF DO PACIENTE NÃO CADASTRADO NO PROGRAMA"), mtInformacao)
        .Expect(QStringLiteral("Não foi autorizada a Impressão do Cupom Vinculado. A venda não será finalizada.\r"
                               "Por favor, tente novamente clicando em \"Finalizar\" ou cancele o cupom."),
                mtInformacao);
    bool abertaAposF12 = false;
    t.VendeNoPrograma(QStringLiteral("1,60"), [&](TFPdvEnc* tela) {
        abertaAposF12 = true;
        tela->reject();
    });
    EXPECT_TRUE(abertaAposF12);
    EXPECT_TRUE(ControlePDV()->GetCupomAberto());
    EXPECT_TRUE(t.Registrou(QStringLiteral("REQUISICAO 00000001.EC")));
    EXPECT_TRUE(t.caixa.Consulta(QStringLiteral("select * from FarmaciaPopularC")).isEmpty());
    EXPECT_TRUE(t.caixa.Consulta(QStringLiteral("select * from ConvEnceFat")).isEmpty());
}

TEST(VendaFarmaciaPopular, ProgramaForaDoArAvisaNoInicioESegue)
{
    CaixaFarmacia t({}, false);
    t.caixa.mensagens.Expect(QStringLiteral("Farmácia Popular não está ativa."), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre()); // free for the next sale
}

// The programme authorises 2 of the 3 boxes asked; the operator takes them: the sale screen
// registers 2 boxes as if typed, the 3 are cancelled on paper, and the new item carries the
// authorisation into the rows.
TEST(VendaFarmaciaPopular, ParcialRegistradaNovamentePelaTelaDeVenda)
{
    CaixaFarmacia t({kLosartana + QStringLiteral("=2")});
    t.caixasLosartana = 3;
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    t.caixa.mensagens.Expect(
        QStringLiteral("A quantidade autorizada para o produto LOSARTANA 50MG CX 30 é menor que a quantidade "
                       "solicitada.\rDeseja que o sistema atualize a quantidade autorizada para o produto?\r\r"
                       "Quantidade solicitada: 3,00\rQuantidade autorizada: 2,00\r\rOBS.: Caso não deseje que o "
                       "sistema atualize a quantidade, o produto não será autorizado."),
        mtConfirmacao, mbSimNao, mrSim);
    const simecf::Estado antes = t.caixa.Impressora();
    ASSERT_TRUE(t.VendeNoPrograma(QStringLiteral("2,60"))) << t.caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(t.restanteConvenio, QStringLiteral("2,60")) << t.restanteConvenio.toStdString();
    const QStringList papel = t.caixa.Impressora().Papel().mid(antes.Papel().size());
    EXPECT_TRUE(papel.contains(QStringLiteral("CANCELAMENTO ITEM 001 -30,00"))) << papel.join(u'\n').toStdString();
    EXPECT_TRUE(papel.contains(QStringLiteral("    2,000 CX X 10,00 01T17,00% 20,00")));
    const QStringList itens = Colunas(t.caixa.Consulta(QStringLiteral("select * from FarmaciaPopularI order by Item")),
                                      {"ITEM", "CODPROD", "QUANTIDADEAUTORIZADA", "PARCELAMS", "PARCELAPACIENTE"});
    EXPECT_EQ(itens, (QStringList{QStringLiteral("001 000202 1 5,4 0,6"), QStringLiteral("002 000201 2 18 2")}))
        << itens.join(u'|').toStdString();
    EXPECT_EQ(Colunas(t.caixa.Consulta(QStringLiteral("select * from ConvEnceFat")), {"CONVENIO", "VALOR"}),
              QStringList{kConvenio + QStringLiteral(" 23,4")});
}
