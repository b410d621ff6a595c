/*
 * Binds exports of the Daruma library to members that are called like functions. Each member
 * receives the table and its exported name, and its type fixes the arguments, so TDaruma calls
 * them through daruma_ without casts. The answers reach TDaruma as std::optional<int>:
 * TrataRetorno takes an empty one as a missing function and 1 as success. Several calls only work
 * as a sequence, such as start, payments and end of a closing, and TDaruma keeps that order, not
 * this table.
 */
#pragma once
// The functions of Daruma32.dll the Daruma family calls, by their exported names. Every one
// answers the library's result code; texts are 1252 and NUL-ended; a reply buffer comes from
// TBufferResposta with the reply's length. The library's other exports are not bound: no
// operation of the family calls them.
#include "devices/kit/FuncoesBiblioteca.h"

// The base classes are built before the members, so the table that each member receives through
// this already exists.
class TFuncoesDaruma : public TTabelaBiblioteca, public TFormasCodigo {
public:
    TFuncoesDaruma() : TTabelaBiblioteca(QStringLiteral("Daruma32.dll")) {}

    using TextoComResposta = TFuncaoBiblioteca<int(const char*, char*)>;

    // Port, status and identity.
    Comando AbrePortaSerial{this, "Daruma_FI_AbrePortaSerial"};
    // Fills ack, st1 and st2 like VerificaEstadoImpressora. VerificaStatus uses this one to judge
    // a command, while the coupon and paper checks use the other.
    Status RetornoImpressora{this, "Daruma_FI_RetornoImpressora"};
    Status VerificaEstadoImpressora{this, "Daruma_FI_VerificaEstadoImpressora"};
    Resposta NumeroSerie{this, "Daruma_FI_NumeroSerie"};
    Resposta NumeroCaixa{this, "Daruma_FI_NumeroCaixa"};
    // Read into a six-character reply. With no coupon open it names the number the next document
    // will take, not the last one's.
    Resposta NumeroCupom{this, "Daruma_FI_NumeroCupom"};
    Resposta NumeroIntervencoes{this, "Daruma_FI_NumeroIntervencoes"};
    Resposta NumeroReducoes{this, "Daruma_FI_NumeroReducoes"};
    // The first buffer takes the date and the second the time, six characters each.
    // VerificaDataHora uses only the first four of the time, as HHmm.
    Resposta2 DataHoraImpressora{this, "Daruma_FI_DataHoraImpressora"};
    Resposta DataMovimento{this, "Daruma_FI_DataMovimento"};
    Resposta2 DataHoraReducao{this, "Daruma_FI_DataHoraReducao"};
    Resposta DadosUltimaReducao{this, "Daruma_FI_DadosUltimaReducao"};
    Resposta VerificaAliquotasIss{this, "Daruma_FI_VerificaAliquotasIss"};
    Resposta VerificaTotalizadoresParciais{this, "Daruma_FI_VerificaTotalizadoresParciais"};
    Resposta VersaoFirmware{this, "Daruma_FI_VersaoFirmware"};
    // A two-character reply that, without blanks, is "1" when the reduction is pending.
    Resposta VerificaZPendente{this, "Daruma_FI_VerificaZPendente"};
    Resposta VerificaTruncamento{this, "Daruma_FI_VerificaTruncamento"};
    // Gives the raw sensor level, not open or closed. VerificaGaveta takes 1 as open when
    // GAVETAACOPLADA is "S", and 0 otherwise.
    TFuncaoBiblioteca<int(int*)> VerificaEstadoGaveta{this, "Daruma_FI_VerificaEstadoGaveta"};

