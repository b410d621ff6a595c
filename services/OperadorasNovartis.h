#pragma once
// The TrnCentre operator table TCTB_OPR.TXT (code page 1252, one operator a line, fixed
// columns) and the descriptors of additional data its lines carry.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <stdexcept>
#include <vector>

class ErroOperadorasNovartis : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TOperadora {
    QString Codigo;            // columns 1-20, sent in 040-000
    QString Reservado;         // columns 21-28, kept
    QString DescritorPortador; // columns 29-78: the holder's additional data
    QString DescritorProduto;  // columns 79-103: asked for each validated product
    QString Reservado2;        // columns 104-105, kept

    static TOperadora DaLinha(const QString& linha);
};

class TColecaoOperadoras {
public:
    // Reads the whole file; raises ErroOperadorasNovartis when it cannot be read.
    explicit TColecaoOperadoras(const QString& arquivo);
    int Count() const { return int(operadoras_.size()); }
    const TOperadora& GetItem(int indice) const { return operadoras_.at(size_t(indice)); }
    // The first operator with exactly that code, -1 when none.
    int LocalizaOperadora(const QString& codigo) const;

private:
    std::vector<TOperadora> operadoras_;
};

// A descriptor of up to two fields of 25 characters: the kind ("F" a yes/no flag, "N"
// digits, "A" free text), the minimum and maximum lengths, the label.
class TCamposAdicionais {
public:
    struct Campo {
        QChar Tipo;
        int Minimo = 0;
        int Maximo = 0;
        QString Rotulo;
    };

    explicit TCamposAdicionais(const QString& descritor);
    // Blank when the descriptor's first character is blank: nothing to ask.
    bool Vazio() const { return campos_.empty(); }
    const std::vector<Campo>& Campos() const { return campos_; }
    const QString& Descritor() const { return descritor_; }
    // The answer the network expects, one value per field in order: "01S" / "01N" for a
    // flag (a value "S" or anything else), else the two-digit length and the text.
    QString MontaResposta(const QStringList& valores) const;

private:
    QString descritor_;
    std::vector<Campo> campos_;
};
