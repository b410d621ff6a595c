#pragma once
// A maker's library the printer driver could not load. `Texto` is what the driver shows where
// the till goes on without it; `Causa`, when known, says in Portuguese why it failed, for the
// start-up, which cannot go on without the printer's library.
#include <QtCore/QString>
#include <stdexcept>

class ErroBibliotecaImpressora : public std::runtime_error {
public:
    explicit ErroBibliotecaImpressora(const QString& texto, const QString& biblioteca = {}, const QString& causa = {})
        : std::runtime_error(texto.toStdString()), biblioteca_(biblioteca), causa_(causa)
    {
    }
    QString Texto() const { return QString::fromStdString(what()); }
    const QString& Biblioteca() const { return biblioteca_; }
    const QString& Causa() const { return causa_; }

private:
    QString biblioteca_;
    QString causa_;
};
