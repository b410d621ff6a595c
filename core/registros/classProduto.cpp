/*
 * Implements the sale item's price, discount and phone-sale rules, and the owning list that serves
 * as the sale queue. The list keeps its items beside an atomic count, which is what the item-sale
 * thread reads: additions publish the count after the item is in place, removals lower it before
 * items are freed. Cancelled items keep their position, and the sums and searches here skip them.
 * Item classification by settings list goes through CodigoNaLista.
 */
#include "core/registros/classProduto.h"

#include "core/config/classFuncoesVorpane.h"

#include <QtCore/QStringList>
#include <stdexcept>

// Serial, lots and kit components start as empty objects; the fuelling is not created here, since
// only a fuel item has one.
TProduto::TProduto()
{
    SetChipGratis(QStringLiteral("N"));
    SetSerial(std::make_unique<TSerial>());
    SetLotes(std::make_unique<TColLotes>());
    SetComponentesKit(std::make_unique<TComponentesKit>());
}

TProduto::~TProduto() = default;

QString TProduto::GetCodGrade() const
{
    return m_CodGrade.isEmpty() ? QStringLiteral("0000") : m_CodGrade;
}

QString TProduto::GetControleSerie() const
{
    if (m_ControleSerie == QLatin1String("S") || m_ControleSerie == QLatin1String("N"))
        return m_ControleSerie;
    return QStringLiteral("N");
}

double TProduto::GetTotalItem(const TFuncoesVorpane& funcoes) const
{
    // The discount is for the whole line, not per unit: 3 × 2.50 − 0.50 = 7.00.
    return funcoes.AjustaDecimais(2, GetQuantidade() * GetPreco() - GetVlrDesc());
}

QString TProduto::GetCodImpressao(const QString& imprimeReferencia) const
{
    if (imprimeReferencia == QLatin1String("R") && !GetReferencia().isEmpty())
        return GetReferencia();
    if (imprimeReferencia == QLatin1String("F") && !GetRefFabricante().isEmpty())
        return GetRefFabricante();
    return GetCodProd();
}

double TProduto::GetPrecoPromocional(const QDate& dataMovimento) const
{
    // Both end dates belong to the promotion. If any of the three dates is invalid, the normal
    // price stands.
    const bool naPromocao = dataMovimento.isValid() && GetDataIniPromo().isValid() && GetDataFimPromo().isValid()
                            && dataMovimento >= GetDataIniPromo() && dataMovimento <= GetDataFimPromo();
    // Compared in cents, so that binary noise in the doubles does not decide; on a tie the normal
    // price is returned.
    if (naPromocao && EmCentavos(GetPrecoPromo()) < EmCentavos(GetPreco()))
        return GetPrecoPromo();
    return GetPreco();
}

double TProduto::GetDescontoMaximo(double percDescontoMaximo, const TFuncoesVorpane& funcoes)
{
    SetPercDescontoMaximo(percDescontoMaximo);
    // Based on the gross line, without taking off a discount already given: 2 × 50.00 at 10
    // percent allows 10.00.
    return funcoes.AjustaDecimais(2, GetQuantidade() * GetPreco() * percDescontoMaximo / 100.0);
}

bool TProduto::SemOperacao() const
{
    return m_Operacao == opNenhumaEscolhida || m_Operacao == opNenhum;
}

bool TProduto::DispensaTelefone() const
{
    return SemOperacao() || m_Operacao == opMigracaoTdmaPre || m_Operacao == opRefidelizacao;
}

bool TProduto::TVenda1033a1035() const
{
    return m_CodTVenda == QLatin1String("1033") || m_CodTVenda == QLatin1String("1034")
           || m_CodTVenda == QLatin1String("1035");
}

bool TProduto::DispensaChip() const
{
    if (SemOperacao() || m_Operacao == opRefidelizacao)
        return true;
    // A GSM migration needs no chip, except under sale types 1033 to 1035, which still ask for
    // one.
    return m_Operacao == opMigracaoGsm && !TVenda1033a1035();
}

bool TProduto::TVenda1033a1035ComOperacao() const
{
    // The range test relies on the enum order and covers operations 1 to 3; renumbering the enum
    // would change the result.
    return TVenda1033a1035() && m_Operacao >= opHabilitacao && m_Operacao <= opMigracaoTdmaPre;
}

bool TProduto::EhChip(const QString& produtosChip) const
{
    return CodigoNaLista(produtosChip, GetCodProd());
}

bool TProduto::EhCelular(const QString& grupoProdCel) const
{
    return CodigoNaLista(grupoProdCel, GetCodGrupo());
}

bool TProduto::EhAcessorio(const QString& grupoAcessorios) const
{
    return CodigoNaLista(grupoAcessorios, GetCodGrupo());
}

bool TProduto::EhModem(const QString& grupoProdModem) const
{
    return CodigoNaLista(grupoProdModem, GetCodGrupo());
}

bool TProduto::EhServClaroPoc(const QString& servClaroPoc) const
{
    return CodigoNaLista(servClaroPoc, GetCodProd());
}

bool TProduto::EhServPacoteDados(const QString& servPacoteDados) const
{
    return CodigoNaLista(servPacoteDados, GetCodProd());
}

bool TProduto::EhServPortabilidade(const QString& servPortabilidade) const
{
    return CodigoNaLista(servPortabilidade, GetCodProd());
}

