#include "core/tela/InicioPdv.h"

#include "core/config/AssinaturaEAD.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/CancelamentoEmCurso.h"
#include "core/controle/CupomCanceladoAnotado.h"
#include "core/controle/DiaFiscal.h"
#include "core/controle/Dialogos.h"
#include "core/controle/DocumentoPendente.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/Fabricas.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/ReducaoZEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/ClassBalanca.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/ClassImpressoraCheque.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/ErroBibliotecaImpressora.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/registros/classServicosCDL.h"
#include "core/tela/ImpressaoAutomatica.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <exception>

namespace {

void ProcessaMensagens()
{
    QCoreApplication::processEvents();
}

QString MensagemPendente(const TTef& tef)
{
    return QStringLiteral("- Existe uma transação pendente e a mesma NÃO será confirmada\r- Rede: ")
           + tef.RedePendente() + QStringLiteral("\r- Documento: ") + tef.DocumentoPendente()
           + QStringLiteral("\r- Valor: ") + FormataMascaraBr(QStringLiteral("#0.00"), tef.ValorPendente());
}

// The exception's own text, also for a database error (core/interfaces/TextoExcecao.h would
// show the database's text instead).
QString TextoProprioExcecao(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The card row was written when the manager approved the payment, so undoing it must mark
// that row too: otherwise the sale would keep a card payment the manager never took. The
// client names the row only when its pending record carries the coupon and the request
// number (the SiTef record names the coupon alone). The undo goes on if the mark fails.
void DesfazPendente(TTef& tef)
{
    const QString cupom = tef.Cupom;
    const QString identificacao = tef.Identificacao;
    tef.NaoConfirmaTransacaoTef(-1);
    if (cupom.trimmed().isEmpty() || identificacao.trimmed().isEmpty())
        return;
    try {
        DmPdvFisc()->CancelaCartaoCupom(cupom, identificacao);
    } catch (const std::exception& e) {
        const QString texto =
            QStringLiteral("O cartão da transação TEF desfeita não foi marcado como cancelado.\rMotivo: ")
            + TextoProprioExcecao(e);
        EscreveLog(texto);
        MostraMensagem(texto, mtErro);
    }
}

} // namespace

bool EncerraComMensagem(const QString& texto, int tipo)
{
    MostraMensagem(texto, tipo);
    TerminaAplicacao();
    return false;
}

TInicioPdv::TInicioPdv() : espera_([](int ms) { QThread::msleep(ms); }) {}

TInicioPdv::~TInicioPdv()
{
    Encerra();
}

bool TInicioPdv::CriaObjetosGlobais()
{
    TContexto& c = Contexto();
    if (!c.funcoes()) {
        c.InstalaFuncoes(CriaFuncoesVorpane());
        c.funcoes()->DefineFabricaSincronizacao(LocalizaSincronizacao());
    }
    if (!c.controlePDV())
        c.InstalaControlePDV(std::make_unique<TControlePDV>());
    if (!c.paramsEcf())
        c.InstalaParamsEcf(std::make_unique<TParamsEcf>());
    if (!CriaDriverEBanco())
        return false;
    if (!c.colProdutos())
        c.InstalaColProdutos(std::make_unique<TColProdutos>());
    if (!c.procUnic())
        c.InstalaProcUnic(std::make_unique<TProcUnic>());
    thread_ = std::make_unique<TThreadImp2>();
    TThreadImp2* thread = thread_.get();
    c.colProdutos()->DefineDespertador([thread] { thread->RetomaFila(); });
    thread_->Inicia();
    if (!c.tef())
        c.InstalaTef(ControlePDV()->CriaTef());
    CriaBalanca();
    CriaImpressoraCheque();
    if (ParamsEcf()->ParaCad.ControlaFarmaciaPopular && !c.farmaciaPopular())
        c.InstalaFarmaciaPopular(CriaFarmaciaPopular());
    if (ParamsEcf()->ParamEcf.UsaConsCDL && !c.servicosCDL())
        c.InstalaServicosCDL(DmPdvFisc()->BuscaServicosCdl(true));
    return true;
}

// Another TIPOBALANCA than the three known ones gives no scale: the weighing then reads 0.
void TInicioPdv::CriaBalanca()
{
    const TParamBalanca& b = ParamsEcf()->Balanca;
    if (Contexto().balanca() || b.UsaBalancaCheckOut != QLatin1String("S"))
        return;
    if (const FabricaBalanca cria = LocalizaBalanca(b.TIPOBALANCA))
        Contexto().InstalaBalanca(cria());
}

void TInicioPdv::CriaImpressoraCheque()
{
    if (Contexto().impressoraCheque() || !ParamsEcf()->ImpCheques.USAIMPCHEQUES)
        return;
    if (const FabricaImpressoraCheque cria = LocalizaImpressoraCheque())
        Contexto().InstalaImpressoraCheque(cria());
}

bool TInicioPdv::SelecionaTurno(QString& sufixo)
{
    static const char* const kTurnos[] = {" - TURNO MADRUGADA", " - TURNO MANHA", " - TURNO TARDE", " - TURNO NOITE"};
    sufixo.clear();
    TParamsEcf& p = *ParamsEcf();
    if (p.ParamEcf.UsaPosto != QLatin1String("S") || p.Conexao.DATABASE.toUpper() != QLatin1String("DBF"))
        return true;
    const int turno = Dialogos::SelecionaTurno.Abre();
    if (turno < 1 || turno > 4) {
        TerminaAplicacao();
        return false;
    }
    p.Execucao.TurnoAtual = turno;
    sufixo = QString::fromLatin1(kTurnos[turno - 1]);
    return true;
}

bool TInicioPdv::CriaDriverEBanco()
{
    TContexto& c = Contexto();
    const TParamsEcf& p = *ParamsEcf();
    if (!c.dmPdvFisc()) {
        std::unique_ptr<TDmPdvFisc> dm = ControlePDV()->CriaDataModule();
        if (!dm)
            return EncerraComMensagem(
                QStringLiteral("Banco de dados não suportado em [CONEXAO] DATABASE: \"%1\".").arg(p.Conexao.DATABASE),
                mtErro);
        c.InstalaDmPdvFisc(std::move(dm));
    }
    // The data module has said why it cannot work: every read after it would only add the
    // closed connection's own complaint to that one message.
    if (TerminoSolicitado())
        return false;
    if (!c.empresa())
        c.InstalaEmpresa(DmPdvFisc()->BuscaEmpresa());
    if (!c.impressoraFiscal()) {
        std::unique_ptr<TZuvImp> impressora = ControlePDV()->CriaImpressora();
        if (!impressora)
            return EncerraComMensagem(
                QStringLiteral("Impressora fiscal não suportada em [IMPRESSORA] MARCA/MODELO: \"%1\" / \"%2\".")
                    .arg(p.Impressora.MARCA, p.Impressora.MODELO),
                mtErro);
        c.InstalaImpressoraFiscal(std::move(impressora));
    }
    return true;
}

bool TInicioPdv::Exibe(const QString& titulo)
{
    try {
        ImpressoraFiscal()->CarregaDll();
        ImpressoraFiscal()->IdentificaAplicativo(titulo);
        if (ParamsEcf()->ParamEcf.UsaCartaoNovartis) {
            ControlePDV()->CartaoNovartis()->CarregaBibliotecas();
            ControlePDV()->CartaoNovartisPagamento()->CarregaBibliotecas();
        }
        return true;
    } catch (const ErroBibliotecaImpressora& e) {
        // The driver's text says the printer "may not work"; here the program ends.
        if (e.Causa().isEmpty())
            MostraMensagem(e.Texto(), mtAlerta);
        else
            MostraMensagem(QStringLiteral("Não foi possível carregar a biblioteca %1 da impressora fiscal.\r%2\r"
                                          "O programa será encerrado.")
                               .arg(e.Biblioteca(), e.Causa()),
                           mtErro);
        return false;
    } catch (const std::exception& e) {
        MostraMensagem(TextoProprioExcecao(e), mtAlerta);
        return false;
    }
}

void TInicioPdv::PrimeiraAtivacao(ITelaInicio& tela)
{
    if (TerminoSolicitado() || ControlePDV()->GetOperador())
        return;
    Dialogos::SenhaOperador.Abre();
    MensagemStatus(6);
    ProcessaMensagens();
    if (TerminoSolicitado())
        return;
    // The operator left at the login: an orderly end, not a failure.
    if (!ControlePDV()->GetOperador()) {
        EncerraAplicacao();
        return;
    }
    tela.HabilitaTela(false);
    if (!VerificacoesIniciais(tela))
        return;
    // A day that takes no sales is shown from the start, not learnt from the first refusal.
    ControlePDV()->SetDiaFiscal(LeDiaFiscal());
    MensagemStatus(0);
    tela.HabilitaTela(true);
    tela.PreparaVenda();
    if (VerificaCupomPendente(tela) && !TerminoSolicitado() && ImpressaoAutomaticaAtiva(*ParamsEcf()))
        tela.IniciaTimerDAVRelGerencial();
    const TParamsEcf& p = *ParamsEcf();
    if (!TerminoSolicitado() && p.ParamEcf.UsaPosto == QLatin1String("S") && p.Posto.SALAESPERA_TELAPRINCIPAL
        && !ControlePDV()->GetCupomAberto())
        tela.AbreSalaEspera();
}

bool TInicioPdv::VerificacoesIniciais(ITelaInicio&)
{
    const TParamsEcf& p = *ParamsEcf();
    // A manager that does not answer ends the program, as the other refusals here do: the
    // screen is disabled until the checks pass, so going back would leave a dead till.
    if (!VerificaGerenciadoresTef()) {
        TerminaAplicacao();
        return false;
    }
    ControlePDV()->NovaVenda();
    ImpressoraFiscal()->DefineOperador();
    if (!VerificaCaminhoIni())
        return false;
    if (p.ParamEcf.SincronizarVenda && !DmPdvFisc()->VerificaCadastroFilial(p.LocalConfig.CODEMPRESA)) {
        TerminaAplicacao();
        return false;
    }
    VerificaIdentidadeImpressora();
    VerificaChaveEAD();
    if (p.ParamEcf.UsaPosto == QLatin1String("S")) {
        QString turno;
        DmPdvFisc()->BuscaTurnoAtual(ControlePDV()->GetOperador()->GetCodVendedor(), turno);
        if (turno.isEmpty())
            MostraMensagem(
                QStringLiteral("Não há turno aberto para esse operador, ECF será iniciado com recursos limitados!"),
                mtInformacao);
    }
    if (!ImpressoraFiscal()->ConfereDataHora()) {
        TerminaAplicacao();
        return false;
    }
    if (!VerificaMD5())
        return false;
    // Before anything else prints: the printer's counter then tells whether it finished
    // them. A document a stop left open goes first: a printer that holds one answers its
    // counters as of that document, and refuses every coupon and document until it ends. The
    // open coupon's end next: its prepared rows stay locked until it is settled.
    EncerraDocumentoPendente();
    ConcluiFimCupomEmCurso();
    ResolveFimCupomSemMarca();
    ConcluiCancelamentoEmCurso();
    ConcluiDocumentosAnotados();
    GravaCuponsCanceladosAnotados(TMomentoGravacao::Inicio);
    RegistraUltimaReducaoZ();
    VerificaFarmaciaPopular();
    RealizaAberturaDia();
    return !TerminoSolicitado();
}

bool TInicioPdv::VerificaGerenciadoresTef()
{
    const TParamTef& t = ParamsEcf()->Tef;
    TTef* tef = Tef();
    if (!tef)
        return true;
    const auto sonda = [tef](int tipo) {
        MensagemStatus(26);
        ProcessaMensagens();
        return tef->GerenciadorAtivo(tipo);
    };
    if (t.TIPOTEF == 1) {
        struct Linha {
            bool usa;
            int tipo;
            const char* falha;
        };
        const Linha linhas[] = {
            {t.USAGERENCDIAL, 1, "O Gerenciador Padrão(Dial) não está ativo. Favor ativá-lo"},
            {t.USAGERENCDISC, 2, "O Gerenciador Padrão(Disc) não está ativo"},
            {t.HIPERTEF, 3, "O Gerenciador HiperTEF não está ativo"},
        };
        for (const Linha& l : linhas) {
            if (!l.usa)
                continue;
            if (!sonda(l.tipo)) {
                MostraMensagem(QString::fromUtf8(l.falha), mtInformacao);
                return false;
            }
            if (tef->TransacaoPendente()) {
                if (l.tipo != 1)
                    MostraMensagem(MensagemPendente(*tef), mtInformacao);
                DesfazPendente(*tef);
            }
        }
        return true;
    }
    if (t.TIPOTEF == 2) {
        if (!sonda(0))
            return false;
        if (tef->TransacaoPendente()) {
            MostraMensagem(QStringLiteral("Transação não efetuada. Favor reter o cupom !"), mtInformacao);
            DesfazPendente(*tef);
        }
    }
    return true;
}

bool TInicioPdv::VerificaCaminhoIni()
{
    const QString caminho = plataforma::CaminhoBase(QStringLiteral("Caminho.Ini"));
    if (!ParamsEcf()->ParamEcf.UsaSistemaWeb || !QFileInfo::exists(caminho))
        return true;
    plataforma::WinIniFile ini(caminho);
    if (ini.ReadString(QStringLiteral("DATABASEESTOQUE"), QStringLiteral("CRIPTOGRAFADO"), QStringLiteral("NAO"))
        == QLatin1String("SIM"))
        return true;
    return EncerraComMensagem(QStringLiteral("Erro na senha (CRIPTOGRAFADO). Favor avisar suporte"), mtAlerta);
}

bool TInicioPdv::VerificaIdentidadeImpressora()
{
    if (ImpressoraFiscal()->ConfereSerie() && Funcoes()->VerificaSerieGT())
        return true;
    MostraMensagem(QStringLiteral("ECF será iniciado com recursos limitados!"), mtInformacao);
    return false;
}

// Sales do not need the key, so the till starts; said now rather than when the fiscal
// menu's first file fails to be signed.
void TInicioPdv::VerificaChaveEAD()
{
    if (const std::optional<QString> problema = ead::ProblemaChave(ead::CaminhoChave()))
        MostraMensagem(QStringLiteral("Os arquivos fiscais não poderão ser assinados; as vendas seguem normalmente.\r")
                           + *problema,
                       mtAlerta);
}

bool TInicioPdv::VerificaMD5()
{
    if (!ParamsEcf()->DadosAplicativo.MD5.trimmed().isEmpty())
        return true;
    return EncerraComMensagem(
        QStringLiteral("O Código de Identificação do Principal Arquivo Executável (MD5) não foi configurado.\r"
                       "Entre em contato com o suporte ZUV Informática."),
        mtInformacao);
}

void TInicioPdv::RegistraUltimaReducaoZ()
{
    MensagemStatus(34);
    ProcessaMensagens();
    // A Z the printer made with its after-work undone, and register files still pending.
    ConcluiReducaoZEmCurso();
    try {
        ControlePDV()->RegistraReducaoZ(true);
    } catch (const std::exception&) {
        EscreveLog(QStringLiteral("Não conseguiu gravar os dados da Redução Z"));
    }
}

void TInicioPdv::VerificaFarmaciaPopular()
{
    if (!ParamsEcf()->ParaCad.ControlaFarmaciaPopular || !FarmaciaPopular())
        return;
    MensagemStatus(40);
    ProcessaMensagens();
    espera_(2000);
    if (!FarmaciaPopular()->ProgramaAtivo())
        MostraMensagem(QStringLiteral("Farmácia Popular não está ativa."), mtInformacao);
}

void TInicioPdv::RealizaAberturaDia()
{
    if (!ParamsEcf()->ParamEcf.ExigeAberturaDia)
        return;
    plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
    if (ini.ReadString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO")) == QLatin1String("S"))
        return;
    MensagemStatus(18);
    ProcessaMensagens();
    Dialogos::AberturaDia.Abre();
    ini.WriteString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO"), QStringLiteral("S"));
}

// A stop that comes inside an item step (its message on screen) leaves the worker told to
// stop; the program's last call, after the step unwound, joins it.
void TInicioPdv::Encerra()
{
    if (!thread_ || !thread_->Para())
        return;
    if (ColProdutos())
        ColProdutos()->DefineDespertador({});
    thread_.reset();
}
