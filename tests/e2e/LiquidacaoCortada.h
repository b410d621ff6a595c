#pragma once
// A receivable settlement typed by keys whose receipt the printer issued (or a card sale), then
// cut: the printer
// refuses its voucher while the till runs, or the till is killed at one of its prints and
// started again on the same folder. Two documents of the demo customer, 12/1 of 60,00 and 13/1
// of 40,00, due next month (no interest), paid with 100,00 in cash, or by the card the TEF
// manager's stand-in (a process of its own) approves. The till's database is the embedded file
// or a database on a private server. What must hold afterwards is read from the simulated
// printer, the manager's record and the database, never from the program: a receipt on the
// paper paid in cash has its documents paid, their movements filed at the settlement's time,
// and a cash book that holds what the printer's day took in cash; no receipt, nothing paid; a
// card the next start undid (the manager got its undo) paid nothing, so its documents stay
// open; and the books' payments of each form are the printer's day's (what its Z reports).
#include "CaixaTeclas.h"

#include "data/firebird/Conexao.h"
#include "harness/TefsimProcesso.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <memory>
#include <ostream>
#include <vector>

namespace sql::teste {
class ServidorPrivado;
}

namespace e2e {

// Where the child is killed: the printer holds `comando`, before it runs ("segura") or after
// it ran with its answer held ("seguraDepois").
struct PontoLiquidacao {
    const char* nome;
    const char* comando;
    const char* efeito;
    bool reciboImpresso; // the receipt is on the paper by then
    bool cartao = false; // paid by card, whose transaction the stop leaves unconfirmed
    bool venda = false;  // a sale of the beans paid by card, not a settlement
};

inline constexpr PontoLiquidacao kPontosLiquidacao[] = {
    {"ReciboNaoImpresso", "Bematech_FI_RecebimentoNaoFiscal", "segura", false},
    {"ReciboSemResposta", "Bematech_FI_RecebimentoNaoFiscal", "seguraDepois", true},
    {"VinculadoNaoImpresso", "Bematech_FI_AbreComprovanteNaoFiscalVinculado", "segura", true},
    {"VinculadoAberto", "Bematech_FI_UsaComprovanteNaoFiscalVinculado", "segura", true},
    {"VinculadoFechado", "Bematech_FI_FechaComprovanteNaoFiscalVinculado", "seguraDepois", true},
    // The receipt "RC 100,00 / Cartão 100,00" printed, then the card's voucher not yet, or
    // printed whole with its answer held (the customer holds "TRANSACAO APROVADA").
    {"CartaoReciboImpresso", "Bematech_FI_AbreComprovanteNaoFiscalVinculado", "segura", true, true},
    {"CartaoComprovanteImpresso", "Bematech_FI_FechaRelatorioGerencial", "seguraDepois", true, true},
};

// A sale of the beans (8,49) paid by card, the till killed between the coupon and its card
// voucher, with the voucher printed whole and its answer held (the confirmation not yet sent),
// or between the printer's close and the closing's commit.
inline constexpr PontoLiquidacao kPontosVendaCartao[] = {
    {"ComprovanteNaoImpresso", "Bematech_FI_AbreComprovanteNaoFiscalVinculado", "segura", false, true, true},
    {"ComprovanteImpresso", "Bematech_FI_FechaComprovanteNaoFiscalVinculado", "seguraDepois", false, true, true},
    {"FechamentoSemResposta", "Bematech_FI_TerminaFechamentoCupom", "seguraDepois", false, true, true},
};

void PrintTo(const PontoLiquidacao& p, std::ostream* os);

// The settlement's documents put into the till's database.
void SemeiaDocumentosLiquidacao(TConexaoSql& banco);
// The settlement typed from the functions menu (the driver's steps, then F12 on the sale screen),
// paid in cash, or by the demo's card network.
void LiquidaPorTeclas(TFPdvFisc* pdv, bool cartao = false);
// What must hold once the settlement is recorded, or is known not to have printed, or its card
// was undone (`pago` false): the paper after `antes` against the database (`banco`, a
// connection of the test's own).
void ConfereLiquidacao(TConexaoSql& banco, const simecf::Estado& antes, const simecf::Estado& depois,
                       bool reciboImpresso, bool pago);

// The settlement by keys on the running till while the printer refuses the receipt's voucher:
// the receipt printed, so the settlement is recorded at once and the operator told of the
// voucher; the till is free again.
void VinculadoRecusadoGravaALiquidacao(CaixaTeclas& caixa, TConexaoSql& banco);

// A till folder on which the child program settles, is killed and starts again.
class LiquidacaoCortada {
public:
    // The demo folder over the Bematech, with the settlement's documents; its database on
    // `servidor` when one is given; with `cartao`, the dial TEF manager switched on and served
    // for the fixture's life. The printer's clock and the child's stand at 10:00.
    void Prepara(const sql::teste::ServidorPrivado* servidor, bool cartao = false);
    // Settles until the printer holds the point's command, then kills the till there.
    void Derruba(const PontoLiquidacao& ponto);
    // The program started again up to "Caixa Livre!", both clocks ten minutes later, then
    // killed; the messages it showed.
    QStringList Reinicia();

    simecf::Estado Impressora() const;
    // The requests the TEF manager took, in order; none without a card.
    std::vector<tefsim::Requisicao> Requisicoes(QStringList* falhas) const;
    // A connection of the test's own to the till's database, held only while the child is not
    // running: an embedded file takes one process at a time.
    std::unique_ptr<TConexaoSql> Banco() const;
    QString Pasta(const QString& arquivo) const { return pasta_.Path(arquivo); }

private:
    void Inicia(QProcess& filho, const QString& modo) const;

    TempBaseFolder pasta_;
    QString estado_;
    QDateTime agora_;
    sql::ParametrosConexao parametros_;
    std::unique_ptr<TefsimProcesso> gerenciador_;
};

// The whole scene of a point: the settlement cut there, the next start, and a start after it,
// checked against the paper.
void LiquidacaoCortadaNoPonto(LiquidacaoCortada& liquidacao, const PontoLiquidacao& ponto);
// ... a card sale cut there: the next start undoes its card, names the coupon and tells what to
// do now, the coupon stays closed as printed, and no message contradicts that.
void VendaCortadaNoPonto(LiquidacaoCortada& liquidacao, const PontoLiquidacao& ponto);

} // namespace e2e
