#include "core/config/SaidaForcada.h"

#include "core/config/LogPassos.h"
#include "core/config/Relogio.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/qlogging.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace {

const QString kMotivo = QStringLiteral(
    "O programa foi terminado fora do seu fim normal (uma biblioteca chamou exit, como faz a da tela quando a "
    "conexão com ela cai): ele termina agora, sem liberar nada, como numa queda de energia.");

// A text as the log (code page 1252) and standard error (the local encoding) take it.
struct Texto {
    QByteArray log;
    QByteArray tela;

    static Texto De(const QString& s) { return {plataforma::ParaCp1252Substituindo(s), s.toLocal8Bit()}; }
};

// What the handler writes is prepared while the process is whole: by the time it runs, the
// main thread's code-page converters are gone with the thread's own objects.
struct Preparado {
    std::atomic<bool> armado{false};
    std::mutex trava;      // guards what follows
    QByteArray arquivoLog; // empty while the log is off
    Texto motivo;
    Texto ultimoAviso; // Qt's last warning, the why a library gave before it ended the process
    QtMessageHandler anterior = nullptr;
};

// Made before main: the process's end destroys it after every handler.
Preparado g_saida;

void GuardaAviso(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (tipo != QtDebugMsg && tipo != QtInfoMsg) {
        Texto aviso = Texto::De(QStringLiteral(" Último aviso: ") + texto);
        const std::lock_guard trava(g_saida.trava);
        g_saida.ultimoAviso = std::move(aviso);
    }
    if (g_saida.anterior)
        g_saida.anterior(tipo, contexto, texto);
}

void Escreve(int fd, const QByteArray& dados)
{
    for (qsizetype feito = 0; feito < dados.size();) {
        const ssize_t n = ::write(fd, dados.constData() + feito, size_t(dados.size() - feito));
        if (n <= 0)
            return;
        feito += n;
    }
}

// The log's time stamp ("dd/mm/yy hh:mm:ss "), from the clock's fields: formatting a date
// as text needs Qt's calendar, gone by now.
QByteArray Quando()
{
    const QDateTime agora = Relogio().Agora();
    const QDate d = agora.date();
    const QTime t = agora.time();
    char quando[32];
    std::snprintf(quando, sizeof quando, "%02d/%02d/%02d %02d:%02d:%02d ", d.day(), d.month(), d.year() % 100, t.hour(),
                  t.minute(), t.second());
    return quando;
}

void AoSair()
{
    if (!g_saida.armado.load())
        return;
    Texto texto;
    QByteArray arquivo;
    if (g_saida.trava.try_lock()) { // a thread cut while it held the lock would only cost the warning
        texto = {g_saida.motivo.log + g_saida.ultimoAviso.log, g_saida.motivo.tela + g_saida.ultimoAviso.tela};
        arquivo = g_saida.arquivoLog;
        g_saida.trava.unlock();
    }
    const QByteArray quando = Quando();
    Escreve(STDERR_FILENO, "VorpaneECF: " + quando + texto.tela + '\n');
    if (!arquivo.isEmpty()) {
        const int fd = ::open(arquivo.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            Escreve(fd, quando + texto.log + "\r\n");
            ::close(fd);
        }
    }
    ::_exit(1);
}

// Everything AoSair uses exists before it is registered, so the end destroys it after.
void Registra()
{
    const QByteArray arquivo =
        LogAtivo() ? QFile::encodeName(plataforma::CaminhoBase(QStringLiteral("VORPANEECF.LOG"))) : QByteArray();
    (void)Relogio().Agora();
    {
        const std::lock_guard trava(g_saida.trava);
        g_saida.arquivoLog = arquivo;
        g_saida.motivo = Texto::De(kMotivo);
    }
    if (std::atexit(AoSair) != 0)
        std::fprintf(stderr, "VorpaneECF: não foi possível registrar o término forçado\n");
}

} // namespace

TGuardaSaidaForcada::TGuardaSaidaForcada()
{
    Registra();
    g_saida.anterior = qInstallMessageHandler(GuardaAviso);
    g_saida.armado = true;
}

TGuardaSaidaForcada::~TGuardaSaidaForcada()
{
    g_saida.armado = false;
    // Another handler installed since (a test's) stays in place.
    const QtMessageHandler atual = qInstallMessageHandler(g_saida.anterior);
    if (atual != GuardaAviso)
        qInstallMessageHandler(atual);
    const std::lock_guard trava(g_saida.trava);
    g_saida.ultimoAviso = {};
}

void TGuardaSaidaForcada::Rearma()
{
    Registra();
}
