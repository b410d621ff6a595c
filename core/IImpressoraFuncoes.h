#pragma once
// What the shared routines ask of the fiscal printer: its identity and grand total for the
// serial-number and grand-total check, its movement date for interest, and its tax-kind
// codes. The printer interface implements it; tests give a fake.
#include <QtCore/QList>
#include <QtCore/QString>
#include <optional>

// The figures of one Z reduction that the grand-total check compares.
struct TReducaoZGT {
    QString NumeroSerie;
    QString NumeroEcf;
    QString CRZ;
    QString CRO;
    double VendaBrutaDiaria = 0; // as stored in the database
    double Cancelamentos = 0;    // as the printer reports them
    double Descontos = 0;
    QList<double> TotaisAliquotas;
};

class IImpressoraFuncoes {
public:
    virtual ~IImpressoraFuncoes() = default;
    virtual void RetornaNumeroSerie(QString& serie) = 0;
    virtual void RetornaGrandeTotal(QString& grandeTotal) = 0;
    // The fiscal movement date, "dd/mm/yy".
    virtual void RetornaDataMovimento(QString& data) = 0;
    // The printer's data of its last Z reduction; none when it gives nothing.
    virtual std::optional<TReducaoZGT> UltimaReducaoZ() = 0;
    // The codes this printer takes for non-incidence, tax substitution and exempt goods.
    virtual QString CodigoNaoIncidencia() const = 0;
    virtual QString CodigoSubstituicaoTributaria() const = 0;
    virtual QString CodigoIsento() const = 0;
};
