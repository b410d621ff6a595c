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
    // The job's number, or 0 when the queue refused it.
    virtual int ImprimeArquivo(const QString& fila, const QString& arquivo, const QString& titulo,
                               const Opcoes& opcoes) = 0;
    virtual QString UltimoErro() = 0;
};

// The library itself.
TCups& CupsSistema();

// Sends the spool file to the default queue as one raw job; False (the reason in the log)
// without a default queue or when the queue refuses the job.
bool EnviaFilaCups(TCups& cups, const QString& arquivoSpool);
