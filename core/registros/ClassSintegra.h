#pragma once
// The type-60 records that some fiscal printers write themselves to SINTEGRA.TXT in the
// base folder, read back so the database can store them. Amounts are read as 64-bit
// whole numbers before the decimals are applied: a printer's grand total easily passes
// what a 32-bit count of cents holds.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <memory>
#include <stdexcept>
#include <vector>

class TRegistro60A {
public:
    QDate DataEmissao;
    QString NumSerie;
    QString AliqIcm;
    double ValorTotal = 0.0;
};

class TRegistro60D {
public:
    QDate DataEmissao;
    QString NumSerie;
    QString CodProd;
    double Quantidade = 0.0;
    double ValorTotal = 0.0;
    double BaseCalc = 0.0;
    QString AliqIcm;
    double ValorIcm = 0.0;
};

class TRegistro60I {
public:
    QDate DataEmissao;
    QString NumSerie;
    QString Modelo;
    QString Cupom;
    QString Item;
    QString CodProd;
    double Quantidade = 0.0;
    double ValorTotal = 0.0;
    double BaseCalc = 0.0;
    QString AliqIcm;
    double ValorIcm = 0.0;
};

class TRegistro60M {
public:
    QDate DataEmissao;
    QString NumSerie;
    QString CupomInicial;
    QString CupomFinal;
    QString ReducaoZ;
    QString ReinicioOperacao;
    double VendaBruta = 0.0;
    double TotalizadorGeral = 0.0;
};

class TRegistro60R {
public:
    QString MesAno;   // "mmyyyy"
    QString NumSerie; // of the last 60A read before it
    QString CodProd;
    double Quantidade = 0.0;
    double ValorProd = 0.0;
    double BaseCalc = 0.0;
    QString AliqIcm;
};

// A line whose dates or numbers are not digits, or that is too short: the whole file is
// refused, so a half-read month is never stored.
class ErroSintegra : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSintegra {
public:
    // False when the base folder holds no SINTEGRA.TXT; raises ErroSintegra on a bad line.
    bool LeArquivo();
    // Parses the lines of a file already read (what LeArquivo does after loading it).
    void LeLinhas(const QStringList& linhas);

    TRegistro60A* Registro60A(int i) const { return r60A_.at(i).get(); }
    TRegistro60D* Registro60D(int i) const { return r60D_.at(i).get(); }
    TRegistro60I* Registro60I(int i) const { return r60I_.at(i).get(); }
    TRegistro60M* Registro60M(int i) const { return r60M_.at(i).get(); }
    TRegistro60R* Registro60R(int i) const { return r60R_.at(i).get(); }
    int NumeroRegistros60A() const { return int(r60A_.size()); }
    int NumeroRegistros60D() const { return int(r60D_.size()); }
    int NumeroRegistros60I() const { return int(r60I_.size()); }
    int NumeroRegistros60M() const { return int(r60M_.size()); }
    int NumeroRegistros60R() const { return int(r60R_.size()); }

private:
    void LeLinha(const QString& linha);
    void Le60A(const QString& linha);
    void Le60D(const QString& linha);
    void Le60I(const QString& linha);
    void Le60M(const QString& linha);
    void Le60R(const QString& linha);

    std::vector<std::unique_ptr<TRegistro60A>> r60A_;
    std::vector<std::unique_ptr<TRegistro60D>> r60D_;
    std::vector<std::unique_ptr<TRegistro60I>> r60I_;
    std::vector<std::unique_ptr<TRegistro60M>> r60M_;
    std::vector<std::unique_ptr<TRegistro60R>> r60R_;
    QString ultimaSerie_;
};
