#pragma once
// The functions of libECF32M.so, the stand-in for the Digiarte library over the simulated
// printer. Texts are zero-ended code page 1252; a parameter typed `char` is one character
// value ('0', '@', '&'...), not a text. A command answers 0 when the printer carried it out,
// its reply code when it refused, -95 when no reply came back; the caller judges it by the
// reply that ObtemRetorno then copies into its 256-byte buffer: one length byte, then the
// text, whose characters 5 and 6 are the code ("00" done, "01" done with little paper;
// failures in CodigosEcf32m.h). ObtemRetorno answers -95 and leaves the buffer alone when
// the last command's reply was lost, and -97 while the library is busy.
//
// OpenCif opens the port [CIF] Porta ("COM1".."COM999") of CIF.INI in the base folder and
// takes item prices with [CIF] CasasPreco decimals (2, the default, or 3); 86 when the file,
// the port or the decimals are wrong. Every other command needs the port open (87).
//
// Amounts are digits in cents, quantities digits in thousandths, the item's price digits
// in units of CasasPreco decimals; dates "ddmmyy".
#define ECF32M_API extern "C" __attribute__((visibility("default"))) int

ECF32M_API OpenCif();
ECF32M_API CloseCif();
ECF32M_API ObtemRetorno(char* retorno); // [256]

// Printer values. EcfPar puts the value after the reply's 4 first characters: "41" COO [6],
// "43" CRO [4], "48" "00" + ECF number [4], "49" serial [10], "83" date of the last Z
// "ddmmyy", and "90" the items the open coupon holds, cancelled ones included [3].
ECF32M_API EcfPar(const char* parametro);
// 41 characters, "1" where the condition holds: 2 daylight-saving time, 7 a non-fiscal
// document open, 8 a fiscal coupon open, 23 the drawer sensor, 29 no paper.
ECF32M_API TransStatus(const char* reservado, char* status);
ECF32M_API TransDataHora(); // reply characters 5 to 21: "dd/mm/yy hh:mm:ss"
ECF32M_API TransTabAliquotas();
ECF32M_API TransTotCont();
ECF32M_API EcfID();

// Fiscal coupon. VendaItem(0, quantity [6], price [11], rate "T01".."T16" or "F00", "I00",
// "N00", '&', discount [15], unit, code, description kind '1' (its first 38
// characters print) or '2' (76), description padded to 76, 0); more than 450 items is 41.
ECF32M_API AbreCupomFiscal();
ECF32M_API VendaItem(int reservado, const char* quantidade, const char* preco, const char* tributo, char tipoDesconto,
                     const char* desconto, const char* unidade, const char* codigo, char tipoDescricao,
                     const char* descricao, int reservado2);
ECF32M_API CancelamentoItem(const char* numero); // "003"
ECF32M_API TotalizarCupomParcial();
// '@' surcharge, char 0 discount; '&' an amount in cents [15].
ECF32M_API TotalizarCupom(char tipo, char modo, const char* valor, const char* texto);
// The form's code "01".."20" (its place in the printer's table), the amount [15]; '1' ends
// the payments, '0' does not.
ECF32M_API Pagamento(const char* forma, const char* valor, char ultimo);
// "S" + the message's length in 3 digits, which must match it.
ECF32M_API FechaCupomFiscal(const char* tamanho, const char* mensagem);
ECF32M_API CancelaCupomFiscal(); // the open coupon, or the last one closed

// Non-fiscal documents. AbreCupomVinculado opens one voucher for every payment of the first
// form of the last coupon not yet covered (cash last). AbreCupomNaoVinculado opens a
// non-fiscal document whose OperRegNaoVinculado calls print when EncerraCupomNaoFiscal ends
// it: code "SA" a withdrawal, "SU" a supply, "01".."09" the printer's non-fiscal totalizer.
// EncerraCupomNaoFiscal ends whichever non-fiscal document is open.
ECF32M_API AbreCupomVinculado();
ECF32M_API AbreCupomNaoVinculado();
ECF32M_API OperRegNaoVinculado(const char* codigo, const char* valor, char tipo, char modo, const char* desconto,
                               const char* texto);
ECF32M_API ImprimeLinhaNaoFiscal(char modo, const char* linha);
ECF32M_API EncerraCupomNaoFiscal();
ECF32M_API CancelaCupomNaoFiscal();
ECF32M_API ImprimeNaoFiscal(const char* linha); // one line into the open management report

// Readings, authentication, clock and drawer. LeituraX('0') prints the X reading,
// LeituraX('1') opens a management report. The LeMemFiscal readings print ('0').
ECF32M_API LeituraX(char modo);
ECF32M_API ReducaoZ(int reservado);
ECF32M_API LeMemFiscalData(const char* inicio, const char* fim, char modo);
ECF32M_API LeMemFiscalReducao(const char* inicio, const char* fim, char modo);
ECF32M_API ImprimeTotalizadores();
ECF32M_API ModoChequeValidacao(char cheque, char validacao); // enters the validation mode
ECF32M_API ImprimeValidacao(const char* texto, const char* texto2);
ECF32M_API CancelaChequeValidacao(); // leaves it
ECF32M_API ImprimeCheque(const char* banco, const char* valor, const char* favorecido, const char* cidade,
                         const char* data);
ECF32M_API ProgramaHorarioVerao(char sinal); // '+' enters, '-' leaves
ECF32M_API AjusteHora(char sinal);
ECF32M_API ProgramaLegenda(const char* legenda);
ECF32M_API ProgLinhaAdicional(const char* linha);
ECF32M_API AbrirGaveta(char a, char b, char c);
