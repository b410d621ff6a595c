#pragma once
// Registries behind the controller's factories. The sale core never includes a concrete
// back end, driver or TEF client: the unit that links all of them fills these tables at
// start-up (RegistraFabricas), and the factories only look them up.
#include "core/config/ISincronizaVendas.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDmPdvFisc;
class TTef;
class TZuvImp;
class TBalanca;
class TImpressoraCheque;
class TCartaoNovartis;
class TFarmaciaPopular;

using FabricaDataModule = std::function<std::unique_ptr<TDmPdvFisc>()>;
using FabricaImpressora = std::function<std::unique_ptr<TZuvImp>()>;
using FabricaTef = std::function<std::unique_ptr<TTef>()>;
using FabricaBalanca = std::function<std::unique_ptr<TBalanca>()>;
using FabricaImpressoraCheque = std::function<std::unique_ptr<TImpressoraCheque>()>;
using FabricaCartaoNovartis = std::function<std::unique_ptr<TCartaoNovartis>()>;
using FabricaFarmaciaPopular = std::function<std::unique_ptr<TFarmaciaPopular>()>;

// One row of the printer table: MARCA and MODELO compared exactly and case-sensitively;
// an empty model list takes any model.
struct TLinhaImpressora {
    QString marca;
    QStringList modelos;
    FabricaImpressora cria;
    const char* classe = ""; // the driver class's name, for tests and the step log
};

// [CONEXAO] DATABASE upper-cased ("FIREBIRD", "DBF").
void RegistraDataModule(const QString& database, FabricaDataModule fabrica);
// The printer table replaces the previous one; rows are tried in order.
void RegistraImpressoras(std::vector<TLinhaImpressora> tabela);
// [TEF] TIPOTEF.
void RegistraTef(int tipo, FabricaTef fabrica);
// [BALANCA] TIPOBALANCA.
void RegistraBalanca(int tipo, FabricaBalanca fabrica);
// The sale-synchronisation client, given to the shared routines the start-up makes.
void RegistraSincronizacao(FabricaSincronizaVendas fabrica);
// The one cheque printer the till drives.
void RegistraImpressoraCheque(FabricaImpressoraCheque fabrica);
// The benefit-card client: the controller makes two (items and payment) when it is created.
void RegistraCartaoNovartis(FabricaCartaoNovartis fabrica);
// The Farmácia Popular client of the outside program.
void RegistraFarmaciaPopular(FabricaFarmaciaPopular fabrica);
// Empties every registry (tests).
void LimpaFabricas();

const TLinhaImpressora* LocalizaImpressora(const QString& marca, const QString& modelo);
FabricaDataModule LocalizaDataModule(const QString& database);
FabricaTef LocalizaTef(int tipo);
FabricaBalanca LocalizaBalanca(int tipo);
FabricaSincronizaVendas LocalizaSincronizacao();
FabricaImpressoraCheque LocalizaImpressoraCheque();
FabricaCartaoNovartis LocalizaCartaoNovartis();
// The registered client, or the base one (never ready) when none was registered.
std::unique_ptr<TFarmaciaPopular> CriaFarmaciaPopular();
