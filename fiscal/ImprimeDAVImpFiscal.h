#pragma once
// The DAV of an order or a quote of the back office, looked up by its number and printed on
// the fiscal printer as a management report. Whether orders or quotes are printed is the
// database's choice; orders win when both are on.
#include <QtCore/QString>
#include <memory>

class TCliente;
class TOrcamento;
class TPedido;

// What the dialog shows of the loaded document.
struct TDAVExibido {
    QString numero;
    QString cliente;
    QString data;
    QString documento; // the customer's CPF or CNPJ, masked
    QString codPrazo;
    QString grupos;
    double total = 0;
    int itens = 0;
    bool mostraItens = false; // item count and groups known
};

class TImprimeDAVImpFiscal {
public:
    // What the dialog does with its boxes after a lookup.
    enum class TCarga {
        Carregado,
        NaoEncontrado, // every box cleared, the number focused
        SemItens,      // the customer's name and date cleared, the number kept
        Mantida,       // no setting, or the search chose nothing: the boxes stay
    };

    TImprimeDAVImpFiscal();
    ~TImprimeDAVImpFiscal();

    static bool TrabalhaComPedidos();
    // An empty number opens the search of the back office's database; the data module's own
    // messages say why a document cannot be loaded.
    TCarga Carrega(const QString& numero);
    const TDAVExibido& Exibido() const { return exibido_; }
    // OK after a lookup: a customer without CPF/CNPJ and a refusal of the printer are shown;
    // true once the DAV was printed.
    bool Imprime();
    // The DAV text handed to the fiscal printer; false without printing when it cannot be built.
    bool ImprimeDAVECF();

private:
    TCarga CodPedidoExit2(const QString& numero);
    TCarga CodOrcExit2(const QString& numero);
    bool Pesquisa(QString& numero, bool pedido) const;
    void MostraCliente(const QString& codCliente);

    std::unique_ptr<TPedido> pedido_;
    std::unique_ptr<TOrcamento> orcamento_;
    std::unique_ptr<TCliente> cliente_;
    TDAVExibido exibido_;
};
