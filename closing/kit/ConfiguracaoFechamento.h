#pragma once
// The closing's settings as the screen and its dialogs use them, read once per closing.
// EncerramentoRapido other than "S" counts as "N": a stray value must not leave panels
// that focus amount fields nobody can type into.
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

    static ConfiguracaoFechamento De(const TParamsEcf& params);
};
