#include "core/controle/Dialogos.h"

#include "core/controle/PrecondicoesEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"

namespace Dialogos {

TDialogo<QString()> InformaClienteCat52("TFInformaClienteCat52");
TDialogo<bool()> ConfereSenhaLiberacao("TFSenhaLib");
TDialogo<bool()> MostraIntegracao("TFMostraInteg");
TDialogo<QString()> PesquisaProduto("TFPesqProd");
TDialogo<QString()> ConsultaPreco("TFPesqPreco");
TDialogo<void()> PesquisaCliente("TFPesqClienteECF");
TDialogo<void(TProduto&)> SelecionaGrade("TFPesqGrade");
TDialogo<std::unique_ptr<TSerial>(TProduto&)> InformaSerial("TFSerial");
TDialogo<bool(TProduto&, const QString&)> InformaSubsidio("TFSubsidioCel");
TDialogo<bool(TProduto&)> SelecionaLotes("TFPesqLote");
TDialogo<void(bool vendaContrato)> Encerramento("TFPdvEnc");
TDialogo<void(TTeclasFuncao&)> FuncoesEcf("TFFunEcf");
TDialogo<void()> MenuFiscal("TFMenuFiscal");
TDialogo<void()> SenhaOperador("TFSenha");
TDialogo<int()> SelecionaTurno("TFTurno");
TDialogo<void()> AberturaDia("TFSangSupr");
TDialogo<std::optional<QString>(const QString&, const QString&, const QString&)> InputBox("InputBox");
TDialogo<std::vector<std::unique_ptr<TProduto>>(TTeclasFuncao&, bool&, bool&, bool&)> SalaEspera("TFPdvFiscPosto");
TDialogo<bool()> ImportaComandas("TFImportaComandas");
TDialogo<void()> ImportaPedido("TFImportPed");
TDialogo<void()> ImportaOrcamento("TFImportOrc");
TDialogo<QString(const QString&)> PesquisaOrcamento("TFPesqOrcs");
TDialogo<QString(const QString&, const QString&)> PesquisaPedido("TFPesqPeds");
TDialogo<QString(bool, const QStringList&)> ListaArquivosDAV("TFListaArquivosDAV");
TDialogo<bool(const QString&)> ValidaArquivoDAV("TImportaDAV.ValidaArquivo");
TDialogo<bool(const QString&)> ImportaArquivoDAV("TImportaDAV.ImportaArquivo");
TDialogo<bool(const QList<TItemNaoBaixado>&)> ItensNaoBaixados("TFItensNaoBaixados");
TDialogo<void()> GeraSintegraECF("TFGeraSintegraECF");

TDialogo<void()> ImprimeDAVImpFiscal("TFImprimeDAVImpFiscal");
TDialogo<void()> RelMovimentoECFDAV("TFRelMovimentoECFDAV");

} // namespace Dialogos
