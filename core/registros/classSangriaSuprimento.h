#pragma once
// A cash withdrawal ("D") or a supply or day opening ("C").
#include "core/config/Propriedade.h"

#include <QtCore/QString>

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

// The "hh:mm" of a time as a document's row holds it ("hh:mm:ss"): the minute under which a
// withdrawal or supply and its printed document are both kept, which tells whose till it was.
// Empty when the text holds no hour and minute.
inline QString MinutoDoDocumento(const QString& hora)
{
    QString digitos;
    for (const QChar c : hora)
        if (c.isDigit())
            digitos += c;
    return digitos.size() < 4 ? QString() : digitos.left(2) + u':' + digitos.mid(2, 2);
}