bool TProduto::PromocaoPoc(const ConsultaPromocao& verificaPromocaoPoc) const
{
    // An unset lookup answers false; calling an empty std::function would throw.
    return verificaPromocaoPoc && verificaPromocaoPoc(GetCodPromocao());
}

bool TProduto::SegundoProdutoCustoZero(const ConsultaPromocao& verificaSegundoProdutoCustoZero) const
{
    return verificaSegundoProdutoCustoZero && verificaSegundoProdutoCustoZero(GetCodPromocao());
}

// With separators, "12;345" yields 12 and 345. Without them, "001002" is cut by the code's length:
// 002 is found, while 010 is not, although those characters do occur across the cut.
bool CodigoNaLista(const QString& lista, const QString& codigo)
{
    if (codigo.isEmpty())
        return false;
    QStringList pecas;
    QString atual;
    bool temSeparador = false;
    for (const QChar c : lista) {
        if (c.isLetterOrNumber()) {
            atual += c;
            continue;
        }
        temSeparador = true;
        if (!atual.isEmpty())
            pecas << atual;
        atual.clear();
    }
    if (!atual.isEmpty())
        pecas << atual;
    if (!temSeparador && !lista.isEmpty()) {
        // Codes written one after the other: each takes the code's length.
        pecas.clear();
        for (qsizetype i = 0; i < lista.size(); i += codigo.size())
            pecas << lista.mid(i, codigo.size());
    }
    return pecas.contains(codigo);
}

int TColProdutos::AdicionaItem(std::unique_ptr<TProduto> item)
{
    const int indice = itens_.Add(std::move(item));
    // Count first, wake-up after: the woken thread always finds the new item.
    PublicaContagem();
    if (despertador_)
        despertador_();
    return indice;
}

void TColProdutos::CancelaItem(int indice)
{
    // Only marks the item: the count and the other indexes stay as they are, and the totals leave
    // it out from now on.
    GetItem(indice)->SetCancelado(true);
}

void TColProdutos::Limpa()
{
    // The count drops to 0 before the items are freed, so the item-sale thread is not told of
    // items that are going away.
    contagem_.store(0, std::memory_order_release);
    itens_.Limpa();
}

void TColProdutos::SubstituiItens(TColProdutos& origem)
{
    // Taking over its own items would first empty the list, so the call does nothing.
    if (&origem == this)
        return;
    contagem_.store(0, std::memory_order_release);
    itens_.TomaItensDe(origem.itens_);
    // Moving the items does not touch either atomic count, so both lists must publish theirs
    // again.
    origem.PublicaContagem();
    PublicaContagem();
    // Items that arrive this way must reach the item-sale thread as appended ones do; a
    // second wake-up by the caller costs nothing.
    if (despertador_ && itens_.Count() > 0)
        despertador_();
}

void TColProdutos::RemoveAPartirDe(int indice)
{
    // An index equal to the count has nothing to remove. With 5 items, index 3 frees items 3 and 4
    // and leaves a count of 3.
    if (indice < 0 || indice >= itens_.Count())
        return;
    // The thread must never see a count that still includes the items being freed.
    contagem_.store(indice, std::memory_order_release);
    itens_.Trunca(indice);
}

// Returns the first active item with the code, or null when there is none; the list keeps
// ownership.
TProduto* TColProdutos::LocalizaProduto(const QString& codProd) const
{
    return itens_.Primeiro([&](const TProduto& p) { return !p.GetCancelado() && p.GetCodProd() == codProd; });
}

double TColProdutos::SomaAtivos(const std::function<double(const TProduto&)>& valor) const
{
    return itens_.Soma([&](const TProduto& p) { return p.GetCancelado() ? 0.0 : valor(p); });
}

double TColProdutos::QuantidadeProduto(const QString& codProd) const
{
    // Adds up every active line of the product: lines of 2 and 3 give 5, and a cancelled line adds
    // 0.
    return SomaAtivos([&](const TProduto& p) { return p.GetCodProd() == codProd ? p.GetQuantidade() : 0.0; });
}

bool TColProdutos::TemItemFarmaciaPopular() const
{
    return itens_.Primeiro([](const TProduto& p) {
        return !p.GetCancelado() && p.GetQtdeAutorizadaFP() > 0 && p.GetFarmaciaPopular();
    }) != nullptr;
}

double TColProdutos::TotalLiquido() const
{
    // Lines are summed unrounded, unlike GetTotalItem: 1.5 × 1.33 enters as 1.995.
    return SomaAtivos([](const TProduto& p) { return p.GetQuantidade() * p.GetPreco() - p.GetVlrDesc(); });
}

double TColProdutos::TotalDescontos() const
{
    return SomaAtivos([](const TProduto& p) { return p.GetVlrDesc(); });
}

double TColProdutos::TotalPrecoNovartis() const
{
    return SomaAtivos([](const TProduto& p) { return p.GetPrecoNovartis(); });
}

double TColProdutos::TotalClienteNovartis() const
{
    return SomaAtivos([](const TProduto& p) { return p.GetClienteNovartis(); });
}

void SubstituiItens(TColProdutos* origem, TColProdutos* destino)
{
    // Both checks come before anything moves, so a missing list raises its message and leaves the
    // other one untouched.
    if (!origem)
        throw std::runtime_error("Para ser clonado o Objeto precisa estar Criado!");
    if (!destino)
        throw std::runtime_error("Para ser clonado o Clone precisa estar Criado!");
    destino->SubstituiItens(*origem);
}
