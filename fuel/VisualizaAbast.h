#pragma once
// TFVisualizaAbast's rules: the coupon's selected fuellings in nozzle order, the removal of
// one of them and the calibration of all.
#include <QtCore/QString>

#include <vector>

class TAbastecimento;

class TVisualizaAbast {
public:
    struct Linha {
        QString bico; // characters 4-5 of the code
        QString litragem;
        QString valor;
        QString data;
        QString hora;
    };
    // The rows, sorted by nozzle code without regard to case.
    std::vector<Linha> Linhas() const;
    int Quantidade() const;

    // Delete on the grid: the row's fuelling leaves the selection after the question.
    void Remove(int linha);
    // F6; true when the dialog closes.
    bool Afere();

private:
    std::vector<const TAbastecimento*> Ordenados() const;
};
