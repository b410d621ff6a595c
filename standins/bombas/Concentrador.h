#pragma once
// A pump controller for tests. It shares MVABAST and BOMBAS with the till as the real one
// does: each action is one transaction of its own attachment, committed before it returns,
// so a till sees it in its next reading.
//
// A fuelling takes the nozzle's fuel (its tank's product) and sale price; its final
// totaliser runs per nozzle from BOMBAS.ENCERRANTEINI, or is 0 for a controller without
// totalisers. ID counts the controller's fuellings, SEQUENCIA those of the nozzle.
#include "data/firebird/Conexao.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace bombas {

struct Abastecimento {
    QString codBico;
    double litros = 0;
    QDateTime quando;                 // DATA and HORA "hh:mm:ss"
    std::optional<double> preco;      // the nozzle's sale price when absent
    std::optional<double> encerrante; // the running totaliser when absent
    bool emitidoNulo = true;          // EMITIDO null, else "N"
};

struct Gravado {
    QDate data;
    QString hora;
    QString codBico;
    double litros = 0;
    double valor = 0;
    double encerranteFinal = 0;
    int id = 0;
    int sequencia = 0;
};

class Concentrador {
public:
    Concentrador(const sql::ParametrosConexao& banco, bool comEncerrantes = true);
    ~Concentrador();
    Concentrador(const Concentrador&) = delete;
    Concentrador& operator=(const Concentrador&) = delete;

    Gravado Abastece(const Abastecimento& a);
    // The status letter the till shows as the nozzle's picture.
    void DefineStatus(const QString& codBico, const QString& letra);

private:
    struct Bico {
        QString codProd;
        QString descricao;
        double preco = 0;
        double encerrante = 0;
        int sequencia = 0;
    };
    Bico& DadosBico(const QString& codBico);
    void Grava(const Gravado& g, const Bico& b, const Abastecimento& a);
    void EmTransacao(const std::function<void()>& passo);

    std::unique_ptr<sql::Conexao> con_;
    bool comEncerrantes_;
    int id_ = 0;
    QHash<QString, Bico> bicos_;
};

} // namespace bombas
