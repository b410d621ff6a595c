#pragma once
// One guard for every printer, TEF or database call that lets window messages run while it
// waits: the keys and buttons that trigger such calls are disabled and the busy token is
// held, so a second F4, F12 or Enter pressed meanwhile starts nothing. Screens ask
// OperacaoEmAndamento() before acting on a triggering key.
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <initializer_list>

#include "core/config/classProcUnic.h"

class TGuardaOperacao {
public:
    // `gatilhos`: the widgets or actions to disable (anything with an "enabled" property).
    explicit TGuardaOperacao(std::initializer_list<QObject*> gatilhos = {});
    ~TGuardaOperacao();
    TGuardaOperacao(const TGuardaOperacao&) = delete;
    TGuardaOperacao& operator=(const TGuardaOperacao&) = delete;

private:
    QList<QPointer<QObject>> desativados_;
    TGuardaProcesso token_;
};

bool OperacaoEmAndamento();
