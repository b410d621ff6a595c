#pragma once
// The rows the back office keeps in its tables but the till must not offer.
#include <QtCore/QStringList>

#include "data/dbf/CursorDbf.h"

// Paramet.NListGrPro: two-character group codes at positions 1, 4, 7... (one separator
// between codes, whatever it is).
QStringList GruposOcultos(const QString& nListGrPro);
// Hides the products of those groups.
dbf::CursorDbf::Filtro FiltroGruposProduto(const QStringList& grupos);
// Only the card administrators of brands 1, 2 and 3.
dbf::CursorDbf::Filtro FiltroBandeirasCartao();
