#pragma once
// The Farmácia Popular reversal dialog's coupon check without its widgets.
#include <QtCore/QString>
#include <optional>

struct FalhaCupomEstorno {
    QString mensagem;
    int tipo;
    bool esvazia; // the box is emptied
};

// The typed number trimmed and zero-filled to 6 (written back into `cupom`), then looked
// up: it must name a coupon of this till and company that was not cancelled.
std::optional<FalhaCupomEstorno> VerificaCupomEstorno(QString& cupom);
