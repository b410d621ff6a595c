#pragma once
// What a fiscal-printer driver test runs in: a fresh base folder holding the VorpaneECF.Ini
// the settings builder made, the settings object read from it, a fixed clock, a strict
// message script, a recorder of the sale screen's status line, a sleeper that records the
// pauses instead of waiting, and a terminate hook that counts the requests to end the
// program. Everything is put back when the context ends.
#include "BaseFolder.h"
#include "FixedClock.h"
#include "MessageScript.h"
#include "core/Mensagem.h"
#include "core/TerminoAplicacao.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <utility>
#include <vector>

class TParamsEcf;

// VorpaneECF.Ini as sections of keys, in the order they were first set.
class IniBuilder {
public:
    // The keys every driver test starts from: one shop, one till, a printer and [TEF] at
    // one copy with no pause and no blank lines.
    static IniBuilder Default();

    IniBuilder& Set(const QString& secao, const QString& chave, const QString& valor);
    IniBuilder& Set(const QString& secao, const QString& chave, int valor);
    QString Text() const;

private:
    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> secoes_;
};

class DriverContext {
public:
    explicit DriverContext(const IniBuilder& ini = IniBuilder::Default());
    ~DriverContext();
    DriverContext(const DriverContext&) = delete;
    DriverContext& operator=(const DriverContext&) = delete;

    TempBaseFolder pasta;
    FixedClockGuard relogio;
    MessageScript mensagens;

    TParamsEcf& params() const;

    // Status codes sent to the sale screen's status line, in order.
    QList<int> status;
    // Pauses asked of the sleeper, in milliseconds, in order.
    QList<int> pausas;
    std::function<void(int)> Dormidor();
    // Requests to end the program.
    int terminacoes = 0;

private:
    ReceptorStatus statusAnterior_;
    ReceptorTermino terminoAnterior_;
};
