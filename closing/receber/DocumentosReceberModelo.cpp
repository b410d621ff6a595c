/*
 * Keeps a snapshot of the documents in linhas_, with the interest worked out once, when Preenche
 * loads them. The grid, the totals and the exported selection all read those stored numbers, so a
 * later change in settings or date shows only after another Preenche. Loading and clearing replace
 * the rows inside a model reset, while Alterna and MarcaTodos touch just the selection flag and
 * signal the Liquidar column.
 */
#include "closing/receber/DocumentosReceberModelo.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classDocuRec.h"

namespace {

const QString kMascaraValor = QStringLiteral("#########0.00");

// An invalid date gives an empty cell.
QString Data(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

DocumentosReceberModelo::DocumentosReceberModelo(QObject* parent) : QAbstractTableModel(parent) {}

int DocumentosReceberModelo::rowCount(const QModelIndex& pai) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int DocumentosReceberModelo::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : Colunas;
}

QVariant DocumentosReceberModelo::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= linhas_.size())
        return {};
    const Linha& l = linhas_[indice.row()];
    // Relies on the enum order: the amounts come last, so a column added after Valor is
    // right-aligned too.
    if (papel == Qt::TextAlignmentRole && indice.column() >= Valor)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case Liquidar:
        return l.selecionado ? QStringLiteral("Sim") : QStringLiteral("Não");
    case TipoDoc:
        return l.tipo;
    case Documento:
        return l.codigo;
    case Emissao:
        return Data(l.emissao);
    case Vencimento:
        return Data(l.vencimento);
    case Valor:
        return Funcoes()->FormataValorAlinhado(kMascaraValor, l.valor);
    case ValorComJuros:
        return Funcoes()->FormataValorAlinhado(kMascaraValor, l.valorComJuros);
    default:
        return {};
    }
}

QVariant DocumentosReceberModelo::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Titles follow the order of Coluna and must be changed together with it. They hold accented
    // UTF-8 text, hence fromUtf8 below.
    static const char* const titulos[Colunas] = {"Liquidar",   "Tipo Doc.", "Documento",   "Emissão",
                                                 "Vencimento", "Valor R$",  "Vlr C/ Juros"};
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= Colunas)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return QString::fromUtf8(titulos[secao]);
}

double DocumentosReceberModelo::ValorComJurosDe(const QDate& vencimento, double valor)
{
    const TParamsEcf& p = *ParamsEcf();
    const TFuncoesVorpane& f = *Funcoes();
    const double comJuros = f.CalculaJuros(p.Execucao.TipoJuros, static_cast<int>(p.ParaRec.CarenciaJuros), vencimento,
                                           p.ParaRec.TaxaJuros, valor);
    // Rounding per document keeps the totals equal to the sum of the rows shown: two values of
    // 10.004 count as 10.00 each and add up to 20.00, where unrounded they would give 20.008,
    // shown as 20.01.
    return f.ArredondaDecimais(2, comJuros);
}

void DocumentosReceberModelo::Preenche(const TColDocuRec& documentos)
{
    // The reset makes attached views drop their old indexes. Earlier choices are lost, since each
    // new Linha starts unselected.
    beginResetModel();
    linhas_.clear();
    for (const auto& d : documentos) {
        Linha l;
        l.tipo = d->GetTipoDocto();
        l.codigo = d->GetCodDocto();
        l.emissao = d->GetDtEmissao();
        l.vencimento = d->GetDtVencimento();
        l.valor = d->GetValorDocto();
        l.valorComJuros = ValorComJurosDe(l.vencimento, l.valor);
        linhas_.append(l);
    }
    endResetModel();
}

void DocumentosReceberModelo::Limpa()
{
    beginResetModel();
    linhas_.clear();
    endResetModel();
}

void DocumentosReceberModelo::Alterna(int linha)
{
    // A row outside the list, such as -1 for no current row, is ignored.
    if (linha < 0 || linha >= linhas_.size())
        return;
    linhas_[linha].selecionado = !linhas_[linha].selecionado;
    // Only the cell is signalled; whoever shows TotalSelecionado has to read it again.
    emit dataChanged(index(linha, Liquidar), index(linha, Liquidar));
}

void DocumentosReceberModelo::MarcaTodos(bool marca)
{
    for (Linha& l : linhas_)
        l.selecionado = marca;
    // An empty list has no last row to signal: the range would end at row -1.
    if (!linhas_.isEmpty())
        emit dataChanged(index(0, Liquidar), index(static_cast<int>(linhas_.size()) - 1, Liquidar));
}

bool DocumentosReceberModelo::Selecionado(int linha) const
{
    return linha >= 0 && linha < linhas_.size() && linhas_[linha].selecionado;
}

double DocumentosReceberModelo::TotalSemJuros() const
{
    double total = 0;
    for (const Linha& l : linhas_)
        total += l.valor;
    return total;
}

double DocumentosReceberModelo::TotalComJuros() const
{
    double total = 0;
    for (const Linha& l : linhas_)
        total += l.valorComJuros;
    return total;
}

// Sums the values with interest, the same ones Selecionados hands out, so both agree on the amount
// to pay.
double DocumentosReceberModelo::TotalSelecionado() const
{
    double total = 0;
    for (const Linha& l : linhas_)
        if (l.selecionado)
            total += l.valorComJuros;
    return total;
}

// Builds new documents owned by the returned collection, which is empty, not null, when nothing is
// selected.
std::unique_ptr<TColDocuRec> DocumentosReceberModelo::Selecionados() const
{
    auto documentos = std::make_unique<TColDocuRec>();
    for (const Linha& l : linhas_) {
        if (!l.selecionado)
            continue;
        auto d = std::make_unique<TDocuRec>();
        d->SetDtVencimento(l.vencimento);
        d->SetTipoDocto(l.tipo);
        d->SetCodDocto(l.codigo);
        d->SetDtEmissao(l.emissao);
        // The interest becomes part of the document's value: 100.00 that grew to 102.50 leaves as
        // 102.50, and the original amount is not carried along. Applying interest to this
        // collection again would charge it twice.
        d->SetValorDocto(l.valorComJuros);
        documentos->Add(std::move(d));
    }
    return documentos;
}
