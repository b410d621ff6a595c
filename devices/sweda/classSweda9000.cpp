/*
 * Supplies the pieces of TSweda's protocol that differ on this model and leaves the sending to
 * inherited routines, whose bool result comes straight back to the caller.
 */
#include "devices/sweda/classSweda9000.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "devices/kit/ValoresDriver.h"

TSweda9000::TSweda9000()
{
    ComandoFechamentoVinculado = QStringLiteral(".12S");
    ComandoFechamento = QStringLiteral(".12N");
}

QStringList TSweda9000::MontaCamposItem(const TProduto& item) const
{
    QStringList campos = TSweda::MontaCamposItem(item);
    const TFuncoesVorpane& f = *Funcoes();
    // Adds the discount back, so field 3 carries the amount before it: a total of 9.50 with 0.50
    // off enters as 10.00. The base must already have filled index 3.
    campos[3] = f.PreencheZeros(TextoEscaladoDriver(f.AjustaValor(item.GetTotalItem(f) + item.GetVlrDesc()), 2), 12);
    return campos;
}

bool TSweda9000::AbreVinculadoTef(const QString& codigoForma)
{
    return AbreVinculado(codigoForma, QString(20, u' ') + QStringLiteral("00"));
}

bool TSweda9000::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    const TEncerramento* enc = Encerramento();
    // A missing link in the chain counts as 0 instalments, sent as "00"; three give "03".
    const int parcelas =
        enc && enc->GetReceber() && enc->GetReceber()->GetParcelas() ? enc->GetReceber()->GetParcelas()->Count() : 0;
    // A voucher that failed to open gets no lines and no closing command.
    if (!AbreVinculado(CodigoForma(fpReceber),
                       QString(20, u' ') + QStringLiteral("%1").arg(parcelas, 2, 10, QLatin1Char('0'))))
        return false;
    return ImprimeLinhasEFecha(linhasParcelas, QStringLiteral(".08"));
}

bool TSweda9000::Suprimento(double valor)
{
    return EmiteNaoFiscalDeCaixa(ParamsEcf()->Totalizadores.SUPRIMENTO, valor, false, true);
}

bool TSweda9000::Sangria(double valor)
{
    return EmiteNaoFiscalDeCaixa(ParamsEcf()->Totalizadores.SANGRIA, valor, false, true);
}
