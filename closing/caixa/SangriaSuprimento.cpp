#include "closing/caixa/SangriaSuprimento.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/DiaFiscal.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/RespostaImpressora.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"
#include "core/registros/classSangriaSuprimento.h"
#include "platform/WinIniFile.h"

#include <exception>

namespace {

// The withdrawal above the day's net cash is refused before anything is noted or printed.
bool ValorPermitido(int tag, double valor)
{
    if (tag != ocSangria || ImpressoraFiscal()->ValidaValorSangria(valor))
        return true;
    Informa(QStringLiteral("A sangria não será realizada.\rValor informado é maior que o valor líquido do dia!"));
    return false;
}

bool ComandoImpressora(int tag, double valor)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    switch (tag) {
    case ocSangria:
        return impressora.Sangria(valor);
    case ocSuprimento:
        return impressora.Suprimento(valor);
    default:
        return impressora.AberturaDia(valor);
    }
}

void AbreGavetaFechada()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA == QLatin1String("S") && !impressora.VerificaGaveta())
        impressora.AbreGaveta();
}

// What the note keeps: the record, and the cash payment of a printer that issues the
// operation as a receipt paid in cash (the day opening is a supply).
TDadosAnotados DadosDoCaixa(int tag, const TSangriaSuprimento& registro)
{
    TDadosAnotados dados;
    dados.descricao = LegendaOperacaoCaixa(tag) + QStringLiteral(" de R$ ") + FormataNumeroBr(registro.GetValor(), 2);
    dados.caixa = registro;
    TZuvImp& impressora = *ImpressoraFiscal();
    if (impressora.CaixaPagoEmDinheiro(tag == ocSangria ? QStringLiteral("SANGRIA") : QStringLiteral("SUPRIMENTO"))) {
        dados.meioPagamento = impressora.FormaPagto(fpDinheiro).nome;
        dados.valorPagamento = registro.GetValor();
    }
    return dados;
}

// The note before the printer is asked; none, and nothing printed, when the settings file
// cannot take it.
std::unique_ptr<TImpressaoAnotada> Anota(int tag, const TSangriaSuprimento& registro)
{
    try {
        return std::make_unique<TImpressaoAnotada>(QStringLiteral("CN"), TContadorDocumento::GNF,
                                                   DadosDoCaixa(tag, registro));
    } catch (const plataforma::ErroIni& e) {
        Alerta(QStringLiteral("A operação não será realizada: ela não pôde ser anotada antes da impressão.\r")
               + TextoExcecao(e));
        return nullptr;
    }
}

// "a sangria", "o suprimento", "a abertura do dia".
QString ComArtigo(int tag)
{
    return tag == ocSangria      ? QStringLiteral("a sangria")
           : tag == ocSuprimento ? QStringLiteral("o suprimento")
                                 : QStringLiteral("a abertura do dia");
}

// "A sangria de R$ 5,00 não foi feita": the operation as the operator typed it was not made.
QString OperacaoNaoFeita(int tag, double valor)
{
    QString operacao = ComArtigo(tag);
    operacao[0] = operacao[0].toUpper();
    return operacao + QStringLiteral(" de R$ ") + FormataNumeroBr(valor, 2)
           + (tag == ocSuprimento ? QStringLiteral(" não foi feito") : QStringLiteral(" não foi feita"));
}

// What the operator does after a refusal whose cause the till cannot tell apart: the setting
// the till sends the printer comes first, where it sends one.
QString AcaoRecusa(int tag, const QString& refazer)
{
    const TZuvImp& impressora = *ImpressoraFiscal();
    if (!impressora.CaixaPorTotalizador)
        return QStringLiteral("Resolva o que a impressora informa e ") + refazer + u'.';
    const QString chave = tag == ocSangria ? QStringLiteral("SANGRIA") : QStringLiteral("SUPRIMENTO");
    const TParamTotalizadores& t = ParamsEcf()->Totalizadores;
    return QStringLiteral("Confira se o totalizador \"%1\" de [TOTALIZADORES] %2 nas configurações do caixa "
                          "(VorpaneECF.Ini) é aceito pela impressora e %3.")
        .arg(tag == ocSangria ? t.SANGRIA : t.SUPRIMENTO, chave, refazer);
}

// The refused command told in one message: what was not made and why, what to do, and then
// the printer's own words for support. A document the printer issued all the same is
// recorded as the paper holds it.
void AvisaRecusa(int tag, double valor, const TImpressaoAnotada& nota, TRespostaImpressora& resposta)
{
    const QString refazer = QStringLiteral("faça ") + ComArtigo(tag) + QStringLiteral(" de novo");
    QString texto;
    if (!nota.Nota().documentos.isEmpty() && !nota.SemValor()) {
        texto = nota.RelatoRecusa();
    } else if (!nota.Nota().documentos.isEmpty()) {
        const QString coos = CoosDaNota(nota.Nota());
        texto = OperacaoNaoFeita(tag, valor)
                + QStringLiteral(": a impressora recusou o valor, mas emitiu o documento%1 sem ele, que fica "
                                 "registrado assim, vazio.\r")
                      .arg(coos.isEmpty() ? QString() : u' ' + coos)
                + AcaoRecusa(tag, refazer);
    } else if (const TDiaFiscal dia = DiaFiscalDaRecusa(resposta.Mensagens()); dia != TDiaFiscal::Aberto) {
        const QString acao = AcaoDiaFiscal(dia, refazer);
        texto = OperacaoNaoFeita(tag, valor) + QStringLiteral(": ") + CausaDiaFiscal(dia) + u'.'
                + (acao.isEmpty() ? QString() : u'\r' + acao);
    } else {
        texto = OperacaoNaoFeita(tag, valor)
                + QStringLiteral(": a impressora recusou o comando, e nada foi impresso nem gravado.\r")
                + AcaoRecusa(tag, refazer);
    }
    EscreveLog(texto);
    MostraMensagem(texto + resposta.Anexo(), mtAlerta);
}

