/*
 * Binds the exports of the fiscal-printer library to typed members that the drivers call like
 * ordinary functions. Each member hands the table its own address and its export name while the
 * object is being built, so the whole list is known before TBematech::CarregaDll loads the
 * library. A call gives back an optional result code: empty when the function could not be bound,
 * otherwise the library's integer, which the drivers pass to TrataRetorno or ComandoComStatus.
 * Opening and closing the port use members of this same table, so loading must come before the
 * port and the port must close before the library goes.
 */
#pragma once
// The functions of BEMAFI32.DLL the Bematech family binds, by their exported names. Every one
// answers the library's result code; texts are 1252 and NUL-ended; a reply buffer comes from
// TBufferResposta with the reply's length. Some are bound and never called by this driver
// (the models of the family use them, or nothing does yet).
#include "devices/kit/FuncoesBiblioteca.h"

// The string is what is looked up in the library, while the member name and its type are what the
// drivers compile against. Nothing compares the declared signature with the real export, so a
// wrong count or type of arguments builds cleanly and breaks at the call. Check the export's
// signature before changing a member's type.
class TFuncoesBemafi : public TTabelaBiblioteca, public TFormasCodigo {
public:
    TFuncoesBemafi() : TTabelaBiblioteca(QStringLiteral("BEMAFI32.DLL")) {}
    // Another maker's library exporting these functions under its own prefix ("ECF_").
    TFuncoesBemafi(const QString& biblioteca, const QByteArray& prefixo) : TTabelaBiblioteca(biblioteca)
    {
        // The members are initialised before this body runs, so their names are already in place
        // with the usual prefix. With "ECF_", Bematech_FI_LeituraX is looked for as ECF_LeituraX.
        // This has to be settled before the table loads.
        DefinePrefixo("Bematech_FI_", prefixo);
    }

