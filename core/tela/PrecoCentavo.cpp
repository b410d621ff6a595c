/*
 * Answers three questions about the sale queue for the mobile-phone rules, and each has a positive
 * answer only when the configured operator is "CLARO". All three walk the queue through
 * AlgumNaFila, which leaves cancelled items out, and read their product lists and groups from the
 * parameters at each call.
 */
#include "core/tela/PrecoCentavo.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"

#include <functional>

namespace {

const QString kSemPacote = QStringLiteral("000000");

bool OperadoraClaro()
{
    return ParamsEcf()->GetNomeOperadora() == QLatin1String("CLARO");
}

// Calls the test for every queued item that is not cancelled; stops when it answers true.
bool AlgumNaFila(const TColProdutos& fila, const std::function<bool(const TProduto&)>& teste)
{
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        const TProduto& p = *fila.GetItem(i);
        if (!p.GetCancelado() && teste(p))
            return true;
    }
    return false;
}

} // namespace

QString CodigoPacoteDados(const TColProdutos& fila)
{
    if (!OperadoraClaro())
        return kSemPacote;
    const QString& servicos = ParamsEcf()->ParaWEB.ServPacoteDados;
    QString codigo = kSemPacote;
    // Answering true ends the walk, so the first match in queue order is the one kept.
    AlgumNaFila(fila, [&](const TProduto& p) {
        if (!p.EhServPacoteDados(servicos))
            return false;
        codigo = p.GetCodProd();
        return true;
    });
    return codigo;
}

bool PrecoCentavoPoc(const TProduto& item, const TColProdutos& fila)
{
    if (!OperadoraClaro())
        return false;
    const TParamTabelaWeb& web = ParamsEcf()->ParaWEB;
    const bool chip = item.EhChip(web.ProdutosChip);
    // The item being priced fixes the kind once: if it is a chip, only chips are counted,
    // otherwise only handsets.
    const auto mesmoTipo = [&](const TProduto& p) {
        return chip ? p.EhChip(web.ProdutosChip) : p.EhCelular(web.GrupoProdCel);
    };
    if (!mesmoTipo(item))
        return false;
    const auto poc = [](int codigo) { return DmPdvFisc()->VerificaPromocaoPoc(codigo); };
    int emPromocao = 0;
    // The test answers false even on a match so that the whole queue is counted. None or two in
    // promotion both refuse the price, and the item itself counts only if it is already queued.
    AlgumNaFila(fila, [&](const TProduto& p) {
        if (mesmoTipo(p) && p.PromocaoPoc(poc))
            ++emPromocao;
        return false;
    });
    return emPromocao == 1 && item.SegundoProdutoCustoZero([](int codigo) {
        return DmPdvFisc()->VerificaSegundoProdutoCustoZero(codigo);
    });
}

bool PrecoCentavoChip(const TProduto& item, const TColProdutos& fila)
{
    // Without a serial record there is no contract or phone to compare.
    if (!OperadoraClaro() || !item.GetSerial())
        return false;
    const TSerial& serial = *item.GetSerial();
    const QString& grupoCelular = ParamsEcf()->ParaWEB.GrupoProdCel;
    // One and the same handset must meet all the conditions; its serial is tested for null before
    // being read.
    return AlgumNaFila(fila, [&](const TProduto& p) {
        return p.EhCelular(grupoCelular) && p.GetChipGratis() == QLatin1String("S") && p.GetSerial()
               && p.GetSerial()->GetContrato() == serial.GetContrato()
               && p.GetSerial()->GetTelefone() == serial.GetTelefone();
    });
}
