#pragma once
// A document the printer holds open outside a coupon (a linked voucher, a management report,
// a non-fiscal receipt) makes it refuse every coupon, every other document and the Z until it
// is ended: a refused print or a stop can leave one behind. It is ended at the start, after a
// refused print and, while one the printer would not end is known, before the next coupon
// opens; the operator is told of one that stays open and of what ends it.

// Ends what the printer holds open. False, the operator told, when one stays open.
bool EncerraDocumentoPendente();

// Before a coupon opens: a document left open that could not be ended is tried once more,
// without a word unless it still stays open.
void ConfereDocumentoPendente();
