#pragma once
// The functions of libDll1efc3.so and libDll2efc3.so, the stand-ins for the Urano 1EFC and
// 2EFC libraries over the simulated printer. Texts are zero-ended code page 1252; every
// function answers a code (CodigosUrano.h): 0 done, 48 done with the paper near its end,
// anything else refused or unknown. The 2EFC library is the 1EFC one plus NomeMoeda and
// ImprimeCheque, on a printer of 40 columns (the 1EFC has 48): longer lines wrap.
//
// Amounts are digits in cents ("1000" is 10,00); the item's price is digits in units of its
// decimals (flag "0": 2 decimals, "2": 3). Quantities take a comma or a point ("1,5").
// Dates are "DDMMYY", times "HHMMSS".
//
// Documents: ImprimeCabecalho opens the coupon, FechaCupom ends whatever is open (coupon,
// non-fiscal document, linked voucher or report) and prints the operator. EmiteNaoVinculado
// opens a non-fiscal document whose Pagamento calls are kept until FechaCupom prints it:
// code "SA" is a withdrawal, "SU" a supply, "01" to "09" the printer's non-fiscal totalizer.
#define URANO_API extern "C" __attribute__((visibility("default"))) int

// Port and library
URANO_API InicializaDLL(const char* porta); // "COM1".."COM99"
URANO_API FinalizaDLL();
URANO_API VersaoDLL(char* versao);       // [10]
URANO_API LogSerial(const char* ligado); // "1" or "0"

// Registers and state. LeRegistrador(number, 31 blanks): "18" COO [6], "23" CRO [4],
// "25" serial, "26" ECF number [3], "27" date DD/MM/YY, "28" time HH:MM:SS, and "41" the
// items the open coupon holds, cancelled ones included [3] ("000" with none open).
URANO_API LeRegistrador(const char* registrador, char* valor);
// 0 idle (48 with little paper), 54 coupon open, 126 in a management report, 127 in a
// linked voucher, 87 out of paper.
URANO_API EstadoImpressora();

// Fiscal coupon
URANO_API ImprimeCabecalho();
URANO_API VendaItem(const char* codigo, const char* descricao, const char* quantidade, const char* preco,
                    const char* tributo, const char* unidade, const char* casas);
URANO_API DescontoItem(const char* tipo, const char* texto, const char* valor);
URANO_API CancelaItem(const char* descricao, const char* numero); // "003"
URANO_API AcrescimoSubtotal(const char* tipo, const char* texto, const char* valor);
URANO_API DescontoSubtotal(const char* tipo, const char* texto, const char* valor);
URANO_API Pagamento(const char* codigo, const char* nome, const char* valor, const char* vinculavel);
URANO_API Propaganda(const char* tipo, const char* texto); // at most 192 characters
URANO_API FechaCupom(const char* operador);
URANO_API CancelaVenda(const char* operador);                   // the open coupon
URANO_API CancelaCupom(const char* tipo, const char* operador); // "0": the last closed coupon

// Other documents
URANO_API EmiteVinculado(const char* coo, const char* sequencia); // "000000": the last coupon
URANO_API LinhasLivres(const char* linha);
URANO_API Relatorio_XZ(const char* tipo); // "0" X, "1" Z, "2" opens a management report
URANO_API FinalizaRelatorio(const char* operador);
URANO_API EmiteNaoVinculado(const char* codigo, const char* nome, const char* valor);
URANO_API Autentica();
URANO_API ProgramaRelogio(const char* modo, const char* data, const char* hora);
URANO_API AbreGaveta();
// Kind "0" by dates printed, "1" by Z numbers printed, "2" and "3" the same into `arquivo`
// (1252, CR LF lines), which is replaced.
URANO_API LeituraMF(const char* tipo, const char* inicio, const char* fim, const char* arquivo);

// 2EFC only. NomeMoeda must come before a cheque (else 104). ImprimeCheque reads the
// 8-line layout file (relative names are in the base folder); its first line must be
// "Banco[" + the bank + "]" (21), each other line its own key (22 to 28), a missing or
// unreadable file is 20; amount in cents, date DDMMYY (105 when they are not).
URANO_API NomeMoeda(const char* singular, const char* plural);
URANO_API ImprimeCheque(const char* layout, const char* banco, const char* valor, const char* favorecido,
                        const char* cidade, const char* mensagem, const char* data);
