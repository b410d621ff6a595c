#pragma once
// The item step's test bench: a sale environment with a scripted printer and a fake
// database that can refuse stock, serial or the grand total on demand, the inline
// scheduler, a strict message script and a recorded program end.
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "core/Contexto.h"
#include "core/classProduto.h"
#include "core/uThreadImp2.h"

#include <QtCore/QSet>
#include <stdexcept>

class ImpressoraTeste : public ScriptedPrinter {
public:
    int falhaGrandeTotalNaConsulta = 0; // RetornaGrandeTotal raises at that call
    void RetornaGrandeTotal(QString& texto) override
    {
        if (++consultasGT_ == falhaGrandeTotalNaConsulta)
            throw std::runtime_error("GT ilegível");
        ScriptedPrinter::RetornaGrandeTotal(texto);
    }

private:
    int consultasGT_ = 0;
};

class BancoTeste : public FakeDatabase {
public:
    QSet<QString> semEstoque;     // product codes
    QSet<QString> seriesRecusadas;
    bool VerificaEstoqueItem(TProduto& item) override
    {
        FakeDatabase::VerificaEstoqueItem(item);
        return !semEstoque.contains(item.GetCodProd());
    }
    bool VerificaNumeroSerie(const QString&, const QString& serie) override { return !seriesRecusadas.contains(serie); }
};

struct BancadaVenda {
    explicit BancadaVenda(const QString& ini = IniComLog())
        : ambiente(ini, std::make_unique<ImpressoraTeste>()),
          anterior(DefineEncerramentoPrograma([this] { ++encerramentos; }))
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoTeste>());
        ambiente.GuardaIdentidadeImpressora();
    }
    ~BancadaVenda() { DefineEncerramentoPrograma(std::move(anterior)); }

    static QString IniComLog()
    {
        return SaleEnvironment::DefaultIni().replace(QStringLiteral("PDV=01\n"), QStringLiteral("PDV=01\nLOG=SIM\n"));
    }

    BancoTeste& banco() { return static_cast<BancoTeste&>(ambiente.banco()); }
    ImpressoraTeste& impressora() { return static_cast<ImpressoraTeste&>(ambiente.impressora()); }
    void EnfileiraTres()
    {
        for (const char* codigo : {"A", "B", "C"})
            ambiente.Enfileira(QString::fromLatin1(codigo), 1.0, 10.0);
    }
    int Vende() { return escalonador.ExecutaPendentes(); }
    QString Log() const { return QString::fromLatin1(ambiente.pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG"))); }

    SaleEnvironment ambiente;
    TEscalonadorEmLinha escalonador;
    int encerramentos = 0;
    EncerramentoPrograma anterior;
};
