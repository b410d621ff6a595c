// Every screen and dialog the program registers, opened over the sale screen of the demo
// base folder at the till's display sizes with amounts of millions, in the shop's and the
// fuel station's modes: none may show an amount cut, give one Alt key to two controls, lie
// partly off the display or need more room than it has, cut a button's caption when the
// button takes the focus, hide where the keys go or be too narrow for its caption. The
// pictures go to the build folder's "telas" for a person to look at.
#include "TelaVendaDemo.h"

#include "closing/kit/DialogosTefMenu.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/ImpressoraCheque.h"
#include "core/config/Relogio.h"
#include "core/controle/PrecondicoesEncerramento.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classServicoTim.h"
#include "data/firebird/Consulta.h"
#include "fabricas/forms/ProgramaVorpane.h"
#include "fiscal/PrintFast.h"
#include "fuel/DialogosPosto.h"
#include "harness/ModalDriver.h"
#include "harness/TelaLegivel.h"
#include "services/DialogosNovartis.h"
#include "services/DialogosTef.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include <algorithm>
#include <functional>
#include <map>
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
    // The picture is named after the window, the size and, where one window is looked at
    // more than once, the moment.
    void Examina(QWidget* janela, const QString& momento = {})
    {
        QCoreApplication::processEvents();
        // A maximised window takes the display it is on, whatever the display's size (the
        // offscreen display's is not the size under test): it is laid out here at the size
        // under test, as a display of that size would lay it out.
        const QRect disponivel = janela->screen()->availableGeometry();
        if (janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) || janela->geometry() == disponivel) {
            janela->setWindowState(Qt::WindowNoState);
            const QRect dentro = janela->geometry(), fora = janela->frameGeometry();
            janela->setGeometry(tela_.marginsRemoved({dentro.left() - fora.left(), dentro.top() - fora.top(),
                                                      fora.right() - dentro.right(), fora.bottom() - dentro.bottom()}));
            QCoreApplication::processEvents();
        }
        // Where the keys go shows once a modal window is the active one and its control has
        // received the focus (a window manager activates every window shown; the offscreen
        // display leaves a dialog without a close button inactive).
        if (janela == QApplication::activeModalWidget()) {
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !janela->isVisible() || janela->isActiveWindow(); }))
                << janela->objectName().toStdString();
        }
        const QStringList enganos = ValoresCortados(janela) + AtalhosRepetidos(janela) + ForaDaTela(janela, tela_)
                                    + MaiorQueATela(janela, tela_.size()) + BotoesCortados(janela)
                                    + FocoInvisivel(janela) + TituloCortado(janela);
        for (const QString& engano : enganos)
            ADD_FAILURE() << tamanho_.toStdString() << " " << momento.toStdString() << " " << engano.toStdString();
        vistas << janela->objectName();
        const QString sufixo = momento.isEmpty() ? QString() : QLatin1Char('-') + momento;
        janela->grab().save(PastaTelas() + QStringLiteral("/%1-%2%3.png").arg(janela->objectName(), tamanho_, sufixo));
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

// One way in to a registered dialog. The window's name is the dialog's own without the class's "T", unless given.
struct Abertura {
    const TDialogoBase& dialogo;
    std::function<void()> abre;
    const char* janela = nullptr;

    QString Janela() const
    {
        if (janela)
            return QLatin1String(janela);
        const QString nome = QLatin1String(dialogo.Nome());
        return nome.size() > 1 && nome[0] == QLatin1Char('T') && nome[1].isUpper() ? nome.mid(1) : nome;
    }
};

