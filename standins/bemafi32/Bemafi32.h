#pragma once
// The functions that libBEMAFI32.so exports, with the C names and argument forms the till's
// Bematech driver binds. Texts are code page 1252, zero-terminated. A reply buffer is passed
// filled with at least as many blanks as its reply (the size in brackets); the reply is
// written over the blanks and the rest is left alone; a buffer with fewer blanks than the reply
// is refused with -2 instead of overrun. In reply-file mode (the state's modoArquivoRetorno)
// the buffers stay as passed and Bematech_FI_LeArquivoRetorno fills the caller's buffer with
// the last reply (several buffers joined by ","; the clock as "ddmmyy,hhmmss").
// Every function returns a result code (see ChamadaBemafi.h) and is appended to the call log.
// The library drives the simulated printer whose state file is named by SIMECF_ESTADO
// (default: simecf.json in the base folder, VORPANE_HOME or the executable's folder).

#define BEMAFI_API extern "C" __attribute__((visibility("default"))) int

// Other makers' libraries export these same functions under their own prefix; the build
// names it (BEMAFI_PREFIXO) and the library (BEMAFI_BIBLIOTECA), and the names exported and
// logged follow. BEMAFI_FUNCAO(AbreCupom) is the C name, BEMAFI_NOME(AbreCupom) its text.
#ifndef BEMAFI_PREFIXO
#define BEMAFI_PREFIXO Bematech_FI_
#endif
#define BEMAFI_JUNTA_(a, b) a##b
#define BEMAFI_JUNTA(a, b) BEMAFI_JUNTA_(a, b)
#define BEMAFI_FUNCAO(nome) BEMAFI_JUNTA(BEMAFI_PREFIXO, nome)
#define BEMAFI_TEXTO_(x) #x
#define BEMAFI_TEXTO(x) BEMAFI_TEXTO_(x)
#define BEMAFI_NOME(nome) BEMAFI_TEXTO(BEMAFI_FUNCAO(nome))

// Port and status
BEMAFI_API BEMAFI_FUNCAO(AbrePortaSerial)();
BEMAFI_API BEMAFI_FUNCAO(FechaPortaSerial)();
BEMAFI_API BEMAFI_FUNCAO(RetornoImpressora)(int* ack, int* st1, int* st2);        // of the last command
BEMAFI_API BEMAFI_FUNCAO(VerificaEstadoImpressora)(int* ack, int* st1, int* st2); // asked now
BEMAFI_API BEMAFI_FUNCAO(FlagsFiscais)(int* flags);
BEMAFI_API BEMAFI_FUNCAO(LeArquivoRetorno)(char* retorno);
BEMAFI_API BEMAFI_FUNCAO(VerificaEstadoGaveta)(int* estado); // 0 open, 1 closed
BEMAFI_API BEMAFI_FUNCAO(MinutosImprimindo)(char* minutos);  // [4]

// Coupon
BEMAFI_API BEMAFI_FUNCAO(AbreCupom)(const char* cpfCnpj);
BEMAFI_API BEMAFI_FUNCAO(VendeItem)(const char* codigo, const char* descricao, const char* aliquota,
                                    const char* tipoQuantidade, const char* quantidadeMil, int casasDecimais,
                                    const char* valorUnitario, const char* tipoDesconto, const char* desconto);
BEMAFI_API BEMAFI_FUNCAO(VendeItemDepartamento)(const char* codigo, const char* descricao, const char* aliquota,
                                                const char* valorUnitarioMil, const char* quantidadeMil,
                                                const char* acrescimo, const char* desconto, const char* departamento,
                                                const char* unidade);
BEMAFI_API BEMAFI_FUNCAO(AumentaDescricaoItem)(const char* descricao);
BEMAFI_API BEMAFI_FUNCAO(UsaUnidadeMedida)(const char* unidade);
BEMAFI_API BEMAFI_FUNCAO(CancelaItemAnterior)();
BEMAFI_API BEMAFI_FUNCAO(CancelaItemGenerico)(const char* numeroItem);
BEMAFI_API BEMAFI_FUNCAO(CancelaCupom)();
BEMAFI_API BEMAFI_FUNCAO(IniciaFechamentoCupom)(const char* acrescimoDesconto, const char* tipo, const char* valor);
BEMAFI_API BEMAFI_FUNCAO(EfetuaFormaPagamento)(const char* forma, const char* valor);
BEMAFI_API BEMAFI_FUNCAO(EfetuaFormaPagamentoDescricaoForma)(const char* forma, const char* valor,
                                                             const char* descricao);
