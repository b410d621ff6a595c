#pragma once
// A cash withdrawal ("D") or a supply or day opening ("C").
#include "core/config/Propriedade.h"

class TSangriaSuprimento {
    PROPRIEDADE(QString, Usuario)
    PROPRIEDADE(QDate, Data)
    PROPRIEDADE(QString, Hora) // "hh:mm"
    PROPRIEDADE(double, Valor)
    PROPRIEDADE(QString, DebCred)
    PROPRIEDADE(QString, Motivo)
    // The operator's code; empty: the one logged in when it is stored.
    PROPRIEDADE(QString, CodOper)

public:
    const QString& GetLiberador() const { return m_Liberador; }
    // Who released it: the table keeps 10 characters.
    void SetLiberador(const QString& v) { m_Liberador = v.left(10); }

private:
    QString m_Liberador;
};
