#pragma once
// Tax-rate entries: the rates programmed in the printer ([ALIQUOTAECF]) and the
// per-rate totals of a Z reduction share this record.
#include "core/config/ListaPropria.h"

#include <QtCore/QString>
#include <memory>

class TAliquota {
public:
    // Widths are those of the shared record layout; longer texts are cut on assignment.
    static constexpr int TamanhoCodigo = 5;
    static constexpr int TamanhoTipo = 1;
    static constexpr int TamanhoSufixo = 3;

    const QString& Codigo() const { return codigo_; }
    void SetCodigo(const QString& codigo) { codigo_ = codigo.left(TamanhoCodigo); }
    // The rate in the settings' table, the accumulated total in Z-reduction data.
    double Valor() const { return valor_; }
    void SetValor(double valor) { valor_ = valor; }
    const QString& Tipo() const { return tipo_; }
    void SetTipo(const QString& tipo) { tipo_ = tipo.left(TamanhoTipo); }
    // "Sim" marks a rate for a reduced tax base.
    const QString& Sufixo() const { return sufixo_; }
    void SetSufixo(const QString& sufixo) { sufixo_ = sufixo.left(TamanhoSufixo); }
    // Position of the entry in the printer's rate table.
    int Sequencia() const { return sequencia_; }
    void SetSequencia(int sequencia) { sequencia_ = sequencia; }

private:
    QString codigo_;
    double valor_ = 0;
    QString tipo_;
    QString sufixo_;
    int sequencia_ = 0;
};

class TColAliquota : public TListaPropria<TAliquota> {
public:
    TAliquota* Adiciona(std::unique_ptr<TAliquota> aliquota) { return GetItem(Add(std::move(aliquota))); }
    TAliquota* GetAliquota(int indice) const { return GetItem(indice); }
    // The first entry with that code, in table order; nullptr when none has it.
    TAliquota* Localiza(const QString& codigo) const;
    double Total() const;
};
