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
//   Obter_Informacao_Ultimo_Documento [30]: 3-10 date ddmmyyyy, 11-16 time hhnnss, 17-22 COO.
//   Obter_Dados_Ultima_RZ [1168]: 1-6 CRZ, 7-12 COO, 13-30 grand total, 1160-1167 movement date.
//   Obter_Tabela_Aliquotas [553]: 23-character entries, the ICMS rates first and then the ISS
//       ones: kind letter ("T", "S"), the rate's letter (a = slot 01), its 4 digits.
//   Obter_Total_JornadaEX(kind "T" or "S", CRZ) [602]: the totals of that Z, 13-character
//       amounts (11 + 2 decimals): 31 F, 44 I, 57 N; 110 and 123 cancellations, 149 and 162
//       discounts (12 characters each); 279 the grand total (17); from 300 on, every 17
//       characters, one per rate of that kind in table order, blanks after the last.
// Nothing but EPSON_Serial_Abrir_Porta answers while the port is closed (kFalhaComunicacao).
//
// Amounts are texts in units of 10^-decimals with the decimals beside them (2 for cents);
// payment forms are the number of their place in the printer's table ("1" the first) and
// items take "Ta".."Tp" (ICMS slot 01..16), "Sa".. (ISS), "F", "I" or "N". The closing
// message given by EPSON_Fiscal_Imprimir_Mensagem prints when the coupon closes. A
// non-fiscal voucher (EPSON_NaoFiscal_Abrir_Comprovante) takes receipts
// (EPSON_NaoFiscal_Pagamento: the non-fiscal totalizer's number, the amount, the form's name)
// and lines until EPSON_NaoFiscal_Fechar_Comprovante, which also ends a CCD.
//
// Files (paths as the caller gives them, Windows ones under the base folder; code page 1252):
// the readings to a file (kinds 16-19) write the reading and then an identification whose line
// before "MOEDA" holds the basic software's date at 10-19 and time at 20-28; EPSON_Obter_Dados_MF_MFD
// writes prefix + "_SIN.TXT" (Sintegra, form 0), "_ESP.TXT" (mirror, form 2) or "_CTP.txt"
// (CAT 52, form 3).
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

// The fiscal coupon
EPSON_API EPSON_Fiscal_Abrir_Cupom(const char* cpfCnpj, const char* nome, const char* linha1, const char* linha2,
                                   int reservado);
EPSON_API EPSON_Fiscal_Vender_Item(const char* codigo, const char* descricao, const char* quantidade,
                                   int casasQuantidade, const char* unidade, const char* preco, int casasPreco,
                                   const char* tributo, int reservado);
EPSON_API EPSON_Fiscal_Desconto_Acrescimo_Item(const char* valor, int casas, int desconto, int percentual);
EPSON_API EPSON_Fiscal_Desconto_Acrescimo_Subtotal(const char* valor, int casas, int desconto, int percentual);
EPSON_API EPSON_Fiscal_Pagamento(const char* forma, const char* valor, int casas, const char* texto1,
                                 const char* texto2);
EPSON_API EPSON_Fiscal_Imprimir_Mensagem(const char* l1, const char* l2, const char* l3, const char* l4, const char* l5,
                                         const char* l6, const char* l7, const char* l8);
EPSON_API EPSON_Fiscal_Fechar_Cupom(int cortar, int adicional);
EPSON_API EPSON_Fiscal_Cancelar_Item(const char* numero);
EPSON_API EPSON_Fiscal_Cancelar_Cupom();

// Non-fiscal documents and cash
EPSON_API EPSON_NaoFiscal_Abrir_Comprovante(int a, int b, int c, int d, int reservado);
EPSON_API EPSON_NaoFiscal_Pagamento(const char* totalizador, const char* valor, int casas, const char* forma,
                                    int reservado);
EPSON_API EPSON_NaoFiscal_Imprimir_Linha(const char* linha);
EPSON_API EPSON_NaoFiscal_Fechar_Comprovante(int cortar);
EPSON_API EPSON_NaoFiscal_Cancelar_Comprovante();
EPSON_API EPSON_NaoFiscal_Abrir_CCD(const char* forma, const char* valor, int casas, const char* parcelas);
EPSON_API EPSON_NaoFiscal_Fechar_CCD(int cortar);
EPSON_API EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(const char* numero);
EPSON_API EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(int cortar);
EPSON_API EPSON_NaoFiscal_Sangria(const char* valor, int casas);
EPSON_API EPSON_NaoFiscal_Fundo_Troco(const char* valor, int casas);
EPSON_API EPSON_Impressora_Abrir_Gaveta();
EPSON_API EPSON_Gaveta_Obter_Estado(int* aberta);
EPSON_API EPSON_Config_Forma_Pagamento(int vinculado, const char* codigo, const char* nome);
EPSON_API EPSON_Config_Horario_Verao();

// The day, readings and files
EPSON_API EPSON_RelatorioFiscal_LeituraX();
EPSON_API EPSON_RelatorioFiscal_RZ(const char* data, const char* hora, int reservado, char* resposta);
EPSON_API EPSON_RelatorioFiscal_Abrir_Dia();
EPSON_API EPSON_RelatorioFiscal_Leitura_MF(const char* inicio, const char* fim, int tipo, char* buffer,
                                           const char* arquivo, int* tamanho, int tamanhoBuffer);
EPSON_API EPSON_Obter_Informacao_Ultimo_Documento(char* dados);
EPSON_API EPSON_Obter_Dados_Ultima_RZ(char* dados);
EPSON_API EPSON_Obter_Tabela_Aliquotas(char* tabela);
EPSON_API EPSON_Obter_Total_JornadaEX(const char* tipo, const char* crz, char* totais);
EPSON_API EPSON_Config_Dados_Sintegra(const char* razao, const char* endereco, const char* numero,
                                      const char* complemento, const char* bairro, const char* cidade, const char* cep,
                                      const char* uf, const char* telefone, const char* fax, const char* contato);
EPSON_API EPSON_Obter_Dados_MF_MFD(const char* inicio, const char* fim, int faixa, int reservado, int formato,
                                   int reservado2, const char* prefixo);
