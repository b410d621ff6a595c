#pragma once
// The replies of the SWECF stand-in: the printer's texts with their four-digit numbers, the
// transport codes, and the fixed positions of the query replies.
//
// A reply is ".+" (done) or ".-" and a four-character code: "P006" time-out, "P111" off-line,
// "P555" done with little paper, "P550"/"P551" cover open, "P002" power or cable; any other
// code is a printer text's number followed by the text and "}".
//
// An injected refusal (Falha "recusa") picks its reply by `codigo`: a text's number (1 and
// up, see kTextos) answers that printer text; the negative codes below answer the transport
// codes or a reply no protocol gives. None of them executes the command.
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace swecf {

enum RespostaInjetada {
    kComandoInvalido = -1, // the usual refusal: "ERRO-COMANDO INVALIDO"
    kTempoEsgotado = -6,   // ".-P006}"
    kOffLine = -111,
    kPoucoPapel = -555,
    kTampaAberta = -550,
    kTampaAberta2 = -551,
    kEnergia = -2,
    kForaDoProtocolo = -9, // a reply that does not start with "."
    kSemChave = -10,       // "ERRO-COMANDO INVALIDO" without the closing "}"
};

// The printer texts this stand-in answers, numbered from 1 in this order.
inline constexpr const char* kTextos[] = {
    "ERRO-COMANDO NAO PERMITIDO",
    "ERRO-COMANDO INVALIDO",
    "ERRO-VALOR INVALIDO",
    "ERRO-OPERACAO NAO ABERTA",
    "ERRO-OPERACAO NAO ENCERRADA",
    "ERRO-CUPOM NAO TOTALIZADO",
    "ERRO-CUPOM TOTALIZADO",
    "ERRO-INDICADOR TRIB. INVALIDO",
    "ERRO-CODIGO INVALIDO",
    "ERRO-CANC: NAO HOUVE LANCAMENTO",
    "ERRO-SEM OS DADOS DO ITEM NA MEMORIA",
    "ENCERRAR O DIA !",
    "DIA ENCERRADO !!",
    "JA FEZ REDUCAO",
    "^MF: ERRO-MEMORIA FISCAL",
    "ERRO-NUMERO DE AUTENTICACOES EXCEDE O LIMITE",
    "ERRO- QUANT X UNIT. DIFERENTE",
    "ERRO-DESCONTO REPETIDO",
    "ERRO-DESC:NAO HOUVE LANCAMENTO",
    "ERRO-DESC: VALOR INVALIDO",
    "ERRO-DATA INFORMADA NAO CONFERE COM A DATA-ECF-CORRIGIR VIA INTERVENCAO (OU INFORMAR CORRETAMENTE)",
    "ERRO-HORA VERAO-",
    "ERRO-OPERACAO NAO FISCAL",
    "ERRO-SEM PAPEL NAO EMITE RELATORIO GERENCIAL",
};

// The number of a text of kTextos (0 when it is not there).
int NumeroTexto(const QString& texto);
// ".-nnnn" + text + "}".
QByteArray RespostaTexto(const QString& texto);
QByteArray RespostaInjecao(int codigo);

inline const QByteArray kOk = ".+}";
inline const QByteArray kSemResposta = ".-P006}";
inline const QByteArray kDesligada = ".-P002}";
// What ".41S" answers when no reading line is left.
inline const QByteArray kFimLeitura = ".-0001ERRO-COMANDO NAO PERMITIDO}";

// The query replies, with their values at the positions the driver reads (1-based):
// ".27G" CRO at 20-23; ".271" movement date ddmmyy at 8-13, COO at 14-17, grand total in
// cents at 24-41, cash at 105-116;
// ".273" serial at 13-20; ".28" subtotal at 34-45, date and time ddmmyyhhmm at 47-56, ECF
// number at 93-95.
QByteArray RespostaContadores(const simecf::Estado& e); // ".27G"
QByteArray RespostaTotais(const simecf::Estado& e);     // ".271"
QByteArray RespostaSerie(const simecf::Estado& e);      // ".273"
QByteArray RespostaStatus(const simecf::Estado& e);     // ".28"
// A reading line as ".15" and ".41S" give it: ".+" and 4 digits, the line, "}".
QByteArray RespostaLinha(const QString& linha);

} // namespace swecf
