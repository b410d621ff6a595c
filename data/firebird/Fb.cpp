/*
 * Wraps the client library: one master interface for the process, parameter buffers, attaching,
 * and the turning of a thrown status into an ErroBanco. Calls made through Status throw
 * FbException, and Erro copies the text, codes and system error out of it, so the result does not
 * depend on the exception afterwards.
 */
#include "data/firebird/Fb.h"

#include "platform/CodePage.h"

#include <ibase.h>

namespace sql::fb {

Firebird::IMaster* Master()
{
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util()
{
    return Master()->getUtilInterface();
}

ErroBanco Erro(const Firebird::FbException& e)
{
    char texto[4096];
    Util()->formatStatus(texto, sizeof texto, e.getStatus());
    const intptr_t* v = e.getStatus()->getErrors();
    QList<qint64> codigos;
    qint64 concorrente = 0;
    int erroSistema = 0;
    // Entries are read as pairs of kind and value. A number counts as the rival transaction only
    // while that is the last code read: isc_concurrent_transaction followed by the number 812 sets
    // concorrente to 812.
    for (int i = 0; v[i] != isc_arg_end; i += 2) {
        if (v[i] == isc_arg_gds)
            codigos << qint64(v[i + 1]);
        else if (v[i] == isc_arg_number && !codigos.isEmpty() && codigos.last() == isc_concurrent_transaction)
            concorrente = qint64(v[i + 1]);
        else if (v[i] == isc_arg_unix && erroSistema == 0)
            erroSistema = int(v[i + 1]);
    }
    char estado[6] = {};
    fb_sqlstate(estado, reinterpret_cast<const ISC_STATUS*>(v));
    const int sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(v)));
    // Messages name objects and key values in the attachment's code page.
    ErroBanco erro(plataforma::DeCp1252(QByteArray(texto)));
    erro.defineStatus(codigos, sqlCode, QString::fromLatin1(estado, 5));
    erro.defineTransacaoConcorrente(concorrente);
    erro.defineErroSistema(erroSistema);
    return erro;
}

// status_ is declared before xpb_, so it is already built when the builder is created through it;
// the member order must stay.
Xpb::Xpb(unsigned tipo) : xpb_(Util()->getXpbBuilder(&status_, tipo, nullptr, 0)) {}

Xpb& Xpb::tag(unsigned char t)
{
    xpb_->insertTag(&status_, t);
    return *this;
}

Xpb& Xpb::inteiro(unsigned char t, int v)
{
    xpb_->insertInt(&status_, t, v);
    return *this;
}

Xpb& Xpb::texto(unsigned char t, const QByteArray& v)
{
    xpb_->insertBytes(&status_, t, v.constData(), unsigned(v.size()));
    return *this;
}

unsigned Xpb::tamanho()
{
    return xpb_->getBufferLength(&status_);
}

const unsigned char* Xpb::dados()
{
    return xpb_->getBuffer(&status_);
}

Dono<Firebird::IAttachment> Anexa(const QByteArray& nome, Xpb& dpb, bool criar)
{
    Status st;
    const Dono<Firebird::IProvider> provedor(Master()->getDispatcher());
    const unsigned tamanho = dpb.tamanho();
    // The pointer belongs to the builder, so dpb has to stay alive and unchanged until the attach
    // returns.
    const unsigned char* dados = dpb.dados();
    return Dono<Firebird::IAttachment>(criar ? provedor->createDatabase(&st, nome.constData(), tamanho, dados)
                                             : provedor->attachDatabase(&st, nome.constData(), tamanho, dados));
}

} // namespace sql::fb
