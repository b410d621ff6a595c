#pragma once
// The reply codes the ECF32M stand-in gives, from the driver's table of the printer's codes,
// and the library results below zero. Codes 48 (X reading needed), 92 (little paper), 96
// (cover open) and 99 (time-out) have no cause in the simulated printer: tests inject them.
namespace ecf32m {

enum Codigo : int {
    kFeito = 0,
    kFeitoPoucoPapel = 1,
    kNaoNumerico = 3,
    kSintaxe = 10,
    kAliquota = 18,
    kSemCupom = 22,
    kEmCupom = 23,
    kSemNaoFiscal = 24,
    kEmNaoFiscal = 25,
    kReducaoPendente = 28,
    kReducaoFeita = 29,
    kItemInexistente = 31,
    kCancelamentoNegado = 32,
    kSemPapel = 33,
    kMemoriaLotada = 38,
    kMaximoItens = 41,
    kForaDeCheque = 45,
    kJaTotalizado = 50,
    kTotalizar = 51,
    kPagamentoExcedido = 56,
    kRegistrador = 57,
    kPagamentoIncompleto = 58,
    kDesabilitado = 62,
    kConfiguracao = 86,
    kSerial = 87,
};

// ObtemRetorno's own results.
constexpr int kSemRetorno = -95;
constexpr int kOcupada = -97;

constexpr int kMaximoItensCupom = 450;

} // namespace ecf32m
