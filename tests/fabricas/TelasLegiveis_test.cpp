// Every screen and dialog the program registers, opened over the sale screen of the demo
// base folder at the till's display sizes with amounts of millions: none may show an amount
// cut, give one Alt key to two controls, or lie partly off the display. The pictures go to
// the build folder's "telas" for a person to look at.
#include "TelaVendaDemo.h"

#include "closing/kit/FabricaDialogos.h"
#include "core/registros/classProduto.h"
#include "harness/ModalDriver.h"
#include "harness/TelaLegivel.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include <map>

#include <functional>
#include <vector>

namespace {

const QSize kTamanhos[] = {{1024, 768}, {1366, 768}, {1920, 1080}};

QString PastaTelas()
{
    const QString pasta = QStringLiteral(VORPANE_PASTA_BIN "/../telas");
    QDir().mkpath(pasta);
    return pasta;
}

// Looks at each modal window as it appears, saves its picture, lets a given action play on
// it (which may open nested windows, looked at in turn) and then closes it.
class Varredura : public QObject {
public:
    using Passo = std::function<void(QWidget*)>;

    Varredura(QRect tela, QString tamanho) : tela_(tela), tamanho_(std::move(tamanho))
    {
        connect(&timer_, &QTimer::timeout, this, &Varredura::Verifica);
        timer_.start(20);
    }
    void Acao(const char* classe, Passo acao) { acoes_.emplace_back(classe, std::move(acao)); }
    void Examina(QWidget* janela)
    {
        QCoreApplication::processEvents();
        for (const QString& engano : Enganos(janela, tela_))
            ADD_FAILURE() << tamanho_.toStdString() << " " << engano.toStdString();
        vistas << janela->objectName();
        janela->grab().save(PastaTelas() + QStringLiteral("/%1-%2.png").arg(janela->objectName(), tamanho_));
    }

    QStringList vistas;

private:
    void Verifica()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        for (const QPointer<QWidget>& visto : vistos_)
            if (visto == modal)
                return;
        vistos_.emplace_back(modal);
        if (vistos_.size() > 300) {
            ADD_FAILURE() << "windows keep opening: " << modal->objectName().toStdString();
            return;
        }
        Examina(modal);
        // The steps run outside the timer's own call: a timer does not fire again while its
        // call is running, and the steps open nested windows that must be looked at too.
        QTimer::singleShot(0, modal, [this, janela = QPointer<QWidget>(modal)] {
            for (const auto& [classe, acao] : acoes_)
                if (janela && janela->inherits(classe))
                    acao(janela);
            if (auto* dialogo = qobject_cast<QDialog*>(janela.data()); dialogo && dialogo->isVisible())
                dialogo->reject();
        });
    }

    QRect tela_;
    QString tamanho_;
    QTimer timer_;
    std::vector<QPointer<QWidget>> vistos_;
    std::vector<std::pair<const char*, Passo>> acoes_;
};

class TelasLegiveis : public TelaVendaLogada {
protected:
    // The sold items' list at this size: each row holds its two lines of the list's font,
    // the rows shown lie whole inside the items area. The list's point size.
    int ConfereListaItens(const QString& tamanho)
    {
        auto* grade = Controle<QListView>("GridVendas");
        auto* area = Controle<QWidget>("TabControlItems");
        QFont negrito = grade->font();
        negrito.setBold(true);
        EXPECT_GT(grade->model()->rowCount(), 0) << tamanho.toStdString();
        for (int linha = 0; linha < grade->model()->rowCount(); ++linha) {
            const QRect r = grade->visualRect(grade->model()->index(linha, grade->modelColumn()));
            EXPECT_GE((r.height() - 4) / 2, QFontMetrics(negrito).height())
                << tamanho.toStdString() << " row " << linha;
        }
        EXPECT_TRUE(area->rect().contains(grade->geometry())) << tamanho.toStdString();
        return grade->font().pointSize();
    }

