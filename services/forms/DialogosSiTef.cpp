/*
 * Connects the TEF openings to their dialogs and supplies the window that shows the library's
 * messages. The request, cheque and message handlers pass the caller's data to a dialog built for
 * that call, while the menu functions simply run theirs. The message window is different: its
 * opening hands over an object that the caller keeps and updates through Mostra.
 */
#include "services/forms/DialogosSiTef.h"

#include "closing/kit/DialogosTefMenu.h"
#include "services/DialogosTef.h"
#include "services/forms/AdminTef.h"
#include "services/forms/CancTef.h"
#include "services/forms/InfConsultaCdc.h"
#include "services/forms/InfConsultaChequeTef.h"
#include "services/forms/InfTefDedicado.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Borderless, on top, a raised panel holding the library's text in large bold type.
class TJanelaSiTef : public IJanelaSiTef {
public:
    // The window has no parent, so no other widget deletes it; the destructor below has to.
    TJanelaSiTef() : janela_(new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint))
    {
        janela_->setObjectName(QStringLiteral("FMensagemSiTef"));
        auto* painel = new QFrame(janela_);
        painel->setObjectName(QStringLiteral("Painel"));
        painel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        painel->setLineWidth(5);
        painel->setStyleSheet(QStringLiteral("#Painel { background-color: #9AA9C8; }"));
        texto_ = new QLabel(painel);
        texto_->setObjectName(QStringLiteral("Texto"));
        texto_->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
        // The library's longer messages break into lines instead of running off the display.
        texto_->setWordWrap(true);
        auto* dentro = new QVBoxLayout(painel);
        dentro->setContentsMargins(20, 30, 20, 30);
        dentro->addWidget(texto_);
        auto* fora = new QVBoxLayout(janela_);
        fora->setContentsMargins(0, 0, 0, 0);
        fora->addWidget(painel);
    }
    ~TJanelaSiTef() override
    {
        // The QPointer turns null if Qt has already destroyed the window, which avoids a second
        // deletion. deleteLater leaves the deletion to the event loop, so events still being
        // handled do not meet a dead widget.
        if (janela_)
            janela_->deleteLater();
    }
    // Can be called repeatedly on the same window: each call replaces the text, then measures and
    // centres it again. The size must be settled before the move, because the centring uses it.
    void Mostra(const QString& titulo, const QString& texto) override
    {
        janela_->setWindowTitle(titulo);
        texto_->setText(texto);
        const QScreen* tela = QGuiApplication::primaryScreen();
        // The limit has to be in place before adjustSize, or a long text could make the window
        // wider than the screen.
        if (tela)
            janela_->setMaximumWidth(tela->availableGeometry().width());
        janela_->adjustSize();
        // A wrapped text needs the height of its lines at the width it was given.
        if (janela_->hasHeightForWidth())
            janela_->resize(janela_->width(), janela_->heightForWidth(janela_->width()));
        // Subtracting the window's own centre gives its top left corner: on a free area of 1920 x
        // 1040 at the origin, a 400 x 100 window goes to (959 - 199, 519 - 49) = (760, 470).
        if (tela)
            janela_->move(tela->availableGeometry().center() - janela_->rect().center());
        janela_->show();
        janela_->raise();
        // Lets the window paint now, even if the caller goes on working without returning to the
        // event loop. Other pending events are also delivered here.
        QCoreApplication::processEvents();
    }

private:
    QPointer<QWidget> janela_;
    // Belongs to the panel and so dies with the window.
    QLabel* texto_;
};

} // namespace

void RegistraDialogosSiTef()
{
    DialogosTef::SolicitaDado.Registra(
        [](const QString& titulo, const QString& texto, int tipo, int comando, int minimo, int maximo) {
            TFInfTefDedicado dialogo;
            return dialogo.Solicita({titulo, texto, tipo, comando, minimo, maximo});
        });
    DialogosTef::ConsultaCheque.Registra([](const QString& titulo) {
        TFInfConsultaChequeTEF dialogo;
        return dialogo.Solicita(titulo);
    });
    DialogosTef::MostraConsultaCDC.Registra([](const QString& texto) {
        TFInfConsultaCDC dialogo;
        dialogo.Mostra(texto);
    });
    // For this and the next two openings the result of exec is dropped, so the caller learns
    // nothing about how the dialog ended.
    DialogosFechamento::FuncoesAdministrativasTef.Registra([] {
        TFAdminTEF dialogo;
        dialogo.exec();
    });
    DialogosFechamento::CancelamentoTef.Registra([] {
        TFCancTEF dialogo;
        dialogo.exec();
    });
    DialogosFechamento::PagamentosDiversosTef.Registra([] {
        TFPagamentosTEF dialogo;
        dialogo.exec();
    });
    // The caller owns the returned object, and the window goes away when that object is destroyed.
    DialogosTef::JanelaMensagem.Registra(
        []() -> std::unique_ptr<IJanelaSiTef> { return std::make_unique<TJanelaSiTef>(); });
}
