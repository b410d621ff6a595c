#pragma once
// A receivable settlement paid by card on the whole till by keys, recorded at once, or with its
// commit cut once its paper is out and recorded later from its note, by the till's own watch;
// and the kind each document the printer issued must have in the register of the printer's
// other documents and in the register file's R06, read from the paper: a non-fiscal receipt
// "CN", a voucher linked to it "CN", a coupon's card voucher "CC", a management report (a
// card's TEF receipt among them) "RG", a coupon cancelled after it closed "NC".
#include "CaixaTeclas.h"
#include "LeitorArquivosDia.h"

#include <functional>
#include <memory>
#include <ostream>

class TefRoteiro;

namespace e2e {

// The README's printer switches, one per family's driver.
struct Leiame {
    const char* nome;
    const char* opcao;
};

inline constexpr Leiame kLeiame[] = {{"Bematech", "--bematech"}, {"Daruma", "--daruma"},    {"SwedaIFS", "--sweda"},
                                     {"Urano", "--urano"},       {"SwedaST", "--sweda-st"}, {"Digiarte", "--digiarte"},
                                     {"Elgin", "--elgin"},       {"Epson", "--epson"}};

void PrintTo(const Leiame& l, std::ostream* os);

// The line of a card's TEF receipt, as the scripted TEF gives it.
inline const QString kComprovanteTef = QStringLiteral("COMPROVANTE TEF");

// Document `codigo` of 20,00 the demo customer 00000002 owes, due next month.
void SemeiaDocumentoReceber(TConexaoSql& banco, const QString& codigo);

// The scripted TEF on the open till ([TEF] TIPOTEF 1 in its settings), approving `cartoes`
// cards.
TefRoteiro& InstalaTefRoteiro(int cartoes);

// Every open document of customer 00000002 settled by keys from the functions menu, paid by the
// demo's card network; the till free again afterwards.
void LiquidaNoCartao(CaixaTeclas& caixa);

// ... `corta` failing the database once the paper is out, when the card is confirmed before the
// settlement's commit: the operator is told that the settlement stayed noted. Then `volta`
// brings the database back and the till's watch, kept still until then, records what was
// noted and tells the operator so.
void LiquidaNoCartaoCortada(CaixaTeclas& caixa, TefRoteiro& tef, const std::function<void()>& corta,
                            const std::function<void()>& volta);

// The kind its paper gives a document; empty for a coupon or a reading, which have none.
QString DenominacaoDoPapel(const simecf::Documento& documento);
// ... of each document the printer issued after `antes` that has one, as "COO kind", in the
// paper's order.
QStringList DenominacoesDoPapel(const simecf::Estado& antes, const simecf::Estado& depois);

// The register file of the till's printer for `dia` as the program writes it, read by the
// independent reader.
dia::Movimento MovimentoDoDia(CaixaTeclas& caixa, const QDate& dia);

// Each document the printer issued after `antes` besides coupons and readings, once, of the
// kind its paper gives, in the register of other documents (`banco`) and in R06, where it has
// the paper's date and time and the paper's voucher counter (0 where the driver reads none).
void ConfereDenominacoes(CaixaTeclas& caixa, TConexaoSql& banco, const simecf::Estado& antes);

// On the till's folder switched to its printer (not yet started), a card settlement of document
// 21/1 recorded at once, then one of 22/1 cut by `corta` and recorded from its note once `volta`
// brought the database back; both settled, and every document they printed checked as above.
// `banco` connects the test to the till's database.
void LiquidacoesJaEPelaAnotacao(CaixaTeclas& caixa, const std::function<std::unique_ptr<TConexaoSql>()>& banco,
                                const std::function<void()>& corta, const std::function<void()>& volta);

} // namespace e2e