// The printed document's row and the operation's record commit together. A database that
// refuses leaves both noted: the operator may try again at once, or leave them to be recorded
// once the database takes writes again.
TResultadoCaixa GravaRegistros(const TNotaDocumento& nota)
{
    for (;;) {
        QString falha;
        try {
            if (GravaDocumentoAnotado(nota) != TGravacaoAnotada::NaoGuardada)
                return TResultadoCaixa::Gravada;
            // Table files keep no withdrawal or supply: only the back office can post it.
            Alerta(QStringLiteral("A operação foi impressa, mas não foi gravada no banco de dados.\r"
                                  "Lance-a na retaguarda."));
            return TResultadoCaixa::NaoGravada;
        } catch (const std::exception& e) {
            falha = TextoExcecao(e);
        }
        // Asked after the rollback, so the operator never waits on a message holding the rows.
        if (MostraMensagem(QStringLiteral("Erro ao tentar gravar os dados da Sangria/Suprimento.\r") + falha
                               + QStringLiteral("\r\rA operação foi impressa e ficou anotada: será gravada assim "
                                                "que o banco de dados aceitar gravações, ou ao iniciar o sistema.\r"
                                                "Tentar gravar novamente agora?"),
                           mtAlerta, mbSimNao)
            != mrSim)
            return TResultadoCaixa::NaoGravada;
    }
}

} // namespace

QString LegendaOperacaoCaixa(int tag)
{
    switch (tag) {
    case ocSangria:
        return QStringLiteral("Sangria");
    case ocSuprimento:
        return QStringLiteral("Suprimento");
    default:
        return QStringLiteral("Abertura do Dia");
    }
}

int StatusOperacaoCaixa(int tag)
{
    return 16 + qBound(0, tag, 2);
}

bool ExigeMotivo(int tag)
{
    if (tag == ocAberturaDia)
        return false;
    const TParamsEcf& p = *ParamsEcf();
    return p.ParaFat.UsaAberturaCaixa == QLatin1String("S") || p.ParamEcf.UsaSistemaWeb;
}

std::unique_ptr<TSangriaSuprimento> MontaSangriaSuprimento(int tag, double valor, const QString& motivo)
{
    auto registro = std::make_unique<TSangriaSuprimento>();
    if (const TOperador* operador = ControlePDV()->GetOperador()) {
        registro->SetUsuario(operador->GetNomeUsuario());
        registro->SetLiberador(operador->GetNome());
        registro->SetCodOper(operador->GetCodigo());
    }
    registro->SetData(ImpressoraFiscal()->DataMovimento());
    registro->SetHora(Relogio().Agora().toString(QStringLiteral("HH:mm")));
    registro->SetValor(valor);
    registro->SetDebCred(tag == ocSangria ? QStringLiteral("D") : QStringLiteral("C"));
    registro->SetMotivo(motivo);
    return registro;
}

bool ConfereValorCaixa(double valor)
{
    if (EmCentavos(valor) > 0)
        return true;
    Alerta(QStringLiteral("O Valor deverá ser superior a 0 (Zero)."));
    return false;
}

TResultadoCaixa ExecutaOperacaoCaixa(int tag, double valor, const QString& motivo)
{
    // What an earlier failure left noted comes first, while the database may take it.
    RegistraDocumentosAnotados();
    if (!ValorPermitido(tag, valor))
        return TResultadoCaixa::NaoExecutada;
    const std::unique_ptr<TSangriaSuprimento> registro = MontaSangriaSuprimento(tag, valor, motivo);
    const std::unique_ptr<TImpressaoAnotada> nota = Anota(tag, *registro);
    if (!nota)
        return TResultadoCaixa::NaoExecutada;
    bool impresso = false;
    bool emitido = false;
    {
        TRespostaImpressora resposta(*ImpressoraFiscal());
        impresso = ComandoImpressora(tag, valor);
        // A refusal that still issued the document is on the paper all the same.
        emitido = !nota->Emitidos(impresso).isEmpty();
        if (!impresso)
            AvisaRecusa(tag, valor, *nota, resposta);
    }
    if (!emitido)
        return TResultadoCaixa::NaoExecutada;
    if (impresso)
        AbreGavetaFechada();
    return GravaRegistros(nota->Nota());
}
