/*
 * Keeps the coupon's items sorted by item number and serves them to Qt views as a flat, read-only
 * table. An appended item changes the running totals and is then announced by the insertion
 * signal; a cancellation marks the row, takes its amounts out and announces the row as changed.
 * Views read back through data(), which gives formatted text for display and raw values for
 * editing. Both totals live in whole cents, so that repeated adding and subtracting leaves no
 * floating-point residue.
 */
#include "core/registros/ItensVendidos.h"

#include "core/config/FuncoesNumeros.h"

#include <algorithm>

// Each value is the position of the same name in Colunas(), and the switches below go by it. A
// column added, removed or moved in one must be changed alike in the other, or the grid shows
// values under the wrong heading.
enum ColunaItem {
    cCodEmpresa,
    cPDV,
    cCupom,
    cItem,
    cCodProd,
    cDescricao,
    cDescricao2,
    cQuantidade,
    cVlrUnit,
    cValorDesc,
    cTipQuant,
    cTipDesc,
    cAliqIcm,
    cTotalItem,
    cCancelado,
    cFundo,
    cUnidadeSai
};

const QStringList& TItensVendidos::Colunas()
{
    static const QStringList nomes = {
        QStringLiteral("CodEmpresa"), QStringLiteral("PDV"),        QStringLiteral("Cupom"),
        QStringLiteral("Item"),       QStringLiteral("CodProd"),    QStringLiteral("Descricao"),
        QStringLiteral("Descricao2"), QStringLiteral("Quantidade"), QStringLiteral("VlrUnit"),
        QStringLiteral("ValorDesc"),  QStringLiteral("TipQuant"),   QStringLiteral("TipDesc"),
        QStringLiteral("AliqIcm"),    QStringLiteral("TotalItem"),  QStringLiteral("Cancelado"),
        QStringLiteral("Fundo"),      QStringLiteral("UnidadeSai")};
    return nomes;
}

int TItensVendidos::Coluna(const QString& nome)
{
    return int(Colunas().indexOf(nome, 0));
}

int TItensVendidos::rowCount(const QModelIndex& pai) const
{
    // Qt asks for the children of a cell through the same call; a table's cells have none, so a
    // valid parent gives 0.
    return pai.isValid() ? 0 : int(linhas_.size());
}

int TItensVendidos::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(Colunas().size());
}

QString TItensVendidos::Texto(const TItemVendido& i, int coluna) const
{
    switch (coluna) {
    case cCodEmpresa:
        return i.CodEmpresa;
    case cPDV:
        return i.PDV;
    case cCupom:
        return i.Cupom;
    case cItem:
        // Item 7 is shown as "007"; the 3 is a minimum width, so 1000 stays whole.
        return QStringLiteral("%1").arg(i.Item, 3, 10, QLatin1Char('0'));
    case cCodProd:
        return i.CodProd;
    case cDescricao:
        return i.Descricao;
    case cDescricao2:
        return i.Descricao2;
    case cQuantidade:
        return FormataNumeroBr(i.Quantidade, i.CasasQuantidade);
    case cVlrUnit:
        return FormataNumeroBr(i.VlrUnit, i.CasasValor);
    case cValorDesc:
        return FormataNumeroBr(i.ValorDesc, 2);
    case cTipQuant:
        return i.TipQuant;
    case cTipDesc:
        return i.TipDesc;
    case cAliqIcm:
        return i.AliqIcm;
    case cTotalItem:
        return FormataNumeroBr(i.TotalItem, 2);
    case cCancelado:
        return i.Cancelado ? QStringLiteral("S") : QStringLiteral("N");
    case cFundo:
        return i.Fundo;
    case cUnidadeSai:
        return i.UnidadeSai;
    default:
        return {};
    }
}

QVariant TItensVendidos::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= rowCount())
        return {};
    const TItemVendido& item = linhas_[size_t(indice.row())];
    if (papel == Qt::DisplayRole)
        return Texto(item, indice.column());
    // The edit role hands out numbers and the flag unformatted, so a caller can compute or sort
    // with them; other columns fall back to their text. Further roles get nothing, the Fundo value
    // being read as a column and not as a background role.
    if (papel != Qt::EditRole)
        return {};
    switch (indice.column()) {
    case cItem:
        return item.Item;
    case cQuantidade:
        return item.Quantidade;
    case cVlrUnit:
        return item.VlrUnit;
    case cValorDesc:
        return item.ValorDesc;
    case cTotalItem:
        return item.TotalItem;
    case cCancelado:
        return item.Cancelado;
    default:
        return Texto(item, indice.column());
    }
}

QVariant TItensVendidos::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= columnCount())
        return {};
    return Colunas().at(secao);
}

void TItensVendidos::Adiciona(const TItemVendido& item)
{
    // Finds the first row with a greater number, which needs the rows already sorted. With items
    // 1, 2 and 4 present, item 3 goes in at row 2; a repeated number goes after its equals.
    const auto pos = std::upper_bound(linhas_.begin(), linhas_.end(), item.Item,
                                      [](int n, const TItemVendido& l) { return n < l.Item; });
    const int linha = int(pos - linhas_.begin());
    // The totals come first: views refresh them from the insertion signal.
    if (!item.Cancelado) {
        centavosItens_ += EmCentavos(item.TotalItem);
        centavosDescontos_ += EmCentavos(item.ValorDesc);
    }
    beginInsertRows({}, linha, linha);
    linhas_.insert(pos, item);
    endInsertRows();
}

void TItensVendidos::Cancela(int numeroItem)
{
    const auto pos = std::find_if(linhas_.begin(), linhas_.end(),
                                  [numeroItem](const TItemVendido& l) { return l.Item == numeroItem; });
    if (pos == linhas_.end() || pos->Cancelado)
        return;
    pos->Cancelado = true;
    pos->Fundo = QStringLiteral("ggg");
    // Changed before the signal, as in Adiciona, so a view that rereads the totals on it gets the
    // new ones. The amounts come from the stored row and pass through the same conversion that
    // added them.
    centavosItens_ -= EmCentavos(pos->TotalItem);
    centavosDescontos_ -= EmCentavos(pos->ValorDesc);
    const int linha = int(pos - linhas_.begin());
    // The whole row is announced, since the cancelled flag and the background are columns of their
    // own.
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void TItensVendidos::Limpa()
{
    beginResetModel();
    linhas_.clear();
    // The totals are zeroed inside the reset, so whoever rereads them when it ends finds them
    // matching the empty list.
    centavosItens_ = 0;
    centavosDescontos_ = 0;
    endResetModel();
}

// The pointer leads into the vector: it holds only until the next Adiciona or Limpa, which may
// move or destroy the rows.
const TItemVendido* TItensVendidos::Localiza(int numeroItem) const
{
    for (const auto& l : linhas_)
        if (l.Item == numeroItem)
            return &l;
    return nullptr;
}

double TItensVendidos::TotalItens() const
{
    return double(centavosItens_) / 100.0;
}

double TItensVendidos::TotalDescontos() const
{
    return double(centavosDescontos_) / 100.0;
}
