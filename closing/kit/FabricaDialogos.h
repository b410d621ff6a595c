#pragma once
// Every dialog the closing opens from inside another goes through these openings, so that a
// screen never names a concrete dialog: the forms register the real ones, tests register
// canned answers. An opening nobody registered answers as if the operator had cancelled.
#include "core/controle/Dialogos.h"
#include "core/registros/classFormaPagto.h"

#include <memory>
#include <optional>

class PaymentContext;
class TCheque;
class TColServicosTim;
class TEncerramento;
class TFarmaciaPopular;
struct TParametrosCDL;

// How a cheque's consultation with the credit bureau ended: refused (also when the operator
// cancelled it, or nothing is registered), accepted, or not made at all: the bureau was
// unreachable, silent, answered what cannot be read or did not consult (a "99" reply). A
// consultation not made judged nothing, so the cheque typed is kept for another try.
enum class ResultadoConsultaCDL { Recusado, Aceito, NaoFeita };

// How TFInfClienteAv closed: "&Cancelar" (also Esc, and when no dialog is registered),
// OK, or "&Sair", after which the caller does nothing further.
enum class ResultadoInfCliente { Cancelar, Ok, Sair };

namespace DialogosFechamento {

// TFEncDinheiro.InformaValor: the cash amount in cents, 0 when cancelled.
extern TDialogo<qint64()> InformaDinheiro;
// TFEncTicket: adds its amount to the screen's ticket amount itself.
extern TDialogo<void(PaymentContext&)> InformaTicket;
// TFDescAcre.InformaDescontoAcrescimo(kind "D" or "A", base, current final value): the
// absolute amount, 0 when cancelled.
extern TDialogo<double(const QString&, double, double)> InformaDescontoAcrescimo;
// TFMidia.PerguntaMidia: true when finalising may go on.
extern TDialogo<bool()> PerguntaMidia;
// TFInfClienteAv: edits the customer (and, at a fuel station, the vehicle) of the closing
// record; vendaContrato tells whether a contract sale is open.
extern TDialogo<ResultadoInfCliente(TEncerramento&, bool vendaContrato)> InformaDadosCliente;
// TFSangSupr with its Tag: 0 withdrawal, 1 supply, 2 day opening.
extern TDialogo<void(int tag)> OperacaoCaixa;
// TFCancItemAleat: true when an item was cancelled.
extern TDialogo<bool()> CancelaItemAleatorio;
// TFInfValotNFisc.InformaValor: the amount to authenticate, 0 when none.
extern TDialogo<double()> InformaValorAutenticacao;
// TFSelOpcao.SelecionaOpcao(caption 1, caption 2): 1, 2 or 0.
extern TDialogo<int(const QString&, const QString&)> SelecionaOpcao;

// The payment dialogs of the other means. Each writes its payments into the lists of the
// current closing record; amounts are in cents.
// TFEncCheque.InformaCheques(cash cheques, post-dated, remaining): true when its cheque was
// consulted through the TEF.
extern TDialogo<bool(qint64, qint64, qint64)> InformaCheques;
// TFEncReceber.InformaReceber: the receivable's amount, 0 when cancelled; it reads the
// remaining amount from the context.
extern TDialogo<qint64(PaymentContext&)> InformaReceber;
// TFEncConvenio.InformaConvenios(remaining): the sum of the sale's agreements.
extern TDialogo<qint64(qint64)> InformaConvenios;
// TFEncCartao.InformaCartoes(coupon number, preset network or empty, remaining); leaving
// after approved cards finishes the sale through the context.
extern TDialogo<void(PaymentContext&, const QString&, const QString&, qint64)> InformaCartoes;
// TFEncFinanceira.InformaFinanciamento(remaining): the net financed amount.
extern TDialogo<qint64(qint64)> InformaFinanciamento;
// TFEncCredito.InformaCreditos(company, customer, amount to cover, remaining): the credit
// used from the sale's list, 0 when cancelled.
extern TDialogo<qint64(const QString&, const QString&, qint64, qint64)> InformaCreditos;
// TFEncCartaFrete.InformaCartasFrete(amount to pay): the sum of the letters' values.
extern TDialogo<qint64(qint64)> InformaCartasFrete;
// TFEncChequeTroco.InformaChequesTroco(change): the chosen cheques' sum, 0 when cancelled.
extern TDialogo<qint64(qint64)> InformaChequesTroco;

// The services' dialogs the cheque and agreement dialogs open, registered by the services'
// forms.
// TFConsultaChequeCDL.ConsultaCheque: whether the bureau accepted the cheque.
extern TDialogo<ResultadoConsultaCDL(TCheque&, const TParametrosCDL&)> ConsultaChequeCDL;
// TFCapturaCheque.CapturaCheque(remaining, the cheque to show again or null): a cheque read
// by the CMC7 reader, null when cancelled.
extern TDialogo<std::unique_ptr<TCheque>(qint64, const TCheque*)> CapturaCheque;
// TFInfPaciente.InformaPaciente: true when confirmed; fills the patient's CPF, the doctor's
// CRM, the prescription date and the state of the client given.
extern TDialogo<bool(TFarmaciaPopular&)> InformaPaciente;
// TFPosologia.InformaPosologia(unit text, reference, description, product code): the daily
// dosage typed, empty when cancelled.
extern TDialogo<std::optional<int>(const QString&, const QString&, const QString&, const QString&)> InformaPosologia;
// TFConfProdFarmaPop.ConfereAutorizacao: the authorised and refused quantities per item.
extern TDialogo<void()> ConfereAutorizacao;

// TFPesqClienteECF.PesquisaCliente from the closing: the chosen customer code or empty.
extern TDialogo<QString()> PesquisaClienteEncerramento;
// TFPesqFormPg.SelecionaFormaPagto: the payment form picked, or null.
extern TDialogo<std::unique_ptr<TFormaPagto>()> SelecionaFormaPagto;

// TFConsultaReceber: the open documents of a customer and their settlement.
extern TDialogo<void()> ConsultaReceber;

// TFServicosTim.SelecionaServicos(the sale's services): the new list on OK, null when
// cancelled (the sale keeps its list).
extern TDialogo<std::unique_ptr<TColServicosTim>(const TColServicosTim*)> SelecionaServicosTim;
// TFDoacoes: a donation's receipt and records; the dialog does all the work itself.
extern TDialogo<void()> Doacoes;
// TFCancelamentoNovartis, the functions menu's "TrnCentre": cancels a benefit sale or a
// payment with the card by itself.
extern TDialogo<void()> CancelamentoNovartis;
// TFEstornoFarmacia.InformaEstorno: the coupon (six digits) whose Farmácia Popular sale is
// to be reversed, empty when cancelled.
extern TDialogo<QString()> InformaEstorno;

} // namespace DialogosFechamento
