#pragma once
// The SiTef client library (CliSiTef32I.DLL, libCliSiTef32I.so here) as the till calls it:
// integer results, integers handed back through pointers, texts NUL-terminated in code
// page 1252, and one exchange buffer of kTamanhoBufferSiTef bytes. The stand-in library
// exports these same five functions from this header.
#ifdef __cplusplus
extern "C" {
#endif

// 0 when configured; any other value is the library's reason.
int ConfiguraIntSiTefInterativo(const char* enderecoSiTef, const char* loja, const char* terminal, int reservado);
// 10000 when the dialogue is open; any other value is the library's reason.
int IniciaFuncaoSiTefInterativo(int modalidade, const char* valor, const char* cupom, const char* dataFiscal,
                                const char* horaFiscal, const char* operador, const char* restricoes);
// 10000: do what `comando` says and call again; 0: ended successfully; above 0: refused;
// below 0: error. The buffer carries the library's text in and the operator's answer out.
int ContinuaFuncaoSiTefInterativo(int* comando, int* tipoCampo, int* tamanhoMinimo, int* tamanhoMaximo, char* buffer,
                                  int tamanhoBuffer, int continua);
// confirma: 1 confirms the coupon's transaction, 0 undoes it.
int FinalizaTransacaoSiTefInterativo(int confirma, const char* cupom, const char* dataFiscal, const char* horaFiscal);
int EscreveMensagemPermanentePinPad(const char* mensagem);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
// The buffer's size as passed to ContinuaFuncaoSiTefInterativo: 20000 characters and NUL.
inline constexpr int kTamanhoBufferSiTef = 20001;
#endif
