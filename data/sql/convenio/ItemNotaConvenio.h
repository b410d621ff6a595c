#pragma once
// The amounts one exit-invoice item brings to the Convênio records, worked out from the
// values of its row alone: its share of the invoice's discount, freight, insurance and
// expenses, its ICMS and IPI bases, tax substitution, and the untaxed part as exempt or
// others. No database here, so every rule is tested on plain numbers.
#include <QtCore/QString>
#include <stdexcept>

namespace sql {

// The import gross-up has no answer (an invoice without item value, an ICMS rate of 100).
class ErroNotaConvenio : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The invoice and operation values the item arithmetic reads.
struct NotaConvenio {
    QString numero; // as the file writes it, for the messages
    double frete = 0, seguro = 0, outrasDespesas = 0, encForaNf = 0;
    double descontoVlr = 0, descontoPerc = 0;
    double totalIcmsSubstrib = 0; // the invoice's own ST total
    QString tipoFrete, pessoa;
    // Operation switches.
    QString geraLivros, geraLivroIpi, ipiSempreBaseIcm, ipiIncideFrete, freteIncideIcms, outrasDespesasTributadas;
    // Settings of the run.
    int calcBaseIcmsImportacao = 0;
    QString icmsFreteEstado, somarFreteCifTotalNf, icmsBaseReduzida;
    double totalBrutoItens = 0; // Σ quantity × unit price of the invoice's items
};

struct ItemNotaConvenio {
    QString cfop, codTribut, isentoOutras;
    double quantidade = 0, precoUnit = 0, descontoVlr = 0, descRateado = 0;
    double aliqIpi = 0, aliqIcm = 0, baseIcm = 0, vlrIcms = 0;
    double vlrIcmsSt = 0, vlrBaseIcmsSt = 0;
    double percBaseSubsTribSaida = 0, percIcmsSubsTribSaida = 0;
};

struct ValoresItemNota {
    QString aliquota; // rate code, 4 digits
    QString cst;
    double percentualBase = 0, participacao = 0, desconto = 0, liquido = 0;
    double baseIcms = 0, icms = 0, ipi = 0, freteRateado = 0, total = 0;
    double baseSt = 0, valorSt = 0, isenta = 0, outras = 0;
    // Record 51 of an import with computed bases: set by the item step itself.
    bool importacaoCalculada = false;
    double baseIpi = 0, ipiIsenta = 0, ipiOutras = 0, aliquotaIpi = 0;
};

// Steps 1 to 15 of a regular item, in their order.
ValoresItemNota CalculaItemNota(const NotaConvenio& nota, const ItemNotaConvenio& item);

// The consumer-series item: discount share, bases and the books rule, no CFOP, no ST.
ValoresItemNota CalculaItemConsumidor(const NotaConvenio& nota, const ItemNotaConvenio& item);

// Record 51 of a regular item: the IPI base and the exempt and others parts.
void CalculaIpiItem(const NotaConvenio& nota, const ItemNotaConvenio& item, ValoresItemNota& v);

// The value record 54 writes beside the discount.
inline double ValorItem54(const ValoresItemNota& v)
{
    return v.total - v.valorSt - v.ipi - v.freteRateado;
}

// The rate × 100 in 4 digits ("1800", "0700", "1250").
QString CodigoAliquota(double aliquota);

// A trimmed code zero-filled to 3, "000" when blank.
QString CstConvenio(const QString& codTribut);

} // namespace sql
