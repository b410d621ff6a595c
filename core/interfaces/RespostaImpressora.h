#pragma once
// What the driver says of a refused operation is the printer's answer, worded for support:
// the operator must first read what was not done, why and what to do. While one of these
// lives, the driver's own messages are collected instead of shown; the caller tells the
// operator in its words and adds them after (Anexo), or lets them be shown as they were.
#include "core/interfaces/classZuvImp.h"

#include <QtCore/QStringList>

class TRespostaImpressora {
public:
    explicit TRespostaImpressora(TZuvImp& impressora);
    // What nobody took is shown as the driver would have shown it.
    ~TRespostaImpressora();
    TRespostaImpressora(const TRespostaImpressora&) = delete;
    TRespostaImpressora& operator=(const TRespostaImpressora&) = delete;

    const QList<TMensagemImpressora>& Mensagens() const { return mensagens_; }
    // "\r\rMensagem da impressora:\r" and the collected texts, one a line; empty when the
    // driver said nothing. The texts count as told.
    QString Anexo();
    // The collected texts shown now, one message each, as the driver would have shown them
    // (inside an outer collector, handed to it).
    void Libera();
    // The collected texts dropped (logged), for a query whose answer alone matters.
    void Descarta();

private:
    TZuvImp& impressora_;
    QList<TMensagemImpressora>* anterior_;
    QList<TMensagemImpressora> mensagens_;
};
