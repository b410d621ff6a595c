/*
 * Runs one automatic printing pass for the sale screen. Executa leaves at once if the screen is
 * inactive or a coupon is open; otherwise it prints the waiting report files and then tries the
 * DAV import, each under its own switch. The object must outlive a single pass, because
 * naoApagados_ is what stops an undeleted file from being printed again.
 */
#include "core/tela/ImpressaoAutomatica.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/TeclasFuncao.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace {

QStringList Relatorios(const QDir& pasta)
{
    QStringList nomes;
    for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (nome.startsWith(QLatin1String("CFS")) && nome.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            nomes << nome;
    return nomes;
}

bool LeLinhas(const QString& caminho, QStringList& linhas)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    linhas = plataforma::DeCp1252(arquivo.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    // Text ending in a line break splits into one extra empty element, so "A\r\nB\r\n" gives A, B
    // and an empty string. Only that one is dropped; earlier blank lines are kept, and an empty
    // file yields no lines.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return true;
}

} // namespace

bool ImpressaoAutomaticaAtiva(const TParamsEcf& params)
{
    const TParamTabelaEcf& p = params.ParamEcf;
    return (p.ImpAutRelGerencial || p.ImpAutDocAuxVenda) && p.TimerBuscaImpAut > 0;
}

bool TImpressaoAutomatica::ImprimeRelatoriosArquivo()
{
    const QDir pasta(plataforma::MapeiaCaminho(ParamsEcf()->Importacao.PATHRELATORIOGERENCIAL));
    bool impressos = true;
    for (const QString& nome : Relatorios(pasta)) {
        if (naoApagados_.contains(nome))
            continue;
        MensagemStatus(61);
        const QString caminho = pasta.filePath(nome);
        QStringList linhas;
        // Skipping does not count as a failure: the file stays in the folder and the result can
        // still be true.
        if (!LeLinhas(caminho, linhas))
            continue; // taken by another program meanwhile
        if (!ControlePDV()->ImprimeRelatorioGerencial(linhas)) {
            impressos = false;
            break;
        }
        QFile arquivo(caminho);
        if (!arquivo.remove()) {
            // Remembered by bare name, so a new report reusing this name is also skipped while
            // this object lives.
            naoApagados_ << nome;
            MostraMensagem(QStringLiteral("O relatório ") + caminho
                               + QStringLiteral(" foi impresso mas não pôde ser apagado:\r") + arquivo.errorString()
                               + QStringLiteral("\rEle não será impresso outra vez."),
                           mtAlerta);
        }
    }
    // The break above also ends here, so the status message is reset after a failed report too.
    MensagemStatus(0);
    return impressos;
}

void TImpressaoAutomatica::Executa(bool telaAtiva, TTeclasFuncao& teclas)
{
    if (!telaAtiva || ControlePDV()->GetCupomAberto())
        return;
    const TParamTabelaEcf& p = ParamsEcf()->ParamEcf;
    if (p.ImpAutRelGerencial)
        ImprimeRelatoriosArquivo();
    // The result of the report printing is not consulted, so a failed report does not hold back
    // the DAV import. Closing starts only if ImportaDAV returns true, and after AguardaFilaVendida
    // has returned.
    if (!p.ImpAutDocAuxVenda || !teclas.ImportaDAV(true))
        return;
    AguardaFilaVendida();
    teclas.IniciaEncerramento();
}
