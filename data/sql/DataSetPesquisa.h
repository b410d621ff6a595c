#pragma once
// The rows of a select as a read-only table model, for search grids and lookup lists:
// the command is set, its parameters bound on it, then Abre fetches every row. Columns
// are named as the select names them; the display role is the column's text, the edit
// role its value in its own kind.
#include "data/sql/Consulta.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QVariant>

#include <memory>
#include <vector>

class TDataSetPesquisa : public QAbstractTableModel {
public:
    explicit TDataSetPesquisa(TConexaoSql& conexao);
    ~TDataSetPesquisa() override;

    // Setting a command empties the model until Abre.
    sql::Consulta& DefineComando(const QString& sql);
    sql::Consulta& Comando() const;
    // A failure raises ErroBanco and leaves the model empty.
    void Abre();
    void Fecha();
    bool Ativo() const { return ativo_; }

    int IndiceCampo(const QString& nome) const; // -1 when the select has no such column
    QVariant Valor(int linha, const QString& campo) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    struct Celula {
        QString texto;
        QVariant valor;
    };
    TConexaoSql& conexao_;
    std::unique_ptr<sql::Consulta> comando_;
    QStringList campos_;
    std::vector<std::vector<Celula>> linhas_;
    bool ativo_ = false;
};
