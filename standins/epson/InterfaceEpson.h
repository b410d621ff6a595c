#pragma once
// The functions of libInterfaceEpson.so, the stand-in for the Epson fiscal command library
// over the simulated printer. Texts are zero-ended code page 1252; every function answers 0
// when done and a code of CodigosEpson.h otherwise. A refused command leaves the printer's
// error code at characters 17-20 of EPSON_Obter_Estado_Impressora, and
// EPSON_Obter_Mensagem_Erro gives its text.
//
// Every query fills the caller's buffer of blanks in place (the buffer must hold the whole
// reply) with fixed fields read by position:
//   Obter_Estado_Impressora [20]: 9-12 four hexadecimal status digits (the fourth binary
//       digit, 0x1000, is the drawer sensor: 1 open); 17-20 the error code.
//   Obter_Contadores [84]: 1-6 COO, 7-12 CRZ, 15-18 CRO, 19-24 GNF, 25-30 CDC, 37-42 GRG, 43-48 CCF.
//   Obter_Dados_Jornada [67]: 1-8 movement date ddmmyyyy (zeros: none), 15-22 and 23-28 the
//       last Z's date and time, 66 "1" with a Z pending.
//   Obter_Dados_Impressora [108]: 1-20 serial, 101-108 firmware.
//   Obter_Numero_ECF_Loja [7]: 1-3 the ECF number, 4-7 the store.
//   Obter_Hora_Relogio [14]: ddmmyyyyhhnnss.
//   Obter_Estado_Cupom [58]: 1-2 "00" with no fiscal coupon open, "01" with one.
//   Obter_GT [18]: the grand total in cents.
// Nothing but EPSON_Serial_Abrir_Porta answers while the port is closed (kFalhaComunicacao).
#define EPSON_API extern "C" __attribute__((visibility("default"))) int

// Port and library
EPSON_API EPSON_Serial_Abrir_Porta(int velocidade, int porta);
EPSON_API EPSON_Serial_Fechar_Porta();
EPSON_API EPSON_Sys_Log(const char* caminho, int nivel);

// Status and queries
EPSON_API EPSON_Obter_Estado_Impressora(char* estado);
EPSON_API EPSON_Obter_Mensagem_Erro(const char* codigo, char* mensagem); // code: 4 hexadecimal digits
EPSON_API EPSON_Obter_Contadores(char* contadores);
EPSON_API EPSON_Obter_Dados_Jornada(char* jornada);
EPSON_API EPSON_Obter_Dados_Impressora(char* dados);
EPSON_API EPSON_Obter_Numero_ECF_Loja(char* numero);
EPSON_API EPSON_Obter_Hora_Relogio(char* hora);
EPSON_API EPSON_Obter_Estado_Cupom(char* estado);
EPSON_API EPSON_Obter_GT(char* total);
