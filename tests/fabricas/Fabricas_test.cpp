/*
 * Checks which concrete class the control object makes for the printer, the card payment and the
 * data module when the settings change, and how some services answer without their outside parts.
 * The tests write a setting, call the matching creation method and compare the exact type of the
 * object returned. The creation methods depend on the factories the fixture registers beforehand,
 * and a setting with no match in the printer or database tables gives a null pointer instead of an
 * error.
 */
#include "fabricas/Fabricas.h"

#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Fabricas.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/ZuvImpDemonstracao.h"
#include "core/registros/classProduto.h"
#include "data/exchange/uDmDBF.h"
#include "devices/bematech/classBemaMP25.h"
#include "devices/bematech/classBemaMP40.h"
#include "devices/bematech/classBematech.h"
#include "devices/daruma/classDaruma.h"
#include "devices/daruma/classDarumaFS600.h"
#include "devices/digiarte/ClassDigiarte.h"
#include "devices/elgin/classElgin.h"
#include "devices/epson/classEpson.h"
#include "devices/sweda/ClassSweda9000IE.h"
#include "devices/sweda/classSweda.h"
#include "devices/sweda/classSwedaST200.h"
#include "devices/urano/classUrano.h"
#include "devices/urano/classUrano2EFC.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "services/TefClientes.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <typeindex>

