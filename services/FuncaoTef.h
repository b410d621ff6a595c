#pragma once
// The work behind the administrative and miscellaneous-payment TEF dialogs, apart from
// their widgets: the card network chosen by its code, then the TEF function, its receipt
// printed (with a pause that lets the client's window be read, and input blocked while
// the printer works), and the transaction confirmed once printed or undone when the
// operator gives up.
#include <QtCore/QString>

#include <memory>

class ITemporizadorEspera;
class TCartao;

class TFuncaoTef {
public:
    enum class Tipo { Administrativa, Pagamentos };
    enum class Validacao { Vazio, NaoEncontrado, Encontrado };

    TFuncaoTef(Tipo tipo, ITemporizadorEspera& espera);
    ~TFuncaoTef();

    // The network of that code from the database; "Codigo não encontrado!" when there is
    // none. An empty code asks nothing (the dialog drops its list down).
    Validacao Valida(const QString& codigo);
    const TCartao* Cartao() const { return cartao_.get(); }

    // With a valid code: false when the network went away meanwhile (the dialog stays
    // usable), true when the dialog should close.
    bool Executa(const QString& codigo);

private:
    bool Transacao(int bandeira, const QString& identificacao);
    void ImprimeEConfirma(int bandeira);

    Tipo tipo_;
    ITemporizadorEspera& espera_;
    std::unique_ptr<TCartao> cartao_;
};
