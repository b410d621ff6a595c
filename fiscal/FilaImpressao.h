#pragma once
// The system's default print queue (CUPS) as the text reports use it: the spool's bytes sent
// unfiltered, as a raw job, so the printer codes reach the printer as written. The calls into
// libcups sit behind TCups so the tests see the queue, the options and the bytes of a job.
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

class TCups {
public:
    using Opcoes = QList<QPair<QString, QString>>;
    virtual ~TCups() = default;
    // The default destination's name; empty when there is none.
    virtual QString FilaPadrao() = 0;
    // The device a queue prints on, as the print system names it ("parallel:/dev/lp0",
    // "socket://10.0.0.9:9100"); empty when unknown.
    virtual QString DispositivoFila(const QString& fila) = 0;
    // The job's number, or 0 when the queue refused it.
    virtual int ImprimeArquivo(const QString& fila, const QString& arquivo, const QString& titulo,
                               const Opcoes& opcoes) = 0;
    virtual QString UltimoErro() = 0;
};

// The library itself.
TCups& CupsSistema();

// The port of the default printer as a report reaches it: the device itself when the queue
// prints on a local port or file (the job is written straight to it, as to a port the
// caller names), else the queue, which takes the job raw (a network or USB printer has no
// port to open). Both empty when there is no default printer.
struct TPortaPadrao {
    QString dispositivo;
    QString fila;
};
TPortaPadrao PortaPadrao(TCups& cups);

// The local path a device name stands for ("parallel:/dev/lp0", "serial:/dev/ttyS0?baud=9600",
// "file:/tmp/x", "file:///tmp/x"); empty for a device that is not a local port or file.
QString DispositivoLocal(const QString& dispositivo);

// Sends the spool file to the queue as one raw job; False (the reason in the log) when the
// queue refuses it.
bool EnviaFilaCups(TCups& cups, const QString& fila, const QString& arquivoSpool);
