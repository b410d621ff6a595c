#pragma once
// The closing's settings as the screen and its dialogs use them, read once per closing.
// EncerramentoRapido other than "S" counts as "N": a stray value must not leave panels
// that focus amount fields nobody can type into.
#include <QtCore/QtGlobal>
#include <limits>

class TParamsEcf;

enum class CreditoTrocoCheque {
    Nenhum,   // the excess stays change
    Sempre,   // "C": the excess becomes customer credit at once
    Pergunta, // "P": the operator is asked
};

struct ConfiguracaoFechamento {
    bool encerramentoRapido = false;
    bool usaPosto = false;
    bool bloqueiaClienteBloqueado = false; // LibClieBloqueado "N"
    bool trocoChequeSempre = false;        // PermiteTrocoCheque "S" or "T"
    CreditoTrocoCheque creditoTrocoCheque = CreditoTrocoCheque::Nenhum;
    // Cents the fiscal printer's payment field holds: a larger payment would be refused by
    // the printer (or cut) when the coupon is already being closed.
    qint64 maiorPagamento = std::numeric_limits<qint64>::max();

    // The settings, and the installed printer's payment field.
    static ConfiguracaoFechamento De(const TParamsEcf& params);
};