namespace {

// The environment is a member, so it exists before the constructor registers the factories and is
// destroyed after the destructor has cleared them. GoogleTest builds a new fixture for each test,
// so settings changed in one do not reach the next.
struct Fabricas : ::testing::Test {
    Fabricas() { RegistraFabricas(); }
    ~Fabricas() override { LimpaFabricas(); }
    TParamsEcf& params() { return ambiente.params(); }
    SaleEnvironment ambiente;
};

// Wraps the type in a std::type_index, which unlike std::type_info can be copied and stored in the
// tables below.
template <class T> std::type_index Tipo()
{
    return typeid(T);
}

// Turns a thrown error into its text, so a test can compare the whole message. If nothing is
// thrown, the marker text makes the comparison fail readably; an exception not derived from
// std::exception passes through.
QString TextoDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST_F(Fabricas, PrinterTableIsExactAndCaseSensitive)
{
    // The rows also fix how strict the match is. EPSON gets its driver with an empty model and
    // URANO falls to TUrano2EFC, but BEMATECH with an empty model gets none; lower case or one
    // trailing space is enough to lose the match.
    struct Caso {
        const char* marca;
        const char* modelo;
        std::optional<std::type_index> classe; // none: no driver
    } casos[] = {
        {"YANCO", "Y-8500", Tipo<TYanco8500>()},
        {"YANCO", "Y-8000", Tipo<TYanco8000>()},
        {"BEMATECH", "MP25-FI", Tipo<TBemaMP25>()},
        {"BEMATECH", "MP2000-THFI", Tipo<TBemaTH2000>()},
        {"BEMATECH", "MP4000-THFI", Tipo<TBemaTH2000>()},
        {"BEMATECH", "MP2100-THFI", Tipo<TBemaTH2000>()},
        {"BEMATECH", "MP3000-THFI", Tipo<TBemaTH2000>()},
        {"BEMATECH", "MP6000-THFI", Tipo<TBemaTH6000>()},
        {"BEMATECH", "MP7000-THFI", Tipo<TBemaTH6000>()},
        {"BEMATECH", "MP20-FI II", Tipo<TBematech>()},
        {"BEMATECH", "MP40-FI II", Tipo<TBemaMP40>()},
        {"SWEDA", "IFS-7000I", Tipo<TSweda>()},
        {"SWEDA", "ST-100", Tipo<TSwedaST100>()},
        {"SWEDA", "ST-120", Tipo<TSwedaST200>()},
        {"SWEDA", "ST-200", Tipo<TSwedaST200>()},
        {"SWEDA", "IFS-9000I", Tipo<TSweda9000>()},
        {"SWEDA", "IFS-9000IE", Tipo<TSweda9000IE>()},
        {"DIGIARTE", "qualquer", Tipo<TDigiarte>()},
        {"DARUMA", "FS345", Tipo<TDaruma>()},
        {"DARUMA", "FS600", Tipo<TDarumaFS600>()},
        {"DARUMA", "FS700 L", Tipo<TDarumaFS600>()},
        {"DARUMA", "FS700 M", Tipo<TDarumaFS600>()},
        {"DARUMA", "FS700 H", Tipo<TDarumaFS600>()},
        {"ELGIN", "qualquer", Tipo<TElgin>()},
        {"EPSON", "", Tipo<TEpson>()},
        {"URANO", "URANO/1EFC", Tipo<TUrano>()},
        {"URANO", "", Tipo<TUrano2EFC>()},
        {"DEMONSTRAÇÃO", "", Tipo<TZuvImpDemonstracao>()},
        {"bematech", "MP20-FI II", std::nullopt},
        {"BEMATECH", "MP20-FI II ", std::nullopt},
        {"BEMATECH", "", std::nullopt},
        {"DARUMA", "fs600", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Caso& c : casos) {
        // Names the row in a failure message, since the assertions are the same for the whole
        // table.
        SCOPED_TRACE(std::string(c.marca) + " / " + c.modelo);
        // The table's text is UTF-8, which matters for the accented DEMONSTRAÇÃO. Both settings
        // must be in place before CriaImpressora is called.
        params().Impressora.MARCA = QString::fromUtf8(c.marca);
        params().Impressora.MODELO = QString::fromUtf8(c.modelo);
        const std::unique_ptr<TZuvImp> impressora = ambiente.controle().CriaImpressora();
        // Fatal on a mismatch, so the expected class is dereferenced below only when the row has
        // one.
        ASSERT_EQ(bool(impressora), c.classe.has_value());
        if (impressora) {
            // typeid on the object gives its dynamic type, so a subclass of the expected driver
            // fails too: MP4000-THFI must give TBemaTH2000 itself.
            EXPECT_EQ(std::type_index(typeid(*impressora)), *c.classe);
        }
    }
}

TEST_F(Fabricas, TefAndDatabaseKinds)
{
    // Kinds 3 and 0 both give the plain TTef, while 1 and 2 have classes of their own.
    const std::pair<int, std::type_index> tefs[] = {
        {1, Tipo<TTefDiscado>()}, {2, Tipo<TTefDedicado>()}, {3, Tipo<TTef>()}, {0, Tipo<TTef>()}};
    for (const auto& [tipo, classe] : tefs) {
        params().Tef.TIPOTEF = tipo;
        const std::unique_ptr<TTef> tef = ambiente.controle().CriaTef();
        EXPECT_EQ(std::type_index(typeid(*tef)), classe) << "TIPOTEF " << tipo;
    }
    params().Conexao.DATABASE = QStringLiteral("dbf");
    // Made and constructed: without a table folder it says so and asks the program to end.
    MessageScript mensagens;
    // Announced before the module is made, because the message appears during CriaDataModule.
    mensagens.Expect(QStringLiteral("Não consegui efetuar conexão com o banco principal\rMotivo: pasta das tabelas "
                                    "não informada em [CONEXAO] CAMINHO"),
                     mtErro);
    int terminos = 0;
    // Counts requests to end the program. The previous receiver is put back before the assertions,
    // because the lambda refers to a local variable and a fatal assertion could otherwise leave it
    // installed.
    ReceptorTermino anterior = DefineReceptorTermino([&terminos] { ++terminos; });
    const std::unique_ptr<TDmPdvFisc> dbf = ambiente.controle().CriaDataModule();
    DefineReceptorTermino(std::move(anterior));
    EsqueceTermino();
    EXPECT_EQ(terminos, 1);
    // The module is still handed over although its connection failed, so a caller cannot take a
    // non-null result as proof of a working database.
    ASSERT_TRUE(dbf);
    EXPECT_EQ(std::type_index(typeid(*dbf)), Tipo<TDmDBF>());
    params().Conexao.DATABASE = QStringLiteral("ORACLE");
    // An unknown database kind gives null, with no further message announced to the script.
    EXPECT_EQ(ambiente.controle().CriaDataModule(), nullptr);
}

// Without its library, its outside program or a benefit transaction, each service answers no.
TEST_F(Fabricas, ServicesWithoutTheirLibrariesAnswerNo)
{
    TTefDedicado tef;
    EXPECT_FALSE(tef.GerenciadorAtivo(0));
    EXPECT_FALSE(tef.TransacaoPendente());
    TFarmaciaPopular farmacia;
    EXPECT_FALSE(farmacia.ProgramaAtivo());
    TCartaoNovartis cartao;
    TProduto item;
    // Here the answer is true: outside a benefit transaction the item passes, so an ordinary sale
    // is not held up.
    EXPECT_TRUE(cartao.ValidaProduto(item)) << "no benefit transaction is ever in progress";
    EXPECT_FALSE(cartao.VerificaElegibilidade(QStringLiteral("00000000000191"), QStringLiteral("01")));
    // Loading is the one call here that reports the missing library by throwing; the checks above
    // return a plain value.
    EXPECT_EQ(TextoDe([&] { cartao.CarregaBibliotecas(); }),
              QStringLiteral("Não foi possível carregar a biblioteca TC32_CLI.dll!\r"
                             "A comunicação com o cartão novartis não será feita."));
}
