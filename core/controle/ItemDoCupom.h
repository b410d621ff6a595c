#pragma once
// How the till names an item of the open coupon and the coupon itself to the operator: as the
// sale screen numbers the items, and by the number the printer gave the coupon.
#include <QtCore/QString>

// "003": item `indice` (0-based) as the sale screen numbers it.
QString NumeroItemDaFila(int indice);
// "item 003 (000010 - CANETA)": item `indice` (0-based) of the sale queue.
QString NomeItemDaFila(int indice);
// The open coupon's number as the printer tells it.
QString CupomAbertoNaImpressora();
// The items from `indice` to the queue's end, left unsold by a step that failed before the
// printer took the first of them: "O item 003 (000010 - CANETA) não foi vendido; o cupom
// 000012 continua aberto." (or "Os itens 003 a 005 não foram vendidos; ...").
QString ItensNaoVendidos(int indice);
