#pragma once
// TFLancaAbastecimento's rules: a fuelling typed by hand becomes a pending MVABAST row.
// The form moves the typed numbers in and shows what this class computes.
#include "fuel/LancamentoBico.h"

#include <QtCore/QString>

class TLancaAbastecimento : public TLancamentoBico {
public:
    // The nozzle's entry also sets its prices.
    bool EntraBico(const QString& numero, bool listaTemFoco) override;
    void EscolheBico(int indice) override;
    void LimpaBico() override;

    void DigitaQuantidade(double quantidade);
    void DigitaValor(double valor);
    void DigitaDesconto(double desconto);
    void DigitaEncerrante(double encerrante) { encerranteFinal_ = encerrante; }

    // The OK checks of the number in the box and the list's entry; the refusal was shown.
    std::optional<Combustivel::Recusa> Confere(const QString& numero, int indiceLista);
    // GravaAbastecimento; true when saved (the success message shown).
    bool Grava();

    const QString& Numero() const { return bicos_.Numero(); }
    const TBico* Bico() const { return bicos_.Atual(); }
    double PrecoUnitario() const { return precoUnitario_; }
    double PrecoPromocional() const { return precoPromocional_; }
    double Valor() const { return valor_; }
    double Quantidade() const { return quantidade_; }
    double Desconto() const { return desconto_; }
    double Liquido() const { return liquido_; }
    double EncerranteFinal() const { return encerranteFinal_; }

private:
    void DefinePrecos();

    double precoUnitario_ = 0;
    double precoPromocional_ = 0;
    double valor_ = 0;
    double quantidade_ = 0;
    double desconto_ = 0;
    double liquido_ = 0;
    double encerranteFinal_ = 0;
};
