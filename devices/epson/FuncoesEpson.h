/*
 * Binds the exports of two libraries to typed members, so that the rest of the driver calls the
 * printer as if through ordinary functions. Each member registers itself with its table under the
 * exported name, and its template argument fixes the signature the call is made with. A call
 * yields an optional code: callers here compare it with 0 or hand it on to be judged, and an empty
 * one counts as failure. Amounts travel as text and replies come back through buffers the caller
 * supplies.
 */
#pragma once
// The functions of the two Epson libraries by their exported names: InterfaceEpson.dll, the
// fiscal commands (0 done, another code refused or unanswered; replies fill the caller's
// blanks in place), and EpsonFiscalProtocol.dll, the raw message layer over the same port,
// used only to read the owner-substitution count.
#include "devices/kit/FuncoesBiblioteca.h"

class TFuncoesInterfaceEpson : public TTabelaBiblioteca {
public:
    // The base is built before the members, so the table already exists when each of them passes
    // it this. The signatures below are not checked against the library: a wrong one compiles and
    // fails only at the call.
    TFuncoesInterfaceEpson() : TTabelaBiblioteca(QStringLiteral("InterfaceEpson.dll")) {}

    using Resposta = TFuncaoBiblioteca<int(char*)>;

    // Speed comes first here, while OpenSerialPort below takes the port first; both are plain
    // integers, so the compiler would not notice a swap.
    TFuncaoBiblioteca<int(int, int)> Serial_Abrir_Porta{this, "EPSON_Serial_Abrir_Porta"}; // speed, port
    TFuncaoBiblioteca<int()> Serial_Fechar_Porta{this, "EPSON_Serial_Fechar_Porta"};
    TFuncaoBiblioteca<int(const char*, int)> Sys_Log{this, "EPSON_Sys_Log"};

    // The number in brackets beside a reply is its length in characters. The function receives
    // only a pointer and cannot know the room behind it, so the caller's buffer must hold at least
    // that many.
    Resposta Obter_Estado_Impressora{this, "EPSON_Obter_Estado_Impressora"};                           // [20]
    // Takes a text as well as the buffer, so it does not fit the Resposta form.
    TFuncaoBiblioteca<int(const char*, char*)> Obter_Mensagem_Erro{this, "EPSON_Obter_Mensagem_Erro"}; // [100]
    Resposta Obter_Contadores{this, "EPSON_Obter_Contadores"};                                         // [84]
    Resposta Obter_Dados_Jornada{this, "EPSON_Obter_Dados_Jornada"};                                   // [67]
    Resposta Obter_Dados_Impressora{this, "EPSON_Obter_Dados_Impressora"};                             // [108]
    Resposta Obter_Numero_ECF_Loja{this, "EPSON_Obter_Numero_ECF_Loja"};                               // [7]
    Resposta Obter_Hora_Relogio{this, "EPSON_Obter_Hora_Relogio"};                                     // [14]
    Resposta Obter_Estado_Cupom{this, "EPSON_Obter_Estado_Cupom"};                                     // [58]
    // Read after each sale by TEpson::ItemRegistrado to tell whether the item entered the grand
    // total.
    Resposta Obter_GT{this, "EPSON_Obter_GT"};                                                         // [18]
    Resposta Obter_Informacao_Ultimo_Documento{this, "EPSON_Obter_Informacao_Ultimo_Documento"};       // [30]
    Resposta Obter_Dados_Ultima_RZ{this, "EPSON_Obter_Dados_Ultima_RZ"};                               // [1168]
    Resposta Obter_Tabela_Aliquotas{this, "EPSON_Obter_Tabela_Aliquotas"};                             // [553]
    // Two texts go in ahead of the buffer for the reply.
    TFuncaoBiblioteca<int(const char*, const char*, char*)> Obter_Total_JornadaEX{
        this, "EPSON_Obter_Total_JornadaEX"}; // [602]

