/*
 * Carries out the functions menu's actions, each returning true when the menu should close and
 * false when it should stay. Most follow one path: check the operator's right or ask for
 * confirmation, run the printer or controller call under an operation guard, then tell the result.
 * No state is kept here between calls; what an action needs is read from the controller, the
 * printer and the parameters at that moment.
 */
#include "closing/operador/FuncoesEcf.h"

#include "closing/kit/Direitos.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/operador/CancelaItemNumero.h"
#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

namespace FuncoesEcf {
namespace {

constexpr int kAutenticacoes = 5;

// The question lines are padded to one width, as the printer's manual prints them.
QString TextoHorarioVerao()
{
    static const QStringList linhas{QStringLiteral("- Programa e desprograma o horário de verão."),
                                    QStringLiteral("  Se a impressora já estiver no horário de verão o"),
                                    QStringLiteral("  mesmo será desprogramado atrasando o relógio em 1"),
                                    QStringLiteral("  (uma) hora, caso contrário será adiantado 1 (uma) hora."),
                                    QString(),
                                    QStringLiteral("Observação:"),
                                    QStringLiteral("- A programação do horário de verão será realizada"),
                                    QStringLiteral("  somente após uma Redução Z. Para desprogramar, somente"),
                                    QStringLiteral("  1 (uma) hora após a Redução Z e não pode ter havido"),
                                    QStringLiteral("  movimento na impressora nesse período."),
                                    QString(),
                                    QStringLiteral("- Confirma a operação?")};
    // The longest line sets the width and the others are filled with spaces up to it. Blank lines
    // stay empty, and carriage returns join the whole into one message.
    int largura = 0;
    for (const QString& l : linhas)
        largura = std::max(largura, int(l.size()));
    QStringList padded;
    for (const QString& l : linhas)
        padded << (l.isEmpty() ? l : l.leftJustified(largura));
    return padded.join(QLatin1Char('\r'));
}

} // namespace

bool UltimoItem()
{
    if (!LiberaFuncao(&TOperador::GetCancelaItem))
        return false;
    // The menu closes only when the item was really cancelled; after a refusal it stays open.
    return CancelaItemNumero(UltimoItemFila());
}

bool HorarioVerao()
{
    if (!Confirma(TextoHorarioVerao()))
        return false;
    bool trocou = false;
    {
        // The inner block ends the guard before any message is shown, so it covers the printer
        // command alone.
        TGuardaOperacao guarda;
        trocou = ImpressoraFiscal()->AlternaHorarioVerao();
    }
    if (!trocou) {
        Alerta(QStringLiteral("Não foi possível trocar o Horário de Verão."));
        // The menu closes after a failed switch too; only declining the question keeps it open.
        return true;
    }
    Informa(QStringLiteral("Horário de Verão alterado! Para que as alterações sejam atualizadas o sistema deverá ser "
                           "reiniciado."));
    // Comes after the message, so the operator has been told about the restart before the program
    // ends.
    EncerraAplicacao();
    return true;
}

bool AbreGaveta()
{
    if (!LiberaFuncao(&TOperador::GetAbreGaveta))
        return false;
    TGuardaOperacao guarda;
    if (!ImpressoraFiscal()->VerificaGaveta())
        ImpressoraFiscal()->AbreGaveta();
    return false;
}

bool EncerrantesVendidos()
{
    if (!Confirma(QStringLiteral("Confirma emissão do relatório de abastecimentos vendidos?")))
        return false;
    bool impresso = false;
    {
        TGuardaOperacao guarda;
        impresso = ControlePDV()->ImprimeAbastecimentosVendidos(Relogio().Hoje());
    }
    if (impresso)
        Informa(QStringLiteral("Relatório de abastecimentos vendidos emitido com sucesso!"));
    else
        Informa(QStringLiteral("Erro ao imprimir o relatório de abastecimentos vendidos!"));
    return false;
}

bool MenuFiscal()
{
    // The sale screen already tried to record a cut closing before the menu opened.
    if (const QString cortado = ControlePDV()->GetCupomNaoGravado(); !cortado.isEmpty()) {
        // This check precedes the open-coupon one, so a coupon waiting to be recorded gets its own
        // explanation instead of the advice to finish or cancel it.
        Informa(MenuFiscalAguardaGravacao(cortado));
        return false;
    }
    if (ControlePDV()->GetCupomAberto()) {
        Informa(QStringLiteral("Opção não disponível!\rFinalize ou cancele o cupom."));
        return false;
    }
    Dialogos::MenuFiscal.Abre();
    return false;
}

bool Comandas()
{
    MensagemStatus(59);
    Dialogos::ImportaComandas.Abre();
    return true;
}

bool Autenticacao(double valor, const Espera& espera)
{
    // An amount of zero or less prints nothing, yet the new sale below still starts and the menu
    // still closes.
    if (valor > 0) {
        TGuardaOperacao guarda;
        // Handles pending events, repaints among them, before the printer calls begin.
        QCoreApplication::processEvents();
        TZuvImp& ecf = *ImpressoraFiscal();
        const TParFormaPagto& dinheiro = ecf.FormaPagto(fpDinheiro);
        ecf.PreparaRecebimento(ParamsEcf()->Totalizadores.AUTENTICACAO, QString(), dinheiro.codigo, dinheiro.nome);
        // When the receipt is not issued, nothing is registered and no authentication is offered.
        if (ecf.EmiteRecebimento(ecf.recebimento, valor)) {
            // A receipt like any other: its cash is in the printer's day total.
            RegistraDocumentosImpressos({ReciboDaImpressora(valor)});
            // The counter is tested before the question. After five confirmations i is 5 and the
            // loop ends without asking a sixth time; a refusal at the first question gives no
            // authentication, but EncerraAutenticacao below still runs.
            for (int i = 0; i < kAutenticacoes && PerguntaInforma(QStringLiteral("Confirma autenticação?")); ++i) {
                MensagemStatus(9);
                // The caller supplies the wait and must pass a callable one: invoking an empty
                // std::function throws.
                espera(1000);
                QCoreApplication::processEvents();
                ecf.Autentica(valor); // the document is authenticated or not: the operator sees it
            }
            ecf.EncerraAutenticacao();
        }
    }
    ControlePDV()->NovaVenda();
    return true;
}

} // namespace FuncoesEcf
