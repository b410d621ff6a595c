#pragma once
// Rows of a fuel station on a test database: tanks and their fuels, nozzles, a salesman's
// shifts, contract customers and their promotions, cash accounts, standard histories,
// carriers and banks. Every row belongs to company "01" unless a test says otherwise.
#include "harness/TestDatabase.h"

#include <QtCore/QDate>

class FuelFixture {
public:
    explicit FuelFixture(TestDatabase& db) : db_(db) {}

    void Produto(const QString& codProd, const QString& descricao);
    // A tank of the fuel, which is registered when missing.
    void Tanque(const QString& codTanque, const QString& codProd, const QString& descricao = QStringLiteral("TANQUE"));
    // A nozzle ("01/03": pump 01, nozzle 03) with totaliser 0 and prices 5,00; extra
    // columns replace the defaults.
    void Bico(const QString& codBico, const QString& codTanque, const TestDatabase::Linha& extra = {});
    void Vendedor(const QString& codVendedor, const QString& nome);
    void Turno(const QString& codTurno, const QString& descricao);
    // A shift row; status "N" is open, "S" closed.
    void MvTurno(const QString& controle, const QString& codVendedor, const QString& codTurno, const QDate& dia,
                 const QString& abertura, const QString& termino, const QString& status = QStringLiteral("N"));
    // Salesman, shift and one open shift of a whole day, in one call.
    void TurnoAberto(const QString& codVendedor, const QString& controle, const QDate& dia);
    void ClienteAutorizado(const QString& codCliente, const TestDatabase::Linha& extra = {});
    void ClientePromocao(const QString& codCliente, const QString& codProd, const QString& codGrade,
                         const QVariant& precoProm, const QVariant& quantMax, const QVariant& valorMax);
    void ContaCaixa(const QString& conta, const QString& descricao, const QString& dc);
    void Historico(const QString& texto);
    void Transportadora(const QString& codigo, const QString& nome);
    void Banco(const QString& codigo, const QString& nome);

private:
    TestDatabase& db_;
};
