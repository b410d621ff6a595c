#pragma once
// A value bound to a statement parameter. Firebird converts it to the parameter's
// declared type (a "dd.mm.yyyy" text to a date, a double to a scaled NUMERIC).
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace sql {

struct Valor {
    enum class Tipo { NaoDefinido, Nulo, Texto, Data, DataHora, Double, Inteiro, BlobTexto, BlobBinario };

    Tipo tipo = Tipo::NaoDefinido;
    QString texto;
    QByteArray bytes;
    QDateTime dataHora; // a date is held at 00:00
    double real = 0;
    qint64 inteiro = 0;
    bool secreto = false; // never shown in errors or logs

    // For the log and error detail: secret values are masked.
    QString ParaLog() const;
};

} // namespace sql