// Registered openings the test does not open, each with why.
const std::vector<std::pair<const TDialogoBase*, const char*>> kNaoAbertos = {
    // Their dialogs take the benefit card's client, live only while the TrnCentre peer talks
    // to it, and the operators' descriptors come from that peer's table.
    {&DialogosNovartis::SolicitaDadosCartao, "needs the TrnCentre client"},
    {&DialogosNovartis::SolicitaDadosComplementares, "needs a descriptor from the TrnCentre's table"},
    // The patient's dialog asks the Farmácia Popular client, a peer program, as it opens.
    {&DialogosFechamento::InformaPaciente, "needs the Farmácia Popular client"},
    // The authorisation's check lists what that client authorised for the sale in course.
    {&DialogosFechamento::ConfereAutorizacao, "needs an authorisation from the Farmácia Popular client"},
    // The benefit card's cancellation reads the operators' table the TrnCentre peer keeps.
    {&DialogosFechamento::CancelamentoNovartis, "needs the TrnCentre's operators table"},
    // The upload opens only once the back office's server answered.
    {&Dialogos::MostraIntegracao, "needs the back office's server"},
    // Opened only from the closing screen, over its payment context, and refused there by the
    // demo shop: its payment form takes no ticket, a receivable needs a registered customer,
    // no card network is configured. The closing screen's keys still try each.
    {&DialogosFechamento::InformaTicket, "the demo's payment form takes no ticket"},
    {&DialogosFechamento::InformaReceber, "the demo sells to the walk-in customer"},
    {&DialogosFechamento::InformaCartoes, "the demo has no card network"},
    // The bureau's consultation runs over a cheque the cheque dialog read and the bureau's
    // parameters of the shop, and talks to the bureau's peer.
    {&DialogosFechamento::ConsultaChequeCDL, "needs a read cheque and the bureau"},
    // The DAV list opens only over valid DAV files in the shop's folder (a message otherwise).
    {&Dialogos::ListaArquivosDAV, "needs valid DAV files"},
    // No window of their own: the cheque printer prints, the DAV file check and import speak
    // through messages, the report goes to the system's printer.
    {&DialogosFechamento::ImprimeChequeDP20, "prints on the cheque printer"},
    {&Dialogos::ValidaArquivoDAV, "checks a file"},
    {&Dialogos::ImportaArquivoDAV, "imports a file"},
    {&Dialogos::ImprimeWindowsPrintFast, "prints through the system's printer"},
};

class TelasLegiveis : public TelaVendaLogada {
protected:
    // Every dialog as the program registers it, but the login: the screen opens with the
    // demo operator, and the real login is opened on its own below.
    TelasLegiveis()
    {
        auto demo = Dialogos::SenhaOperador.Registra(nullptr);
        RegistraDialogosPrograma();
        login_ = Dialogos::SenhaOperador.Registra(std::move(demo));
    }

    TDialogo<void()>::Abertura login_;
    Varredura* varredura_ = nullptr;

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

    // A perfume of millions: each size's coupon totals 10.000.024,88.
    void CupomDeMilhoes()
    {
        sql::Consulta(*DmPdvFisc()->RetornaConexaoLocal(),
                      QStringLiteral("update Produto set Preco = 4999999.99 where CodProd = '000006'"))
            .Executa();
    }

