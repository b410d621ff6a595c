#pragma once
// The codes of the Elgin stand-ins. DLLG2 keeps the code of its last command for
// DLLG2_ObtemCodErro (0 done); elgin.dll answers each call with its result (1 done).
namespace elgin {

// DLLG2: what the printer or the interpreter says of the last command.
inline constexpr int kFeito = 0;
inline constexpr int kMemoriaLotada = 1003;
inline constexpr int kSemPapel = 7003;
inline constexpr int kSequencia = 8000;
inline constexpr int kPagamentoInsuficiente = 8017;
inline constexpr int kAliquota = 8020;
inline constexpr int kMeioPagamento = 8030;
inline constexpr int kCancelamentoNegado = 8040;
inline constexpr int kNaoFiscal = 8050;
inline constexpr int kParametroAusente = 11001;
inline constexpr int kParametroTipo = 11002;
inline constexpr int kParametroValor = 11003;
inline constexpr int kParametroDesconhecido = 11004;
inline constexpr int kComandoDesconhecido = 11006;
inline constexpr int kEstado = 11007;
inline constexpr int kRegistradorDesconhecido = 11008;
inline constexpr int kTempoEsgotado = 11010;
inline constexpr int kDiaFechado = 15007;
inline constexpr int kFaltaReducaoZ = 15009;
inline constexpr int kForaDeLinha = 15017;

// elgin.dll results.
inline constexpr int kElginFeito = 1;
inline constexpr int kElginComunicacao = 0;
inline constexpr int kElginExecucao = -1;
inline constexpr int kElginParametro = -2;
inline constexpr int kElginSemIni = -4;
inline constexpr int kElginPorta = -5;
inline constexpr int kElginArquivo = -8;
inline constexpr int kElginDesligada = -10;

} // namespace elgin