    // The coupon.
    Texto AbreCupom{this, "Daruma_FI_AbreCupom"};
    // Goes before the VendeItem it belongs to, once for each additional text.
    Texto AumentaDescricaoItem{this, "Daruma_FI_AumentaDescricaoItem"};
    // The order is code, description, rate, quantity type, quantity, decimal places, price,
    // discount type and discount. All but the places are plain texts, so the compiler does not
    // notice two of them swapped.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, int, const char*,
                          const char*, const char*)>
        VendeItem{this, "Daruma_FI_VendeItem"};
    Texto CancelaItemGenerico{this, "Daruma_FI_CancelaItemGenerico"};
    // First step of the closing, followed by one EfetuaFormaPagamentoDescricaoForma per payment
    // and then TerminaFechamentoCupom.
    Texto3 IniciaFechamentoCupom{this, "Daruma_FI_IniciaFechamentoCupom"};
    Texto3 EfetuaFormaPagamentoDescricaoForma{this, "Daruma_FI_EfetuaFormaPagamentoDescricaoForma"};
    Texto TerminaFechamentoCupom{this, "Daruma_FI_TerminaFechamentoCupom"};
    Texto2 FechaCupomResumido{this, "Daruma_FI_FechaCupomResumido"};
    Comando CancelaCupom{this, "Daruma_FI_CancelaCupom"};

    // Other documents, cash and the day.
    Comando LeituraX{this, "Daruma_FI_LeituraX"};
    Texto2 ReducaoZ{this, "Daruma_FI_ReducaoZ"};
    Texto Sangria{this, "Daruma_FI_Sangria"};
    Texto2 Suprimento{this, "Daruma_FI_Suprimento"};
    Texto2 AberturaDoDia{this, "Daruma_FI_AberturaDoDia"};
    Comando AcionaGaveta{this, "Daruma_FI_AcionaGaveta"};
    Texto3 RecebimentoNaoFiscal{this, "Daruma_FI_RecebimentoNaoFiscal"};
    // Takes payment form, amount and COO. The voucher of a receipt passes null for the last two.
    Texto3 AbreComprovanteNaoFiscalVinculado{this, "Daruma_FI_AbreComprovanteNaoFiscalVinculado"};
    Texto UsaComprovanteNaoFiscalVinculado{this, "Daruma_FI_UsaComprovanteNaoFiscalVinculado"};
    Comando FechaComprovanteNaoFiscalVinculado{this, "Daruma_FI_FechaComprovanteNaoFiscalVinculado"};
    // Has no separate opening call: TDaruma sends one line per call and ends the report with
    // FechaRelatorioGerencial.
    Texto RelatorioGerencial{this, "Daruma_FI_RelatorioGerencial"};
    Comando FechaRelatorioGerencial{this, "Daruma_FI_FechaRelatorioGerencial"};
    Comando Autenticacao{this, "Daruma_FI_Autenticacao"};
    Comando ProgramaHorarioVerao{this, "Daruma_FI_ProgramaHorarioVerao"};

    // Readings and files.
    Texto2 LeituraMemoriaFiscalData{this, "Daruma_FI_LeituraMemoriaFiscalData"};
    Texto2 LeituraMemoriaFiscalSerialData{this, "Daruma_FI_LeituraMemoriaFiscalSerialData"};
    Texto2 LeituraMemoriaFiscalReducao{this, "Daruma_FI_LeituraMemoriaFiscalReducao"};
    Texto2 LeituraMemoriaFiscalSerialReducao{this, "Daruma_FI_LeituraMemoriaFiscalSerialReducao"};
    Texto2 GerarAtoCotepeData{this, "Daruma_FIMFD_GerarAtoCotepeData"};
    Texto2 GerarAtoCotepePafData{this, "Daruma_FIMFD_GerarAtoCotepePafData"};
    Texto2 GerarAtoCotepePafCOO{this, "Daruma_FIMFD_GerarAtoCotepePafCOO"};

    // The library's own (FIR_, FIMFD_, Registry_ and Sintegra).
    Resposta FIR_GrandeTotal{this, "Daruma_FIR_GrandeTotal"};
    // The prefix stays in the member's name because DadosUltimaReducao is already bound to the FI
    // export.
    Resposta FIR_DadosUltimaReducao{this, "Daruma_FIR_DadosUltimaReducao"};
    Texto2 FIR_LeituraMemoriaFiscalSerialData{this, "Daruma_FIR_LeituraMemoriaFiscalSerialData"};
    // The first text selects the information and the buffer takes the reply. LeGNF passes "28"
    // with room for six characters.
    TextoComResposta RetornaInformacao{this, "Daruma_FIMFD_RetornaInformacao"};
    Texto2 DownloadDaMFD{this, "Daruma_FIMFD_DownloadDaMFD"};
    // Fourteen texts of the same type, so only the caller's order tells them apart.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*, const char*, const char*, const char*, const char*, const char*, const char*)>
        GerarRegistrosSintegra{this, "Daruma_Sintegra_GerarRegistrosArq"};
    Texto RegistryLog{this, "Daruma_Registry_Log"};
    Texto RegistryPath{this, "Daruma_Registry_Path"};
    Texto RegistrySintegraPath{this, "Daruma_Registry_SintegraPath"};
    Texto RegistryLeituraMFCompleta{this, "Daruma_Registry_MFD_LeituraMFCompleta"};
    TFuncaoBiblioteca<int(const char*, const char*, char*)> RegistryRetornaValor{this, "Daruma_Registry_RetornaValor"};
};
