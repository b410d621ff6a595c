/*
 * Linear searches over the station's lists that return the first match, with null or -1 for none.
 */
#include "core/registros/LocalizaPosto.h"

#include "core/registros/classAbastecimento.h"
#include "core/registros/classBico.h"

TBico* LocalizaBico(const TColBicos& bicos, const QString& codBico, const QString& codEmpresa)
{
    if (codBico.isEmpty())
        return nullptr;
    // Company and code must both match; a nozzle with the same code in another company is passed
    // over.
    return bicos.Primeiro([&](const TBico& b) { return b.GetCodEmpresa() == codEmpresa && b.GetCodBico() == codBico; });
}

int IndiceDe(const TColAbastecimento& lista, const QString& codBico, const QString& hora, const QDateTime& data)
{
    for (int i = 0; i < lista.Count(); ++i) {
        const TAbastecimento& a = *lista.GetItem(i);
        if (a.GetData() == data && a.GetCodBico() == codBico && a.GetHora() == hora)
            return i;
    }
    // Contem relies on this being negative, as 0 is a valid position.
    return -1;
}

bool Contem(const TColAbastecimento& lista, const QString& codBico, const QString& hora, const QDateTime& data)
{
    return IndiceDe(lista, codBico, hora, data) >= 0;
}
