#pragma once
// The rows of a select as a read-only table model, for search grids and lookup lists:
// the command is set, its parameters bound on it, then Abre opens a cursor and reads the
// first page; the view asks for more (canFetchMore/fetchMore) as it scrolls, so a grid
// shows its first rows without the whole result being read. Columns are named as the
// select names them; the display role is the column's text (or its mask for a number),
// the edit role its value in its own kind.
#include "data/firebird/Consulta.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QVariant>

#include <memory>

namespace sql {
class CursorPesquisa;
class Transacao;
} // namespace sql

class TDataSetPesquisa : public QAbstractTableModel {
public:
    static constexpr int kPagina = 50;

    explicit TDataSetPesquisa(TConexaoSql& conexao);
    ~TDataSetPesquisa() override;

    // Setting a command empties the model until Abre.
    sql::Consulta& DefineComando(const QString& sql);
    sql::Consulta& Comando() const;
    // A failure raises ErroBanco and leaves the model empty.
    void Abre();
    // The same, read in a read-only transaction already running on the connection.
    void Abre(std::unique_ptr<sql::Transacao> transacao);
    void Fecha();
    bool Ativo() const { return ativo_; }
    // Reads the rest of the result (lists whose every row is needed).
    void BuscaTudo();
    // The display text of a numeric column, as "#,##0.00".
    void DefineMascara(const QString& campo, const QString& mascara);

    QStringList Campos() const;
    int IndiceCampo(const QString& nome) const;            // -1 when the select has no such column
    QVariant Valor(int linha, const QString& campo) const; // rows read so far

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;

private:
    TConexaoSql& conexao_;
    std::unique_ptr<sql::Consulta> comando_;
    std::unique_ptr<sql::CursorPesquisa> cursor_;
    QStringList campos_;
    QHash<int, QString> mascaras_; // column -> mask
    QHash<QString, QString> mascarasPorNome_;
    int linhas_ = 0; // rows the view has been told of
    bool ativo_ = false;
};
