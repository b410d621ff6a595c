#pragma once
// TFListaAbastecimento's rules: the pending fuellings of one nozzle, the operator's marks,
// and what F11, F6 and Delete do with the marked rows.
#include <QtCore/QString>

#include <memory>
#include <vector>

class TAbastecimento;
class TColAbastecimento;

class TListaAbastecimento {
public:
    TListaAbastecimento(const QString& codTanque, const QString& descTanque, const QString& codBico,
                        const QString& descBico);
    ~TListaAbastecimento();

    // The header's tank and nozzle texts.
    QString TextoTanque() const;
    QString TextoBico() const;

    // F5 and the opening: the nozzle's pending fuellings, those in the selection marked.
    void Carrega();
    int Linhas() const;
    const TAbastecimento& Linha(int i) const;
    bool Marcado(int i) const;
    void AlternaMarca(int i); // Space and double click, on a row with litres
    void MarcaTodos();        // Ctrl+A
    void LimpaMarcas();       // F2

    // Each answers true when the dialog closes.
    bool Seleciona(int linhaAtual); // F11 and Enter
    bool Afere();                   // F6
    bool Exclui();                  // Delete, without a pump controller

private:
    std::vector<TAbastecimento> Marcados() const;

    QString codTanque_, descTanque_, codBico_, descBico_;
    std::unique_ptr<TColAbastecimento> linhas_;
    std::vector<bool> marcas_;
};
