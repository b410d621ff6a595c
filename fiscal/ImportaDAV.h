#pragma once
// The import of a DAV file into the sale in progress (see RegistrosDAV.h for its records).
// Everything the file brings is gathered apart and handed to the closing record, the sale
// queue and the controller only once the whole file was accepted: a refused file leaves
// the sale exactly as it found it, so the caller can rename it and the operator go on.
#include <QtCore/QString>
#include <optional>

// The benefit card's pre-authorisation named by record 1, as the import uses it.
class IPreAutorizacaoDAV {
public:
    struct Produto {
        double quantidade = 0;
        double valor909 = 0;
        double preco911 = 0;   // the card's price
        double cliente912 = 0; // what the customer pays
    };
    virtual ~IPreAutorizacaoDAV() = default;
    virtual bool Consulta(const QString& nsu, const QString& pdv) = 0;
    // By the maker's reference, among the pre-authorised products of the last Consulta.
    virtual std::optional<Produto> Localiza(const QString& refFabricante) const = 0;
};

class TImportaDAV {
public:
    // Without a benefit client no pre-authorisation can be recovered: the operator is asked
    // whether to go on without the subsidies.
    explicit TImportaDAV(IPreAutorizacaoDAV* preAutorizacao = nullptr);

    // Shows its own message (except for a missing file) and gives False.
    bool ValidaArquivo(const QString& arquivo) const;
    // The file was validated just before. False after a message; True with the file deleted.
    bool ImportaArquivo(const QString& arquivo);

private:
    IPreAutorizacaoDAV* preAutorizacao_;
};
