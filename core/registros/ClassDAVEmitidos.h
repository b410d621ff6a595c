/*
 * Carries the data of one issued DAV through virtual accessors that neither check nor convert, so
 * readers get back what the setters stored. Two values have no setter: the ECF type keeps its
 * initial text, and the additional MF is worked out from the serial number on request.
 */
#pragma once
// One issued DAV (quote, order or DAV text printed as a coupon) and the list of them,
// for the issued-DAV report and file.
#include "core/config/ListaPropria.h"

#include <QtCore/QDate>
#include <QtCore/QString>

class TDAVEmitidos {
public:
    virtual ~TDAVEmitidos() = default;
    virtual QDate GetData() const { return data_; }
    virtual QString GetCodigo() const { return codigo_; }
    virtual QString GetCCF() const { return ccf_; }
    virtual QString GetTitulo() const { return titulo_; }
    virtual QString GetCOO() const { return coo_; }
    virtual QString GetNumSerie() const { return numSerie_; }
    virtual QString GetTipoECF() const { return tipoEcf_; }
    virtual QString GetMarca() const { return marca_; }
    // Computed on each call from numSerie_ itself, so overriding GetNumSerie does not change it; a
    // serial ending in "5", or an empty one, gives a space.
    virtual QString GetMFAdicional() const;
    virtual QString GetModelo() const { return modelo_; }
    virtual double GetTotal() const { return total_; }
    virtual bool GetCancelado() const { return cancelado_; }
    virtual void SetData(const QDate& v) { data_ = v; }
    virtual void SetCodigo(const QString& v) { codigo_ = v; }
    virtual void SetCCF(const QString& v) { ccf_ = v; }
    virtual void SetTitulo(const QString& v) { titulo_ = v; }
    virtual void SetCOO(const QString& v) { coo_ = v; }
    virtual void SetNumSerie(const QString& v) { numSerie_ = v; }
    virtual void SetMarca(const QString& v) { marca_ = v; }
    virtual void SetModelo(const QString& v) { modelo_ = v; }
    virtual void SetTotal(double v) { total_ = v; }
    virtual void SetCancelado(bool v) { cancelado_ = v; }

private:
    QDate data_;
    QString codigo_, ccf_, titulo_, coo_, numSerie_;
    // No setter changes this, so the base getter returns the same text for every object.
    QString tipoEcf_ = QStringLiteral("ECF-IF");
    QString marca_, modelo_;
    double total_ = 0.0;
    bool cancelado_ = false;
};

class TColDAVEmitidos : public TListaPropria<TDAVEmitidos> {};
