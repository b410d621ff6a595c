#pragma once
// The functions of libCONVECF.so that are CONVECF's own. The Sweda ST printers take the
// BEMAFI32 argument forms and codes under the "ECF_" prefix, so the library is the BEMAFI32
// adapter (../bemafi32/Bemafi32.h) built under that prefix, with these beside it;
// Convecf.map lists every name it exports. What differs from BEMAFI32:
// - a printer refusal answers -27 ("status not 6,0,0,0") unless it is about an argument, a
//   tax rate, a payment form or a cancellation; a file that cannot be made or a day without movement -6; a
//   printer switched off 0 (no answer); the status bytes are BEMAFI32's;
// - VersaoFirmwareMFD answers 4 characters;
// - the readings to file go to Retorno.txt in the library's folder, and the CAT 52 file of a
//   day to <folder>\SWEDA\RFD\S E F A Z - ArqDigital = [CD] & [Transmitir]\, named "SW" +
//   the serial's last 6 characters + the day's extension; a day without documents is -6.
//
// The library's folder is [CONVECF] Path of CONVERSOR.INI in the base folder (a Windows path,
// mapped under the base folder); without that file or key ECF_RetornaPath and the CAT 52 file
// fail, and the readings to file go to C:\Retorno.txt.
#define CONVECF_API extern "C" __attribute__((visibility("default"))) int

// Coupon (consumer's CPF or CNPJ, name, address)
CONVECF_API ECF_AbreCupomMFD(const char* cpfCnpj, const char* nome, const char* endereco);

// State: "1" or "0" into the caller's blanks [1]
CONVECF_API ECF_StatusCupomFiscal(char* aberto);   // a fiscal coupon is open
CONVECF_API ECF_VerificaZPendente(char* pendente); // the movement day has passed without its Z

// Counters [4] [6]
CONVECF_API ECF_ContadorOperacoesNaoFiscaisCanceladasMFD(char* contador); // [4]
CONVECF_API ECF_ContadorFitaDetalheMFD(char* contador);                   // [6] documents in the MFD
CONVECF_API ECF_ComprovantesNaoFiscaisNaoEmitidosMFD(char* contador);     // [4]

// Vouchers and reports that a TEF flow prints (as their plain forms)
CONVECF_API ECF_RelatorioGerencialTEF(const char* texto);
CONVECF_API ECF_UsaComprovanteNaoFiscalVinculadoTEF(const char* texto);

// Settings and files
CONVECF_API ECF_Registry_Path(const char* pasta); // writes [CONVECF] Path
CONVECF_API ECF_RetornaPath(char* pasta);         // [512] the folder as written; -4 without one
// The printer's memories into `arquivo`, as the library's CAT 52 generation reads them back.
CONVECF_API ECF_DownloadMF(const char* arquivo);
// The complete reading by dates ("1", dd/mm/yyyy) or reductions ("2") into `arquivo`.
CONVECF_API ECF_ReproduzirMemoriaFiscalMFD(const char* tipo, const char* inicio, const char* fim, const char* arquivo);
// The month's Sintegra file without the company's data (month "mm", year "yy" or "yyyy").
CONVECF_API ECF_ArquivoSintegra2004MFD(const char* arquivo, const char* mes, const char* ano);
