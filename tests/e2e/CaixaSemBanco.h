#pragma once
// The cash documents of a day typed while the till's database fails, and the day closed once
// it is back: shared by the server's scene (the server's process killed) and the embedded
// database's (its file made unwritable). The paper comes out at once; the rows follow when the
// database takes writes again, and the day's register file and the withdrawal book must then
// agree with the printer's Z.
#include "CaixaTeclas.h"

#include <functional>

namespace e2e {

// From the functions menu, opened while the database answers: `falha` fails it, then a supply
// of 10,00, a withdrawal of 5,00 and the day opening of 20,00 are typed, each answered by the
// database's failure (`causa`, a pattern of its reason) and left for later; `volta` brings the
// database back before the menu closes. Nothing of them is in the database then (`banco`, a
// connection of the test's own made once the database is back).
void DocumentosDeCaixaSemBanco(CaixaTeclas& caixa, const QString& causa, const std::function<void()>& falha,
                               const std::function<void()>& volta, const std::function<TConexaoSql&()>& banco);

// The message of the three documents above recorded at last, whoever recorded them.
extern const QString kDocumentosGravados;

// A coupon sold (the till records what the cash documents left as it ends, and says so), then
// the Z: its register file lists every document the printer issued that day besides coupons
// and readings, once, and the withdrawals and supplies recorded add up to the Z's.
void VendaEZConferidas(CaixaTeclas& caixa, TConexaoSql& banco);

} // namespace e2e
