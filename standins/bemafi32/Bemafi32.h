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

// Port and status
BEMAFI_API Bematech_FI_AbrePortaSerial();
BEMAFI_API Bematech_FI_FechaPortaSerial();
BEMAFI_API Bematech_FI_RetornoImpressora(int* ack, int* st1, int* st2); // of the last command
BEMAFI_API Bematech_FI_VerificaEstadoImpressora(int* ack, int* st1, int* st2); // asked now
BEMAFI_API Bematech_FI_FlagsFiscais(int* flags);
BEMAFI_API Bematech_FI_LeArquivoRetorno(char* retorno);
BEMAFI_API Bematech_FI_VerificaEstadoGaveta(int* estado); // 0 open, 1 closed
BEMAFI_API Bematech_FI_MinutosImprimindo(char* minutos);  // [4]

// Coupon
BEMAFI_API Bematech_FI_AbreCupom(const char* cpfCnpj);
BEMAFI_API Bematech_FI_VendeItem(const char* codigo, const char* descricao, const char* aliquota,
                                 const char* tipoQuantidade, const char* quantidadeMil, int casasDecimais,
                                 const char* valorUnitario, const char* tipoDesconto, const char* desconto);
BEMAFI_API Bematech_FI_VendeItemDepartamento(const char* codigo, const char* descricao, const char* aliquota,
                                             const char* valorUnitarioMil, const char* quantidadeMil,
                                             const char* acrescimo, const char* desconto,
                                             const char* departamento, const char* unidade);
BEMAFI_API Bematech_FI_AumentaDescricaoItem(const char* descricao);
BEMAFI_API Bematech_FI_UsaUnidadeMedida(const char* unidade);
BEMAFI_API Bematech_FI_CancelaItemAnterior();
BEMAFI_API Bematech_FI_CancelaItemGenerico(const char* numeroItem);
BEMAFI_API Bematech_FI_CancelaCupom();
BEMAFI_API Bematech_FI_IniciaFechamentoCupom(const char* acrescimoDesconto, const char* tipo, const char* valor);
BEMAFI_API Bematech_FI_EfetuaFormaPagamento(const char* forma, const char* valor);
BEMAFI_API Bematech_FI_EfetuaFormaPagamentoDescricaoForma(const char* forma, const char* valor, const char* descricao);
BEMAFI_API Bematech_FI_TerminaFechamentoCupom(const char* mensagem);
BEMAFI_API Bematech_FI_FechaCupomResumido(const char* forma, const char* mensagem);

// Other documents, cash and drawer
BEMAFI_API Bematech_FI_LeituraX();
BEMAFI_API Bematech_FI_ReducaoZ(const char* data, const char* hora);
BEMAFI_API Bematech_FI_FechaRelatorioXouZ();
BEMAFI_API Bematech_FI_Sangria(const char* valor);
BEMAFI_API Bematech_FI_Suprimento(const char* valor, const char* forma);
BEMAFI_API Bematech_FI_AberturaDoDia(const char* valor, const char* forma);
BEMAFI_API Bematech_FI_AcionaGaveta();
BEMAFI_API Bematech_FI_RecebimentoNaoFiscal(const char* indiceTotalizador, const char* valor, const char* forma);
BEMAFI_API Bematech_FI_EfetuaRecebimentoNaoFiscalMFD(const char* indiceTotalizador, const char* valor);
BEMAFI_API Bematech_FI_AbreComprovanteNaoFiscalVinculado(const char* forma, const char* valor, const char* coo);
BEMAFI_API Bematech_FI_UsaComprovanteNaoFiscalVinculado(const char* texto);
BEMAFI_API Bematech_FI_FechaComprovanteNaoFiscalVinculado();
BEMAFI_API Bematech_FI_ReimpressaoNaoFiscalVinculadoMFD();
BEMAFI_API Bematech_FI_RelatorioGerencial(const char* texto);
BEMAFI_API Bematech_FI_FechaRelatorioGerencial();
BEMAFI_API Bematech_FI_Autenticacao();
BEMAFI_API Bematech_FI_AutenticacaoMFD(const char* linhas, const char* texto);
BEMAFI_API Bematech_FI_ProgramaHorarioVerao();
BEMAFI_API Bematech_FI_ImprimeCheque(const char* banco, const char* valor, const char* favorecido,
                                     const char* cidade, const char* data, const char* mensagem);
BEMAFI_API Bematech_FI_ImprimeChequeMFD(const char* banco, const char* valor, const char* favorecido,
                                        const char* cidade, const char* data, const char* mensagem,
                                        const char* imprimeVerso, const char* linhasVerso);
BEMAFI_API Bematech_FI_ProgramaIdAplicativoMFD(const char* identificacao);

