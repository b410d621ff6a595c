#include "core/config/GuardaEventos.h"

#include "core/config/ErroComCausa.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

#include <utility>

namespace {

RecuperacaoEventos& recuperacaoAtual()
{
    static RecuperacaoEventos r;
    return r;
}

// A failure inside the handling itself (the way back, the message's own loop) is only
// logged: handling it again could loop forever.
int tratando = 0;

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
    if (tratando > 0)
        return;
    ++tratando;
    try {
        // The screen is put back first, so keys typed once the message is answered find
        // a clean entry rather than the remains of the abandoned item.
        if (const RecuperacaoEventos recuperacao = recuperacaoAtual())
            recuperacao();
    } catch (...) {
        Registra(QStringLiteral("Erro não tratado ao retomar a tela: ") + Texto(std::current_exception()));
    }
    try {
        MostraMensagem(CausaConhecida(excecao)
                           ? texto
                           : QStringLiteral("Ocorreu um erro não previsto; a operação em andamento foi abandonada.\r")
                                 + texto,
                       mtErro);
    } catch (...) {
        Registra(QStringLiteral("Erro não tratado ao mostrar a mensagem: ") + Texto(std::current_exception()));
    }
    --tratando;
}
