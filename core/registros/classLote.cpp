#include "core/registros/classLote.h"

double TColLotes::TotalBaixado() const
{
    return Soma([](const TLote& l) { return l.GetQtdeBaixada(); });
}

QString TColLotes::TextoLotes() const
{
    if (Vazia())
        return {};
    QString texto = QStringLiteral("Lote(s): ");
    for (const auto& lote : *this)
        if (lote->GetQtdeBaixada() != 0)
            texto += lote->GetCodLote() + QStringLiteral(", ");
    // Drops the last ", " - or, with no lot taken, the ": " of the heading.
    texto.chop(2);
    return texto;
}