    // The fiscal coupon; amounts are texts with their decimals beside them.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, int)> Fiscal_Abrir_Cupom{
        this, "EPSON_Fiscal_Abrir_Cupom"};
    // In the order VendeItem uses: code, description, quantity and its decimals, unit, price and
    // its decimals, tax text, and a final mode number. The two decimals belong to different
    // amounts and must not be exchanged.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, int, const char*, const char*, int, const char*, int)>
        Fiscal_Vender_Item{this, "EPSON_Fiscal_Vender_Item"};
    using Ajuste = TFuncaoBiblioteca<int(const char*, int, int, int)>; // amount, decimals, discount, percent
    // Item and subtotal share one form. The third argument is 1 for a discount and 0 for a
    // surcharge; callers pass 0 as the last, so the amount is read as money and not as a
    // percentage.
    Ajuste Fiscal_Desconto_Acrescimo_Item{this, "EPSON_Fiscal_Desconto_Acrescimo_Item"};
    Ajuste Fiscal_Desconto_Acrescimo_Subtotal{this, "EPSON_Fiscal_Desconto_Acrescimo_Subtotal"};
    // Form code, amount, decimals and two further texts, which Paga leaves empty.
    TFuncaoBiblioteca<int(const char*, const char*, int, const char*, const char*)> Fiscal_Pagamento{
        this, "EPSON_Fiscal_Pagamento"};
    // All eight lines are always passed; a shorter footer is filled up with empty texts by the
    // caller.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*)>
        Fiscal_Imprimir_Mensagem{this, "EPSON_Fiscal_Imprimir_Mensagem"};
    TFuncaoBiblioteca<int(int, int)> Fiscal_Fechar_Cupom{this, "EPSON_Fiscal_Fechar_Cupom"};
    // The item's number goes as text, unlike the other numbers here that are passed as integers.
    TFuncaoBiblioteca<int(const char*)> Fiscal_Cancelar_Item{this, "EPSON_Fiscal_Cancelar_Item"};
    TFuncaoBiblioteca<int()> Fiscal_Cancelar_Cupom{this, "EPSON_Fiscal_Cancelar_Cupom"};

    // Non-fiscal documents, cash, drawer and clock.
    using Fecha = TFuncaoBiblioteca<int(int)>;
    // Ends an open non-fiscal voucher; CancelaCupom falls back on it when the coupon could not be
    // cancelled.
    TFuncaoBiblioteca<int()> NaoFiscal_Cancelar_Comprovante{this, "EPSON_NaoFiscal_Cancelar_Comprovante"};
    TFuncaoBiblioteca<int(const char*)> NaoFiscal_Abrir_Relatorio_Gerencial{
        this, "EPSON_NaoFiscal_Abrir_Relatorio_Gerencial"};
    // The closes of report, voucher and CCD have the same type, so the compiler accepts one in
    // place of another; each must match the opening that was sent.
    Fecha NaoFiscal_Fechar_Relatorio_Gerencial{this, "EPSON_NaoFiscal_Fechar_Relatorio_Gerencial"};
    TFuncaoBiblioteca<int(const char*, int)> NaoFiscal_Sangria{this, "EPSON_NaoFiscal_Sangria"};
    TFuncaoBiblioteca<int(const char*, int)> NaoFiscal_Fundo_Troco{this, "EPSON_NaoFiscal_Fundo_Troco"};
    TFuncaoBiblioteca<int(int, int, int, int, int)> NaoFiscal_Abrir_Comprovante{this,
                                                                                "EPSON_NaoFiscal_Abrir_Comprovante"};
    // Unlike Fiscal_Pagamento, the totalizer's code comes first and the form is given by name,
    // after the amount and its decimals.
    TFuncaoBiblioteca<int(const char*, const char*, int, const char*, int)> NaoFiscal_Pagamento{
        this, "EPSON_NaoFiscal_Pagamento"};
    TFuncaoBiblioteca<int(const char*)> NaoFiscal_Imprimir_Linha{this, "EPSON_NaoFiscal_Imprimir_Linha"};
    Fecha NaoFiscal_Fechar_Comprovante{this, "EPSON_NaoFiscal_Fechar_Comprovante"};
    // Form code, amount, decimals and instalments, the last as text; cheque vouchers put the
    // cheque's number there.
    TFuncaoBiblioteca<int(const char*, const char*, int, const char*)> NaoFiscal_Abrir_CCD{this,
                                                                                           "EPSON_NaoFiscal_Abrir_CCD"};
    Fecha NaoFiscal_Fechar_CCD{this, "EPSON_NaoFiscal_Fechar_CCD"};
    TFuncaoBiblioteca<int()> Impressora_Abrir_Gaveta{this, "EPSON_Impressora_Abrir_Gaveta"};
    // Answers through an integer pointer instead of a text. VerificaGaveta does not use it and
    // takes the sensor from the printer's state.
    TFuncaoBiblioteca<int(int*)> Gaveta_Obter_Estado{this, "EPSON_Gaveta_Obter_Estado"};
    TFuncaoBiblioteca<int(int, const char*, const char*)> Config_Forma_Pagamento{this, "EPSON_Config_Forma_Pagamento"};
    TFuncaoBiblioteca<int()> Config_Horario_Verao{this, "EPSON_Config_Horario_Verao"};

    // The day, readings and files.
    TFuncaoBiblioteca<int()> RelatorioFiscal_LeituraX{this, "EPSON_RelatorioFiscal_LeituraX"};
    // The last argument is a buffer the library writes to; ReducaoZ supplies 20 characters.
    TFuncaoBiblioteca<int(const char*, const char*, int, char*)> RelatorioFiscal_RZ{this, "EPSON_RelatorioFiscal_RZ"};
    TFuncaoBiblioteca<int()> RelatorioFiscal_Abrir_Dia{this, "EPSON_RelatorioFiscal_Abrir_Dia"};
    // Writes to two places of the caller's, a text buffer and an integer, so both must stay valid
    // during the call.
    TFuncaoBiblioteca<int(const char*, const char*, int, char*, const char*, int*, int)> RelatorioFiscal_Leitura_MF{
        this, "EPSON_RelatorioFiscal_Leitura_MF"};
    // Eleven texts in a row: only their order tells them apart, and a swapped pair would go
    // unnoticed by the compiler.
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*, const char*, const char*, const char*)>
        Config_Dados_Sintegra{this, "EPSON_Config_Dados_Sintegra"};
    TFuncaoBiblioteca<int(const char*, const char*, int, int, int, int, const char*)> Obter_Dados_MF_MFD{
        this, "EPSON_Obter_Dados_MF_MFD"};
};

