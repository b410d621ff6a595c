#pragma once
// What a note recorded after the fact files under the operator who did it, not the one logged
// in now: the next start may run with another operator.
#include "core/controle/classControlePDV.h"
#include "core/registros/classOperador.h"

#include <utility>

// The noted operator in place of the one logged in, while it lives; nothing changes when the
// note names none.
class TOperadorAnotado {
public:
    TOperadorAnotado(const QString& codigo, const QString& usuario) : operador_(ControlePDV()->GetOperador())
    {
        if (!operador_ || codigo.isEmpty())
            return;
        antes_ = {operador_->GetCodigo(), operador_->GetNomeUsuario()};
        operador_->SetCodigo(codigo);
        operador_->SetNomeUsuario(usuario);
        trocado_ = true;
    }
    ~TOperadorAnotado()
    {
        if (!trocado_)
            return;
        operador_->SetCodigo(antes_.first);
        operador_->SetNomeUsuario(antes_.second);
    }
    TOperadorAnotado(const TOperadorAnotado&) = delete;
    TOperadorAnotado& operator=(const TOperadorAnotado&) = delete;

private:
    TOperador* operador_;
    std::pair<QString, QString> antes_;
    bool trocado_ = false;
};
