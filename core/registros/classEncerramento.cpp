/*
 * Gathers what closes a sale: the parties, the lists of payments, the imported quote or order, and
 * the amounts. The constructor creates the parts empty; the methods then derive the adjustment,
 * the payments' total, the change on a cheque and the imported document's keys. The totals read
 * the stored amounts, not the payment lists, so whoever fills a list must keep its amount in step.
 */
#include "core/registros/classEncerramento.h"

#include "core/registros/ValorMonetario.h"

TEncerramento::TEncerramento(std::unique_ptr<TTipoOperacao> tipoOperacao)
{
    // A null operation type is replaced by an empty one, so the part is there either way.
    SetTipoOperacao(tipoOperacao ? std::move(tipoOperacao) : std::make_unique<TTipoOperacao>());
    SetCliente(std::make_unique<TCliente>());
    SetVendedor(std::make_unique<TVendedor>());
    SetVendedor2(std::make_unique<TVendedor>());
    SetCheques(std::make_unique<TColCheques>());
    SetReceber(std::make_unique<TReceber>());
    SetDocuRec(std::make_unique<TDocuRec>());
    SetColDocuRec(std::make_unique<TColDocuRec>());
    SetCartoes(std::make_unique<TColCartoes>());
    SetCartoes2(std::make_unique<TColCartoes>());
    SetCartoesImportados(std::make_unique<TColCartoes>());
    SetOrcamento(std::make_unique<TOrcamento>());
    SetPedido(std::make_unique<TPedido>());
    SetConvenios(std::make_unique<TColConvenios>());
    SetFinanciamentos(std::make_unique<TColFinanciamento>());
    SetCreditos(std::make_unique<TColCreditos>());
    SetCartasFrete(std::make_unique<TColCartasFrete>());
    SetChequesTroco(std::make_unique<TColCheques>());
    SetLotes(std::make_unique<TColLotes>());
    SetServicosTim(std::make_unique<TColServicosTim>());
    SetCuponsVinculados(std::make_unique<TColecaoCupom>());
    SetRelatoriosGerenciais(std::make_unique<TColecaoRelGerencial>());
    SetBicos(std::make_unique<TColBicos>());
}

TEncerramento::~TEncerramento() = default;

void TEncerramento::SetAjuste(double valor)
{
    // The sign moves into the type and the amount stays positive: -5 becomes "D" with 5, while 0
    // counts as "A".
    m_TipoAjuste = valor >= 0 ? QStringLiteral("A") : QStringLiteral("D");
    m_UnidadeAjuste = QStringLiteral("$");
    m_VlrAjuste = valor < 0 ? -valor : valor;
}

// Change given back is subtracted: 100.00 in cash with 20.00 of change counts as 80.00.
double TEncerramento::TotalPagamentos() const
{
    // In cents, so the payments' sum carries no binary dust into the stored total.
    return DeCentavos(EmCentavos(GetVlrDinheiro() + GetVlrConvenio() + GetVlrReceber() + GetVlrTicket() + GetVlrCartao()
                                 + GetVlrCheque() + GetVlrChPreDatado() + GetVlrCredito() + GetVlrCartaFrete()
                                 + GetVlrFinanceira() - GetVlrTroco()));
}

double TEncerramento::TrocoDe(double valorCheque) const
{
    const bool desconto = m_TipoAjuste == QLatin1String("D");
    const double acrescimo = desconto ? 0.0 : m_VlrAjuste;
    const double descontoValor = desconto ? m_VlrAjuste : 0.0;
    // In cents, so a difference like -0,000001 is no change at all rather than a negative one.
    const qint64 troco = EmCentavos(valorCheque + acrescimo - descontoValor - GetVlrDinheiro() - GetVlrTotalVenda());
    return troco > 0 ? DeCentavos(troco) : 0.0;
}

double TEncerramento::CalculaTrocoCheque() const
{
    return TrocoDe(GetVlrCheque());
}

double TEncerramento::CalculaTrocoChPreDatado() const
{
    return TrocoDe(GetVlrChPreDatado());
}

const TDAV* TEncerramento::DavImportado() const
{
    // The constructor creates both documents, so a pointer alone proves nothing; a code that is
    // not blank marks the imported one. The quote wins when both have a code.
    const auto preenchido = [](const TDAV* dav) { return dav && !dav->GetCodigo().trimmed().isEmpty(); };
    if (preenchido(GetOrcamento()))
        return GetOrcamento();
    if (preenchido(GetPedido()))
        return GetPedido();
    return nullptr;
}

QString TEncerramento::GetCodDav() const
{
    const TDAV* dav = DavImportado();
    // The code comes back as stored, untrimmed, and empty when nothing was imported.
    return dav ? dav->GetCodigo() : QString();
}

QString TEncerramento::GetCodEmpresaDav() const
{
    const TDAV* dav = DavImportado();
    return dav ? dav->GetCodEmpresa() : QString();
}
