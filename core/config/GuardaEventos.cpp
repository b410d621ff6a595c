#include "core/config/GuardaEventos.h"

#include "core/config/ErroComCausa.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"

#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>

namespace {

RecuperacaoEventos& recuperacaoAtual()
{
    static RecuperacaoEventos r;
    return r;
}

// A failure inside the handling itself (the way back, the message's own loop) is not
// handled again there, which could loop forever: a key typed ahead and handled in that loop
// (refused at once by the same cause) is told once the message is answered, each text once.
int tratando = 0;
QStringList pendentes;
constexpr int kMaximoPendentes = 10;

QString Texto(std::exception_ptr excecao)
{
    try {
        std::rethrow_exception(excecao);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

// A failure that names its own cause (a lost database connection) was foreseen in kind: the
// operator reads the cause, not that nothing foresaw it.
bool CausaConhecida(std::exception_ptr excecao)
{
    try {
        std::rethrow_exception(excecao);
    } catch (const ErroComCausa& e) {
        return e.CausaConhecida();
    } catch (...) {
        return false;
    }
}

void Registra(const QString& texto)
{
    qWarning().noquote() << texto;
    EscreveLog(texto);
}

} // namespace

RecuperacaoEventos DefineRecuperacaoEventos(RecuperacaoEventos recuperacao)
{
    return std::exchange(recuperacaoAtual(), std::move(recuperacao));
}

void TrataExcecaoNaoPrevista(std::exception_ptr excecao)
{
    const QString texto = Texto(excecao);
    Registra(QStringLiteral("Erro não tratado: ") + texto);
    const QString mensagem =
        CausaConhecida(excecao)
            ? texto
            : QStringLiteral("Ocorreu um erro não previsto; a operação em andamento foi abandonada.\r") + texto;
    if (tratando > 0) {
        if (!pendentes.contains(mensagem))
            pendentes << mensagem;
        return;
    }
    ++tratando;
    try {
        // The screen is put back first, so keys typed once the message is answered find
        // a clean entry rather than the remains of the abandoned item.
        if (const RecuperacaoEventos recuperacao = recuperacaoAtual())
            recuperacao();
    } catch (...) {
        Registra(QStringLiteral("Erro não tratado ao retomar a tela: ") + Texto(std::current_exception()));
    }
    QStringList ditas;
    for (QString proxima = mensagem; !proxima.isNull();
         proxima = pendentes.isEmpty() ? QString() : pendentes.takeFirst()) {
        // Logged as it came; a loop that fails on and on is not told without end.
        if (ditas.contains(proxima) || ditas.size() > kMaximoPendentes)
            continue;
        ditas << proxima;
        try {
            MostraMensagem(proxima, mtErro);
        } catch (...) {
            Registra(QStringLiteral("Erro não tratado ao mostrar a mensagem: ") + Texto(std::current_exception()));
        }
    }
    --tratando;
}