    // Each registered opening, called as its callers call it.
    void AbreCadaDialogo()
    {
        const qint64 milhoes = 999999999;
        Dialogos::InformaClienteCat52.Abre();
        Dialogos::ConfereSenhaLiberacao.Abre();
        Dialogos::PesquisaProduto.Abre();
        Dialogos::ConsultaPreco.Abre();
        Dialogos::PesquisaCliente.Abre();
        Dialogos::FuncoesEcf.Abre(pdv->Teclas());
        Dialogos::MenuFiscal.Abre();
        Dialogos::SelecionaTurno.Abre();
        Dialogos::PesquisaOrcamento.Abre(QStringLiteral("01"));
        Dialogos::PesquisaPedido.Abre(QStringLiteral("01"), QStringLiteral("PV"));
        Dialogos::InputBox.Abre(QStringLiteral("Título"), QStringLiteral("Informe o valor"), QString());
        Dialogos::ImprimeDAVImpFiscal.Abre();
        Dialogos::RelMovimentoECFDAV.Abre();
        DialogosFechamento::InformaDinheiro.Abre();
        DialogosFechamento::InformaDescontoAcrescimo.Abre(QStringLiteral("D"), 9999999.99, 0);
        DialogosFechamento::OperacaoCaixa.Abre(0);
        DialogosFechamento::OperacaoCaixa.Abre(1);
        DialogosFechamento::CancelaItemAleatorio.Abre();
        DialogosFechamento::InformaValorAutenticacao.Abre();
        DialogosFechamento::SelecionaOpcao.Abre(QStringLiteral("&Cupom"), QStringLiteral("&Nota"));
        DialogosFechamento::InformaCheques.Abre(0, 0, milhoes);
        DialogosFechamento::InformaConvenios.Abre(milhoes);
        DialogosFechamento::InformaFinanciamento.Abre(milhoes);
        DialogosFechamento::InformaCreditos.Abre(QStringLiteral("01"), QStringLiteral("00000001"), milhoes, milhoes);
        DialogosFechamento::InformaCartasFrete.Abre(milhoes);
        DialogosFechamento::InformaChequesTroco.Abre(milhoes);
        DialogosFechamento::PesquisaClienteEncerramento.Abre();
        DialogosFechamento::SelecionaFormaPagto.Abre();
        DialogosFechamento::ConsultaReceber.Abre();
    }
};

} // namespace

TEST_F(TelasLegiveis, CadaTelaECadaDialogoSemValorCortadoNemAtalhoRepetidoEmCadaTamanho)
{
    Abre();
    std::map<QString, int> fonteItens;
    for (const QSize tamanho : kTamanhos) {
        // The closing of the size before may have finished the coupon (a means' dialog that
        // finds nothing left to pay finishes the sale): each size closes a coupon of its own.
        if (!ControlePDV()->GetCupomAberto())
            Vende({{2, QStringLiteral("000006")}, {1, QStringLiteral("000001")}});
        const QString nome = QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height());
        SCOPED_TRACE(nome.toStdString());
        pdv->resize(tamanho);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pdv->size() == tamanho; }, kEsperaMs));
        // The figures of a coupon of millions.
        pdv->MostraDescricao(QStringLiteral("SHAMPOO ANTICASPA CONCENTRADO COM EXTRATO DE ALECRIM E MENTOL 750 ML"));
        Controle<QLineEdit>("EdtTotalVenda")->setText(QStringLiteral("9999999,99"));
        Controle<QLineEdit>("EdtTotalDescontos")->setText(QStringLiteral("9999999,99"));
        Controle<QLabel>("LbPreco")->setText(QStringLiteral("9.999.999,99"));
        Varredura varredura(pdv->frameGeometry(), nome);
        varredura.Examina(pdv.get());
        EXPECT_EQ(Controle<QLabel>("LbTotalVenda")->text(), QStringLiteral("9.999.999,99"));
        fonteItens[nome] = ConfereListaItens(nome);

        // The closing with millions paid in cash, and each means' dialog opened by its key.
        varredura.Acao("TFPdvEnc", [&](QWidget* tela) {
            // Typed into the cash box itself (the screen opens on the customer's).
            FindControl<QWidget>(tela, QStringLiteral("EdtDinheiro"))->setFocus();
            Digita(QStringLiteral("9999999,99"));
            varredura.Examina(tela);
            for (Qt::Key tecla : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9,
                                  Qt::Key_F10, Qt::Key_F11})
                QTest::keyClick(KeyTarget(tela), tecla);
        });
        QTest::keyClick(Controle<QLineEdit>("EdtProduto"), Qt::Key_F11);
        AbreCadaDialogo();
        EXPECT_TRUE(varredura.vistas.contains(QStringLiteral("FPdvEnc"))) << varredura.vistas.join(' ').toStdString();
        EXPECT_GE(varredura.vistas.size(), 30) << varredura.vistas.join(' ').toStdString();
    }
    // The items' text follows the screen, as the description and the total do.
    EXPECT_GT(fonteItens[QStringLiteral("1920x1080")], fonteItens[QStringLiteral("1024x768")]);
}
