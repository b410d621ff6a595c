#pragma once
// The subsidy grid's view of a price list: the list's own rows, titled for the operator and
// with every decimal field drawn through the value mask the settings ask for.
#include <QtCore/QIdentityProxyModel>
#include <QtCore/QString>

class TPrecosGrade : public QIdentityProxyModel {
public:
    explicit TPrecosGrade(QObject* dono = nullptr) : QIdentityProxyModel(dono) {}

    // An empty mask leaves the values as the list draws them.
    void DefineMascara(const QString& mascara) { mascara_ = mascara; }
    // The list's column of the field (ignoring case), -1 when it has none.
    int Coluna(const QString& campo) const;

    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QString mascara_;
};
