#pragma once
// The texts the Sweda printer answers in a refusal, in the order they are compared, each
// with the explanation the operator sees. Three rows show another row's explanation; two
// rows are handled by the driver beyond their message.
#include <QtCore/QString>
#include <cstddef>

enum class TAcaoTextoSweda {
    Mensagem,      // the explanation, and the command failed
    Totaliza,      // the coupon has no payment yet: the operator is asked for a cash amount
    CancelaAberto, // a coupon is still open: it is cancelled
};

struct TTextoSweda {
    const char* impressora;
    const char* explicacao; // null: that of the row named by `mesmaDe`
    const char* mesmaDe;
    TAcaoTextoSweda acao = TAcaoTextoSweda::Mensagem;
};

inline constexpr std::size_t kNumTextosSweda = 114;
extern const TTextoSweda kTextosSweda[kNumTextosSweda];

// The row whose printer text equals `texto`; null when none does.
const TTextoSweda* ProcuraTextoSweda(const QString& texto);
QString ExplicacaoSweda(const TTextoSweda& linha);
