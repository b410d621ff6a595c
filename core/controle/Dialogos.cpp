#include "core/controle/Dialogos.h"

#include "core/controle/PrecondicoesEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"

#include <algorithm>

namespace {

// Never freed: the openings are objects of many libraries, destroyed at exit in an order no
// one controls, and each one leaving must still find the list.
std::vector<const TDialogoBase*>& Aberturas()
{
    // Created on the first call, so an opening built in another source file before this one's
    // globals still finds the list.
    static auto* todas = new std::vector<const TDialogoBase*>;
    return *todas;
}

} // namespace

TDialogoBase::TDialogoBase(const char* nome) : nome_(nome)
{
    // Only the base part exists at this point: Registrado is still pure virtual, so nothing may
    // call it through this pointer yet.
    Aberturas().push_back(this);
}

TDialogoBase::~TDialogoBase()
{
    auto& todas = Aberturas();
    // std::remove keeps the order of the remaining openings, and erase then cuts the leftover
    // tail.
    todas.erase(std::remove(todas.begin(), todas.end(), this), todas.end());
}

std::vector<const TDialogoBase*> TDialogoBase::Todos()
{
    // Returned as a copy: openings built or destroyed later do not disturb a caller's loop, but a
    // pointer in it dangles once its opening is gone.
    return Aberturas();
}

namespace Dialogos {

// The base keeps the name's pointer, not its text, so names must outlive the openings, as these
// literals do.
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
// Unregistered, it answers nullopt, which a caller can tell from an empty text that was confirmed.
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
