#pragma once
// What every part of the layer needs of the Firebird client: the master interface,
// a status that throws, and the translation of its errors into ErroBanco.
#include "data/sql/ErroBanco.h"

#include <firebird/Interface.h>

namespace sql::fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A throwing status of its own per operation: statuses are not shared between threads.
class Status {
public:
    Status() : status_(Master()->getStatus()), wrapper_(status_) {}
    ~Status() { status_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

// The database's text, the codes, SQLCODE, SQLSTATE and category of a failed call.
ErroBanco Erro(const Firebird::FbException& e);

// Parameter buffers (DPB, TPB, BPB) built and disposed in one place.
class Xpb {
public:
    explicit Xpb(unsigned tipo);
    ~Xpb();
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;
    Xpb& tag(unsigned char t);
    Xpb& inteiro(unsigned char t, int v);
    Xpb& texto(unsigned char t, const QByteArray& v);
    unsigned tamanho();
    const unsigned char* dados();

private:
    Status status_;
    Firebird::IXpbBuilder* xpb_;
};

} // namespace sql::fb
