/*
 * Defines the dialog seams through which closing code opens forms without depending on their
 * classes. Each object pairs a form name with a call signature, and that signature is the whole
 * contract between caller and form: amounts or choices come back as results, while larger state is
 * changed through reference parameters.
 */
#include "closing/kit/FabricaDialogos.h"

#include "core/registros/classCheque.h"
#include "core/registros/classServicoTim.h"

namespace DialogosFechamento {

TDialogo<qint64()> InformaDinheiro("TFEncDinheiro");
// Returns nothing: whatever the dialog decides reaches the caller through the PaymentContext.
TDialogo<void(PaymentContext&)> InformaTicket("TFEncTicket");
// Uses double where the payment dialogs around it use qint64. C++ converts between them silently,
// so check the unit at each call.
TDialogo<double(const QString&, double, double)> InformaDescontoAcrescimo("TFDescAcre");
TDialogo<bool()> PerguntaMidia("TFMidia");
// The three amounts share one type, so the compiler will not notice swapped arguments.
TDialogo<bool(qint64, qint64, qint64)> InformaCheques("TFEncCheque");
TDialogo<qint64(PaymentContext&)> InformaReceber("TFEncReceber");
TDialogo<qint64(qint64)> InformaConvenios("TFEncConvenio");
TDialogo<void(PaymentContext&, const QString&, const QString&, qint64)> InformaCartoes("TFEncCartao");
TDialogo<qint64(qint64)> InformaFinanciamento("TFEncFinanceira");
TDialogo<qint64(const QString&, const QString&, qint64, qint64)> InformaCreditos("TFEncCredito");
TDialogo<qint64(qint64)> InformaCartasFrete("TFEncCartaFrete");
TDialogo<qint64(qint64)> InformaChequesTroco("TFEncChequeTroco");
TDialogo<ResultadoConsultaCDL(TCheque&, const TParametrosCDL&)> ConsultaChequeCDL("TFConsultaChequeCDL");
// The caller owns the returned cheque; the one passed in is const and cannot be changed through
// that pointer.
TDialogo<std::unique_ptr<TCheque>(qint64, const TCheque*)> CapturaCheque("TFCapturaCheque");
TDialogo<bool(TFarmaciaPopular&)> InformaPaciente("TFInfPaciente");
// The optional keeps "no answer" distinct from an answer of 0.
TDialogo<std::optional<int>(const QString&, const QString&, const QString&, const QString&)>
    InformaPosologia("TFPosologia");
TDialogo<void()> ConfereAutorizacao("TFConfProdFarmaPop");
TDialogo<QString()> PesquisaClienteEncerramento("TFPesqClienteECF");
TDialogo<ResultadoInfCliente(TEncerramento&, bool)> InformaDadosCliente("TFInfClienteAv");
TDialogo<void(int tag)> OperacaoCaixa("TFSangSupr");
TDialogo<bool()> CancelaItemAleatorio("TFCancItemAleat");
TDialogo<double()> InformaValorAutenticacao("TFInfValotNFisc");
TDialogo<int(const QString&, const QString&)> SelecionaOpcao("TFSelOpcao");
// Ownership passes to the caller, who must allow for an empty pointer.
TDialogo<std::unique_ptr<TFormaPagto>()> SelecionaFormaPagto("TFPesqFormPg");
TDialogo<void()> ConsultaReceber("TFConsultaReceber");
TDialogo<std::unique_ptr<TColServicosTim>(const TColServicosTim*)> SelecionaServicosTim("TFServicosTim");
TDialogo<void()> Doacoes("TFDoacoes");
TDialogo<void()> CancelamentoNovartis("TFCancelamentoNovartis");
TDialogo<QString()> InformaEstorno("TFEstornoFarmacia");

} // namespace DialogosFechamento
