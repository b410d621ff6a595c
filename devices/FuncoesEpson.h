#pragma once
// The functions of the two Epson libraries by their exported names: InterfaceEpson.dll, the
// fiscal commands (0 done, another code refused or unanswered; replies fill the caller's
// blanks in place), and EpsonFiscalProtocol.dll, the raw message layer over the same port,
// used only to read the owner-substitution count.
#include "devices/FuncoesBiblioteca.h"

class TFuncoesInterfaceEpson : public TTabelaBiblioteca {
public:
    TFuncoesInterfaceEpson() : TTabelaBiblioteca(QStringLiteral("InterfaceEpson.dll")) {}

    using Resposta = TFuncaoBiblioteca<int(char*)>;

    TFuncaoBiblioteca<int(int, int)> Serial_Abrir_Porta{this, "EPSON_Serial_Abrir_Porta"}; // speed, port
    TFuncaoBiblioteca<int()> Serial_Fechar_Porta{this, "EPSON_Serial_Fechar_Porta"};
    TFuncaoBiblioteca<int(const char*, int)> Sys_Log{this, "EPSON_Sys_Log"};

    Resposta Obter_Estado_Impressora{this, "EPSON_Obter_Estado_Impressora"};                       // [20]
    TFuncaoBiblioteca<int(const char*, char*)> Obter_Mensagem_Erro{this, "EPSON_Obter_Mensagem_Erro"}; // [100]
    Resposta Obter_Contadores{this, "EPSON_Obter_Contadores"};                                     // [84]
    Resposta Obter_Dados_Jornada{this, "EPSON_Obter_Dados_Jornada"};                               // [67]
    Resposta Obter_Dados_Impressora{this, "EPSON_Obter_Dados_Impressora"};                         // [108]
    Resposta Obter_Numero_ECF_Loja{this, "EPSON_Obter_Numero_ECF_Loja"};                           // [7]
    Resposta Obter_Hora_Relogio{this, "EPSON_Obter_Hora_Relogio"};                                 // [14]
    Resposta Obter_Estado_Cupom{this, "EPSON_Obter_Estado_Cupom"};                                 // [58]
    Resposta Obter_GT{this, "EPSON_Obter_GT"};                                                     // [18]
};

class TFuncoesProtocoloEpson : public TTabelaBiblioteca {
public:
    TFuncoesProtocoloEpson() : TTabelaBiblioteca(QStringLiteral("EpsonFiscalProtocol.dll")) {}

    using Comando = TFuncaoBiblioteca<int()>;

    TFuncaoBiblioteca<int(int, int)> OpenSerialPort{this, "OpenSerialPort"}; // port, speed
    Comando CloseSerialPort{this, "CloseSerialPort"};
    Comando PurgeMessage{this, "PurgeMessage"};
    TFuncaoBiblioteca<int(const char*)> AddMessageFieldEx{this, "AddMessageFieldEx"};
    Comando SendSerialMessage{this, "SendSerialMessage"};
    Comando GetCommunicationState{this, "GetCommunicationState"};
    Comando GetLastCommError{this, "GetLastCommError"};
    Comando GetFieldCounter{this, "GetFieldCounter"};
    TFuncaoBiblioteca<int(char*, int*, int)> GetMessageField{this, "GetMessageField"};
    TFuncaoBiblioteca<int(int, char*, int)> GetMessageFieldEx{this, "GetMessageFieldEx"};
};
