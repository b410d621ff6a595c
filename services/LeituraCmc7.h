#pragma once
// The CMC7 line a keyboard-wedge cheque reader types, and where each bank keeps the account
// in it. The reader types one character at a time: the line is read once it is longer than
// 33 characters.
#include <QtCore/QString>

#include <optional>

class TConfLeitor;

namespace cmc7 {

inline constexpr int kTamanhoMinimo = 34;
// The line and the one character a reader's ".." prefix adds (the reading drops it): the
// longest text the reader's box takes.
inline constexpr int kTamanhoMaximo = kTamanhoMinimo + 1;
inline constexpr int kInicioConta = 22;
inline constexpr int kTamanhoConta = 13;
inline constexpr const char* kErroLeitora =
    "A leitora não enviou os dados corretos do cheque.\rFavor passar novamente o cheque para que o sistema "
    "possa continuar a operação.";

struct TLeitura {
    QString linha; // after the ".." adjustment
    QString banco;
    QString agencia;
    QString numero;
    QString conta;
};

enum class Situacao { Incompleta, Lida, Danificada };

struct TResultado {
    Situacao situacao = Situacao::Incompleta;
    TLeitura leitura;
};

// Incompleta while the text has 33 characters or fewer; Danificada when the bank, agency or
// cheque number are not digits or the adjusted line is too short.
TResultado Le(const QString& texto);

// The account as the bank's layout places it; empty when the layout is unreadable.
QString ContaDoLeiaute(const QString& linha, const TConfLeitor& leiaute);

// The first character of an account that is not a digit (a mark of the line, taken by a
// window one column too wide), or a null character when the account is digits only.
QChar NaoDigito(const QString& conta);

// The account window of the reader-layout dialog: its buttons move the start and the
// length, and the account shown is that part of the line.
struct TJanelaConta {
    int inicio = kInicioConta;
    int tamanho = kTamanhoConta;
};
enum class Botao { MenosE, MaisE, MenosD, MaisD };
TJanelaConta Ajusta(TJanelaConta janela, Botao botao);
QString ContaNaJanela(const QString& linha, const TJanelaConta& janela, Botao ultimo);

// The layout that "Confirma configuração" stores: the trimmed account's length, and the
// last column of the line where it stands (empty when it is not in the line).
TConfLeitor LeiauteDaConta(const QString& banco, const QString& linha, const QString& conta);

} // namespace cmc7
