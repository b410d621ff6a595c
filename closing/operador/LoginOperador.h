#pragma once
// The rules of the operator login, apart from its window: the code check, the password
// check, OK with the run's failure count, Cancelar and the re-check on close. The logged
// operator lives in the sale controller; this class is the only one that sets it.
#include <QtCore/QString>

class TLoginOperador {
public:
    // The field a refusal sends the operator back to.
    enum class Campo { Codigo, Senha };

    // VerificaOperador: true when the code names an operator who may log in. The found
    // operator stays in the controller even when a later step of the check refuses.
    bool VerificaOperador(const QString& codigo);
    // VerificaSenha: the typed text, blanks trimmed, against the stored password in upper case.
    bool VerificaSenha(const QString& senhaDigitada);
    // BtOkClick: true when the operator logged in (the dialog closes). A failure counts;
    // the third ends the program and leaves nobody logged in.
    bool Confirma(const QString& codigo, const QString& senhaDigitada);
    // BtCancelarClick.
    void Cancela();
    // FormClose: the operator found is kept only when the password still matches.
    void AoFechar(const QString& senhaDigitada);

    // What the code check found, for the code and name fields.
    const QString& Codigo() const { return codigo_; }
    const QString& Nome() const { return nome_; }
    Campo Foco() const { return foco_; }

private:
    bool Recusa(const QString& texto, int tipo, Campo foco);

    QString codigo_;
    QString nome_;
    Campo foco_ = Campo::Codigo;
};

// VorpaneTEF.Ini [TEF_DEDICADO] OPERADOR: the TEF library shows who is logged in.
void GravaOperadorTef(const QString& nome);
