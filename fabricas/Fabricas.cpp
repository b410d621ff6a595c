/*
 * Ties the abstract seams of the program to concrete classes: printers, database modules, TEF
 * clients, scales, cheque printing and fiscal exports. Most entries are factories made by Fabrica,
 * which build nothing until they are called, so registering loads no driver. A few seams take a
 * plain function or a lambda instead, where an argument has to be passed on or fixed. The printers
 * come from a table of rows, kept apart from the registration so that it can be read without
 * registering anything.
 */
#include "fabricas/Fabricas.h"

#include "closing/kit/ImpressoraCheque.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/controle/Fabricas.h"
#include "core/controle/RegistroDoDia.h"
#include "core/interfaces/ZuvImpDemonstracao.h"
#include "data/exchange/uDmDBF.h"
#include "data/sincronizacao/FabricaSincronizacao.h"
#include "devices/bematech/classBemaMP25.h"
#include "devices/bematech/classBemaMP40.h"
#include "devices/bematech/classBematech.h"
#include "devices/daruma/classDaruma.h"
#include "devices/daruma/classDarumaFS600.h"
#include "devices/digiarte/ClassDigiarte.h"
#include "devices/elgin/classElgin.h"
#include "devices/epson/classEpson.h"
#include "devices/kit/FuncoesBiblioteca.h"
#include "devices/perifericos/ClassP05.h"
#include "devices/perifericos/classBematechDP20Plus.h"
#include "devices/perifericos/classPcscale.h"
#include "devices/perifericos/classRS232.h"
#include "devices/sweda/ClassSweda9000IE.h"
#include "devices/sweda/classSweda.h"
#include "devices/sweda/classSweda9000.h"
#include "devices/sweda/classSwedaST200.h"
#include "devices/urano/classUrano.h"
#include "devices/urano/classUrano2EFC.h"
#include "fiscal/ArquivosAnexoVI.h"
#include "services/ClassFarmaciaPopular.h"
#include "services/ClassNovartis.h"
#include "services/TefClientes.h"

#include "data/sql/convenio/UDMGeraConvenio57_95.h"
#include "data/sql/kit/ConsultaSqlFirebird.h"
#include "data/sql/kit/ItensEstoque.h"
#include "data/sql/uDmFireBird.h"
#include "fiscal/GeraArqEletronicoEstoque.h"
#include "fiscal/GeraVendasPeriodo.h"

namespace {

// Wraps T's default constructor in a callable that returns a new object, owned by the caller, on
// each call. The conversion to unique_ptr<Base> gives the factories of one family the same type,
// so T must derive from Base and be constructible without arguments.
template <class T, class Base> std::function<std::unique_ptr<Base>()> Fabrica()
{
    return [] { return std::unique_ptr<Base>(std::make_unique<T>()); };
}

// One table row for driver T. The brand is decoded as UTF-8 because "DEMONSTRAÇÃO" is not ASCII,
// and the class name travels as text beside the factory, so it must be kept in step with T by
// hand.
template <class T> TLinhaImpressora Linha(const char* marca, QStringList modelos, const char* classe)
{
    return {QString::fromUtf8(marca), std::move(modelos), Fabrica<T, TZuvImp>(), classe};
}

// The cheque dialog prints through the printer start-up made. A library that cannot be
// loaded is shown and the cheque answered as not printed: the dialog has no handler of its
// own, and the payment it is taking must go on.
bool ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem,
                   const QString& favorecido, const QString& cidade)
{
    // Looked up for each cheque, not at registration. With no cheque printer the answer is False
    // and no message is shown here.
    TImpressoraCheque* impressora = ImpressoraCheque();
    if (!impressora)
        return false;
    try {
        // The printer takes its arguments in another order than this function: the payee comes
        // second and the city before the date. Payee, city and message are all QString, so the
        // compiler would not notice a swap.
        return impressora->ImprimeCheque(banco, favorecido, valor, cidade, data, mensagem);
    } catch (const ErroCarregaDll& e) {
        MostraMensagem(e.Texto(), mtErro);
        return false;
    }
}

} // namespace