    Comando LeituraX{this, "Bematech_FI_LeituraX"};
    Texto2 ReducaoZ{this, "Bematech_FI_ReducaoZ"};
    // CarregaDll wraps this call in TrataRetorno, so a port that does not open shows the message
    // of its code.
    Comando AbrePortaSerial{this, "Bematech_FI_AbrePortaSerial"};
    Resposta NumeroSerie{this, "Bematech_FI_NumeroSerie"};
    Resposta NumeroSerieMFD{this, "Bematech_FI_NumeroSerieMFD"};
    Resposta NumeroCaixa{this, "Bematech_FI_NumeroCaixa"};
    // Fills two buffers in one call, the date and the time, 6 characters each as LeRelogio sizes
    // them.
    Resposta2 DataHoraImpressora{this, "Bematech_FI_DataHoraImpressora"};
    Resposta DataMovimento{this, "Bematech_FI_DataMovimento"};
    // The state comes back through the pointer; the return value is still the result code.
    TFuncaoBiblioteca<int(int*)> VerificaEstadoGaveta{this, "Bematech_FI_VerificaEstadoGaveta"};
    Texto Sangria{this, "Bematech_FI_Sangria"};
    Texto2 Suprimento{this, "Bematech_FI_Suprimento"};
    Comando AcionaGaveta{this, "Bematech_FI_AcionaGaveta"};
    Status VerificaEstadoImpressora{this, "Bematech_FI_VerificaEstadoImpressora"};
    Resposta NumeroCupom{this, "Bematech_FI_NumeroCupom"};
    // In reply-file mode the answer of a query is fetched with this call, made right after the
    // query itself and before another command.
    Resposta LeArquivoRetorno{this, "Bematech_FI_LeArquivoRetorno"};
    Texto AbreCupom{this, "Bematech_FI_AbreCupom"};
    Texto3 IniciaFechamentoCupom{this, "Bematech_FI_IniciaFechamentoCupom"};
    Texto2 FechaCupomResumido{this, "Bematech_FI_FechaCupomResumido"};
    Texto TerminaFechamentoCupom{this, "Bematech_FI_TerminaFechamentoCupom"};
    // All nine arguments are texts here, whereas VendeItem takes an int in the sixth place.
    // TBemaTH2000 sends code, description, rate, price, quantity, a fixed "00", discount, a fixed
    // "01" and the unit.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*, const char*)>
        VendeItemDepartamento{this, "Bematech_FI_VendeItemDepartamento"};
    Texto3 EfetuaFormaPagamentoDescricaoForma{this, "Bematech_FI_EfetuaFormaPagamentoDescricaoForma"};
    Texto2 EfetuaFormaPagamento{this, "Bematech_FI_EfetuaFormaPagamento"};
    Comando CancelaCupom{this, "Bematech_FI_CancelaCupom"};
    // Writes the ACK, ST1 and ST2 bytes into three ints. VerificaStatus judges the printer by
    // those bytes and ignores the code this call returns.
    Status RetornoImpressora{this, "Bematech_FI_RetornoImpressora"};
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, int, const char*,
                          const char*, const char*)>
        VendeItem{this, "Bematech_FI_VendeItem"};
    Texto2 LeituraMemoriaFiscalData{this, "Bematech_FI_LeituraMemoriaFiscalData"};
    Texto2 LeituraMemoriaFiscalSerialData{this, "Bematech_FI_LeituraMemoriaFiscalSerialData"};
    Texto2 LeituraMemoriaFiscalReducao{this, "Bematech_FI_LeituraMemoriaFiscalReducao"};
    Texto2 LeituraMemoriaFiscalSerialReducao{this, "Bematech_FI_LeituraMemoriaFiscalSerialReducao"};
    Texto RelatorioGerencial{this, "Bematech_FI_RelatorioGerencial"};
    Comando FechaRelatorioGerencial{this, "Bematech_FI_FechaRelatorioGerencial"};
    Texto3 AbreComprovanteNaoFiscalVinculado{this, "Bematech_FI_AbreComprovanteNaoFiscalVinculado"};
    Texto UsaComprovanteNaoFiscalVinculado{this, "Bematech_FI_UsaComprovanteNaoFiscalVinculado"};
    Comando FechaComprovanteNaoFiscalVinculado{this, "Bematech_FI_FechaComprovanteNaoFiscalVinculado"};
    Comando CancelaItemAnterior{this, "Bematech_FI_CancelaItemAnterior"};
    Texto CancelaItemGenerico{this, "Bematech_FI_CancelaItemGenerico"};
    // Handed to AbrePorta as a member, not called by the driver directly, so that the table can
    // close the port by itself.
    Comando FechaPortaSerial{this, "Bematech_FI_FechaPortaSerial"};
    Texto2 AberturaDoDia{this, "Bematech_FI_AberturaDoDia"};
    Resposta DadosUltimaReducao{this, "Bematech_FI_DadosUltimaReducao"};
    Resposta2 DataHoraReducao{this, "Bematech_FI_DataHoraReducao"};
    Comando FechaRelatorioXouZ{this, "Bematech_FI_FechaRelatorioXouZ"};
    Comando ProgramaHorarioVerao{this, "Bematech_FI_ProgramaHorarioVerao"};
    Texto3 RecebimentoNaoFiscal{this, "Bematech_FI_RecebimentoNaoFiscal"};
    Texto2 EfetuaRecebimentoNaoFiscalMFD{this, "Bematech_FI_EfetuaRecebimentoNaoFiscalMFD"};
    Comando Autenticacao{this, "Bematech_FI_Autenticacao"};
    Texto2 AutenticacaoMFD{this, "Bematech_FI_AutenticacaoMFD"};
    // Has to be sent before the item it describes, since it prepares the description of the next
    // sale.
    Texto AumentaDescricaoItem{this, "Bematech_FI_AumentaDescricaoItem"};
    Resposta RetornoAliquotas{this, "Bematech_FI_RetornoAliquotas"};
    Resposta MinutosImprimindo{this, "Bematech_FI_MinutosImprimindo"};
    Resposta NumeroIntervencoes{this, "Bematech_FI_NumeroIntervencoes"};
    Comando ReimpressaoNaoFiscalVinculadoMFD{this, "Bematech_FI_ReimpressaoNaoFiscalVinculadoMFD"};
    // The order is bank, amount, payee, city, date, message. It differs from the parameters of the
    // drivers' ImprimeCheque, where date and message come before the payee, and as all are texts a
    // swap would compile.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*)> ImprimeCheque{
        this, "Bematech_FI_ImprimeCheque"};
    // The same six texts in the same order, followed by two more that TBemaTH6000 sends as "0".
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*)>
        ImprimeChequeMFD{this, "Bematech_FI_ImprimeChequeMFD"};
    Texto UsaUnidadeMedida{this, "Bematech_FI_UsaUnidadeMedida"};
    Resposta NumeroReducoes{this, "Bematech_FI_NumeroReducoes"};
    Resposta VerificaIndiceAliquotasIss{this, "Bematech_FI_VerificaIndiceAliquotasIss"};
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*)> DownloadMFD{
        this, "Bematech_FI_DownloadMFD"};
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*)>
        FormatoDadosMFD{this, "Bematech_FI_FormatoDadosMFD"};
    // One int followed by thirteen texts. TBemaMP25::GeraSintegra fills the places it has no value
    // for with a single blank, so the positions of the others must not shift.
    TFuncaoBiblioteca<int(int, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*, const char*, const char*, const char*, const char*, const char*, const char*)>
        RelatorioSintegraMFD{this, "Bematech_FI_RelatorioSintegraMFD"};
    Texto ProgramaIdAplicativoMFD{this, "Bematech_FI_ProgramaIdAplicativoMFD"};
    Resposta VerificaTotalizadoresParciais{this, "Bematech_FI_VerificaTotalizadoresParciais"};
    Texto2 GeraRegistrosCAT52MFD{this, "Bematech_FI_GeraRegistrosCAT52MFD"};
    // Unlike the two-text form above, the third argument is a buffer the library writes into, so
    // the caller must provide the room for it.
    TFuncaoBiblioteca<int(const char*, const char*, char*)> GeraRegistrosCAT52MFDEx{
        this, "Bematech_FI_GeraRegistrosCAT52MFDEx"};
    Resposta VersaoDll{this, "Bematech_FI_VersaoDll"};
    Texto3 LeituraMemoriaFiscalDataMFD{this, "Bematech_FI_LeituraMemoriaFiscalDataMFD"};
    Texto3 LeituraMemoriaFiscalSerialDataMFD{this, "Bematech_FI_LeituraMemoriaFiscalSerialDataMFD"};
    Texto3 LeituraMemoriaFiscalReducaoMFD{this, "Bematech_FI_LeituraMemoriaFiscalReducaoMFD"};
    Texto3 LeituraMemoriaFiscalSerialReducaoMFD{this, "Bematech_FI_LeituraMemoriaFiscalSerialReducaoMFD"};
    Resposta GrandeTotal{this, "Bematech_FI_GrandeTotal"};
    Resposta SubTotal{this, "Bematech_FI_SubTotal"};
    Resposta ContadorRelatoriosGerenciaisMFD{this, "Bematech_FI_ContadorRelatoriosGerenciaisMFD"};
    Resposta ContadorComprovantesCreditoMFD{this, "Bematech_FI_ContadorComprovantesCreditoMFD"};
    Resposta DataHoraUltimoDocumentoMFD{this, "Bematech_FI_DataHoraUltimoDocumentoMFD"};
    Resposta NumeroSubstituicoesProprietario{this, "Bematech_FI_NumeroSubstituicoesProprietario"};
    Resposta ContadorCupomFiscalMFD{this, "Bematech_FI_ContadorCupomFiscalMFD"};
    Resposta NumeroOperacoesNaoFiscais{this, "Bematech_FI_NumeroOperacoesNaoFiscais"};
    // Three replies from one call: the date, the time and the additional-memory letter. The driver
    // keeps them together in one cache for that reason.
    TFuncaoBiblioteca<int(char*, char*, char*)> DataHoraGravacaoUsuarioSWBasicoMFAdicional{
        this, "Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional"};
    Resposta VersaoFirmware{this, "Bematech_FI_VersaoFirmware"};
    Resposta VersaoFirmwareMFD{this, "Bematech_FI_VersaoFirmwareMFD"};
    // The flags arrive packed in one int through the pointer, not in the return value.
    TFuncaoBiblioteca<int(int*)> FlagsFiscais{this, "Bematech_FI_FlagsFiscais"};
    Resposta VerificaTruncamento{this, "Bematech_FI_VerificaTruncamento"};
};
