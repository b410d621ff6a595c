#pragma once
// Column names that callers choose (the customer search, a product's price table) reach
// SQL text, where no value may be pasted: only names from a fixed list can be built, so
// a back end never sees a column it did not expect.
#include <QtCore/QString>
#include <optional>

class TColunaCliente {
public:
    // CODCLIENTE, NOME, CIDADE, NOMEFANTASIA, FONE, CGCCPF (any case); none else.
    static std::optional<TColunaCliente> De(const QString& nome);
    static TColunaCliente Nome() { return TColunaCliente(QStringLiteral("NOME")); }
    const QString& Texto() const { return nome_; } // upper case

private:
    explicit TColunaCliente(QString nome) : nome_(std::move(nome)) {}
    QString nome_;
};

class TColunaProduto {
public:
    // PRECO and PRECO1 to PRECO99 (the price tables), any case; none else.
    static std::optional<TColunaProduto> De(const QString& nome);
    const QString& Texto() const { return nome_; } // upper case

private:
    explicit TColunaProduto(QString nome) : nome_(std::move(nome)) {}
    QString nome_;
};
