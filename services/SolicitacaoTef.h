#pragma once
// The rules of the SiTef client's data-entry dialogs, apart from their widgets: what the
// answer field asks, echoes and gives back, the supervisor password check, and the cheque
// data's fields.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sitef {

// A field type of 500 is the supervisor's password.
constexpr int kTipoSenhaSupervisor = 500;
// Command 34 asks for an amount.
constexpr int kComandoValor = 34;

struct Solicitacao {
    QString titulo;
    QString informacao;
    int tipoCampo = 0;
    int comando = 0;
    int minimo = 0;
    int maximo = 0;

    // "TEF DEDICADO" when the library gave no title.
    QString Titulo() const;
    bool PedeValor() const { return comando == kComandoValor; }
    bool PodeConfirmar(const QString& texto) const { return texto.size() >= minimo; }
    // What the echo line shows for the text typed: one "*" per character for a password.
    QString Eco(const QString& texto) const;
    // The amount as the library reads it, "#0.00" with the decimal comma.
    static QString TextoValor(double valor);
    // The amount edit fills from the cents up: "1234" typed is 12,34.
    static QString TextoValorDigitado(const QString& digitos);
};

enum class Senha { Confere, NaoCadastrada, Invalida };
// Compares the typed text with the stored password in time that does not depend on where
// they differ; an empty stored password is one not configured.
Senha ConfereSenhaSupervisor(const QString& digitada, const QString& guardada);
// The information line shown when the password does not do.
QString TextoSenha(Senha resultado);
// [TEF_DEDICADO] SENHASUPERVISOR of VorpaneTEF.Ini, as stored.
QString SenhaSupervisorGuardada();

// The cheque data's eight fields, in tab order, and their widths.
struct CampoCheque {
    const char* nome;
    int largura;
};
extern const CampoCheque kCamposCheque[8];
// A field left: trimmed and zero-padded on the left to its width.
QString PreencheCampoCheque(const QString& texto, int largura);
// "0:" and the eight fields in order.
QString RespostaCheque(const QStringList& campos);

} // namespace sitef
