#pragma once
// The functions of libelgin.so, the stand-in for the Elgin query and file library over the
// simulated printer (the same state file as libDLLG2.so). Every function answers 1 done,
// 0 no answer, -1 refused, -2 an invalid parameter, -4 no Elgin.ini, -5 the port is held by
// DLLG2 (always, while it is), -8 a file it could not write, -10 printer off line. Replies
// go into the caller's buffers of blanks of the size given with each function; numbers are
// zero-filled digits, amounts with 2 implied decimals, dates ddmmyy and times hhmmss.
//
// Elgin.ini: the library reads the copy in the system folder (C:\WINDOWS\system32) when
// there is one, else the one in the base folder; [Sistema] PathRFD names the folder of the
// CAT 52 files (C:\ by default). The readings to file write IMPR2.TXT beside that Elgin.ini.
//
// Last Z (1278 characters): one line of comma-separated fields, counted from 0: 0 mode, 1 CRO
// [4], 2 CRZ [4], 3 COO [6], 4 GNF [6], 5 CCF [6], 6 GRG [6], 7 CDC [4], 15 grand total [18],
// 16 the 16 rate totals [14 each], 17 ICMS exempt, 18 non-incidence, 19 substitution, 20-22
// the same of ISS, 23 discounts, 25 surcharges, 27 cancellations, 29 withdrawals, 30
// supplies [14 each], 34 movement date, 35 the programmed rates' codes [4 each], 36 date and
// 37 time of the Z; blanks up to the length.
#define ELGIN_API extern "C" __attribute__((visibility("default"))) int

ELGIN_API Elgin_VersaoFirmware(char* versao);                   // [8]
ELGIN_API Elgin_DataHoraSoftwareBasico(char* data, char* hora); // [6] [6]
ELGIN_API Elgin_NumeroSubstituicoesProprietario(char* numero);  // [4]
ELGIN_API Elgin_InicioFimGTsMFD(char* inicial, char* final);    // [18] [18]
ELGIN_API Elgin_DadosUltimaReducaoMFD(char* dados);             // [1278]
ELGIN_API Elgin_DataMovimentoUltimaReducaoMFD(char* data);      // [6]
ELGIN_API Elgin_NumeroReducoes(char* numero);                   // [4]
ELGIN_API Elgin_DataHoraReducao(char* data, char* hora);        // [6] [6]
ELGIN_API Elgin_DataHoraUltimoDocumentoMFD(char* dataHora);     // [12]
ELGIN_API Elgin_ContadorRelatoriosGerenciaisMFD(char* numero);  // [6]
ELGIN_API Elgin_NumeroOperacoesNaoFiscais(char* numero);        // [6]
ELGIN_API Elgin_NumeroCupom(char* numero);                      // [6]
ELGIN_API Elgin_ContadorComprovantesCreditoMFD(char* numero);   // [4], blanks when none yet
ELGIN_API Elgin_ContadorCupomFiscalMFD(char* numero);           // [6]
ELGIN_API Elgin_VerificaZPendente(int* pendente);               // 1 pending
ELGIN_API Elgin_VerificaTruncamento(char* flag);                // [1] "1" truncates
// Readings: dates dd/mm/yyyy or Z numbers, kind "c" complete or "s" simplified; printed, or
// (Serial) written to IMPR2.TXT.
ELGIN_API Elgin_LeituraMemoriaFiscalData(const char* inicio, const char* fim, const char* tipo);
ELGIN_API Elgin_LeituraMemoriaFiscalReducao(const char* inicio, const char* fim, const char* tipo);
ELGIN_API Elgin_LeituraMemoriaFiscalSerialData(const char* inicio, const char* fim, const char* tipo);
ELGIN_API Elgin_LeituraMemoriaFiscalSerialReducao(const char* inicio, const char* fim, const char* tipo);
// The journal of a range (kind "1" dates dd/mm/yyyy, "2" COOs) into `arquivo`, then that
// download formatted into `destino`.
ELGIN_API Elgin_DownloadMFD(const char* arquivo, const char* tipo, const char* inicio, const char* fim,
                            const char* usuario);
ELGIN_API Elgin_FormatoDadosMFD(const char* origem, const char* destino, const char* formato, const char* tipo,
                                const char* inicio, const char* fim, const char* usuario);
// The month's Sintegra records (month "03", year "2010") into `arquivo`.
ELGIN_API Elgin_RelatorioSintegraMFD(int registros, const char* arquivo, const char* mes, const char* ano,
                                     const char* razaoSocial, const char* endereco, const char* numero,
                                     const char* complemento, const char* bairro, const char* cidade, const char* cep,
                                     const char* telefone, const char* fax, const char* contato);
// The CAT 52 file of the day of Z number `crz` into [Sistema] PathRFD.
ELGIN_API RFD_ConvertedaMFD(const char* crz);
ELGIN_API RFD_ConvertedaMFDData(const char* data); // dd/mm/yyyy