// Identity, counters and totals
BEMAFI_API Bematech_FI_NumeroSerie(char* serie);                 // [20]
BEMAFI_API Bematech_FI_NumeroSerieMFD(char* serie);              // [20]
BEMAFI_API Bematech_FI_NumeroCaixa(char* numero);                // [4]
BEMAFI_API Bematech_FI_DataHoraImpressora(char* data, char* hora); // [6] ddmmyy, [6] hhmmss
BEMAFI_API Bematech_FI_DataMovimento(char* data);                // [6] ddmmyy, "000000" without movement
BEMAFI_API Bematech_FI_NumeroCupom(char* coo);                   // [6]
BEMAFI_API Bematech_FI_DadosUltimaReducao(char* dados);          // [631]
BEMAFI_API Bematech_FI_DataHoraReducao(char* data, char* hora);  // [6] [6]
BEMAFI_API Bematech_FI_RetornoAliquotas(char* aliquotas);        // [79] 16 x 4 digits, comma separated
BEMAFI_API Bematech_FI_NumeroIntervencoes(char* cro);            // [4]
BEMAFI_API Bematech_FI_NumeroReducoes(char* crz);                // [4]
BEMAFI_API Bematech_FI_VerificaIndiceAliquotasIss(char* indices); // [79] "03,04"
BEMAFI_API Bematech_FI_VerificaTotalizadoresParciais(char* totais); // [445]
BEMAFI_API Bematech_FI_VersaoDll(char* versao);                  // [9]
BEMAFI_API Bematech_FI_GrandeTotal(char* total);                 // [18]
BEMAFI_API Bematech_FI_SubTotal(char* subtotal);                 // [14] of the open coupon, zeros without one
BEMAFI_API Bematech_FI_ContadorRelatoriosGerenciaisMFD(char* grg); // [6]
BEMAFI_API Bematech_FI_ContadorComprovantesCreditoMFD(char* cdc);  // [4]
BEMAFI_API Bematech_FI_DataHoraUltimoDocumentoMFD(char* dataHora); // [12] ddmmyyhhmmss
BEMAFI_API Bematech_FI_NumeroSubstituicoesProprietario(char* numero); // [4]
BEMAFI_API Bematech_FI_ContadorCupomFiscalMFD(char* ccf);        // [6]
BEMAFI_API Bematech_FI_NumeroOperacoesNaoFiscais(char* gnf);     // [6]
BEMAFI_API Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional(char* usuario, char* softwareBasico,
                                                                  char* mfAdicional); // [20] [20] [1]
BEMAFI_API Bematech_FI_VersaoFirmware(char* versao);             // [4]
BEMAFI_API Bematech_FI_VersaoFirmwareMFD(char* versao);          // [6]
BEMAFI_API Bematech_FI_VerificaTruncamento(char* flag);          // [1] "0" rounds, "1" truncates

// Readings and files (Windows paths such as C:\Retorno.txt map under the base folder)
BEMAFI_API Bematech_FI_LeituraMemoriaFiscalData(const char* inicio, const char* fim);
BEMAFI_API Bematech_FI_LeituraMemoriaFiscalReducao(const char* inicio, const char* fim);
BEMAFI_API Bematech_FI_LeituraMemoriaFiscalSerialData(const char* inicio, const char* fim);
BEMAFI_API Bematech_FI_LeituraMemoriaFiscalSerialReducao(const char* inicio, const char* fim);
BEMAFI_API Bematech_FI_LeituraMemoriaFiscalDataMFD(const char* inicio, const char* fim, const char* tipo);
BEMAFI_API Bematech_FI_LeituraMemoriaFiscalReducaoMFD(const char* inicio, const char* fim, const char* tipo);
BEMAFI_API Bematech_FI_LeituraMemoriaFiscalSerialDataMFD(const char* inicio, const char* fim, const char* tipo);
BEMAFI_API Bematech_FI_LeituraMemoriaFiscalSerialReducaoMFD(const char* inicio, const char* fim, const char* tipo);
BEMAFI_API Bematech_FI_DownloadMFD(const char* arquivo, const char* tipo, const char* inicio, const char* fim,
                                   const char* usuario);
BEMAFI_API Bematech_FI_FormatoDadosMFD(const char* origem, const char* destino, const char* formato,
                                       const char* tipo, const char* inicio, const char* fim, const char* usuario);
BEMAFI_API Bematech_FI_RelatorioSintegraMFD(int registros, const char* arquivo, const char* mes, const char* ano,
                                            const char* razaoSocial, const char* endereco, const char* numero,
                                            const char* complemento, const char* bairro, const char* cidade,
                                            const char* cep, const char* telefone, const char* fax,
                                            const char* contato);
BEMAFI_API Bematech_FI_GeraRegistrosCAT52MFD(const char* arquivoMfd, const char* data);
BEMAFI_API Bematech_FI_GeraRegistrosCAT52MFDEx(const char* arquivoMfd, const char* data, char* gerado); // [512]