    // The sale screen at this size with a coupon of millions, and every registered opening
    // over it; the pictures' names start with the mode's. The items' list's point size goes
    // to `fonte`.
    void Varre(const QSize tamanho, const QString& modo = {}, int* fonte = nullptr)
    {
        // The closing of the size before may have finished the coupon (a means' dialog that
        // finds nothing left to pay finishes the sale): each size closes a coupon of its own.
        pdv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pdv.get(), kEsperaMs));
        Controle<QLineEdit>("EdtProduto")->setFocus();
        if (!ControlePDV()->GetCupomAberto())
            Vende({{2, QStringLiteral("000006")}, {1, QStringLiteral("000001")}});
        const QString nome = modo + QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height());
        SCOPED_TRACE(nome.toStdString());
        pdv->resize(tamanho);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pdv->size() == tamanho; }, kEsperaMs));
        // The figures of a coupon of millions.
        pdv->MostraDescricao(QStringLiteral("SHAMPOO ANTICASPA CONCENTRADO COM EXTRATO DE ALECRIM E MENTOL 750 ML"));
        Controle<QLineEdit>("EdtTotalVenda")->setText(QStringLiteral("9999999,99"));
        Controle<QLineEdit>("EdtTotalDescontos")->setText(QStringLiteral("9999999,99"));
        Controle<QLabel>("LbPreco")->setText(QStringLiteral("9.999.999,99"));
        Varredura varredura(pdv->frameGeometry(), nome);
        varredura_ = &varredura;
        varredura.Examina(pdv.get());
        EXPECT_EQ(Controle<QLabel>("LbTotalVenda")->text(), QStringLiteral("9.999.999,99"));
        const int pontos = ConfereListaItens(nome);
        if (fonte)
            *fonte = pontos;

        // The closing of a coupon of millions paid in cash, and each means' dialog opened by its
        // key. The totals are worked out here from the prices: 2 x 4.999.999,99 + 24,90.
        varredura.Acao("TFPdvEnc", [&](QWidget* tela) {
            // Typed into the cash box itself (the screen opens on the customer's): first a part,
            // leaving millions to pay, then more than the total, giving millions of change.
            auto* dinheiro = FindControl<QLineEdit>(tela, QStringLiteral("EdtDinheiro"));
            const auto texto = [&](const char* rotulo) {
                return FindControl<QLabel>(tela, QLatin1String(rotulo))->text();
            };
            dinheiro->setFocus();
            Digita(QStringLiteral("1000,00"));
            varredura.Examina(tela, QStringLiteral("restante"));
            EXPECT_EQ(texto("LbTotalPagar"), QStringLiteral("10000024,88"));
            EXPECT_EQ(texto("LbTotalPago"), QStringLiteral("1000,00"));
            EXPECT_EQ(texto("LbValorRestante"), QStringLiteral("9999024,88"));
            dinheiro->setFocus();
            dinheiro->selectAll();
            Digita(QStringLiteral("19999999,99"));
            varredura.Examina(tela, QStringLiteral("troco"));
            EXPECT_EQ(texto("LbTotalPago"), QStringLiteral("19999999,99"));
            EXPECT_EQ(texto("LbTroco"), QStringLiteral("9999975,11"));
            for (Qt::Key tecla : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9,
                                  Qt::Key_F10, Qt::Key_F11})
                QTest::keyClick(KeyTarget(tela), tecla);
            if (tela->isVisible())
                varredura.Examina(tela, QStringLiteral("teclas"));
        });
        const std::vector<Abertura> aberturas = Aberturas();
        for (const Abertura& abertura : aberturas) {
            const int antes = varredura.vistas.size();
            pdv->activateWindow();
            Controle<QLineEdit>("EdtProduto")->setFocus();
            abertura.abre();
            EXPECT_TRUE(varredura.vistas.mid(antes).contains(abertura.Janela()))
                << abertura.dialogo.Nome() << " showed no " << abertura.Janela().toStdString() << ", but "
                << varredura.vistas.mid(antes).join(' ').toStdString();
        }
        varredura_ = nullptr;
    }

    // Each registered opening, called as its callers call it, with amounts of millions and
    // long descriptions.
    std::vector<Abertura> Aberturas()
    {
        const qint64 milhoes = 999999999;
        const QString longa = QStringLiteral("SHAMPOO ANTICASPA CONCENTRADO COM EXTRATO DE ALECRIM E MENTOL 750 ML");
        // The demo's shirt, sold in grades.
        auto produto = [] { return DmPdvFisc()->BuscaProduto(QStringLiteral("000013")); };
        namespace F = DialogosFechamento;
        namespace P = DialogosPosto;
        namespace T = DialogosTef;
        return {
            {Dialogos::InformaClienteCat52, [] { Dialogos::InformaClienteCat52.Abre(); }},
            {Dialogos::ConfereSenhaLiberacao, [] { Dialogos::ConfereSenhaLiberacao.Abre(); }},
            {Dialogos::PesquisaProduto, [] { Dialogos::PesquisaProduto.Abre(); }},
            {Dialogos::ConsultaPreco, [] { Dialogos::ConsultaPreco.Abre(); }},
            {Dialogos::PesquisaCliente, [] { Dialogos::PesquisaCliente.Abre(); }},
            {Dialogos::SelecionaGrade, [=, this] { Dialogos::SelecionaGrade.Abre(*produto()); }},
            {Dialogos::InformaSerial, [=, this] { Dialogos::InformaSerial.Abre(*produto()); }},
            {Dialogos::InformaSubsidio,
             [=, this] { Dialogos::InformaSubsidio.Abre(*produto(), QStringLiteral("01")); }},
            {Dialogos::SelecionaLotes, [=, this] { Dialogos::SelecionaLotes.Abre(*produto()); }},
            {Dialogos::Encerramento, [this] { QTest::keyClick(Controle<QLineEdit>("EdtProduto"), Qt::Key_F11); }},
            {Dialogos::FuncoesEcf, [this] { Dialogos::FuncoesEcf.Abre(pdv->Teclas()); }},
            {Dialogos::MenuFiscal, [] { Dialogos::MenuFiscal.Abre(); }},
            {Dialogos::SenhaOperador, [this] { login_(); }},
            {Dialogos::SelecionaTurno, [] { Dialogos::SelecionaTurno.Abre(); }},
            {Dialogos::SalaEspera,
             [this] {
                 bool vende = false, direto = false, contrato = false;
                 Dialogos::SalaEspera.Abre(pdv->Teclas(), vende, direto, contrato);
             }},
            {Dialogos::ImportaComandas, [] { Dialogos::ImportaComandas.Abre(); }},
            {Dialogos::ImportaPedido, [] { Dialogos::ImportaPedido.Abre(); }},
            {Dialogos::ImportaOrcamento, [] { Dialogos::ImportaOrcamento.Abre(); }},
            {Dialogos::PesquisaOrcamento, [] { Dialogos::PesquisaOrcamento.Abre(QStringLiteral("01")); }},
            {Dialogos::PesquisaPedido,
             [] { Dialogos::PesquisaPedido.Abre(QStringLiteral("01"), QStringLiteral("PV")); }},
            {Dialogos::ItensNaoBaixados,
             [=, this] {
                 Dialogos::ItensNaoBaixados.Abre(
                     {TItemNaoBaixado{longa, QStringLiteral("9.999.999,99"), QStringLiteral("000006"), 9999999.99}});
             }},
            {Dialogos::AberturaDia, [] { Dialogos::AberturaDia.Abre(); }},
            {Dialogos::InputBox,
             [] { Dialogos::InputBox.Abre(QStringLiteral("Título"), QStringLiteral("Informe o valor"), QString()); }},
            {Dialogos::GeraSintegraECF, [] { Dialogos::GeraSintegraECF.Abre(); }},
            {Dialogos::ImprimeDAVImpFiscal, [] { Dialogos::ImprimeDAVImpFiscal.Abre(); }},
            {Dialogos::RelMovimentoECFDAV, [] { Dialogos::RelMovimentoECFDAV.Abre(); }},
            {Dialogos::PreviewPrintFast,
             [=, this] {
                 // Printed through the system printer, whose page and zoom controls show too.
                 TPrintFast job;
                 job.Windows.PrintForWindows = true;
                 Dialogos::PreviewPrintFast.Abre(job);
             },
             "PFPreview"},
            {F::InformaDinheiro, [] { F::InformaDinheiro.Abre(); }},
            {F::InformaDescontoAcrescimo, [] { F::InformaDescontoAcrescimo.Abre(QStringLiteral("D"), 9999999.99, 0); }},
            // Asked only where the shop asks each sale's media.
            {F::PerguntaMidia,
             [] {
                 bool& pede = ParamsEcf()->ParaTlm.PedirMidiaPDV;
                 const bool antes = std::exchange(pede, true);
                 F::PerguntaMidia.Abre();
                 pede = antes;
             }},
            {F::InformaDadosCliente,
             [] {
                 TEncerramento encerramento;
                 F::InformaDadosCliente.Abre(encerramento, false);
             }},
            {F::OperacaoCaixa, [] { F::OperacaoCaixa.Abre(0); }},
            {F::OperacaoCaixa, [] { F::OperacaoCaixa.Abre(1); }},
            {F::CancelaItemAleatorio, [] { F::CancelaItemAleatorio.Abre(); }},
            {F::InformaValorAutenticacao, [] { F::InformaValorAutenticacao.Abre(); }},
            {F::SelecionaOpcao, [] { F::SelecionaOpcao.Abre(QStringLiteral("&Cupom"), QStringLiteral("&Nota")); }},
            {F::InformaCheques, [=] { F::InformaCheques.Abre(0, 0, milhoes); }},
            {F::InformaConvenios, [=] { F::InformaConvenios.Abre(milhoes); }},
            {F::InformaFinanciamento, [=] { F::InformaFinanciamento.Abre(milhoes); }},
            {F::InformaCreditos,
             [=] { F::InformaCreditos.Abre(QStringLiteral("01"), QStringLiteral("00000001"), milhoes, milhoes); }},
            {F::InformaCartasFrete, [=] { F::InformaCartasFrete.Abre(milhoes); }},
            {F::InformaChequesTroco, [=] { F::InformaChequesTroco.Abre(milhoes); }},
            {F::CapturaCheque, [=] { F::CapturaCheque.Abre(milhoes, nullptr); }},
            {F::InformaPosologia,
             [=, this] {
                 F::InformaPosologia.Abre(QStringLiteral("CX/DIA"), QStringLiteral("7896000001016"), longa,
                                          QStringLiteral("000006"));
             }},
            {F::PesquisaClienteEncerramento, [] { F::PesquisaClienteEncerramento.Abre(); }},
            {F::SelecionaFormaPagto, [] { F::SelecionaFormaPagto.Abre(); }},
            {F::ConsultaReceber, [] { F::ConsultaReceber.Abre(); }},
            {F::SelecionaServicosTim,
             [] {
                 TColServicosTim servicos;
                 F::SelecionaServicosTim.Abre(&servicos);
             }},
            {F::Doacoes, [] { F::Doacoes.Abre(); }},
            {F::InformaEstorno, [] { F::InformaEstorno.Abre(); }},
            {F::FuncoesAdministrativasTef, [] { F::FuncoesAdministrativasTef.Abre(); }},
            {F::CancelamentoTef, [] { F::CancelamentoTef.Abre(); }},
            {F::PagamentosDiversosTef, [] { F::PagamentosDiversosTef.Abre(); }},
            {P::ListaAbastecimentos,
             [=, this] { P::ListaAbastecimentos.Abre(QStringLiteral("01"), longa, QStringLiteral("01"), longa); }},
            {P::LancaAbastecimento, [] { P::LancaAbastecimento.Abre(); }},
            {P::LancaAfericao, [] { P::LancaAfericao.Abre(); }},
            {P::VisualizaSelecao, [] { P::VisualizaSelecao.Abre(); }},
            {P::LocalizaBico, [] { P::LocalizaBico.Abre([](const QString&) { return false; }); }},
            {P::PesquisaCheque, [] { P::PesquisaCheque.Abre(); }},
            {P::LancaDespesa, [] { P::LancaDespesa.Abre(); }},
            {P::InformaClienteContrato, [] { P::InformaClienteContrato.Abre(); }},
            {T::SolicitaDado, [=, this] { T::SolicitaDado.Abre(QStringLiteral("Valor"), longa, 0, 34, 1, 12); }},
            {T::ConsultaCheque, [] { T::ConsultaCheque.Abre(QStringLiteral("Consulta de cheque")); }},
            {T::MostraConsultaCDC, [=, this] { T::MostraConsultaCDC.Abre(longa); }},
            // A window that stays up while the library talks, not a modal one: looked at here.
            {T::JanelaMensagem,
             [=, this] {
                 auto janela = T::JanelaMensagem.Abre();
                 janela->Mostra(QStringLiteral("Mensagem"), longa);
                 for (QWidget* w : QApplication::topLevelWidgets())
                     if (w->isVisible() && w->objectName() == QLatin1String("FMensagemSiTef")) {
                         varredura_->Examina(w);
                         // Every line of the long message shows.
                         auto* texto = FindControl<QLabel>(w, QStringLiteral("Texto"));
                         EXPECT_LE(texto->heightForWidth(texto->width()), texto->height());
                     }
             },
             "FMensagemSiTef"},
        };
    }
};

} // namespace