// Rows are tried from top to bottom, so their order matters where a brand has several. The URANO
// row that names "URANO/1EFC" stands before the one with an empty model list; keep a row without
// models after its brand's specific ones.
std::vector<TLinhaImpressora> TabelaImpressoras()
{
    return {
        Linha<TYanco8500>("YANCO", {"Y-8500"}, "TYanco8500"),
        Linha<TYanco8000>("YANCO", {"Y-8000"}, "TYanco8000"),
        Linha<TBemaMP25>("BEMATECH", {"MP25-FI"}, "TBemaMP25"),
        Linha<TBemaTH2000>("BEMATECH", {"MP2000-THFI", "MP4000-THFI", "MP2100-THFI", "MP3000-THFI"}, "TBemaTH2000"),
        Linha<TBemaTH6000>("BEMATECH", {"MP6000-THFI", "MP7000-THFI"}, "TBemaTH6000"),
        Linha<TBematech>("BEMATECH", {"MP20-FI II"}, "TBematech"),
        Linha<TBemaMP40>("BEMATECH", {"MP40-FI II"}, "TBemaMP40"),
        Linha<TSweda>("SWEDA", {"IFS-7000I"}, "TSweda"),
        Linha<TSwedaST100>("SWEDA", {"ST-100"}, "TSwedaST100"),
        Linha<TSwedaST200>("SWEDA", {"ST-120", "ST-200"}, "TSwedaST200"),
        Linha<TSweda9000>("SWEDA", {"IFS-9000I"}, "TSweda9000"),
        Linha<TSweda9000IE>("SWEDA", {"IFS-9000IE"}, "TSweda9000IE"),
        Linha<TDigiarte>("DIGIARTE", {}, "TDigiarte"),
        Linha<TDaruma>("DARUMA", {"FS345"}, "TDaruma"),
        Linha<TDarumaFS600>("DARUMA", {"FS600", "FS700 L", "FS700 M", "FS700 H"}, "TDarumaFS600"),
        Linha<TElgin>("ELGIN", {}, "TElgin"),
        Linha<TEpson>("EPSON", {}, "TEpson"),
        Linha<TUrano>("URANO", {"URANO/1EFC"}, "TUrano"),
        Linha<TUrano2EFC>("URANO", {}, "TUrano2EFC"),
        Linha<TZuvImpDemonstracao>("DEMONSTRAÇÃO", {}, "TZuvImpDemonstracao"),
    };
}

void RegistraFabricas()
{
    RegistraImpressoras(TabelaImpressoras());
    // The text keys here and the numbers below are the values by which the registries select a
    // back end; changing one changes which class an existing selection gets.
    RegistraDataModule(QStringLiteral("DBF"), Fabrica<TDmDBF, TDmPdvFisc>());
    RegistraDataModule(QStringLiteral("FIREBIRD"), Fabrica<TDmFireBird, TDmPdvFisc>());
    RegistraTef(1, Fabrica<TTefDiscado, TTef>());
    RegistraTef(2, Fabrica<TTefDedicado, TTef>());
    RegistraBalanca(0, Fabrica<TBalancaPcScale, TBalanca>());
    RegistraBalanca(1, Fabrica<TBalancaP05, TBalanca>());
    RegistraBalanca(2, Fabrica<TBalancaRS232, TBalanca>());
    // A lambda rather than Fabrica, because the choice of proxy arrives with each call and is
    // passed on to the creator.
    RegistraSincronizacao([](bool usaProxy) { return CriaSincronizaVendas(usaProxy); });
    RegistraImpressoraCheque(Fabrica<TBemaDP20Plus, TImpressoraCheque>());
    RegistraFarmaciaPopular(Fabrica<TFarmaciaPopularArquivos, TFarmaciaPopular>());
    // Connects the closing's cheque dialog to the local ImprimeCheque, which turns a library load
    // failure into a message and False.
    DialogosFechamento::ImprimeChequeDP20.Registra(ImprimeCheque);
    // The policy for a file that already exists, AfastaAnterior, is fixed here; the code that asks
    // for the writing passes only the records.
    DefineGravacaoAnexoVI(
        [](TColecaoAnexoVI& registro) { fiscal::GravaArquivos(registro, fiscal::ArquivoExistente::AfastaAnterior); });
    RegistraCartaoNovartis(Fabrica<TCartaoNovartisTrnCentre, TCartaoNovartis>());
    DefineConsultaSql(CriaConsultaSqlFirebird);
    fiscal::RegistraGeradorConvenio(sql::CriaGeradorConvenio57_95);
    fiscal::RegistraLeitorEstoque(sql::LeItensEstoque);
}
