/*
 * Produces the two sales files of a period and gives each a report name built from the report
 * number and the time. The monthly file is written under a working name, signed and then renamed,
 * while the Ato Cotepe file is saved directly under its final name. Failures are returned as text
 * in the result, so the dialog decides how to show them. The generator for the monthly file comes
 * from a factory registered at start-up and kept for the whole process.
 */
#include "fiscal/GeraVendasPeriodo.h"

#include "core/config/AssinaturaEAD.h"
#include "fiscal/ArquivoFiscal.h"
#include "fiscal/GeraConvenio57_95.h"

#include <QtCore/QFile>

namespace fiscal {

namespace {

FabricaGeradorConvenio& Fabrica()
{
    // Created on first use, so registering works at whatever point of the start-up it happens.
    static FabricaGeradorConvenio f;
    return f;
}

constexpr int kAvisosMostrados = 20;

} // namespace

void RegistraGeradorConvenio(FabricaGeradorConvenio fabrica)
{
    Fabrica() = std::move(fabrica);
}

std::unique_ptr<convenio::TGeradorConvenio> CriaGeradorConvenio(TDmPdvFisc& dm)
{
    // A null result can be passed on to GeraConvenioMes, where the writer class refuses the run
    // with a reason.
    return Fabrica() ? Fabrica()(dm) : nullptr;
}

QString NomeLaudo(const QString& pasta, const QString& laudo, const QDateTime& agora)
{
    // For 5 March 2024 at 14:07:09 the name ends in "05032024140709.txt". Two runs within the same
    // second share a name, and the later one replaces the earlier.
    return pasta + laudo + agora.toString(QStringLiteral("ddMMyyyy")) + agora.toString(QStringLiteral("HHmmss"))
           + QStringLiteral(".txt");
}

QDate PrimeiroDiaMes(int mes, int ano)
{
    return QDate(ano, mes, 1);
}

QDate UltimoDiaMes(int mes, int ano)
{
    const QDate primeiro = PrimeiroDiaMes(mes, ano);
    // Stepping to the next month and back one day takes care of month lengths and leap years:
    // February 2024 goes to 1 March and back to 29 February.
    return primeiro.isValid() ? primeiro.addMonths(1).addDays(-1) : QDate();
}

ResultadoVendasPeriodo GeraConvenioMes(int mes, int ano, convenio::TProgressoConvenio& progresso,
                                       std::unique_ptr<convenio::TGeradorConvenio> gerador, const QString& pasta,
                                       const QString& laudo, const QDateTime& agora)
{
    ResultadoVendasPeriodo r;
    const QDate inicio = PrimeiroDiaMes(mes, ano);
    if (!inicio.isValid()) {
        r.motivo = QStringLiteral("Mês ou ano inválido.");
        return r;
    }
    const QString arquivo = pasta + QStringLiteral("ArqConv5795.TXT");
    const ResultadoConvenio c =
        TGeraConvenio57_95(inicio, progresso, arquivo, UltimoDiaMes(mes, ano), std::move(gerador)).GeraArquivo();
    r.avisos = c.avisos;
    if (!c.gerado) {
        r.motivo = c.motivo;
        return r;
    }
    try {
        // Signed before the renaming, so the report name is given only to a file that already has
        // its signature.
        ead::AssinaEAD(arquivo);
        const QString final = NomeLaudo(pasta, laudo, agora);
        // QFile::rename refuses to replace an existing file, so one with the same name must go
        // first.
        RemoveAnterior(final);
        QFile f(arquivo);
        if (!f.rename(final))
            throw ErroArquivoFiscal(QStringLiteral("O arquivo %1 não pôde receber o nome %2 (%3).")
                                        .arg(arquivo, final, f.errorString())
                                        .toStdString());
        r.arquivo = final;
        r.gerado = true;
    } catch (const std::exception& e) {
        r.motivo = QString::fromUtf8(e.what());
        // Removes the working file when signing or renaming failed, so that it cannot pass for a
        // finished report.
        QFile::remove(arquivo);
    }
    return r;
}

ResultadoVendasPeriodo GeraAtoCotepeArquivo(TAtoCotepe0908& gerador, const PeriodoAtoCotepe& periodo,
                                            const QString& pasta, const QString& laudo, const QDateTime& agora)
{
    ResultadoVendasPeriodo r;
    try {
        // All lines are built before anything is saved, so a failure here writes nothing.
        const QStringList linhas = gerador.Gera(periodo);
        const QString final = NomeLaudo(pasta, laudo, agora);
        GravaAtoCotepe(linhas, final);
        r.arquivo = final;
        r.gerado = true;
    } catch (const std::exception& e) {
        r.motivo = QString::fromUtf8(e.what());
    }
    return r;
}

QString ResumoAvisos(const QStringList& avisos)
{
    QString texto = avisos.mid(0, kAvisosMostrados).join(QLatin1Char('\r'));
    // With 23 warnings the text holds the first 20 and says that 3 more are in the log.
    if (avisos.size() > kAvisosMostrados)
        texto +=
            QStringLiteral("\r... e mais %1 aviso(s) no registro de passos.").arg(avisos.size() - kAvisosMostrados);
    return texto;
}

} // namespace fiscal
