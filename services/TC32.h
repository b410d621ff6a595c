#pragma once
// The two client libraries of the TrnCentre network as the till calls them: TC32_CLI.dll
// (libTC32_CLI.so here) with Process, TC32_PIN.dll (libTC32_PIN.so) with GetTrack, both in
// the network's folder with the operator table TCTB_OPR.TXT beside them. Texts are
// NUL-terminated, in code page 1252. The stand-in libraries export these same functions.
#ifdef __cplusplus
extern "C" {
#endif

// The request "LLLL" + fields goes in the buffer and the reply comes back in it.
// The result is 0 when a reply is in the buffer; 157, 158, 163 and 164 (either sign) are
// the network's failures, any other value leaves a reply to be read.
int Process(char* buffer, const char* operadora, const char* verificacao);
// Fills the buffer with the card's track; a negative result is the reader's error.
int GetTrack(char* buffer, const char* mensagem);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
// Process's buffer: 3072 characters of message (NUL after them).
inline constexpr int kTamanhoMensagemTC32 = 3072;
// GetTrack's buffer: 200 characters of track (NUL after them).
inline constexpr int kTamanhoTrilhaTC32 = 200;
#endif
