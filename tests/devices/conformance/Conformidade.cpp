/*
 * Runs the conformance tests once for each printer in the factory's table, apart from the
 * demonstration one. Linhas() pairs each printer with its family's data, and the fixture builds
 * the driver, the settings and the substitute libraries from that pair. SetUp then stops a printer
 * that has no family before the shared setup starts. The family also adjusts the simulated printer
 * and supplies library files, and the voucher pauses are recorded instead of waited for. The
 * helpers at the end sell a coupon for cash and read the payment names back from the paper.
 */
#include "Conformidade.h"

#include "core/registros/classEncerramento.h"
#include "devices/bematech/classBematech.h"
#include "devices/daruma/classDaruma.h"
#include "devices/digiarte/ClassDigiarte.h"
#include "devices/epson/classEpson.h"
#include "devices/sweda/classSweda.h"
#include "devices/urano/classUrano.h"
#include "fabricas/Fabricas.h"

namespace conformidade {

std::vector<Linha> Linhas()
{
    std::vector<Linha> linhas;
    for (TLinhaImpressora& l : TabelaImpressoras()) {
        if (QLatin1String(l.classe) == QLatin1String("TZuvImpDemonstracao"))
            continue; // the demonstration printer talks to no printer
        // The table's row is moved from here, so the class name is read from linha.impressora
        // afterwards and no longer from l.
        Linha linha{std::move(l), std::nullopt};
        // A printer without a family stays in the list with an empty one, so its tests fail in
        // SetUp instead of quietly disappearing.
        if (const Familia* f = FamiliaDe(linha.impressora.classe))
            linha.familia = *f;
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

// This one instantiation serves the TEST_P tests of every source file linked into the program.
INSTANTIATE_TEST_SUITE_P(Impressoras, Conformidade, ::testing::ValuesIn(Linhas()), NomeLinha);

// GoogleTest requires these names to be unique and made of plain identifier characters, so two
// rows with the same class name would clash.
std::string NomeLinha(const ::testing::TestParamInfo<Linha>& info)
{
    return info.param.impressora.classe;
}

// GoogleTest finds this by the argument's namespace and uses it to show the parameter.
void PrintTo(const Linha& linha, std::ostream* os)
{
    *os << linha.impressora.classe;
}

IniBuilder Conformidade::Ini()
{
    return IniBuilder::Default()
        .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1"))
        .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
        .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBER"), QStringLiteral("05-Receber"))
        .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"))
        .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("FINANCEIRA"), QStringLiteral("09-Financeira"))
        .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("SA-Sangria"))
        .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"), QStringLiteral("SU-Suprimento"));
}

namespace {

// Works on its own copy of the settings and also accepts a missing family, because the fixture's
// constructor runs before SetUp can reject the row.
IniBuilder IniDaFamilia(IniBuilder ini, const std::optional<Familia>& familia)
{
    if (familia && familia->ajustaIni)
        familia->ajustaIni(ini);
    return ini;
}

} // namespace

Conformidade::Conformidade(const IniBuilder& ini)
    : DriverEcfTeste(IniDaFamilia(ini, GetParam().familia), GetParam().impressora.cria(),
                     GetParam().familia ? GetParam().familia->bibliotecas : QList<teste_ecf::BibliotecaSubstituta>{})
{
}

void Conformidade::SetUp()
{
    // A fatal assertion leaves this function at once, so the shared setup never runs for a row
    // without a family.
    ASSERT_TRUE(GetParam().familia.has_value())
        << GetParam().impressora.classe << " is built but its family's row is missing from the suite";
    DriverEcfTeste::SetUp();
}

void Conformidade::PreparaImpressora(simecf::Estado& e)
{
    if (!familia().serie.isEmpty())
        e.identidade.serie = familia().serie;
    // The family's own step runs after the serial number is set, so it can still change it.
    if (familia().preparaImpressora)
        familia().preparaImpressora(e);
    for (const auto& [nome, conteudo] : familia().arquivosBiblioteca)
        ctx.pasta.WriteBytes(nome, conteudo);
}

void Conformidade::PreparaDriver()
{
    // The vouchers' pauses are recorded, not waited for.
    if (auto* bematech = dynamic_cast<TBematech*>(&ctx.driver()))
        bematech->DefineDormidor(ctx.Dormidor());
    if (auto* daruma = dynamic_cast<TDaruma*>(&ctx.driver()))
        daruma->DefineDormidor(ctx.Dormidor());
    if (auto* sweda = dynamic_cast<TSweda*>(&ctx.driver()))
        sweda->DefineDormidor(ctx.Dormidor());
    if (auto* urano = dynamic_cast<TUrano*>(&ctx.driver()))
        urano->DefineDormidor(ctx.Dormidor());
    if (auto* digiarte = dynamic_cast<TDigiarte*>(&ctx.driver()))
        digiarte->DefineDormidor(ctx.Dormidor());
    if (auto* epson = dynamic_cast<TEpson*>(&ctx.driver()))
        epson->DefineDormidor(ctx.Dormidor());
}

// Sells one item and pays the adjusted amount exactly, so there is no change: 10.0 with an
// adjustment of -1.0 is paid with 9.0. It answers false as soon as the sale or the closing fails.
bool Conformidade::CupomEmDinheiro(double valor, double ajuste)
{
    driver().IniciaVenda();
    // The controller's flag is cleared before the sale and again after the closing, so that
    // several coupons can follow one another in one test.
    ctx.ambiente.controle().SetCupomAberto(false);
    Item(QStringLiteral("1"), 1, valor);
    if (!Vende())
        return false;
    driver().Encerramento()->SetAjuste(ajuste);
    driver().Encerramento()->SetVlrDinheiro(valor + ajuste);
    if (!driver().FechaCupom())
        return false;
    ctx.ambiente.controle().SetCupomAberto(false);
    return true;
}

QStringList Conformidade::FormasNoPapel() const
{
    const simecf::Estado e = Estado();
    QStringList formas;
    // Goes back from the newest document to the last fiscal coupon and reads only that one.
    // Without any coupon the list stays empty.
    for (qsizetype d = e.documentos.size() - 1; d >= 0; --d) {
        if (e.documentos.at(d).tipo != QLatin1String("CF"))
            continue;
        bool pagamentos = false;
        for (const QString& linha : e.documentos.at(d).linhas) {
            if (linha.startsWith(QLatin1String("TROCO")) || linha.startsWith(QLatin1String("ECF:")))
                break;
            // Takes the name without the last 14 columns, which hold the amount. It runs before
            // the flag below is set, so the total line itself is not taken as a payment.
            if (pagamentos)
                formas << linha.left(simecf::kColunas - 14).trimmed();
            pagamentos = pagamentos || linha.startsWith(QLatin1String("TOTAL R$"));
        }
        break;
    }
    return formas;
}

} // namespace conformidade
