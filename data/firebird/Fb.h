#pragma once
// What every part of the layer needs of the Firebird client: the master interface,
// a status that throws, and the translation of its errors into ErroBanco.
#include "data/firebird/Dono.h"
#include "data/firebird/ErroBanco.h"

#include <firebird/Interface.h>

namespace sql::fb {

// The SQL dialect of every attachment and statement: the back office's shared database is
// dialect 1.
constexpr unsigned kDialeto = 1;
// Blobs are read and written in pieces of at most this many bytes.
constexpr unsigned kSegmento = 32768;

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A throwing status per operation, with a status object of its own.
class Status {
public:
    Status() : status_(Master()->getStatus()), wrapper_(status_.get()) {}
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Dono<Firebird::IStatus> status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

// The database's text, the codes, SQLCODE, SQLSTATE and category of a failed call.
ErroBanco Erro(const Firebird::FbException& e);

// Parameter buffers (DPB, TPB, BPB) built and disposed in one place.
class Xpb {
public:
    explicit Xpb(unsigned tipo);
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;
    Xpb& tag(unsigned char t);
    Xpb& inteiro(unsigned char t, int v);
    Xpb& texto(unsigned char t, const QByteArray& v);
    unsigned tamanho();
    const unsigned char* dados();

private:
    Status status_;
    Dono<Firebird::IXpbBuilder> xpb_;
};

// An attachment to the database of that name (UTF-8), a new one when criar, through the
// client's dispatcher. Raises FbException.
Dono<Firebird::IAttachment> Anexa(const QByteArray& nome, Xpb& dpb, bool criar = false);

} // namespace sql::fb
