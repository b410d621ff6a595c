#pragma once
// Whether the printer's fiscal day takes sales: a Z pending from an earlier day, or the day's
// Z already done, makes the printer refuse every coupon and document until the Z (or the next
// day). The till learns it from the printer at the start, after the Z, and when the printer
// refuses a coupon; while it stands, the sale screen shows it in place of "Caixa Livre!" and
// an item is refused before it enters the sale with what the operator is to do.
#include <QtCore/QList>
#include <QtCore/QString>

struct TMensagemImpressora;

enum class TDiaFiscal : int {
    Aberto,          // takes sales, or nothing tells otherwise
    ReducaoPendente, // the printer's date passed its movement day, whose Z is not done
    Encerrado        // the Z of today's movement is done
};

// Asks the printer. A query the driver reports as failed tells nothing (Aberto): a printer
// that does not answer is not a pending Z.
TDiaFiscal LeDiaFiscal();
// Asks the printer, keeps the answer for the sale screen and puts it on the status line when
// that shows the idle text; returns it.
TDiaFiscal AtualizaDiaFiscal();
// After the printer refused a command: the day as the printer tells it, or, from a printer
// that cannot be asked, as its refusal's own words (`mensagens`, what its driver said) tell
// it; kept for the sale screen as AtualizaDiaFiscal keeps it.
TDiaFiscal DiaFiscalDaRecusa(const QList<TMensagemImpressora>& mensagens);

// "há uma Redução Z pendente, e a impressora ...": why the printer refuses; empty when open.
QString CausaDiaFiscal(TDiaFiscal dia);
// What the operator does, ending with `refazer` ("venda o item de novo"); empty when nothing
// can be done that day.
QString AcaoDiaFiscal(TDiaFiscal dia, const QString& refazer);
// "O item não foi vendido: <cause>.\r<action>": the whole message for an item refused.
QString ItemNaoVendido(TDiaFiscal dia);

// Before an item enters a sale with no coupon open: while the day was last known not to take
// sales it is asked again, and the item is refused with the reason when it still does not.
bool ConfereDiaFiscal();

// The status line's idle text: "Caixa Livre!", or the day that takes no sales.
QString TextoCaixaLivre(TDiaFiscal dia);