BEMAFI_API BEMAFI_FUNCAO(TerminaFechamentoCupom)(const char* mensagem);
BEMAFI_API BEMAFI_FUNCAO(FechaCupomResumido)(const char* forma, const char* mensagem);

// Other documents, cash and drawer
BEMAFI_API BEMAFI_FUNCAO(LeituraX)();
BEMAFI_API BEMAFI_FUNCAO(ReducaoZ)(const char* data, const char* hora);
BEMAFI_API BEMAFI_FUNCAO(FechaRelatorioXouZ)();
BEMAFI_API BEMAFI_FUNCAO(Sangria)(const char* valor);
BEMAFI_API BEMAFI_FUNCAO(Suprimento)(const char* valor, const char* forma);
BEMAFI_API BEMAFI_FUNCAO(AberturaDoDia)(const char* valor, const char* forma);
BEMAFI_API BEMAFI_FUNCAO(AcionaGaveta)();
BEMAFI_API BEMAFI_FUNCAO(RecebimentoNaoFiscal)(const char* indiceTotalizador, const char* valor, const char* forma);
BEMAFI_API BEMAFI_FUNCAO(EfetuaRecebimentoNaoFiscalMFD)(const char* indiceTotalizador, const char* valor);
BEMAFI_API BEMAFI_FUNCAO(AbreComprovanteNaoFiscalVinculado)(const char* forma, const char* valor, const char* coo);
BEMAFI_API BEMAFI_FUNCAO(UsaComprovanteNaoFiscalVinculado)(const char* texto);
BEMAFI_API BEMAFI_FUNCAO(FechaComprovanteNaoFiscalVinculado)();
BEMAFI_API BEMAFI_FUNCAO(ReimpressaoNaoFiscalVinculadoMFD)();
BEMAFI_API BEMAFI_FUNCAO(RelatorioGerencial)(const char* texto);
BEMAFI_API BEMAFI_FUNCAO(FechaRelatorioGerencial)();
BEMAFI_API BEMAFI_FUNCAO(Autenticacao)();
BEMAFI_API BEMAFI_FUNCAO(AutenticacaoMFD)(const char* linhas, const char* texto);
BEMAFI_API BEMAFI_FUNCAO(ProgramaHorarioVerao)();
BEMAFI_API BEMAFI_FUNCAO(ImprimeCheque)(const char* banco, const char* valor, const char* favorecido,
                                        const char* cidade, const char* data, const char* mensagem);
BEMAFI_API BEMAFI_FUNCAO(ImprimeChequeMFD)(const char* banco, const char* valor, const char* favorecido,
                                           const char* cidade, const char* data, const char* mensagem,
                                           const char* imprimeVerso, const char* linhasVerso);
BEMAFI_API BEMAFI_FUNCAO(ProgramaIdAplicativoMFD)(const char* identificacao);

