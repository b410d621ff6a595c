#pragma once
// The customer's open credits as the credit dialog's grid shows them, and which of them
// the sale uses and how much of each. Amounts are kept in cents; the grid reads numbers
// under Qt::EditRole and the texts to show under Qt::DisplayRole.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>

#include <functional>
#include <optional>
#include <vector>

class TColCreditos;

class SelecaoCreditos : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Emp, TipoDocto, Documento, Valor, Aproveitado, Disponivel, Usado, Colunas };

    struct Linha {
        QString empresa, tipoDocto, documento, tipoRegistro;
        QDate dataMov;
        qint64 valor = 0, aproveitado = 0, disponivel = 0;
        std::optional<qint64> usado; // empty: not chosen
    };

    // total: the amount the credits may cover; restante: shown until something changes.
    SelecaoCreditos(qint64 total, qint64 restante, QObject* parent = nullptr);

    // The customer's credits in their order; those already in the sale's list are chosen
    // again with what the sale uses of them.
    void Carrega(const TColCreditos* abertos, const TColCreditos* daVenda);

    // Chooses or releases row i. A credit that covers what is left uses, by
    // ParamEcf.GerarTrocoCredito: "N" only what is left, "P" what the question decides
    // (true: all of it), anything else all of it, the difference becoming change.
    void Alterna(int i, const QString& gerarTroco, const std::function<bool()>& perguntaTroco);

    qint64 Total() const { return total_; }
    qint64 Selecionado() const;
    // What is left to cover, or the change when the credits exceed it (Troco()).
    qint64 Restante() const { return restante_; }
    bool Troco() const { return troco_; }
    const std::vector<Linha>& Linhas() const { return linhas_; }

    // Replaces the sale's list with the chosen uses, each written off against the coupon.
    void PreencheLista(TColCreditos& lista, const QString& codCliente, const QString& documentoBaixa) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

signals:
    void TotaisMudaram();

private:
    void CalculaTotais();

    std::vector<Linha> linhas_;
    qint64 total_;
    qint64 restante_;
    bool troco_ = false;
};
