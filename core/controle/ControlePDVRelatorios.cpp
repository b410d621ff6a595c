// The controller's non-fiscal documents: each print is recorded with the printer's counters
// so the PAF-ECF register files can list it, and the day's and the fuel station's reports.
#include "core/controle/classControlePDV.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classBico.h"
#include "core/registros/classRelGerencial.h"

#include <exception>
#include <functional>

namespace {

// The 40-column rules divide the products' report, its nozzle section included; the 48-column dots
// close each nozzle in the reports built by PorBico.
const QString linha40(40, QLatin1Char('='));
const QString pontos40(40, QLatin1Char('.'));
const QString pontos48(48, QLatin1Char('.'));

QString Tanque(const TBico& b)
{
    return b.NumeroTanque();
}

// A nozzle's code holds both numbers: the first two characters are the pump, the character at
// index 2 is skipped, and the two from index 3 are the nozzle. A code of "01-04" gives pump "01"
// and nozzle "04".
QString Bomba(const TBico& b)
{
    return b.GetCodBico().left(2);
}

QString Bico(const TBico& b)
{
    return b.GetCodBico().mid(3, 2);
}

// Three decimals throughout, so volumes and meter readings on the fuel reports show the same
// precision.
QString Litros(double valor)
{
    return FormataMascaraBr(QStringLiteral("0.000"), valor);
}

// Asks for nine characters after formatting, decimals and separator included: 1234.5 litres
// formats to eight characters and gets one leading zero. This keeps the meter readings of the
// pending report in column.
QString Zeros9(double valor)
{
    return Funcoes()->PreencheZeros(Litros(valor), 9);
}

// Appends to the lines already there, so the nozzle section follows the products' totals within
// the same printed report.
void AdicionaVolumesBicos(QStringList& linhas, const TColBicos& bicos)
{
    linhas << linha40 << QStringLiteral(" ") << QStringLiteral("          VOLUME VENDIDO POR BICO               ")
           << pontos40 << QStringLiteral(" ");
    for (int i = 0; i < bicos.Count(); ++i) {
        const TBico& b = *bicos.GetItem(i);
        // The description is cut at 31 characters so the nozzle's line fits 48 columns: 14 for the
        // label, 2 for the nozzle, 1 space and 31 of text.
        linhas << QStringLiteral("TANQUE......: ") + Tanque(b) + QStringLiteral(" BOMBA: ") + Bomba(b)
               << QStringLiteral("BICO........: ") + Bico(b) + QLatin1Char(' ') + b.GetDescBico().left(31)
               << QStringLiteral("VOLUME BOMBA: ") + Litros(b.GetVolumeBomba()) + QStringLiteral(" LITROS")
               << QStringLiteral("VOLUME CUPOM: ") + Litros(b.GetVolumeCupom()) + QStringLiteral(" LITROS")
               << QStringLiteral("VALOR  CUPOM: ") + FormataMascaraBr(QStringLiteral("0.00"), b.GetValor()) << pontos40;
    }
}

// A fuel report: lines built from the nozzles, printed as a management report and recorded.
// No data: the message, False.
bool ImprimeRelatorioBicos(const std::function<std::unique_ptr<TColBicos>()>& busca, const QString& titulo,
                           const QString& semDados, const QString& contexto,
                           const std::function<void(QStringList&, const TColBicos&)>& monta)
{
    // Search, line building and printing share this block: a std::exception from any of them is
    // shown under `contexto` and turned into False, so the three fuel reports need no handling of
    // their own.
    try {
        const std::unique_ptr<TColBicos> bicos = busca();
        // A null result and an empty one are treated alike: the operator gets the message and
        // nothing goes to the printer.
        if (!bicos || bicos->Count() == 0) {
            MostraMensagem(semDados, mtInformacao);
            return false;
        }
        QStringList linhas{titulo, QString(48, QLatin1Char('.')), QStringLiteral(" ")};
        // `monta` only appends, after the title, the dots and the blank line, so a report's own
        // builder never deals with the heading.
        monta(linhas, *bicos);
        // Printing goes back through the controller rather than straight to the printer, so a fuel
        // report is recorded like any other management report.
        return ControlePDV()->ImprimeRelatorioGerencial(linhas);
    } catch (const std::exception& e) {
        MostraMensagem(contexto + QLatin1Char('\r') + TextoExcecao(e), mtAlerta);
        return false;
    }
}

// Lines of a fuel report: per nozzle its tank and pump, the nozzle, its measures, dots.
std::function<void(QStringList&, const TColBicos&)> PorBico(const QString& rotuloTanque, const QString& rotuloBico,
                                                            std::function<QStringList(const TBico&)> medidas)
{
    // Captures by value because the returned function runs after PorBico has ended, when the
    // labels passed as temporaries may be gone.
    return [=](QStringList& linhas, const TColBicos& bicos) {
        for (int i = 0; i < bicos.Count(); ++i) {
            const TBico& b = *bicos.GetItem(i);
            linhas << rotuloTanque + Tanque(b) + QStringLiteral(" BOMBA: ") + Bomba(b)
                   << rotuloBico + Bico(b) + QLatin1Char(' ') + b.GetDescBico().left(31) << medidas(b) << pontos48;
        }
    };
}

} // namespace