// Most calls here take no arguments, so the message under way lives inside the library between
// them: fields are added one by one and a separate call sends them. Calls for two messages must
// therefore not be interleaved.
class TFuncoesProtocoloEpson : public TTabelaBiblioteca {
public:
    TFuncoesProtocoloEpson() : TTabelaBiblioteca(QStringLiteral("EpsonFiscalProtocol.dll")) {}

    using Comando = TFuncaoBiblioteca<int()>;

    TFuncaoBiblioteca<int(int, int)> OpenSerialPort{this, "OpenSerialPort"}; // port, speed
    Comando CloseSerialPort{this, "CloseSerialPort"};
    Comando PurgeMessage{this, "PurgeMessage"};
    // Adds one field per call, so the order of the calls is the order of the fields.
    TFuncaoBiblioteca<int(const char*)> AddMessageFieldEx{this, "AddMessageFieldEx"};
    Comando SendSerialMessage{this, "SendSerialMessage"};
    Comando GetCommunicationState{this, "GetCommunicationState"};
    Comando GetLastCommError{this, "GetLastCommError"};
    Comando GetFieldCounter{this, "GetFieldCounter"};
    // Fills the caller's buffer and also writes an integer through the pointer; the Ex form below
    // has no such pointer and takes an integer ahead of the buffer instead.
    TFuncaoBiblioteca<int(char*, int*, int)> GetMessageField{this, "GetMessageField"};
    TFuncaoBiblioteca<int(int, char*, int)> GetMessageFieldEx{this, "GetMessageFieldEx"};
};
