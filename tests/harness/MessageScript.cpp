/*
 * Turns the message boxes a test provokes into a checked queue. Constructing a script installs its
 * presenter, so a MostraMensagem call lands in Apresenta, which compares it with the front
 * expectation only and returns that entry's answer. Anything else is a test failure answered by
 * SafeAnswer, so the code under test continues. Leftovers are reported on VerifyAndClear or
 * destruction, and a mutex guards both the queue and the log.
 */
#include "MessageScript.h"

#include <gtest/gtest.h>
#include <utility>

PresenterGuard::PresenterGuard(ApresentadorMensagem apresentador)
    : anterior_(DefineApresentadorMensagem(std::move(apresentador)))
{
}

PresenterGuard::~PresenterGuard()
{
    DefineApresentadorMensagem(std::move(anterior_));
}

int SafeAnswer(int botoes)
{
    return botoes == mbSimNao ? mrNao : mrOk;
}

namespace {

QString DescreveMensagem(const QString& texto, int tipo, int botoes)
{
    return QStringLiteral("[%1, buttons %2] \"%3\"").arg(TituloTipoMensagem(tipo)).arg(botoes).arg(texto);
}

} // namespace

QString MessageScript::Esperada::Descricao() const
{
    // A null text marks an expectation made by ExpectMatching, so the pattern is described
    // instead.
    if (texto.isNull())
        return QStringLiteral("[%1, buttons %2] matching /%3/")
            .arg(TituloTipoMensagem(tipo))
            .arg(botoes)
            .arg(padrao.pattern());
    return DescreveMensagem(texto, tipo, botoes);
}

bool MessageScript::Esperada::Aceita(const QString& t, int tp, int b) const
{
    if (tp != tipo || b != botoes)
        return false;
    return texto.isNull() ? padrao.match(t).hasMatch() : t == texto;
}

// The guard is declared last, so the queue and mutex exist before the presenter is installed, and
// it is destroyed before them.
MessageScript::MessageScript() : guarda_([this](const QString& t, int tp, int b) { return Apresenta(t, tp, b); }) {}

MessageScript::~MessageScript()
{
    ReportaSobras();
}

MessageScript& MessageScript::Expect(const QString& texto, int tipo, int botoes, int resposta)
{
    std::lock_guard lock(mutex_);
    // Null becomes empty because null means "use the pattern": a null text kept here would pair
    // with an empty pattern, which matches every message.
    esperadas_.push_back({texto.isNull() ? QStringLiteral("") : texto, {}, tipo, botoes, resposta});
    return *this;
}

MessageScript& MessageScript::ExpectMatching(const QString& padrao, int tipo, int botoes, int resposta)
{
    QRegularExpression re(padrao);
    EXPECT_TRUE(re.isValid()) << "invalid message pattern /" << padrao.toStdString()
                              << "/: " << re.errorString().toStdString();
    std::lock_guard lock(mutex_);
    esperadas_.push_back({QString(), re, tipo, botoes, resposta});
    return *this;
}

int MessageScript::Apresenta(const QString& texto, int tipo, int botoes)
{
    std::lock_guard lock(mutex_);
    mostradas_ << QStringLiteral("%1: %2").arg(TituloTipoMensagem(tipo), texto);
    if (!esperadas_.empty() && esperadas_.front().Aceita(texto, tipo, botoes)) {
        const int resposta = esperadas_.front().resposta;
        esperadas_.pop_front();
        return resposta;
    }
    // On a mismatch the front entry stays queued, so it can still match later or be reported as
    // never shown.
    const QString proxima = esperadas_.empty() ? QStringLiteral("no more messages") : esperadas_.front().Descricao();
    ADD_FAILURE() << "unexpected message " << DescreveMensagem(texto, tipo, botoes).toStdString()
                  << "\n  expected: " << proxima.toStdString();
    return SafeAnswer(botoes);
}

void MessageScript::ReportaSobras()
{
    std::lock_guard lock(mutex_);
    for (const auto& e : esperadas_)
        ADD_FAILURE() << "expected message never shown: " << e.Descricao().toStdString();
    // Clearing keeps the destructor from reporting the same leftovers again after VerifyAndClear.
    esperadas_.clear();
}

void MessageScript::VerifyAndClear()
{
    ReportaSobras();
}

QStringList MessageScript::Shown() const
{
    std::lock_guard lock(mutex_);
    return mostradas_;
}
