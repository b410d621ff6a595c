/*
 * Gives TElgin typed access to two libraries through members bound to exports by name. Each class
 * passes its library's file name to TTabelaBiblioteca, and each member then receives that table
 * through `this`. TElgin creates both tables, calls Carrega on them in CarregaDll, and treats each
 * result as optional, so a call that could not be made stays distinct from a code the library
 * returned. The two libraries take turns at one port, which is why elgin.dll is reached through
 * TElgin::ChamaElgin.
 */
#pragma once
// The functions of the Elgin libraries by their exported names: DLLG2.DLL, the interpreter
// of named commands (every call answers through DLLG2_ObtemCodErro, 0 done), and elgin.dll,
// the queries and files (each answers 1 done). Texts are 1252 and NUL-ended; elgin.dll fills
// buffers of blanks of the sizes the driver gives.
#include "devices/kit/FuncoesBiblioteca.h"

// A command is built in order: LimpaParams, AdicionaParam for each value, ExecutaComando, then
// ObtemCodErro for the outcome. Skipping the first step would carry over parameters of the
// previous command.
class TFuncoesDllg2 : public TTabelaBiblioteca {
public:
    TFuncoesDllg2() : TTabelaBiblioteca(QStringLiteral("DLLG2.DLL")) {}

    TFuncaoBiblioteca<int(const char*)> IniciaDriver{this, "DLLG2_IniciaDriver"};
    TFuncaoBiblioteca<int(int)> EncerraDriver{this, "DLLG2_EncerraDriver"};
    TFuncaoBiblioteca<int(int, int)> DefineTimeout{this, "DLLG2_DefineTimeout"};
    TFuncaoBiblioteca<int(int)> LimpaParams{this, "DLLG2_LimpaParams"};
    TFuncaoBiblioteca<int(int, const char*, const char*, int)> AdicionaParam{this, "DLLG2_AdicionaParam"};
    TFuncaoBiblioteca<int(int, const char*)> ExecutaComando{this, "DLLG2_ExecutaComando"};
    TFuncaoBiblioteca<int(int)> ObtemCodErro{this, "DLLG2_ObtemCodErro"};
    // Does not return the register's value: it writes into the buffer the command that must then
    // be run with ExecutaComando, after which Retorno fetches the value.
    TFuncaoBiblioteca<int(int, const char*, char*, int)> LeRegistrador{this, "DLLG2_LeRegistrador"};
    TFuncaoBiblioteca<int(int, int, const char*, int, char*, int)> Retorno{this, "DLLG2_Retorno"};
    TFuncaoBiblioteca<int()> ImprimeAutenticacao{this, "DLLG2_ImprimeAutenticacao"};
};

// The signatures carry no buffer sizes, so the caller must allocate what each query writes.
class TFuncoesElgin : public TTabelaBiblioteca, public TFormasCodigo {
public:
    TFuncoesElgin() : TTabelaBiblioteca(QStringLiteral("elgin.dll")) {}

    Resposta VersaoFirmware{this, "Elgin_VersaoFirmware"};
    Resposta2 DataHoraSoftwareBasico{this, "Elgin_DataHoraSoftwareBasico"};
    Resposta NumeroSubstituicoesProprietario{this, "Elgin_NumeroSubstituicoesProprietario"};
    Resposta2 InicioFimGTsMFD{this, "Elgin_InicioFimGTsMFD"};
    Resposta DadosUltimaReducaoMFD{this, "Elgin_DadosUltimaReducaoMFD"};
    Resposta DataMovimentoUltimaReducaoMFD{this, "Elgin_DataMovimentoUltimaReducaoMFD"};
    Resposta NumeroReducoes{this, "Elgin_NumeroReducoes"};
    Resposta2 DataHoraReducao{this, "Elgin_DataHoraReducao"};
    Texto3 LeituraMemoriaFiscalData{this, "Elgin_LeituraMemoriaFiscalData"};
    Texto3 LeituraMemoriaFiscalReducao{this, "Elgin_LeituraMemoriaFiscalReducao"};
    Texto3 LeituraMemoriaFiscalSerialData{this, "Elgin_LeituraMemoriaFiscalSerialData"};
    Texto3 LeituraMemoriaFiscalSerialReducao{this, "Elgin_LeituraMemoriaFiscalSerialReducao"};
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*)> DownloadMFD{
        this, "Elgin_DownloadMFD"};
    // Takes the downloaded work file first and the destination second, both plain texts, so the
    // compiler will not notice them swapped.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*)>
        FormatoDadosMFD{this, "Elgin_FormatoDadosMFD"};
    Resposta DataHoraUltimoDocumentoMFD{this, "Elgin_DataHoraUltimoDocumentoMFD"};
    TFuncaoBiblioteca<int(int, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*, const char*, const char*, const char*, const char*, const char*, const char*)>
        RelatorioSintegraMFD{this, "Elgin_RelatorioSintegraMFD"};
    Texto ConvertedaMFD{this, "RFD_ConvertedaMFD"};
    Resposta ContadorRelatoriosGerenciaisMFD{this, "Elgin_ContadorRelatoriosGerenciaisMFD"};
    Resposta NumeroOperacoesNaoFiscais{this, "Elgin_NumeroOperacoesNaoFiscais"};
    Resposta NumeroCupom{this, "Elgin_NumeroCupom"};
    Resposta ContadorComprovantesCreditoMFD{this, "Elgin_ContadorComprovantesCreditoMFD"};
    Resposta ContadorCupomFiscalMFD{this, "Elgin_ContadorCupomFiscalMFD"};
    // Answers through an integer rather than a text buffer; the value counts only when the call
    // itself returned 1.
    TFuncaoBiblioteca<int(int*)> VerificaZPendente{this, "Elgin_VerificaZPendente"};
    Resposta VerificaTruncamento{this, "Elgin_VerificaTruncamento"};
    // Bound because the maker's library exports it; the driver asks for the file by Z number.
    Texto ConvertedaMFDData{this, "RFD_ConvertedaMFDData"};
};