// Every opening the program registers is opened below or named in kNaoAbertos with why.
TEST_F(TelasLegiveis, CadaDialogoRegistradoEAbertoOuDispensado)
{
    const std::vector<Abertura> aberturas = Aberturas();
    for (const TDialogoBase* dialogo : TDialogoBase::Todos()) {
        if (!dialogo->Registrado())
            continue;
        const bool aberto =
            std::any_of(aberturas.begin(), aberturas.end(), [&](const Abertura& a) { return &a.dialogo == dialogo; });
        const bool dispensado =
            std::any_of(kNaoAbertos.begin(), kNaoAbertos.end(), [&](const auto& n) { return n.first == dialogo; });
        EXPECT_TRUE(aberto != dispensado) << dialogo->Nome() << (aberto ? " both opened and excused" : " never opened");
    }
}

TEST_F(TelasLegiveis, CadaTelaECadaDialogoSemValorCortadoNemAtalhoRepetidoEmCadaTamanho)
{
    Abre();
    CupomDeMilhoes();
    std::map<QString, int> fonteItens;
    for (const QSize tamanho : kTamanhos)
        Varre(tamanho, {}, &fonteItens[QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height())]);
    // The items' text follows the screen, as the description and the total do.
    EXPECT_GT(fonteItens[QStringLiteral("1920x1080")], fonteItens[QStringLiteral("1024x768")]);
}

