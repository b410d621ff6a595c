#pragma once
// Strict message script for tests: every MostraMensagem call must match the next expected
// message (text or pattern, kind, buttons) and gets that expectation's answer. A message
// nobody expected fails the test and answers the cautious button ("Não", or Ok); an
// expected message that never came fails the test when the script is destroyed.
#include "core/config/Mensagem.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <deque>
#include <mutex>

// Installs a presenter for its lifetime and puts the previous one back.
class PresenterGuard {
public:
    explicit PresenterGuard(ApresentadorMensagem apresentador);
    ~PresenterGuard();
    PresenterGuard(const PresenterGuard&) = delete;
    PresenterGuard& operator=(const PresenterGuard&) = delete;

private:
    ApresentadorMensagem anterior_;
};

class MessageScript {
public:
    MessageScript();
    ~MessageScript(); // reports every expected message that was not shown

    // Exact text. The answer defaults to the one a person would give to a lone Ok.
    MessageScript& Expect(const QString& texto, int tipo, int botoes = mbOk, int resposta = mrOk);
    // Text matched anywhere by a regular expression.
    MessageScript& ExpectMatching(const QString& padrao, int tipo, int botoes = mbOk, int resposta = mrOk);

    // Reports the leftovers now and forgets them (for checks in the middle of a test).
    void VerifyAndClear();
    // Every message shown while the script was installed, as "kind: text".
    QStringList Shown() const;

private:
    struct Esperada {
        QString texto;
        QRegularExpression padrao; // used when valid and non-empty
        int tipo;
        int botoes;
        int resposta;
        QString Descricao() const;
        bool Aceita(const QString& t, int tp, int b) const;
    };

    int Apresenta(const QString& texto, int tipo, int botoes);
    void ReportaSobras();

    mutable std::mutex mutex_;
    std::deque<Esperada> esperadas_;
    QStringList mostradas_;
    PresenterGuard guarda_;
};

// The answer a careful operator gives when unsure: never "Sim".
int SafeAnswer(int botoes);
