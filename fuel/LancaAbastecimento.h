#pragma once
// TFLancaAbastecimento's rules: a fuelling typed by hand becomes a pending MVABAST row.
// The form moves the typed numbers in and shows what this class computes.
#include "fuel/EntradaBico.h"
#include "fuel/RegrasCombustivel.h"

#include <QtCore/QString>

class TLancaAbastecimento {
public:
    // Raises ErroLeituraBombas.
    void Carrega() { bicos_.Carrega(); }
    TEntradaBico& Bicos() { return bicos_; }
    const TEntradaBico& Bicos() const { return bicos_; }

    // Leaving the number: false when the dialog keeps the focus there (the message shown).
    bool EntraBico(const QString& numero, bool listaTemFoco);
    // The nozzle chosen in the drop-down list.
    void EscolheBico(int indice);
    void LimpaBico();

    void DigitaQuantidade(double quantidade);
    void DigitaValor(double valor);
    void DigitaDesconto(double desconto);
    void DigitaEncerrante(double encerrante) { encerranteFinal_ = encerrante; }

    // The OK checks with the list's state; the refusal was shown.
    std::optional<Combustivel::Recusa> Confere(bool listaMostraBico);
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

    TEntradaBico bicos_;
    double precoUnitario_ = 0;
    double precoPromocional_ = 0;
    double valor_ = 0;
    double quantidade_ = 0;
    double desconto_ = 0;
    double liquido_ = 0;
    double encerranteFinal_ = 0;
};

// A fuelling or calibration typed by hand, written for the nozzle at the clock's date and
// time: the grade (pump and nozzle of the tank code), the product and the fuel come from
// the nozzle's own fields. False when the database refused it (and told the operator).
struct Digitado {
    QString situacao; // "N" pending, "A" calibration
    double litros = 0;
    double valor = 0;
    double precoUnitario = 0;
    double desconto = 0;
    double encerranteFinal = 0;
};
bool GravaDigitado(const TBico& bico, const Digitado& d);
