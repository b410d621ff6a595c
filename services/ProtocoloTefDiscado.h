#pragma once
// The text of the files exchanged with a TEF manager, without touching a file: requests
// built field by field, responses read into the reply fields, and the confirmation or undo
// built from a kept response. One field a line, "NNN-NNN = value", CR LF between lines;
// columns count characters (the files are code page 1252 on disk).
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTime>

#include <optional>

namespace tefdiscado {

// The identification of a request that refers to an earlier one: the trimmed number plus
// one, left-padded with "0" to 10 digits. None for a text that is not a whole number.
std::optional<QString> IdentificacaoSeguinte(const QString& identificacao);

// Requests: "000-000 = " and the operation first, "999-999 = 0" last, a line end after it.
QString RequisicaoAtv(const QTime& hora);
QString RequisicaoCrt(const QString& identificacao, const QString& cupom, double valor);
struct TDadosCheque {
    QString tipoPessoa;
    QString cpfCnpj;
    QDate data;
    QString banco;
    QString agencia;
    QString digAgencia;
    QString conta;
    QString digConta;
    QString numero;
    QString digNumero;
};
QString RequisicaoChq(const QString& identificacao, const QString& cupom, double valor, const TDadosCheque& cheque);
// None when the identification cannot be added to.
std::optional<QString> RequisicaoCnc(const QString& identificacao, double valor, const QString& rede,
                                     const QString& documento, const QDate& data, const QString& hora);
QString RequisicaoAdm(const QString& identificacao);
QString RequisicaoPag(const QString& identificacao);

// A file is taken, by either side, only once it ends with its "999" line: a file still
// being written is read again later.
bool ArquivoInteiro(const QString& texto);

// A response as the till reads it. Fields the response lacks keep their empty values;
// `avisos` names every line that could not be read as the table says (logged by the caller).
struct TResposta {
    bool temIdentificacao = false;
    QString identificacao;
    QString cupom;
    double valor = 0.0;
    int status = 9; // 9 while no 009-000 was read
    QString rede;
    QString tipoTransacao;
    QString documento;
    std::optional<QDate> data;
    QString hora;
    QString finalizacao;
    QStringList comprovante;
    QString mensagem;
    QStringList linhasLidas;
    QStringList avisos;
};
// `hoje` stands for a 022-000 that is not a date. Never raises.
TResposta LeResposta(const QString& texto, const QDate& hoje);

// The response answers the request: an empty request accepts any; otherwise both read as
// 64-bit numbers and are equal (0000000123 answers 123). A response without 001 answers none.
bool MesmaIdentificacao(const QString& pedida, const TResposta& resposta);

// CNF (desfaz false) or NCN from the kept response: its 001 (as the next identification),
// 002 (CNF only), 010, 012 and 027 lines in file order, the 999 line last without a line
// end. None when the response has no numeric 001 or, for NCN, its 028 is 0.
std::optional<QString> RequisicaoConfirmacao(const QString& resposta, bool desfaz);

} // namespace tefdiscado
