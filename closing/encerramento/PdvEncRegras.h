#pragma once
// The closing screen's rules that need no widget: what each key does, what "F2-Limpar"
// empties, which payments of the closing record are dropped when the screen clears or
// closes.
#include "closing/kit/ClosingModel.h"

#include <QtCore/Qt>

class TEncerramento;
class TParamsEcf;

enum class AcaoEncerramento {
    Nenhuma,
    Proximo, // Down
    Observacao,
    Limpar,
    Painel, // the panel of `meio`
    Desconto,
    Acrescimo,
    Finalizar,
};

struct TeclaEncerramento {
    AcaoEncerramento acao = AcaoEncerramento::Nenhuma;
    Meio meio = Meio::DIN;
};

// F2 to F12, Down and the Alt or Ctrl letters (that modifier alone) of the closing screen.
// Enter, Up and Esc are the dialog's own navigation.
TeclaEncerramento ClassificaTeclaEncerramento(int tecla, Qt::KeyboardModifiers modificadores);

// What "F2-Limpar" empties. An imported quote or order keeps what its Alterar settings
// protect.
struct LimpezaTela {
    bool cliente = true;
    bool pagamentos = true;
    bool descAcre = true;
    bool observacaoVendedor = true;
};
LimpezaTela DecideLimpezaTela(bool importado, const TParamsEcf& params);
// The payments and the cheque credit typed on the screen.
void ZeraPagamentos(ClosingModel::Valores& valores);

struct LimpezaPagamentos {
    bool importado = false;          // a quote or an order
    bool orcamentoImportado = false; // only a quote keeps the cards
    bool mesmoImportado = false;     // the clearing when the screen closes
    bool contratoPosto = false;      // a fuel-station contract sale is open
};
// Drops the payments of the closing record. Cards marked approved (or holding a TEF
// identification) were approved by the network: dropping them would lose a transaction
// still to be confirmed or undone, so they stay and show again at the next opening.
void LimpaPagamentos(TEncerramento& enc, const LimpezaPagamentos& regra, const TParamsEcf& params);
