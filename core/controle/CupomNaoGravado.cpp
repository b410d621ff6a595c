#include "core/controle/CupomNaoGravado.h"

#include "core/config/ConexaoPerdida.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/controle/CartaoDoDocumento.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/MarcaEmCurso.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/RegistraFechamento.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <exception>

namespace {

QString OperacaoFechamento()
{
    return OperacaoFimCupom(TFimCupom::Fechamento);
}

// Whether the next start can record the cut closing: its note names it with its figures.
bool AnotadoParaProximoInicio(const QString& cupom)
{
    const TMarcaEmCurso marcado = LeMarcaEmCurso(OperacaoFechamento());
    return marcado.cupom == cupom && !marcado.dados.isEmpty();
}

// What the operator is told while the cut closing cannot be recorded, by what waits for it.
QString RecusaAteGravar(const QString& cupom, TEsperaGravacao espera)
{
    QString recusa;
    switch (espera) {
    case TEsperaGravacao::Encerramento:
        recusa = QStringLiteral("O encerramento anterior, do cupom %1, ainda está sendo gravado no banco de dados: a "
                                "impressora já encerrou esse cupom.");
        break;
    case TEsperaGravacao::Cancelamento:
        recusa = QStringLiteral("O cupom %1 foi encerrado na impressora e ainda não foi gravado no banco de dados; ele "
                                "só pode ser cancelado depois dessa gravação, e nada foi cancelado.");
        break;
    default:
        recusa =
            QStringLiteral("O cupom %1 foi encerrado na impressora e ainda não foi gravado no banco de dados; nada "
                           "pode ser vendido antes disso.");
    }
    return recusa.arg(cupom) + u'\r' + GravacaoNaVolta() + u'.';
}

// Recorded now, by whichever way the database still can; otherwise the reason (empty when
// the data module told it itself).
bool TentaGravarCortado(const QString& cupom, QString& motivo)
{
    try {
        return GravaFechamentoCortado(cupom, true);
    } catch (const std::exception& e) {
        motivo = TextoExcecao(e);
        return false;
    }
}

// The sale ends as after the closing screen, and the next one begins. Whatever records the
// cut closing ends its sale here, so the card that paid it, pending while the closing waited,
// is settled with it: its vouchers, which the cut kept from printing, and its confirmation.
void EncerraVendaGravada(TControlePDV& controle, const QString& cupom)
{
    ExportaFechamento(cupom);
    controle.SetCupomAberto(false);
    MostraMensagem(QStringLiteral("O encerramento do cupom %1 foi gravado no banco de dados.").arg(cupom),
                   mtInformacao);
    AcertaCartaoDoCupomGravado(cupom);
    controle.NovaVenda();
}

} // namespace

QString GravacaoNaVolta()
{
    return QStringLiteral("O caixa o gravará sozinho assim que o banco de dados voltar, sem que nada precise ser "
                          "teclado");
}

QString MenuFiscalAguardaGravacao(const QString& cupom)
{
    return QStringLiteral("O cupom %1 foi encerrado na impressora e ainda não foi gravado no banco de dados: o Menu "
                          "Fiscal aguarda essa gravação.\r")
               .arg(cupom)
           + GravacaoNaVolta() + u'.';
}

void FechamentoNaoGravado(const QString& cupom)
{
    ControlePDV()->SetCupomNaoGravado(cupom);
    if (LeMarcaEmCurso(OperacaoFechamento()).cupom != cupom)
        return;
    try {
        MarcaFeitaNaImpressora(OperacaoFechamento());
    } catch (const std::exception& e) {
        EscreveLog(
            QStringLiteral("Encerramento do cupom %1 sem a anotação de impresso: %2").arg(cupom, TextoExcecao(e)));
    }
}

bool ConcluiCupomNaoGravado(TEsperaGravacao espera)
{
    TControlePDV& controle = *ControlePDV();
    const QString cupom = controle.GetCupomNaoGravado();
    if (cupom.isEmpty())
        return true;
    // The menus answer at once: while the server is known gone they do not wait for it again,
    // and the watch records the closing the moment it answers.
    if (espera == TEsperaGravacao::Funcoes && DmPdvFisc() && DmPdvFisc()->ConexaoPerdida())
        return false;
    QString motivo;
    if (!TentaGravarCortado(cupom, motivo)) {
        if (espera != TEsperaGravacao::Funcoes && espera != TEsperaGravacao::Volta)
            MostraMensagem(ComMotivoSemConselho(RecusaAteGravar(cupom, espera), motivo), mtErro);
        return false;
    }
    EncerraVendaGravada(controle, cupom);
    return true;
}

void LimpaTelaCupomNaoGravado()
{
    IPortaTelaVenda* tela = ControlePDV()->Porta();
    if (!tela)
        return;
    tela->MostraFotoPadrao();
    tela->LimpaEntrada();
    tela->MostraCOO(false, QString());
}

TSaidaCupomNaoGravado SaidaComCupomNaoGravado()
{
    TControlePDV& controle = *ControlePDV();
    const QString cupom = controle.GetCupomNaoGravado();
    if (cupom.isEmpty())
        return TSaidaCupomNaoGravado::SemPendencia;
    QString motivo;
    if (TentaGravarCortado(cupom, motivo)) {
        EncerraVendaGravada(controle, cupom);
        return TSaidaCupomNaoGravado::SemPendencia;
    }
    const QString naoGravado =
        QStringLiteral("O cupom %1 foi encerrado na impressora e ainda não foi gravado no banco de dados.").arg(cupom);
    if (!AnotadoParaProximoInicio(cupom)) {
        MostraMensagem(
            ComMotivoSemConselho(naoGravado
                                     + QStringLiteral("\rSem a sua anotação, ele não poderá ser gravado no "
                                                      "próximo início: verifique o banco de dados e tente de "
                                                      "novo."),
                                 motivo),
            mtErro);
        return TSaidaCupomNaoGravado::Fica;
    }
    if (MostraMensagem(ComMotivoSemConselho(naoGravado, motivo)
                           + QStringLiteral("\rSe sair agora, o encerramento será gravado no próximo início do "
                                            "sistema.\rDeseja realmente Abandonar o Sistema?"),
                       mtConfirmacao, mbSimNao)
        != mrSim)
        return TSaidaCupomNaoGravado::Fica;
    EscreveLog(QStringLiteral("Saída com o encerramento do cupom %1 por gravar no próximo início.").arg(cupom));
    return TSaidaCupomNaoGravado::Sai;
}