bool TControlePDV::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    // The printer's call is handed to ImprimeRegistrando as a function, with the document's code
    // and the counter that goes with it. The voucher methods below follow the same pattern, and a
    // new kind of document needs its own pair chosen here.
    return ImprimeRegistrando([&] { return ImpressoraFiscal()->ImprimeRelatorioGerencial(linhas); },
                              QStringLiteral("RG"), TContadorDocumento::GRG);
}

// Every family prints the TEF receipt as a management report of its own.
bool TControlePDV::ImprimeComprovanteTef(const QStringList& linhas)
{
    return ImprimeRegistrando([&] { return ImpressoraFiscal()->ImprimeComprovanteTef(linhas); }, QStringLiteral("RG"),
                              TContadorDocumento::GRG);
}

bool TControlePDV::ImprimeComprovanteCartoes(TColCartoes& cartoes)
{
    // Linked card vouchers go under "CC" with the CDC counter. When they are refused,
    // ReimprimeComprovantes prints the same receipts through ImprimeComprovanteTef, and those are
    // recorded as "RG" with GRG instead.
    return ImprimeRegistrando([&] { return ImpressoraFiscal()->ImprimeVinculadoCartoes(cartoes); },
                              QStringLiteral("CC"), TContadorDocumento::CDC);
}

bool TControlePDV::ImprimeComprovanteCheques(TColCheques& cheques)
{
    // Cheques share the CDC counter with the card vouchers but carry the code "CN", as the linked
    // coupons do.
    return ImprimeRegistrando([&] { return ImpressoraFiscal()->ImprimeVinculadoCheques(cheques); },
                              QStringLiteral("CN"), TContadorDocumento::CDC);
}

bool TControlePDV::ImprimeCuponsVinculados(TColecaoCupom& cupons)
{
    return ImprimeRegistrando([&] { return ImpressoraFiscal()->ImprimeComprovantesVinculados(cupons); },
                              QStringLiteral("CN"), TContadorDocumento::CDC);
}

// Only fills `linhas`; printing is left to the caller. With null data the list is left untouched,
// heading included.
void TControlePDV::MontaRelatorioGerencialProdutos(QStringList& linhas, const TColRelGerencData* dados) const
{
    if (!dados)
        return;
    const TFuncoesVorpane& f = *Funcoes();
    // Rows and grand total use the same configured number of decimals, so the printed quantities
    // can be compared with their sum.
    const int casasQuant = ParamsEcf()->LocalConfig.NDECIMAISQUANT;
    QString dataMovimento;
    ImpressoraFiscal()->RetornaDataMovimento(dataMovimento);
    linhas << f.CentralizaTexto(QStringLiteral("RELATORIO GERENCIAL"), 40)
           << f.AlinhaEsquerda(QStringLiteral("DATA: ") + dataMovimento, 40, false) << linha40
           << QStringLiteral("DESCRICAO               QUANT      VALOR") << linha40;
    for (int i = 0; i < dados->Count(); ++i) {
        const TRelGerencData& d = *dados->GetItem(i);
        // The requested widths make a 40-column row: 17 for the description, 2 spaces, 10 for the
        // quantity, 2 spaces and 9 for the value.
        linhas << f.AlinhaEsquerda(d.Descricao.GetTexto(), 17, true) + QStringLiteral("  ")
                      + f.AlinhaDireita(d.Quantidade.GetTexto(casasQuant), 10) + QStringLiteral("  ")
                      + f.AlinhaDireita(d.Valor.GetTexto(), 9);
    }
    // The label takes 19 characters, so the total quantity ends at column 29, under the quantities
    // of the rows (17 + 2 + 10).
    linhas << linha40
           << QStringLiteral("TOTAL GERAL.....:  ") + f.AlinhaDireita(dados->TotalQuantidade().GetTexto(casasQuant), 10)
                  + QLatin1Char(' ') + f.AlinhaDireita(dados->TotalValor().GetTexto(), 9);
    // Without the fuel station setting at "S" the report ends with the products' totals, and the
    // database is not asked for nozzles.
    if (ParamsEcf()->ParamEcf.UsaPosto != QLatin1String("S"))
        return;
    try {
        // The search finishes before any nozzle line is added, so when it fails the list still
        // holds the complete products' report. The failure is a warning only, and the method
        // returns normally.
        const std::unique_ptr<TColBicos> bicos = DmPdvFisc()->BuscaVolumesBicos(ImpressoraFiscal()->DataMovimento());
        if (bicos && bicos->Count() > 0)
            AdicionaVolumesBicos(linhas, *bicos);
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("não foi possível totalizar os volumes dos bicos.\r"
                                      "Somente serão impressos os totais por produto.\rMotivo:")
                           + TextoExcecao(e),
                       mtAlerta);
    }
}

