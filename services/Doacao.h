#pragma once
// A donation to a charity: a non-fiscal receipt on the fiscal printer, the cash movement and
// the issued-document row, the rows committed only once the receipt printed. The dialog
// only takes the amount.
#include <QtCore/QString>

// The amount must be above 0 cents; otherwise the operator is told and false comes back.
bool ConfereValorDoacao(double valor);

// History and source-document number of the donation's cash movement.
QString HistoricoDoacao(const QString& coo, const QString& dataMovimento);
QString DocumentoOrigemDoacao(const QString& pdv, const QString& coo);

enum class TResultadoDoacao {
    NaoExecutada, // nothing printed and nothing recorded: the operator may try again
    Gravada,
    NaoGravada // printed, but its rows were rolled back (the operator was told, it was logged)
};
// Every step after the amount check; the operator is told of any failure.
TResultadoDoacao ExecutaDoacao(double valor);
