#pragma once
// The device libraries beside the fiscal printer, standing in over the simulated printer's
// state: the P05 and PCSCALE checkout scales, the BEMADP32 cheque printer and the SCSWEDA
// bar-code scanner. Texts are zero-ended code page 1252; every function answers an int.
// The fault rules of `ecfsim falha` apply by function name.
#define PERIFERICO_API extern "C" __attribute__((visibility("default"))) int

// P05 (libP05.so): 1 done; AbrePorta answers -2 when the port cannot be opened (an injected
// refusal), PegaPeso -1 while the port is closed; 0 no answer.
// AbrePorta(port number, speed, parity, stop bits).
PERIFERICO_API AbrePorta(int porta, int velocidade, int paridade, int bitsParada);
PERIFERICO_API FechaPorta();
// PegaPeso(scale, reply of 5 characters and the ending zero, work folder): the grams in five
// digits ("01234"), or the scale's state letter "I", "N" or "S" padded with blanks.
PERIFERICO_API PegaPeso(int balanca, char* peso, const char* pasta);

// PCSCALE (libPCSCALE.so): the Boolean functions answer 1 true, 0 false; the scale is number 0.
PERIFERICO_API ConfiguraBalanca(int balanca, void* janela);
PERIFERICO_API InicializaLeitura(int balanca);
// ObtemInformacao(scale, kind): 0 the status code (0, 3 and 4: no weight to read), 1 and 3
// the weight in grams; 0 for any other kind.
PERIFERICO_API ObtemInformacao(int balanca, int informacao);
PERIFERICO_API FinalizaLeitura(int balanca);
// EnviaPrecoCS(scale, price in cents): answers 1 and changes nothing on a weighing scale.
PERIFERICO_API EnviaPrecoCS(int balanca, int precoCentavos);
// ObtemParametrosBalanca(scale, model, port, speed): the integers are filled in.
PERIFERICO_API ObtemParametrosBalanca(int balanca, int* modelo, int* porta, int* velocidade);
// ObtemNomeBalanca(model, name of up to 30 characters and the ending zero).
PERIFERICO_API ObtemNomeBalanca(int modelo, char* nome);
PERIFERICO_API ExibeMsgErro(void* janela);

// BEMADP32 (libBEMADP32.so): 1 done; -2 a bad argument; -3 a bank without a layout; 0 no
// answer (and, unless the fault gives another code, a port that fails on demand).
PERIFERICO_API Bematech_DP_IniciaPorta(const char* porta); // "COM1".."COM99"
PERIFERICO_API Bematech_DP_FechaPorta();
// Bank of 3 digits, amount "1500,00", payee, city, date "ddmmyyyy", message (may be empty).
PERIFERICO_API Bematech_DP_ImprimeCheque(const char* banco, const char* valor, const char* favorecido,
                                         const char* cidade, const char* data, const char* mensagem);

// SCSWEDA (libSCSWEDA.so): 1 done, 0 refused. Each takes a reference to its number.
PERIFERICO_API SW_AbrePortaScanner(int* porta);   // 1 or more
PERIFERICO_API SW_HabilitaScanner(int* habilita); // 1 on, 0 off; needs the port open
PERIFERICO_API SW_FechaPortaScanner(int* reservado);
