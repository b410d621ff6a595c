#pragma once
// Base of the closing's modal dialogs: a key navigator that sees every key before the
// controls, remembers the last key until it is released, and runs a field's exit check
// only when the field is left with Enter; OK repeats every check before closing. Each
// dialog is created by its caller and answers through Executa, never through a global.
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <functional>
#include <map>
#include <vector>

class PosDialog : public QDialog {
    Q_OBJECT
public:
    explicit PosDialog(QWidget* parent = nullptr);

    // F4 by default; the cheque dialog and the searches use F9 or F12.
    void DefineTeclaOk(int tecla) { teclaOk_ = tecla; }
    // The check runs when the field is left with Enter and again at OK; false keeps the
    // focus in the field (the check shows its own message).
    void DefineVerificacao(QWidget* campo, std::function<bool()> verificacao);
    // Alt+letter or Ctrl+letter (that modifier alone).
    void DefineAtalho(QChar letra, std::function<void()> acao);

    // The key held down right now (0 after it was released).
    int UltimaTecla() const { return ultimaTecla_; }
    // Shows the dialog modally; true when it closed with OK.
    bool Executa();
    // The OK button and the OK key: the checks in the order they were given, then
    // PodeConfirmar, then the dialog closes accepted.
    virtual void Ok();

protected:
    // The dialog's own rule at OK, after the exit checks (for example a negative amount).
    virtual bool PodeConfirmar() { return true; }
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    bool TrataTecla(int tecla, Qt::KeyboardModifiers modificadores);
    void SaiComEnter();
    bool UpLivre() const;
    std::function<bool()>* VerificacaoDe(QWidget* campo);

    struct Verificacao {
        QPointer<QWidget> campo;
        std::function<bool()> verifica;
    };
    std::vector<Verificacao> verificacoes_;
    std::map<QChar, std::function<void()>> atalhos_;
    int teclaOk_ = Qt::Key_F4;
    int ultimaTecla_ = 0;
};
