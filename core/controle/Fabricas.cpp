/*
 * Keeps one process-wide set of factories: the Registra functions fill it, and the Localiza
 * functions hand back what was registered without creating anything. Registering the same key or
 * the same single client again replaces the earlier factory. No lock guards the tables, so
 * registration has to be over before other threads look anything up.
 */
#include "core/controle/Fabricas.h"

#include "core/interfaces/ClassFarmaciaPopular.h"

#include <QtCore/QMap>

namespace {

struct Registros {
    QMap<QString, FabricaDataModule> dataModules;
    std::vector<TLinhaImpressora> impressoras;
    QMap<int, FabricaTef> tefs;
    QMap<int, FabricaBalanca> balancas;
    FabricaSincronizaVendas sincronizacao;
    FabricaImpressoraCheque impressoraCheque;
    FabricaCartaoNovartis cartaoNovartis;
    FabricaFarmaciaPopular farmaciaPopular;
};

// Built on the first call, so a registration made during static initialisation already finds it
// ready.
Registros& registros()
{
    static Registros r;
    return r;
}

} // namespace

void RegistraDataModule(const QString& database, FabricaDataModule fabrica)
{
    registros().dataModules.insert(database.toUpper(), std::move(fabrica));
}

void RegistraImpressoras(std::vector<TLinhaImpressora> tabela)
{
    registros().impressoras = std::move(tabela);
}

void RegistraTef(int tipo, FabricaTef fabrica)
{
    registros().tefs.insert(tipo, std::move(fabrica));
}

void RegistraBalanca(int tipo, FabricaBalanca fabrica)
{
    registros().balancas.insert(tipo, std::move(fabrica));
}

void RegistraSincronizacao(FabricaSincronizaVendas fabrica)
{
    registros().sincronizacao = std::move(fabrica);
}

void RegistraImpressoraCheque(FabricaImpressoraCheque fabrica)
{
    registros().impressoraCheque = std::move(fabrica);
}

void RegistraCartaoNovartis(FabricaCartaoNovartis fabrica)
{
    registros().cartaoNovartis = std::move(fabrica);
}

void RegistraFarmaciaPopular(FabricaFarmaciaPopular fabrica)
{
    registros().farmaciaPopular = std::move(fabrica);
}

void LimpaFabricas()
{
    registros() = Registros();
}

// The first matching row wins, so a row that takes any model must come after the specific rows of
// its brand. The pointer goes into the table itself and dies with the next RegistraImpressoras or
// LimpaFabricas.
const TLinhaImpressora* LocalizaImpressora(const QString& marca, const QString& modelo)
{
    for (const TLinhaImpressora& linha : registros().impressoras) {
        if (linha.marca == marca && (linha.modelos.isEmpty() || linha.modelos.contains(modelo)))
            return &linha;
    }
    return nullptr;
}

// An unregistered name gives an empty function, which throws when called: test it first.
FabricaDataModule LocalizaDataModule(const QString& database)
{
    return registros().dataModules.value(database.toUpper());
}

FabricaTef LocalizaTef(int tipo)
{
    return registros().tefs.value(tipo);
}

FabricaBalanca LocalizaBalanca(int tipo)
{
    return registros().balancas.value(tipo);
}

FabricaSincronizaVendas LocalizaSincronizacao()
{
    return registros().sincronizacao;
}

FabricaImpressoraCheque LocalizaImpressoraCheque()
{
    return registros().impressoraCheque;
}

FabricaCartaoNovartis LocalizaCartaoNovartis()
{
    return registros().cartaoNovartis;
}

std::unique_ptr<TFarmaciaPopular> CriaFarmaciaPopular()
{
    if (const FabricaFarmaciaPopular& fabrica = registros().farmaciaPopular)
        return fabrica();
    return std::make_unique<TFarmaciaPopular>();
}