// The fuel station's screens and menus show buttons of their own (the fiscal menu's fuel
// reports among them), and a shop that issues the CAT 52 file one more: on the smallest
// display, with all of them shown, the same holds.
TEST_F(TelasLegiveis, NoModoPostoOsMesmosCuidados)
{
    Abre();
    CupomDeMilhoes();
    // The coupon is begun in the shop's mode; the fuel station sells only in a shift, and
    // the demo operator's is open around the test's day.
    Vende({{2, QStringLiteral("000006")}, {1, QStringLiteral("000001")}});
    sql::Consulta turno(*DmPdvFisc()->RetornaConexaoLocal(),
                        QStringLiteral("insert into mvturno (controle, codvendedor, codturno, dtmovimento, hrabertura, "
                                       "dttermino, hrtermino) values ('TELAS', :PVendedor, '01', :PInicio, '00:00:00', "
                                       ":PFim, '23:59:59')"));
    turno.DefineTexto(QStringLiteral("PVendedor"), ControlePDV()->GetOperador()->GetCodVendedor());
    turno.DefineData(QStringLiteral("PInicio"), Relogio().Hoje().addDays(-1));
    turno.DefineData(QStringLiteral("PFim"), Relogio().Hoje().addDays(1));
    turno.Executa();
    TParamTabelaEcf& ecf = ParamsEcf()->ParamEcf;
    ecf.UsaPosto = QStringLiteral("S");
    ecf.usacat52 = true;
    Varre(kTamanhos[0], QStringLiteral("posto-"));
}
