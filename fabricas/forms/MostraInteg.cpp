/*
 * Shows a modal progress window while TIntegracaoTrabalho uploads the data, and turns its result
 * into the dialog's result. Showing the window starts a one-shot timer, whose timeout starts the
 * work; the worker's signals then feed the messages, the bar and the closing. Until the worker
 * reports that it has finished, the requests to close are refused. The wait cursor and the status
 * message set at the start are put back at the end.
 */
#include "fabricas/forms/MostraInteg.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/forms/Nomeado.h"
#include "core/controle/Dialogos.h"
#include "core/tela/forms/AnimacaoLogo.h"
#include "data/integracao/IntegracaoTrabalho.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QMovie>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kStatusAtualizando = 25;
constexpr int kStatusLivre = 1;

} // namespace

TFMostraInteg::TFMostraInteg(const TDmIntegracao::Ligacoes& ligacoes, QWidget* pai)
    : QDialog(pai), trabalho_(new TIntegracaoTrabalho(ligacoes, this))
{
    setObjectName(QStringLiteral("FMostraInteg"));
    setWindowTitle(QStringLiteral("Integração"));
    setModal(true);
    setMinimumWidth(320);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* animacao = Nomeado(new QLabel(this), "AnimeZuv");
    animacao->setAlignment(Qt::AlignCenter);
    QMovie* filme = CriaAnimacaoLogo(animacao);
    animacao->setMovie(filme);
    filme->start();
    LblAguarde = Nomeado(new QLabel(QStringLiteral("Aguarde..."), this), "LblAguarde");
    LblIntegracao = Nomeado(new QLabel(QStringLiteral("Realizando integração"), this), "LblIntegracao");
    for (QLabel* l : {LblAguarde, LblIntegracao})
        l->setAlignment(Qt::AlignCenter);
    Barra = Nomeado(new QProgressBar(this), "Barra");
    // A range of 0 to 0 makes Qt draw a busy indicator, shown until the first progress signal
    // brings a real maximum.
    Barra->setRange(0, 0);
    for (QWidget* w : {static_cast<QWidget*>(animacao), static_cast<QWidget*>(LblAguarde),
                       static_cast<QWidget*>(LblIntegracao), static_cast<QWidget*>(Barra)})
        layout->addWidget(w);
    Timer1 = Nomeado(new QTimer(this), "Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFMostraInteg::Inicia);
    // Passing this as context runs the lambda in the window's thread and drops the connection when
    // the window is destroyed.
    connect(trabalho_, &TIntegracaoTrabalho::Mensagem, this,
            [](const QString& texto, int tipo) { MostraMensagem(texto, tipo); });
    connect(trabalho_, &TIntegracaoTrabalho::Progresso, this, &TFMostraInteg::MostraProgresso);
    connect(trabalho_, &TIntegracaoTrabalho::Terminou, this, &TFMostraInteg::Termina);
}

TFMostraInteg::~TFMostraInteg()
{
    // Covers a window destroyed before Termina ran. Override cursors form a stack in QApplication,
    // so each set needs exactly one restore; cursorEspera_ keeps this from popping a second time.
    if (cursorEspera_)
        QApplication::restoreOverrideCursor();
}

void TFMostraInteg::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A window can receive more than one show event; a running or finished upload must not be
    // started again.
    if (!trabalho_->EmAndamento() && !trabalho_->Terminado())
        Timer1->start();
}

void TFMostraInteg::Inicia()
{
    Timer1->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorEspera_ = true;
    MensagemStatus(kStatusAtualizando);
    trabalho_->Inicia();
}

void TFMostraInteg::MostraProgresso(int posicao, int maximo, const QString& dica)
{
    Barra->setRange(0, maximo);
    Barra->setValue(posicao);
    Barra->setToolTip(dica);
}

void TFMostraInteg::Termina(bool sucesso)
{
    MensagemStatus(kStatusLivre);
    if (cursorEspera_) {
        QApplication::restoreOverrideCursor();
        cursorEspera_ = false;
    }
    // done() is called directly because reject() is overridden here and may refuse; the result is
    // Accepted only when the upload succeeded.
    done(sucesso ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the window's close would leave the upload running behind a closed window.
void TFMostraInteg::reject()
{
    if (trabalho_->Terminado())
        QDialog::reject();
}

void TFMostraInteg::closeEvent(QCloseEvent* evento)
{
    // The same test as in reject(). It also refuses during the second before the upload starts,
    // since the work is not finished then either.
    if (!trabalho_->Terminado())
        evento->ignore();
    else
        QDialog::closeEvent(evento);
}

void RegistraMostraInteg()
{
    // The window and its connections are built at each call, so the settings must be loaded by
    // then, not at registration. exec() blocks until the window closes.
    Dialogos::MostraIntegracao.Registra([] {
        TFMostraInteg janela(TDmIntegracao::DasConfiguracoes(*ParamsEcf()));
        return janela.exec() == QDialog::Accepted;
    });
}
