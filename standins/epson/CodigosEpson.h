#pragma once
// The result codes of the Epson stand-ins and the printer's own error codes, which
// EPSON_Obter_Estado_Impressora reports at characters 17-20 after a refusal.
namespace epson {

// What a function of InterfaceEpson answers.
constexpr int kFeito = 0;
constexpr int kFalhaComunicacao = 0x0001; // no answer, or the answer was lost
constexpr int kParametroInvalido = 0x0002;
constexpr int kErroImpressora = 0x0003; // refused: the printer's code tells why

// The printer's error codes (four hexadecimal digits).
constexpr int kSemErro = 0x0000;
constexpr int kErroSequencia = 0x0101;
constexpr int kErroParametro = 0x0102;
constexpr int kErroAliquota = 0x0103;
constexpr int kErroForma = 0x0104;
constexpr int kErroSemPapel = 0x0105;
constexpr int kErroMemoriaLotada = 0x0106;
constexpr int kErroCancelamento = 0x0107;
constexpr int kErroReducaoPendente = 0x0108;
constexpr int kErroDiaEncerrado = 0x0109;
constexpr int kErroPagamento = 0x010A;
constexpr int kErroDesligada = 0x010B;

} // namespace epson
