#pragma once
// What the customer search's history page hosts: the customer-history frame, reached only
// through this interface so the search does not depend on it. Until the frame is
// registered the page shows its name panel alone.
#include <QtCore/QString>
#include <functional>
#include <memory>

class QWidget;

class IHistoricoCli {
public:
    virtual ~IHistoricoCli() = default;
    virtual QWidget* Widget() = 0;
    virtual void SetCodCliente(const QString& codigo) = 0;
    virtual QString GetCodCliente() const = 0;
    // The panel above the frame's tabs that names the customer shown.
    virtual void SetPainelNome(const QString& texto) = 0;
    virtual QString GetPainelNome() const = 0;
    // False when the history has nothing to read (no SQL back end): the search then
    // offers neither the page nor its popup.
    virtual bool Disponivel() const { return true; }
    // Once, before the first customer is loaded.
    virtual void Inicializa() = 0;
    // Loads the customer of GetCodCliente (none: keeps the panel's text) on its first tab.
    virtual void CarregaCliente() = 0;
};

// nomeCliente gives the name of a customer code as the search's grid shows it.
using CriaHistoricoCli =
    std::function<std::unique_ptr<IHistoricoCli>(QWidget* pai, std::function<QString(const QString&)> nomeCliente)>;

// The frame the history page builds; an empty function puts the name panel back. Returns
// the one it replaces.
CriaHistoricoCli DefineHistoricoCli(CriaHistoricoCli cria);
std::unique_ptr<IHistoricoCli> NovoHistoricoCli(QWidget* pai, std::function<QString(const QString&)> nomeCliente);
