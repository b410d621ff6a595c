// The Farmácia Popular patient coupon, printed twice as management reports.
#include "closing/encerramento/Vinculados.h"

#include "closing/encerramento/VinculadosInternos.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ConvenioDoParametro.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"

#include <QtCore/QCoreApplication>

namespace {

// Status code shown while the patient coupon prints, and only when the sale's first agreement is
// the configured pharmacy one.
constexpr int kStatusFarmaciaPopular = 44;
const QString kDuplo = QString(48, QLatin1Char('='));
const QString kSimples = QString(48, QLatin1Char('-'));
const QString kTraco = QString(48, QLatin1Char('_'));

// Rounds to a whole number and pads it with leading zeros to five digits, so 2.4 prints as
// "00002".
QString Quantidade(double quantidade)
{
    return QString::number(qRound64(quantidade)).rightJustified(5, QLatin1Char('0')).left(5);
}

// Pads the amount on the right to 14 characters, the width of the mask itself: a five-character
// amount gets nine spaces.
QString Valor(double valor)
{
    return FormataMascaraBr(QStringLiteral("###,###,##0.00"), valor).leftJustified(14, QLatin1Char(' '), true);
}

// Adds one block per item that belongs to the programme, has an authorized quantity above zero and
// is not cancelled; each block ends with a double rule.
void Itens(QStringList& linhas)
{
    const TColProdutos& fila = *ColProdutos();
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        const TProduto& item = *fila.GetItem(i);
        if (!item.GetFarmaciaPopular() || item.GetQtdeAutorizadaFP() <= 0 || item.GetCancelado())
            continue;
        // The label's 9 characters plus 39 of the description make 48, the width of the rules. The
        // four labels below are padded to 26 characters so that their values line up.
        linhas << QStringLiteral("PRODUTO: ") + item.GetDescricao().left(39)
               << QStringLiteral("QUANTIDADE SOLICITADA:    ") + Quantidade(item.GetQuantidade())
               << QStringLiteral("QUANTIDADE AUTORIZADA:    ") + Quantidade(item.GetQtdeAutorizadaFP())
               << QStringLiteral("PARCELA DO MIN. DA SAUDE: ") + Valor(item.GetVlrMinisterioFP())
               << QStringLiteral("PARCELA DO PACIENTE:      ") + Valor(item.GetVlrPacienteFP()) << kDuplo;
    }
}

// The coupon number comes from the printer, not from the closing record; patient and authorization
// come from the programme's object.
QStringList CupomPaciente(const TFarmaciaPopular& farmacia)
{
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    QStringList linhas{kDuplo,
                       QStringLiteral("NOME DO PACIENTE: ") + Funcoes()->RemoveAcentos(farmacia.NomePaciente),
                       QStringLiteral("CPF DO PACIENTE: ") + farmacia.CpfPaciente,
                       QStringLiteral("NUMERO DO CUPOM: ") + coo,
                       QStringLiteral("NUMERO DA AUTORIZACAO: ") + farmacia.NumeroAutorizacao,
                       kSimples};
    Itens(linhas);
    linhas << QString() << QString() << QString() << kTraco << QString() << kTraco << QString() << kTraco;
    return linhas;
}

} // namespace

// Prints nothing unless the control is switched on, the programme's object exists, the sale has a
// programme item and the closing has an agreement. That last test also makes reading the first
// agreement below valid.
void ImprimeCupomFarmaciaPopular()
{
    const TParamsEcf& params = *ParamsEcf();
    const TColConvenios& convenios = *EncerramentoVinculados().GetConvenios();
    TFarmaciaPopular* farmacia = FarmaciaPopular();
    if (!params.ParaCad.ControlaFarmaciaPopular || !farmacia || !ColProdutos()->TemItemFarmaciaPopular()
        || convenios.Vazia())
        return;
    if (EhConvenioDoParametro(*convenios.GetItem(0), params.ParaCad.ConvenioFarmacia))
        MensagemStatus(kStatusFarmaciaPopular);
    QCoreApplication::processEvents();
    // Built once before the first print, so both copies carry the same coupon number.
    const QStringList linhas = CupomPaciente(*farmacia);
    for (int via = 0; via < 2; ++via)
        ControlePDV()->ImprimeRelatorioGerencial(linhas);
}
