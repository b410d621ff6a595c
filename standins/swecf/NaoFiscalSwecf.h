#pragma once
// The Sweda non-fiscal receipt, built by commands of their own: ".1901" opens it (a document
// of its own, COO and GNF counted), ".07" registers an amount under a totalizer, ".10" pays,
// ".12" closes. It stays open between them as the printer's "CNF" document, which the other
// documents find as any document left open. A registration moves the day's totals at once;
// the printer's totalizers named "Sangria" and "Suprimento" move the drawer's cash instead.
#include "standins/simecf/EstadoEcf.h"

namespace swecf {

class NaoFiscalSwecf {
public:
    explicit NaoFiscalSwecf(simecf::Estado& e) : e(e) {}

    void Abre();
    void Registra(int indice, qint64 valor);
    void RegistraSangria(qint64 valor);
    void RegistraSuprimento(qint64 valor);
    // `credita`: the payment counts in its form's total (a supply's or withdrawal's cash is
    // already in the day's supplies and withdrawals).
    void Paga(int forma, qint64 valor, bool credita);
    void Fecha();

private:
    void ExigeAberto() const;
    void Imprime(const QString& linha);

    simecf::Estado& e;
};

} // namespace swecf
