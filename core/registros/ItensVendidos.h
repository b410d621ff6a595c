#pragma once
// The items printed on the current coupon, one row per item in item order, as the sale
// grid shows them. Numbers are kept as numbers; the grid reads each column by name and
// gets the Brazilian text. The running totals are kept in cents on every append and
// cancellation, so cancelling an item takes out exactly what it put in.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

struct TItemVendido {
    QString CodEmpresa;
    QString PDV;
    QString Cupom;
    int Item = 0; // shown with 3 digits
    QString CodProd;
    QString Descricao;
    QString Descricao2;
    double Quantidade = 0.0;
    double VlrUnit = 0.0;
    double ValorDesc = 0.0;
    QString TipQuant;
    QString TipDesc;
    QString AliqIcm;
    double TotalItem = 0.0;
    bool Cancelado = false;
    QString Fundo;
    QString UnidadeSai;
    int CasasQuantidade = 3; // decimals shown for Quantidade and VlrUnit
    int CasasValor = 3;
};

class TItensVendidos : public QAbstractTableModel {
public:
    // The 17 columns, in the grid's order.
    static const QStringList& Colunas();
    static int Coluna(const QString& nome); // -1 when there is no such column

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    // Inserts in item order; a row not cancelled adds to the totals.
    void Adiciona(const TItemVendido& item);
    // Marks the row of that item number cancelled ("ggg" background) and takes it out of
    // the totals; nothing when the row is absent or already cancelled.
    void Cancela(int numeroItem);
    void Limpa();
    const TItemVendido* Localiza(int numeroItem) const;
    const TItemVendido& Linha(int i) const { return linhas_.at(size_t(i)); }

    double TotalItens() const;
    double TotalDescontos() const;

private:
    QString Texto(const TItemVendido& item, int coluna) const;

    std::vector<TItemVendido> linhas_;
    qint64 centavosItens_ = 0;
    qint64 centavosDescontos_ = 0;
};
