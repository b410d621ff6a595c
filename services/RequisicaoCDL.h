#pragma once
// The cheque-consultation request of the credit bureau: 40 fixed-width fields, 264
// characters and a carriage return. The bureau reads it by column, so a field that does
// not fit is refused instead of shifting every later column.
#include <QtCore/QDate>
#include <QtCore/QString>

#include <array>
#include <optional>

struct TRequisicaoConsultaChequeCDL {
    // Fields 1 to 40 at indexes 0 to 39; fields 25 and 31 are the dates below instead.
    std::array<QString, 40> Campos;
    QDate DataDeposito; // field 25, "DDMMYYYY"; a null date is the date 0
    QDate DataAbertura; // field 31, "MMYYYY"; a null date is the date 0

    QString& Campo(int numero) { return Campos[static_cast<size_t>(numero - 1)]; }
    const QString& Campo(int numero) const { return Campos[static_cast<size_t>(numero - 1)]; }
};

namespace cdl {

inline constexpr int kTamanhoRequisicao = 264;
// The columns that hold the bureau password (field 6), 1-based.
inline constexpr int kInicioSenha = 38;
inline constexpr int kTamanhoSenha = 8;

struct TLinhaRequisicao {
    QString linha;  // the 264 characters and the carriage return, when every field fits
    QString recusa; // otherwise the message naming the field that is too long
};

TLinhaRequisicao MontaLinhaRequisicao(const TRequisicaoConsultaChequeCDL& req);

// The request line with the password columns covered, for a file others may read.
QString MascaraSenha(QString linha);

} // namespace cdl
