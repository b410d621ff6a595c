#pragma once
// The functions of libDaruma32.so that are Daruma's own. Daruma's printers take the BEMAFI32
// argument forms, so the library is the BEMAFI32 adapter (../bemafi32/Bemafi32.h) built
// under the "Daruma_FI_" prefix, with these beside it; Daruma32.map lists every name it
// exports. What differs from BEMAFI32: a 15-character serial; no reply-file mode; NumeroCupom
// names the open document's COO, or with nothing open the next document's; the drawer query
// takes the level that means "open" and answers it while the drawer is open; the receipt
// (RecebimentoNaoFiscal) takes its amount as digits in cents.
//
// The library's settings (its "registry") are kept in Daruma32.ini in the base folder:
// [ECF] Log, Path, SintegraPath, MFD_LeituraMFCompleta and [AtoCotepe] Path. Each folder
// defaults to C:\ (drives/c/ under the base folder). The files it writes:
// - readings to file and MFD mirrors: Retorno.txt in Path (so C:\Retorno.txt by default);
//   a reading with no kind is complete when MFD_LeituraMFCompleta is "1", else simplified;
// - the Ato Cotepe files of the MFD: ATOCOTEPE_DARUMA.TXT in [AtoCotepe] Path;
// - CAT 52: one file per day in [AtoCotepe] Path, "DARUMA_" + the serial's last 6 characters
//   (positions 8-13) + the day's extension;
// - Sintegra: SINTEGRA.TXT in SintegraPath.
#define DARUMA_API extern "C" __attribute__((visibility("default"))) int

// Counters and totals
DARUMA_API Daruma_FI_NumeroSerieMemoriaMFD(char* serie);              // [15]
DARUMA_API Daruma_FI_VerificaAliquotasIss(char* indices);             // [79] "03,04"
DARUMA_API Daruma_FI_RetornaRegistradoresFiscais(char* totais);       // [445] the day's partial totals
DARUMA_API Daruma_FI_COO(char* inicial, char* final);                 // [6] [6] first COO of the day, the last
DARUMA_API Daruma_FI_ContadoresTotalizadoresNaoFiscais(char* totais); // [134] the 9 non-fiscal totals
DARUMA_API Daruma_FI_VerificaZPendente(char* pendente);               // [1] "1" when the day must be closed
DARUMA_API Daruma_FIR_GrandeTotal(char* total);                       // [18]
DARUMA_API Daruma_FIR_DadosUltimaReducao(char* dados);                // [631]
// Index "33" GRG [6], "45" CDC [4], "26" COO [6], "30" CCF [6], "28" GNF [6], "73" last
// document ddmmyyyyhhmmss [14], "94" owner substitutions [2], "83" MFD firmware [6], "85"
// basic software recorded ddmmyyyyhhmmss [14], "78" user recorded ddmmyyyyhhmmss, 6 blanks
// and the additional-memory letter [21]. Another index is refused with -2.
DARUMA_API Daruma_FIMFD_RetornaInformacao(const char* indice, char* valor);

// Readings and files
DARUMA_API Daruma_FIR_LeituraMemoriaFiscalSerialData(const char* inicio, const char* fim);
DARUMA_API Daruma_FIR_LeituraMemoriaFiscalSerialReducao(const char* inicio, const char* fim);
DARUMA_API Daruma_FIMFD_DownloadDaMFD(const char* inicio, const char* fim);         // dates dd/mm/yy or COOs
DARUMA_API Daruma_FIMFD_GerarAtoCotepePafData(const char* inicio, const char* fim); // ddmmyyyy
DARUMA_API Daruma_FIMFD_GerarAtoCotepePafCOO(const char* inicio, const char* fim);  // 6-digit COOs
DARUMA_API Daruma_FIMFD_GerarAtoCotepeData(const char* inicio, const char* fim);    // CAT 52, ddmmyyyy
DARUMA_API Daruma_RFD_GerarArquivo(const char* inicio, const char* fim);            // as the CAT 52
// First and last day "ddmmyy", state, -, agreement code "1"/"2"/"3", -, -, address, -,
// district, postal code, -, company name, -.
DARUMA_API Daruma_Sintegra_GerarRegistrosArq(const char* inicio, const char* fim, const char* uf, const char* a4,
                                             const char* convenio, const char* a6, const char* a7, const char* endereco,
                                             const char* a9, const char* bairro, const char* cep, const char* a12,
                                             const char* razaoSocial, const char* a14);

// Settings
DARUMA_API Daruma_Registry_Log(const char* valor); // "1" or "0"
DARUMA_API Daruma_Registry_Path(const char* pasta);
DARUMA_API Daruma_Registry_SintegraPath(const char* pasta);
DARUMA_API Daruma_Registry_MFD_LeituraMFCompleta(const char* valor); // "1" or "0"
// [produto] chave into the caller's blanks; -4 when the key is not one of the library's.
DARUMA_API Daruma_Registry_RetornaValor(const char* produto, const char* chave, char* valor);
