#pragma once
// The functions of libEpsonFiscalProtocol.so, the stand-in for the Epson raw message layer
// over the same serial port as InterfaceEpson. Only one library holds the port at a time:
// OpenSerialPort answers 2 ("em uso") while InterfaceEpson has it open.
//
// A message sent with no field added asks the printer's identification; its answer has 18
// fields, field 17 the number of owner substitutions. GetMessageField copies a field into the
// caller's buffer of blanks, never beyond them, and sets the length written.
#define EPSON_API extern "C" __attribute__((visibility("default"))) int

// 0 opened; 1 already open; 2 in use by another application; 4 no such port; 5 bad speed.
EPSON_API OpenSerialPort(int porta, int velocidade);
// 0 closed; 3 not open.
EPSON_API CloseSerialPort();
EPSON_API PurgeMessage();
EPSON_API AddMessageFieldEx(const char* campo);
// 0 sent and answered; 3 port not open; 6 no answer.
EPSON_API SendSerialMessage();
// 1 the last message was answered; 0 not.
EPSON_API GetCommunicationState();
// 0 no error in the last exchange.
EPSON_API GetLastCommError();
EPSON_API GetFieldCounter();
// 0 copied; 7 no such field.
EPSON_API GetMessageField(char* buffer, int* tamanho, int campo);
EPSON_API GetMessageFieldEx(int campo, char* buffer, int tamanho);