// Identity, counters and totals
BEMAFI_API BEMAFI_FUNCAO(NumeroSerie)(char* serie);                      // [20]
BEMAFI_API BEMAFI_FUNCAO(NumeroSerieMFD)(char* serie);                   // [20]
BEMAFI_API BEMAFI_FUNCAO(NumeroCaixa)(char* numero);                     // [4]
BEMAFI_API BEMAFI_FUNCAO(DataHoraImpressora)(char* data, char* hora);    // [6] ddmmyy, [6] hhmmss
BEMAFI_API BEMAFI_FUNCAO(DataMovimento)(char* data);                     // [6] ddmmyy, "000000" without movement
BEMAFI_API BEMAFI_FUNCAO(NumeroCupom)(char* coo);                        // [6]
BEMAFI_API BEMAFI_FUNCAO(DadosUltimaReducao)(char* dados);               // [631]
BEMAFI_API BEMAFI_FUNCAO(DataHoraReducao)(char* data, char* hora);       // [6] [6]
BEMAFI_API BEMAFI_FUNCAO(RetornoAliquotas)(char* aliquotas);             // [79] 16 x 4 digits, comma separated
BEMAFI_API BEMAFI_FUNCAO(NumeroIntervencoes)(char* cro);                 // [4]
BEMAFI_API BEMAFI_FUNCAO(NumeroReducoes)(char* crz);                     // [4]
BEMAFI_API BEMAFI_FUNCAO(VerificaIndiceAliquotasIss)(char* indices);     // [79] "03,04"
BEMAFI_API BEMAFI_FUNCAO(VerificaTotalizadoresParciais)(char* totais);   // [445]
BEMAFI_API BEMAFI_FUNCAO(VersaoDll)(char* versao);                       // [9]
BEMAFI_API BEMAFI_FUNCAO(GrandeTotal)(char* total);                      // [18]
BEMAFI_API BEMAFI_FUNCAO(SubTotal)(char* subtotal);                      // [14] of the open coupon, zeros without one
BEMAFI_API BEMAFI_FUNCAO(ContadorRelatoriosGerenciaisMFD)(char* grg);    // [6]
BEMAFI_API BEMAFI_FUNCAO(ContadorComprovantesCreditoMFD)(char* cdc);     // [4]
BEMAFI_API BEMAFI_FUNCAO(DataHoraUltimoDocumentoMFD)(char* dataHora);    // [12] ddmmyyhhmmss
BEMAFI_API BEMAFI_FUNCAO(NumeroSubstituicoesProprietario)(char* numero); // [4]
BEMAFI_API BEMAFI_FUNCAO(ContadorCupomFiscalMFD)(char* ccf);             // [6]
BEMAFI_API BEMAFI_FUNCAO(NumeroOperacoesNaoFiscais)(char* gnf);          // [6]
BEMAFI_API BEMAFI_FUNCAO(DataHoraGravacaoUsuarioSWBasicoMFAdicional)(char* usuario, char* softwareBasico,
                                                                     char* mfAdicional); // [20] [20] [1]
BEMAFI_API BEMAFI_FUNCAO(VersaoFirmware)(char* versao);                                  // [4]
BEMAFI_API BEMAFI_FUNCAO(VersaoFirmwareMFD)(char* versao);                               // [6]
BEMAFI_API BEMAFI_FUNCAO(VerificaTruncamento)(char* flag); // [1] "0" rounds, "1" truncates

// Readings and files (Windows paths such as C:\Retorno.txt map under the base folder)
BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalData)(const char* inicio, const char* fim);
BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalReducao)(const char* inicio, const char* fim);
BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalSerialData)(const char* inicio, const char* fim);
BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalSerialReducao)(const char* inicio, const char* fim);
BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalDataMFD)(const char* inicio, const char* fim, const char* tipo);
BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalReducaoMFD)(const char* inicio, const char* fim, const char* tipo);
BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalSerialDataMFD)(const char* inicio, const char* fim, const char* tipo);
BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalSerialReducaoMFD)(const char* inicio, const char* fim, const char* tipo);
BEMAFI_API BEMAFI_FUNCAO(DownloadMFD)(const char* arquivo, const char* tipo, const char* inicio, const char* fim,
                                      const char* usuario);
BEMAFI_API BEMAFI_FUNCAO(FormatoDadosMFD)(const char* origem, const char* destino, const char* formato,
                                          const char* tipo, const char* inicio, const char* fim, const char* usuario);
BEMAFI_API BEMAFI_FUNCAO(RelatorioSintegraMFD)(int registros, const char* arquivo, const char* mes, const char* ano,
                                               const char* razaoSocial, const char* endereco, const char* numero,
                                               const char* complemento, const char* bairro, const char* cidade,
                                               const char* cep, const char* telefone, const char* fax,
                                               const char* contato);
BEMAFI_API BEMAFI_FUNCAO(GeraRegistrosCAT52MFD)(const char* arquivoMfd, const char* data);
BEMAFI_API BEMAFI_FUNCAO(GeraRegistrosCAT52MFDEx)(const char* arquivoMfd, const char* data, char* gerado); // [512]
