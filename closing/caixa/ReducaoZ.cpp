#include "closing/caixa/ReducaoZ.h"

#include "closing/kit/Direitos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CartaoDoDocumento.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classOperador.h"

#include <QtCore/QCoreApplication>

namespace {

// "Imprimindo gerencial!": the Z's own steps left the status on its files.
constexpr int kStatusGerencial = 61;

bool Posto()
{
    return ParamsEcf()->ParamEcf.UsaPosto == QLatin1String("S");
}

void Status(int codigo)
{
    MensagemStatus(codigo);
    QCoreApplication::processEvents();
}

struct Abastecimentos {
    std::unique_ptr<TColAbastecimento> pendentes;
    std::unique_ptr<TColAbastecimento> remanescentes;
    bool Existem() const { return pendentes || remanescentes; }
};

Abastecimentos LeAbastecimentos()
{
    return {DmPdvFisc()->BuscaAbastecimentosBico(QString()), DmPdvFisc()->BuscaVolumesVendidosBico()};
}

void Vende(const AcoesReducaoZ& acoes, Abastecimentos& a)
{
    if (acoes.vendeAbastecimentos)
        acoes.vendeAbastecimentos(a.pendentes.get(), a.remanescentes.get());
}

// Before the Z: false when the operator would rather not sell what is pending (no Z then).
bool AbastecimentosAntes(const AcoesReducaoZ& acoes)
{
    if (DmPdvFisc()->VerificaMaquinaEmUso())
        return true;
    Abastecimentos a = LeAbastecimentos();
    if (a.Existem()) {
        if (!PerguntaInforma(QStringLiteral("Atenção: \rExistem abastecimentos pendentes/remanescentes que deverão ser "
                                            "finalizados antes da redução Z!\rConfirma a emissão desses cupons?")))
            return false;
        Vende(acoes, a);
    }
    ControlePDV()->ImprimeControleEncerrantes(Relogio().Hoje());
    return true;
}

// The movement date of the Z just printed; today when the printer's text is no date.
QDate DataUltimaReducao()
{
    QString texto;
    ImpressoraFiscal()->RetornaDataMovimentoUltimaReducao(texto);
    try {
        return LeDataBr(texto);
    } catch (const ErroConversao&) {
        return Relogio().Hoje();
    }
}

// A Z pending from an earlier day: what the pumps recorded is sold now, after it.
void AbastecimentosDepois(const AcoesReducaoZ& acoes)
{
    Abastecimentos a = LeAbastecimentos();
    if (!a.Existem()) {
        ControlePDV()->ImprimeControleEncerrantes(DataUltimaReducao());
        Informa(QStringLiteral("Redução Z emitida com sucesso.\rO sistema será finalizado!"));
        return;
    }
    Informa(QStringLiteral("Redução Z emitida com sucesso.\rExistem abastecimentos pendentes/remanescentes que serão "
                           "vendidos\re em seguida o sistema será finalizado!"));
    if (ParamsEcf()->Impressora.MARCA == QLatin1String("EPSON") && acoes.aberturaDia)
        acoes.aberturaDia();
    Vende(acoes, a);
    ControlePDV()->ImprimeControleEncerrantes(DataUltimaReducao());
}

// The printer's movement day as the operator reads it.
QString DiaDoMovimento()
{
    QString texto;
    ImpressoraFiscal()->RetornaDataMovimento(texto);
    try {
        return LeDataBr(texto).toString(QStringLiteral("dd/MM/yyyy"));
    } catch (const ErroConversao&) {
        return texto.trimmed();
    }
}

// The report of the day a pending Z closed. After a Z the printer made, it prints on the next
// day's movement; when it cannot be printed (or the Z's outcome is not known yet) the
// operator may keep it as a text file. A Z refused leaves the day as it was: the next Z
// prints its report.
void RelatorioDepoisDaZ(TResultadoReducaoZ resultado, const QStringList& relatorio, const QString& dia,
                        const EscolheArquivoTexto& escolheArquivo)
{
    if (resultado == TResultadoReducaoZ::Recusada)
        return;
    if (resultado == TResultadoReducaoZ::Emitida) {
        Status(kStatusGerencial);
        if (ImprimeRelatorioDia(relatorio, escolheArquivo))
            return;
    }
    OfereceRelatorioNaoImpresso(relatorio, dia, escolheArquivo);
}

} // namespace

bool BtReducaoZClick(const AcoesReducaoZ& acoes)
{
    if (!LiberaFuncao(&TOperador::GetReducaoZ))
        return false;
    if (!PerguntaInforma(QStringLiteral("Atenção: \rEsta função irá interromper a utilização do PDV na data da "
                                        "redução Z atual!\rConfirma a emissão da redução \"Z\"?")))
        return false;
    // A card the network may still undo is undone before the day's totals are taken. One the
    // manager cannot take back now does not keep the shop from closing its day: it stays
    // pending, and the next start undoes it.
    if (const QString cartao = CartaoQueFicaPendente(); !cartao.isEmpty())
        Alerta(cartao);
    const bool posto = Posto();
    const bool pendente = posto && ImpressoraFiscal()->VerificaReducaoZPendente();
    if (posto && !pendente && !AbastecimentosAntes(acoes))
        return false;
    TResultadoReducaoZ resultado = TResultadoReducaoZ::Recusada;
    {
        TGuardaOperacao guarda;
        // Read while the printer's day is still the one its Z closes.
        const QStringList relatorio = LinhasRelatorioDia();
        // A printer whose Z is pending refuses every document but the Z: the report of the day
        // that Z closes follows it. A driver that cannot tell keeps the report first.
        const bool relatorioDepois =
            !relatorio.isEmpty() && (posto ? pendente : ImpressoraFiscal()->VerificaReducaoZPendente());
        const QString dia = relatorioDepois ? DiaDoMovimento() : QString();
        if (!relatorio.isEmpty() && !relatorioDepois)
            ImprimeRelatorioDia(relatorio, acoes.escolheArquivo);
        Status(8);
        if (MarcaReducaoZEmCurso())
            resultado = ConcluiReducaoZ(ImpressoraFiscal()->ReducaoZ());
        if (relatorioDepois)
            RelatorioDepoisDaZ(resultado, relatorio, dia, acoes.escolheArquivo);
        Status(0);
        ControlePDV()->NovaVenda();
    }
    // The printer said why it refused, and the day is as it was: the till goes on.
    if (resultado == TResultadoReducaoZ::Recusada)
        return true;
    if (resultado == TResultadoReducaoZ::Incerta) {
        TerminaAplicacao();
        return true;
    }
    if (pendente)
        AbastecimentosDepois(acoes);
    EncerraAplicacao();
    return true;
}
