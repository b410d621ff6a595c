#pragma once
// The functions of libDLLG2.so, the stand-in for the Elgin command interpreter over the
// simulated printer. The first argument of every function but IniciaDriver is the driver's
// handle, always 0 here. Texts are zero-ended code page 1252.
//
// IniciaDriver takes the port ("COM1".."COM999") and holds it until EncerraDriver; while it is
// held elgin.dll answers -5 to everything. LimpaParams empties the parameter list,
// AdicionaParam adds one named parameter with its type (0 flag "f"/"F"/"t", 2 date
// dd/mm/yyyy, 4 integer, 6 decimal "1,5" or "1.234,50", 7 text); ExecutaComando runs a named
// command with the list (see Dllg2Comandos.cpp for the commands and their parameters) and
// answers 1 when the printer answered, -1 when it did not (time-out, off line). ObtemCodErro
// then gives the command's code: 0 done, 11000-11019 a missing, unknown or ill-typed
// parameter or an unknown command or register, 11010 no answer, 15017 off line, the others
// the printer's refusals (CodigosElgin.h). Retorno copies one named return value of the last
// command (empty when it has none), at most `tamanho` characters and a NUL.
//
// LeRegistrador(0, register, buffer, tamanho) writes into the buffer the command that reads the
// register and leaves its name as the only parameter; ExecutaComando of that buffer reads it.
// Registers: "DocumentoAberto", "SensorGaveta", "SensorPoucoPapel", "SemPapel" ("1"/"0" in
// "ValorTextoIndicador"), "Data" ("ValorData" dd/mm/yyyy), "Hora" ("ValorHora" hh:mm:ss),
// "NumeroSerieECF" ("ValorTexto"), "CRO", "COO", "ECF" ("ValorInteiro"), "DataAbertura"
// ("ValorData"), "TotalDiaVendaLiquida" ("ValorMonetario" 1234,56: the day's cash, cash payments and supplies
// less withdrawals).
#define DLLG2_API extern "C" __attribute__((visibility("default"))) int

DLLG2_API DLLG2_IniciaDriver(const char* porta);
DLLG2_API DLLG2_EncerraDriver(int handle);
DLLG2_API DLLG2_DefineTimeout(int handle, int segundos);
DLLG2_API DLLG2_LimpaParams(int handle);
DLLG2_API DLLG2_AdicionaParam(int handle, const char* nome, const char* valor, int tipo);
DLLG2_API DLLG2_ExecutaComando(int handle, const char* comando);
DLLG2_API DLLG2_ObtemCodErro(int handle);
DLLG2_API DLLG2_LeRegistrador(int handle, const char* registrador, char* comando, int tamanho);
DLLG2_API DLLG2_Retorno(int handle, int indice, const char* nome, int tamanhoNome, char* valor, int tamanho);
// Authenticates the last document; answers its code.
DLLG2_API DLLG2_ImprimeAutenticacao();
