#pragma once
// What a fiscal-printer driver test runs in: the sale environment (fresh base folder with
// the VorpaneECF.Ini the settings builder made, fixed clock, settings, sale controller with
// its item index, sale queue, fake database, the driver under test as the process's
// printer) and an empty company record, plus a strict message script, a recorder of the sale screen's status line, a
// sleeper that records the pauses instead of waiting, and a terminate hook that counts the
// requests to end the program. Everything is put back when the context ends.
#include "MessageScript.h"
#include "SaleEnvironment.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/interfaces/classZuvImp.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// VorpaneECF.Ini as sections of keys, in the order they were first set.
class IniBuilder {
public:
    // The sale environment's keys with a Bematech printer and [TEF] at one copy, no pause
    // and no blank lines.
    static IniBuilder Default();
    // "[SECTION]" and "KEY=value" lines.
    static IniBuilder FromText(const QString& texto);

    IniBuilder& Set(const QString& secao, const QString& chave, const QString& valor);
    IniBuilder& Set(const QString& secao, const QString& chave, int valor);
    QString Text() const;

private:
    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> secoes_;
};

class DriverContext {
public:
    explicit DriverContext(const IniBuilder& ini = IniBuilder::Default(), std::unique_ptr<TZuvImp> driver = nullptr);
    ~DriverContext();
    DriverContext(const DriverContext&) = delete;
    DriverContext& operator=(const DriverContext&) = delete;

    SaleEnvironment ambiente;
    TempBaseFolder& pasta = ambiente.pasta;
    MessageScript mensagens;

    TParamsEcf& params() const { return ambiente.params(); }
    TZuvImp& driver() const { return ambiente.impressora(); }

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
