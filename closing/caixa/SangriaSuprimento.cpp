#include "closing/caixa/SangriaSuprimento.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"
#include "core/registros/classSangriaSuprimento.h"

#include <exception>

namespace {

bool ComandoImpressora(int tag, double valor)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    switch (tag) {
    case ocSangria:
        if (!impressora.ValidaValorSangria(valor)) {
            Informa(
                QStringLiteral("A sangria não será realizada.\rValor informado é maior que o valor líquido do dia!"));
            return false;
        }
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

TDemaisDocumentos DocumentoDeCaixa(double valor)
{
    TDemaisDocumentos documento = DocumentoDaImpressora(QStringLiteral("CN"));
    const TZuvImp& impressora = *ImpressoraFiscal();
    if (impressora.caixaPagoEmDinheiro) {
        documento.MeioPagamento = impressora.FormaPagto(fpDinheiro).nome;
        documento.ValorPagamento = valor;
    }
    return documento;
}

// The row of the printed document and the operation's record commit together or not at all.
TResultadoCaixa GravaRegistros(const TSangriaSuprimento& registro)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    bool levantou = false;
    QString falha;
    try {
        TGuardaTransacao transacao(banco);
        banco.GravaDocumentoEmitido(DocumentoDeCaixa(registro.GetValor()));
        if (banco.GravaSangria(registro)) {
            transacao.Confirma();
            return TResultadoCaixa::Gravada;
        }
        transacao.Desfaz();
    } catch (const std::exception& e) {
        levantou = true;
        falha = TextoExcecao(e);
    }
    // Shown after the rollback, so the operator never waits on a message holding the rows.
    if (!levantou)
        Alerta(QStringLiteral("A operação foi impressa, mas não foi gravada no banco de dados."));
    else
        Alerta(QStringLiteral("Erro ao tentar gravar os dados da Sangria/Suprimento.\r") + falha);
    return TResultadoCaixa::NaoGravada;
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
    if (!ComandoImpressora(tag, valor))
        return TResultadoCaixa::NaoExecutada;
    AbreGavetaFechada();
    return GravaRegistros(*MontaSangriaSuprimento(tag, valor, motivo));
}
