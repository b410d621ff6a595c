/*
 * Builds the lines of the day's management report, prints them through the controller and offers
 * them as a text file. LinhasRelatorioDia gathers the lines; ImprimeRelatorioDia and
 * OfereceRelatorioNaoImpresso take them ready made, so one list can be printed or saved without
 * being built again. Both ways of saving end in SalvaTexto, which tells the operator of a failed
 * write instead of passing the exception on.
 */
#include "closing/caixa/RelatorioDia.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classAliquota.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classRelGerencial.h"
#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"

namespace {

QString Coluna(double valor, int largura)
{
    return Funcoes()->AlinhaDireita(FormataNumeroBr(valor, 2), largura);
}

// A copy that cannot be written is only told: the Z goes on either way.
void SalvaTexto(const QStringList& linhas, const QString& arquivo)
{
    try {
        // The whole text is put together in memory, with CR LF after each line including the last,
        // and handed over in one write.
        QByteArray dados;
        for (const QString& linha : linhas)
            dados += plataforma::ParaCp1252(linha) + "\r\n";
        plataforma::GravaArquivoAtomico(arquivo, dados);
    } catch (const std::exception& e) {
        Alerta(QStringLiteral("Não foi possível salvar o relatório.\rMotivo: ") + QString::fromUtf8(e.what()));
    }
}

void SalvaSeEscolhido(const QStringList& linhas, const EscolheArquivoTexto& escolheArquivo)
{
    // An unset callback counts as no file chosen, and an empty name writes nothing.
    const QString arquivo = escolheArquivo ? escolheArquivo() : QString();
    if (!arquivo.isEmpty())
        SalvaTexto(linhas, arquivo);
}

} // namespace

void AdicionaResumoAliquotas(QStringList& linhas, const TColRelGerencAliquota* dados)
{
    if (!dados)
        return;
    // Two blank lines part the block from the sales above it; on its own it starts at the first
    // line.
    if (!linhas.isEmpty())
        linhas << QString() << QString();
    linhas << Funcoes()->CentralizaTexto(QStringLiteral("TRIBUTACAO"), 40) << QString(39, QLatin1Char('='))
           << QStringLiteral("ALIQUOTA (%)         VALOR      IMPOSTO") << QString(39, QLatin1Char('-'));
    const TColAliquota& tabela = ParamsEcf()->Aliquotas;
    for (int i = 0; i < dados->Count(); ++i) {
        const TRelGerencAliquota& dia = *dados->GetItem(i);
        const TAliquota* aliquota = tabela.Localiza(dia.GetCodAliqICMS());
        if (!aliquota)
            continue;
        // With a two-character code the row takes 3 + 1 + 5 + 3 + 14 + 3 + 10 = 39 columns, the
        // width of the rules above. A longer code is cut so that it fills at most 6 with its T.
        linhas << (QStringLiteral("T") + aliquota->Codigo()).left(6) + QLatin1Char(' ') + Coluna(aliquota->Valor(), 5)
                      + QStringLiteral("   ") + Coluna(dia.GetBaseImposto(), 14) + QStringLiteral("   ")
                      + Coluna(dia.GetValorImposto(), 10);
    }
}

QStringList LinhasRelatorioDia()
{
    TZuvImp& ecf = *ImpressoraFiscal();
    QString data;
    // Both queries below use the printer's movement date, not the computer's clock.
    ecf.RetornaDataMovimento(data);
    QStringList linhas;
    if (ParamsEcf()->ParamEcf.ImpRelGerZ == QLatin1String("S")) {
        const auto dia = DmPdvFisc()->BuscaRelGerencialDia(data);
        ControlePDV()->MontaRelatorioGerencialProdutos(linhas, dia.get());
    }
    // The query's result is a temporary that lives until the call ends, so the raw pointer holds
    // while the rows are read.
    if (ecf.RelatorioAliquotas == QLatin1String("S"))
        AdicionaResumoAliquotas(linhas, DmPdvFisc()->BuscaRelGerencialAliquotas(data).get());
    return linhas;
}

// Printed through the controller like every management report, so the day's register file
// lists it among the printer's other documents.
bool ImprimeRelatorioDia(const QStringList& linhas, const EscolheArquivoTexto& escolheArquivo)
{
    // A failed print returns before the question; OfereceRelatorioNaoImpresso is the way to keep
    // the lines then.
    if (!ControlePDV()->ImprimeRelatorioGerencial(linhas))
        return false;
    if (Confirma(QStringLiteral("Deseja salvar o Relatório em um Arquivo Texto?")))
        SalvaSeEscolhido(linhas, escolheArquivo);
    return true;
}

void OfereceRelatorioNaoImpresso(const QStringList& linhas, const QString& dia,
                                 const EscolheArquivoTexto& escolheArquivo)
{
    if (Confirma(QStringLiteral("O relatório gerencial do dia %1 não foi impresso.\rDeseja salvar o Relatório em um "
                                "Arquivo Texto?")
                     .arg(dia)))
        SalvaSeEscolhido(linhas, escolheArquivo);
}
