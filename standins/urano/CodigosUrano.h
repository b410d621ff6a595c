#pragma once
// The codes the Urano stand-ins answer, from the driver's table of the maker's codes.
namespace urano {

enum Codigo : int {
    kFeito = 0,
    kFeitoPoucoPapel = 48,
    kPortaInvalida = 3,
    kDesligada = 8,
    kSemResposta = 10, // no answer, or the answer lost on its way back
    kArquivoLayout = 20,
    kBancoInexistente = 21,
    kCampoValor = 22, // 22 to 28: the layout lines after the bank's, in order
    kAliquota = 36,
    kMemoriaLotada = 45,
    kParametro = 47,
    kFimPapel = 49,
    kReducaoPendente = 50,
    kReducaoFeita = 51,
    kSequencia = 52,
    kSemVenda = 53,
    kCupomAberto = 54,
    kCancelamentoNegado = 55,
    kPagamentoInsuficiente = 56,
    kSemPapel = 87,
    kFormaPagamento = 93,
    kTotalizador = 94,
    kMoeda = 104,
    kCampoCheque = 105,
    kDiaFechado = 124,
    kEmRelatorio = 126,
    kEmVinculado = 127,
};

} // namespace urano
