#include "fabricas/forms/ProgramaVorpane.h"

#include "closing/historico/forms/HistoricoCliFrame.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/SaidaForcada.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/forms/FormMessage.h"
#include "core/tela/forms/DialogosVenda.h"
#include "core/tela/forms/InformaClienteCat52.h"
#include "core/tela/forms/PdvFisc.h"
#include "fabricas/Fabricas.h"
#include "fabricas/forms/DialogosFechamento.h"
#include "fabricas/forms/MostraInteg.h"
#include "fiscal/forms/GeraVendasPeriodo.h"
#include "fiscal/forms/ListaArquivosDAV.h"
#include "fiscal/forms/MenuFiscal.h"
#include "fuel/forms/DialogosCombustivel.h"
#include "fuel/forms/PdvFiscPosto.h"
#include "platform/SingleInstance.h"
#include "services/forms/CancelamentoNovartis.h"
#include "services/forms/ConsultaChequeCDL.h"
#include "services/forms/DialogosFarmaciaPopular.h"
#include "services/forms/DialogosOperadora.h"
#include "services/forms/DialogosSiTef.h"
#include "services/forms/JanelaMensagemTef.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <memory>

namespace {

// A second till on the same base folder would share its files and database.
bool InstanciaLivre(plataforma::InstanciaUnica& trava)
{
    try {
        if (trava.Adquire())
            return true;
        MostraMensagem(QStringLiteral("Programa já foi iniciado. Somente uma sessão é permitida."), mtAlerta);
    } catch (const plataforma::ErroInstancia& e) {
        MostraMensagem(QString::fromUtf8(e.what()), mtErro);
    }
    return false;
}

// Before the main loop runs a quit is ignored, so a request to end during the start-up (a
// SIGTERM while its message is on screen) must end the loop of that message itself.
// The quit is queued on an object of the start-up's own: one still pending when the start-up
// ends (it failed before any loop ran it) goes with that object, instead of ending the
// next loop the process runs (a later window's, or a test's).
bool CriaTela(TFPdvFisc& pdv)
{
    QObject inicio;
    ReceptorTermino anterior = DefineReceptorTermino([&inicio] {
        QMetaObject::invokeMethod(
            &inicio, [] { QCoreApplication::exit(TerminoPorFalha() ? 1 : 0); }, Qt::QueuedConnection);
    });
    if (anterior) // a receiver of its own (a test) keeps its say
        DefineReceptorTermino(anterior);
    const bool criada = pdv.FormCreate();
    DefineReceptorTermino(std::move(anterior));
    return criada;
}

int Executa(TGuardaSaidaForcada& guarda)
{
    auto pdv = std::make_unique<TFPdvFisc>();
    if (!CriaTela(*pdv))
        return 1;
    if (TerminoSolicitado())
        return TerminoPorFalha() ? 1 : 0;
    // The start-up attached the database and loaded the printer's library.
    guarda.Rearma();
    // The till's main window: the whole display it starts on. Without a window manager
    // nothing applies the full-screen state, so the window takes the screen's size itself.
    if (const QScreen* tela = pdv->screen())
        pdv->setGeometry(tela->geometry());
    pdv->showFullScreen();
    const int resultado = QApplication::exec();
    pdv->Encerra();
    // A finished task (the Z reduction) ends the program as orderly as the operator's own exit.
    return TerminoPorFalha() ? 1 : resultado;
}

} // namespace

void RegistraDialogosPrograma()
{
    RegistraFabricas();
    RegistraDialogosFechamento();
    RegistraInformaClienteCat52();
    RegistraDialogosVenda();
    RegistraJanelaMensagemTef();
    RegistraDialogosSiTef();
    RegistraDialogosPosto();
    RegistraDialogosFiscais();
    RegistraDialogosCDL();
    RegistraDialogosFarmaciaPopular();
    RegistraHistoricoCli();
    RegistraDialogosDAV();
    RegistraMostraInteg();
    RegistraDialogosOperadora();
    RegistraDialogosNovartis();
    RegistraDialogosCombustivel();
    RegistraVendasPeriodo();
}

int ExecutaPrograma()
{
    QApplication::setApplicationName(QStringLiteral("Vorpane_CP"));
    RegistraDialogosPrograma();
    plataforma::InstanciaUnica trava;
    if (!InstanciaLivre(trava))
        return 1;
    // The program's title is the sale screen's own caption: an application display name
    // would be appended by Qt to every dialog's caption ("Finalizando Venda. — ...").
    // Until the context is freed, a library's exit() (the display lost) must not free it.
    TGuardaSaidaForcada guarda;
    const int resultado = Executa(guarda);
    Contexto().Libera();
    // The loop is over: a quit still queued (the window closing after it) has nothing left
    // to end and would only end the next loop of a process that goes on.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    return resultado;
}
