#pragma once
// The keys that every row of the coupon in progress carries, read from the settings and
// the printer at the moment of the write, and the one way a sale-road write reports a
// database failure.
#include "core/interfaces/uDmPdvFisc.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/ErroBanco.h"

#include <QtCore/QDate>
#include <QtCore/QString>

namespace sql {

struct ChavesCupom {
    QString empresa;  // [LOCALCONFIG] CODEMPRESA
    QString pdv;      // the PDV zero-filled to 4 characters
    QString pdvCurto; // the PDV as the settings keep it (2 characters)
    QString cupom;    // the printer's COO
    QDate movimento;  // the printer's movement date
    QString maquina;  // the printer's ECF number
};

// The printer that issues the documents as their rows name it, read now: its ECF number and
// its serial.
struct IdentidadeEcf {
    QString maquina;
    QString serie;
};
IdentidadeEcf IdentidadeDaImpressora();

// Everything from the context's settings and printer.
ChavesCupom ChavesDoCupom();
// The company and PDV, with a coupon the caller names: no printer is asked.
ChavesCupom ChavesDoPdv(const QString& cupom = {});

// Binds :PCodEmpresa, :PPdv (4 characters) and :PCupom.
void DefineChaves(Consulta& q, const ChavesCupom& c);

// Queue index 0 is item "001".
QString NumeroItem(int indice);
// The document of a coupon's serial and lot movements: short PDV + coupon.
QString DocumentoCupom(const ChavesCupom& c);
// The code of the coupon's sale order and of its stock movements; under AgruparVendas
// "S" every coupon of the day shares one order, keyed by the movement date.
QString CodigoPedidoVenda(const ChavesCupom& c);

// The customer of the closing record, or the cash-sale customer while none is chosen.
QString ClienteDaVenda();

// Runs passo; a database failure becomes ErroBancoDados with the context before the
// database's reason.
template <class Passo> auto ComContexto(const QString& contexto, Passo&& passo) -> decltype(passo())
{
    try {
        return passo();
    } catch (const ErroBanco& e) {
        throw ErroBancoDados(contexto + e.mensagem(), e.CausaConhecida());
    }
}

} // namespace sql
