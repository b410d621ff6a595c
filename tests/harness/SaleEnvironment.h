#pragma once
// The process-wide objects of a sale, installed for one test in a fresh base folder with
// a fixed clock: shared routines, controller, settings (read from the given VorpaneECF.Ini),
// busy token, sale queue, a FakeDatabase and a printer (the demonstration printer unless
// the test gives another). Everything is freed when the environment ends.
#include "BaseFolder.h"
#include "FakeDatabase.h"
#include "FixedClock.h"

#include <memory>

class TColProdutos;
class TControlePDV;
class TParamsEcf;
class TProduto;
class TZuvImp;

class SaleEnvironment {
public:
    static QString DefaultIni(); // company 01, PDV 01, demonstration printer, [DEMO] NUMEROCUPOM 41

    explicit SaleEnvironment(const QString& ini = DefaultIni(), std::unique_ptr<TZuvImp> impressora = nullptr);
    ~SaleEnvironment();
    SaleEnvironment(const SaleEnvironment&) = delete;
    SaleEnvironment& operator=(const SaleEnvironment&) = delete;

    TempBaseFolder pasta;
    FixedClockGuard relogio;

    FakeDatabase& banco() const;
    TZuvImp& impressora() const;
    TParamsEcf& params() const;
    TControlePDV& controle() const;
    TColProdutos& fila() const;

    // Stores the printer's serial and grand total where the serial and grand-total check
    // reads them, as the installation and the item step do, and the till's signing key
    // (owner-only) where the start-up looks for it.
    void GuardaIdentidadeImpressora();

    // Queues a product: code, description, quantity, unit price, discount in money.
    TProduto& Enfileira(const QString& codigo, double quantidade, double preco, double desconto = 0.0);
};
