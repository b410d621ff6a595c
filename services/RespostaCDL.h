#pragma once
// The credit bureau's reply to a cheque consultation: a 450-character header read by column,
// then blocks whose length is fixed by their two-digit code. Only the cheque-guarantee block
// is read. Every read is bounded: a reply shorter than its layout is incomplete, never read
// past its end.
#include <QtCore/QString>

#include <array>

namespace cdl {

// The 21 restriction counters of the header, in the order they are shown.
struct TContadorCDL {
    int coluna;
    int largura;
    const char* rotulo;
};
inline constexpr int kNumContadores = 21;
extern const std::array<TContadorCDL, kNumContadores> kContadores;

} // namespace cdl

struct TRespostaConsultaChequeCDL {
    QString Status = QStringLiteral("N");
    QString Mensagem;
    // The bureau's header came: it consulted the issuer, whatever it said. Without it the
    // consultation was not made (no connection, no reply, a reply cut short or a "99").
    bool Consultada = false;

    QString TipoPessoa; // "1" CPF, "2" CNPJ
    QString CpfCnpj;
    QString RG;
    QString Cliente;
    QString DataNascimento; // dd/mm/yyyy
    QString Endereco;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString Estado;
    QString CEP;
    QString Telefone;
    QString Data; // dd/mm/yyyy
    std::array<QString, cdl::kNumContadores> Contadores;
    QString Indicador; // column 403
    QString Protocolo;
    QString DataResposta; // dd/mm/yyyy
    QString HoraResposta; // hh:mm:ss
    QString Reservado1;   // 431-438
    QString Reservado2;   // 439-440
    QString Reservado3;   // 441
    QString Reservado4;   // 442-450

    // Block 98, the cheque guarantee.
    QString Garantia;
    QString MotivoGarantia;
    QString ValorGarantido; // in cents
    QString NumAutorizacao;
};

namespace cdl {

inline constexpr int kTamanhoCabecalho = 450;
inline constexpr const char* kRespostaIncompleta = "Resposta incompleta do CDL. Tente novamente";

// The reply as the bureau meant it: "#0" and NUL characters are not part of it.
QString LimpaResposta(QString texto);

// Whether the text holds a whole reply: a "99" of at least 4 characters, or the header with
// whole blocks up to the end or up to a code the walk stops at.
bool RespostaCompleta(const QString& texto);

// Fills the record from a cleaned reply. A reply cut short leaves Status "N" with the
// incomplete-reply message.
void InterpretaResposta(const QString& texto, TRespostaConsultaChequeCDL& resposta);

// The failure text of a "99" reply or of a refused header, by its code.
QString TextoFalha(const QString& codigo);
// The refusal text of the guarantee block, by its reason code.
QString TextoRecusaGarantia(const QString& codigo);

} // namespace cdl
