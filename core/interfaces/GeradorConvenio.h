#pragma once
// What the Convênio 57/95 file writer asks of the database: one month's record buffers
// and the company fields. Only an SQL back end can gather them; the table-file back end
// has no generator at all, so the writer refuses the run before anything is touched.
// Progress goes out through a port the calling dialog implements: the generator never
// handles window events itself, so nothing can start it a second time mid-run.
#include "core/registros/RegistrosConvenio.h"

#include <QtCore/QDate>
#include <QtCore/QString>

namespace convenio {

class TProgressoConvenio {
public:
    virtual ~TProgressoConvenio() = default;
    // Panel 0 names the step, panel 1 counts its rows ("n/max") or is empty.
    virtual void Painel(int painel, const QString& texto) = 0;
    virtual void Medidor(int posicao, int maximo, bool visivel) = 0;
};

// A port that shows nothing, for runs nobody watches.
class TProgressoMudo : public TProgressoConvenio {
public:
    void Painel(int, const QString&) override {}
    void Medidor(int, int, bool) override {}
};

// The row count of a step on panel 1 and the gauge.
inline void Avanca(TProgressoConvenio& progresso, int posicao, int maximo)
{
    progresso.Medidor(posicao, maximo, true);
    progresso.Painel(1, QStringLiteral("%1/%2").arg(posicao).arg(maximo));
}

// The company row as the file's records 10, 11 and 90 use it.
struct EmpresaConvenio {
    QString cnpj;                                                 // Z(14)
    QString inscricao;                                            // X(14)
    QString razaoSocial;                                          // X(35)
    QString cidade;                                               // X(30)
    QString estado;                                               // X(2)
    QString endereco, numero, complemento, bairro, cep, telefone; // as read
};

class TGeradorConvenio {
public:
    virtual ~TGeradorConvenio() = default;
    // Fills the buffers for the period; raises on any failure of the database.
    virtual void GeraRegistros(const QDate& inicio, const QDate& fim, TProgressoConvenio& progresso) = 0;
    virtual TRegistrosConvenio& Registros() = 0;
    virtual const EmpresaConvenio& Empresa() const = 0;
};

} // namespace convenio
