#include "closing/caixa/ReducaoZ.h"

#include "closing/kit/Direitos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classOperador.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>

#include <exception>

namespace {

GravaArquivosAnexoVI& Gravacao()
{
    static GravaArquivosAnexoVI gravacao;
    return gravacao;
}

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

void PrimeiraDoMes()
{
    TZuvImp& ecf = *ImpressoraFiscal();
    const QDate hoje = Relogio().Hoje();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    QString maquina;
    ecf.RetornaNumeroECF(maquina);
    if (!DmPdvFisc()->VerificaDiaUnicoMovimento(ControlePDV()->GetCodEmpresa(), maquina, primeiro))
        return;
    Informa(QStringLiteral("- Esta é a primeira Redução Z do mês.         \r- O sistema irá emitir uma leitura de "
                           "memória \r  fiscal referente ao mês anterior.           "));
    ecf.LeituraCompletaData(primeiro.addMonths(-1), primeiro.addDays(-1));
}

void GravaRegistroDoDia()
{
    Status(51);
    TZuvImp& ecf = *ImpressoraFiscal();
    QString numero;
    ecf.RetornaNumeroECF(numero);
    const QDate movimento = ecf.DataMovimento();
    std::unique_ptr<TColecaoAnexoVI> registro;
    // The printer has already closed the day: a database failure here must not skip the new sale
    // and the end of the program, so it is shown and the Z goes on.
    try {
        registro = DmPdvFisc()->MontaAnexoVI(numero.mid(1, 3).toInt(), movimento, movimento);
    } catch (const std::exception& e) {
        const QString falha =
            QStringLiteral("Redução Z - arquivo do movimento do ECF não gravado:\r") + QString::fromUtf8(e.what());
        EscreveLog(falha);
        MostraMensagem(falha, mtErro);
        return;
    }
    if (!Gravacao())
        EscreveLog(QStringLiteral("Redução Z - arquivo do movimento do ECF não gravado: gravação indisponível"));
    else if (registro)
        Gravacao()(*registro);
}

void DepoisDaReducao()
{
    PrimeiraDoMes();
    ControlePDV()->RegistraReducaoZ();
    GravaRegistroDoDia();
    Status(0);
}

} // namespace

GravaArquivosAnexoVI DefineGravacaoAnexoVI(GravaArquivosAnexoVI gravacao)
{
    return std::exchange(Gravacao(), std::move(gravacao));
}

void FechaDiaAberto()
{
    plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
    ini.WriteString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO"), QStringLiteral("N"));
}

bool BtReducaoZClick(const AcoesReducaoZ& acoes)
{
    if (!LiberaFuncao(&TOperador::GetReducaoZ))
        return false;
    if (!PerguntaInforma(QStringLiteral("Atenção: \rEsta função irá interromper a utilização do PDV na data da "
                                        "redução Z atual!\rConfirma a emissão da redução \"Z\"?")))
        return false;
    const bool posto = Posto();
    const bool pendente = posto && ImpressoraFiscal()->VerificaReducaoZPendente();
    if (posto && !pendente && !AbastecimentosAntes(acoes))
        return false;
    bool reduziu = false;
    {
        TGuardaOperacao guarda;
        ImprimeRelatorioDia(acoes.escolheArquivo);
        Status(8);
        // A Z the printer refused leaves the day as it was: open for the next start.
        reduziu = ImpressoraFiscal()->ReducaoZ();
        if (reduziu)
            DepoisDaReducao();
        ControlePDV()->NovaVenda();
    }
    if (reduziu && ParamsEcf()->ParamEcf.ExigeAberturaDia)
        FechaDiaAberto();
    if (pendente)
        AbastecimentosDepois(acoes);
    TerminaAplicacao();
    return true;
}
