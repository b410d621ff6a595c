#pragma once
// The product items of a TrnCentre request. A sale or a partial cancellation of more than
// kItensPorMensagemNovartis items goes out as several messages, each carrying only its own
// group, numbered from 000, with 900-000 "1" on all but the last.
#include "services/MensagemNovartis.h"

#include <QtCore/QList>

class TProduto;

inline constexpr int kItensPorMensagemNovartis = 12;

enum class ItemNovartis { SemPrecos, ComPrecos };

// 902-NNN the EAN, 906-NNN "U", 905-NNN the quantity in whole units and, with prices,
// 910-NNN the unit price and 911-NNN the net unit price in cents.
void AdicionaItemNovartis(TDadosMensagem& requisicao, int n, const TProduto& item, ItemNovartis modo);
// 900-000 ("1" when more messages follow), 901-000 the group's count, then its items.
void AdicionaGrupoNovartis(TDadosMensagem& requisicao, const QList<TProduto*>& grupo, bool maisMensagens,
                           ItemNovartis modo);
