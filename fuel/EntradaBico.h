#pragma once
// The nozzle list of the manual fuelling and the manual calibration: the number the operator
// types (characters 4-5 of the code) names a nozzle of the configured company.
#include <QtCore/QString>

#include <memory>
#include <stdexcept>
#include <vector>

class TBico;
class TColBicos;

// The nozzle list could not be read: the dialog cannot open.
class ErroLeituraBombas : public std::runtime_error {
public:
    ErroLeituraBombas();
    static QString Texto();
};

class TEntradaBico {
public:
    TEntradaBico();
    ~TEntradaBico();

    // Raises ErroLeituraBombas when there is no nozzle list.
    void Carrega();
    int Quantidade() const;
    const TBico& Bico(int i) const;
    // The promotional price of the nozzle's fuel for no customer, read once at loading.
    double PrecoPromocional(int i) const;
    int IndiceDe(const TBico* bico) const;

    // The number left-padded to 2 digits.
    static QString Completa(const QString& numero);
    // The company's nozzle of that number; null when none.
    const TBico* Localiza(const QString& numero) const;

    // The nozzle entry (leaving the number): false when the focus stays on the number, the
    // message shown. An empty number while the list has the focus is no entry.
    bool Entra(const QString& numero, bool listaTemFoco);
    // The nozzle chosen in the drop-down list; its number follows.
    void Escolhe(int indice);
    void Limpa();
    // Before OK: the number in the box is the one checked, even when it was typed but never
    // entered (or changed after its entry); it names its nozzle now.
    void ConfereDigitado(const QString& numero);
    // Whether the drop-down list, at that entry, shows the nozzle the number names.
    bool ListaMostra(int indiceLista) const { return atual_ && indiceLista == IndiceDe(atual_); }
    const QString& Numero() const { return numero_; }
    const TBico* Atual() const { return atual_; }
    QString TextoCombustivel() const;
    QString TextoTanque() const;

private:
    std::unique_ptr<TColBicos> bicos_;
    std::vector<double> promocoes_;
    QString numero_;
    const TBico* atual_ = nullptr;
};