bool TControlePDV::ImprimeControleEncerrantes(const QDate& data)
{
    // Capturing `data` by reference holds because ImprimeRelatorioBicos runs the search before it
    // returns.
    return ImprimeRelatorioBicos(
        [&data] { return DmPdvFisc()->BuscaEncerrantesDia(data); },
        QStringLiteral("              CONTROLE DE ENCERRANTES           "),
        QStringLiteral("Não existe movimento de combustíveis. \rNão será impresso o controle de encerrantes."),
        QStringLiteral("Erro ao tentar imprimir o relatório de controle de encerrante."),
        PorBico(QStringLiteral("TANQUE: "), QStringLiteral("BICO: "), [](const TBico& b) {
            // The volume is the difference between the two meter readings, not a stored figure:
            // from 1000.000 to 1250.500 it prints 250.500 litres.
            return QStringList{QStringLiteral("EI: ") + Litros(b.GetEncerranteInicial()) + QStringLiteral(" EF: ")
                                   + Litros(b.GetEncerranteFinal()),
                               QStringLiteral("VOL: ") + Litros(b.GetEncerranteFinal() - b.GetEncerranteInicial())
                                   + QStringLiteral(" LITROS")};
        }));
}

bool TControlePDV::ImprimeAbastecimentosVendidos(const QDate& data)
{
    // Uses the same nozzle search as the products' report, but for the date given by the caller
    // instead of the printer's movement date.
    return ImprimeRelatorioBicos(
        [&data] { return DmPdvFisc()->BuscaVolumesBicos(data); },
        QStringLiteral("             ABASTECIMENTOS VENDIDOS            "),
        QStringLiteral(
            "Não existe movimento de combustíveis. \rNão será impresso o relatório de abastecimentos vendidos."),
        QStringLiteral("Erro ao tentar imprimir o relatório abastecimentos vendidos."),
        PorBico(QStringLiteral("TANQUE..: "), QStringLiteral("BICO....: "), [](const TBico& b) {
            // Pump and coupon volumes are printed one under the other without being compared, so a
            // difference between them is left for the reader to notice.
            return QStringList{QStringLiteral("VOLBOMBA: ") + Litros(b.GetVolumeBomba()) + QStringLiteral(" LITROS"),
                               QStringLiteral("VOLCUPOM: ") + Litros(b.GetVolumeCupom()) + QStringLiteral(" LITROS")};
        }));
}

bool TControlePDV::ImprimeAbastecimentosPendentes()
{
    // Does not use PorBico because one nozzle may span several rows here: each row prints its own
    // readings, and a total closes each run of rows.
    return ImprimeRelatorioBicos([] { return DmPdvFisc()->BuscaEncerrantesPendentes(); },
                                 QStringLiteral("            ABASTECIMENTOS PENDENTES            "),
                                 QStringLiteral("Não existe abastecimentos pendentes!"),
                                 QStringLiteral("Erro ao tentar imprimir o relatório de abastecimentos pendentes."),
                                 [](QStringList& linhas, const TColBicos& bicos) {
                                     // Litres gathered for the current run of rows with the same
                                     // nozzle code.
                                     double volume = 0.0;
                                     for (int i = 0; i < bicos.Count(); ++i) {
                                         const TBico& b = *bicos.GetItem(i);
                                         linhas << QStringLiteral("T") + Tanque(b) + QStringLiteral(" B") + Bomba(b)
                                                       + QStringLiteral(" Bico") + Bico(b) + QStringLiteral(" EI")
                                                       + Zeros9(b.GetEncerranteInicial()) + QStringLiteral(" EF")
                                                       + Zeros9(b.GetEncerranteFinal());
                                         volume += b.GetEncerranteFinal() - b.GetEncerranteInicial();
                                         // The total is printed when the next row has another code
                                         // or there is no next row. Rows of 10 and 5 litres for
                                         // one nozzle, then 7 for another, give totals of 15 and
                                         // 7. Rows of one nozzle must come together: if they are
                                         // split, it gets a partial total for each run.
                                         const TBico* proximo = i + 1 < bicos.Count() ? bicos.GetItem(i + 1) : nullptr;
                                         if (proximo && proximo->GetCodBico() == b.GetCodBico())
                                             continue;
                                         linhas << QString(48, QLatin1Char('-'))
                                                << QStringLiteral("VOL.TOTAL B") + Bomba(b) + QStringLiteral(" Bico")
                                                       + Bico(b) + QStringLiteral("   ") + Zeros9(volume)
                                                       + QStringLiteral(" LITROS")
                                                << QStringLiteral(" ");
                                         // Without this reset the next nozzle's total would
                                         // include the litres of those before it.
                                         volume = 0.0;
                                     }
                                 });
}
