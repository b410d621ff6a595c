/*
 * Lets the operator cover an amount with a customer's open credits. Carrega builds the rows and
 * restores what the sale already uses, Alterna takes or releases one credit, and PreencheLista
 * writes the result back to the sale's list, from which a later Carrega can restore it. In each
 * row, disponivel is the value less what was used earlier and less what this sale uses.
 * CalculaTotais derives restante_ and troco_ from the rows, and the two must be read together,
 * since restante_ means change when troco_ is set.
 */
#include "closing/pagamentos/SelecaoCreditos.h"

#include "core/config/FuncoesNumeros.h"
#include "core/registros/classCredito.h"

#include <cstdlib>

SelecaoCreditos::SelecaoCreditos(qint64 total, qint64 restante, QObject* parent)
    : QAbstractTableModel(parent), total_(total), restante_(restante)
{
}

void SelecaoCreditos::Carrega(const TColCreditos* abertos, const TColCreditos* daVenda)
{
    beginResetModel();
    linhas_.clear();
    bool marcadas = false;
    // A null list of open credits gives an empty grid, and a null sale list gives rows with
    // nothing chosen.
    for (int i = 0; abertos && i < abertos->Count(); ++i) {
        const TCredito& c = *abertos->GetItem(i);
        Linha l{c.GetCodEmpresa(),
                c.GetTipoDocto(),
                c.GetDocumento(),
                c.GetTipoRegistro(),
                c.GetDataMov(),
                EmCentavos(c.GetValorMov()),
                EmCentavos(c.GetValorUtilizado()),
                0,
                std::nullopt};
        l.disponivel = l.valor - l.aproveitado;
        // The match is by company, document type and document. A credit of 10000 with 3000 used
        // earlier and 5000 used by this sale shows 2000 available.
        if (const TCredito* usado = daVenda ? daVenda->Localiza(l.empresa, l.tipoDocto, l.documento) : nullptr) {
            l.usado = EmCentavos(usado->GetValorUtilizar());
            l.disponivel -= *l.usado;
            marcadas = true;
        }
        linhas_.push_back(l);
    }
    endResetModel();
    // With nothing restored, the remaining amount given to the constructor stands and no signal is
    // sent.
    if (marcadas)
        CalculaTotais();
}

void SelecaoCreditos::Alterna(int i, const QString& gerarTroco, const std::function<bool()>& perguntaTroco)
{
    if (i < 0 || i >= int(linhas_.size()))
        return;
    Linha& l = linhas_[size_t(i)];
    // Releasing comes before the check for a covered sale, so a credit can be given back even when
    // nothing is left to cover.
    if (l.usado) {
        l.usado.reset();
        l.disponivel = l.valor - l.aproveitado;
    } else {
        // Nothing more is taken once the credits cover the sale, change included.
        if (restante_ == 0 || troco_)
            return;
        qint64 usar = l.disponivel;
        // A smaller credit is used whole and nothing is asked. With 4000 left and a credit of
        // 7000, "N" uses 4000 and leaves 3000 available; using all of it makes 3000 of change.
        if (l.disponivel >= restante_) {
            // The question is called only for "P", and only when the credit reaches what is left.
            const bool tudo = gerarTroco == QLatin1String("N")   ? false
                              : gerarTroco == QLatin1String("P") ? perguntaTroco()
                                                                 : true;
            usar = tudo ? l.disponivel : restante_;
        }
        l.usado = usar;
        l.disponivel -= usar;
    }
    emit dataChanged(index(i, 0), index(i, Colunas - 1));
    CalculaTotais();
}

qint64 SelecaoCreditos::Selecionado() const
{
    qint64 soma = 0;
    for (const Linha& l : linhas_)
        soma += l.usado.value_or(0);
    return soma;
}

void SelecaoCreditos::CalculaTotais()
{
    // Summed anew from the rows on each change. For a total of 10000 with 13000 chosen the
    // difference is -3000, kept as change of 3000.
    const qint64 diferenca = total_ - Selecionado();
    troco_ = diferenca < 0;
    restante_ = std::llabs(diferenca);
    emit TotaisMudaram();
}

void SelecaoCreditos::PreencheLista(TColCreditos& lista, const QString& codCliente, const QString& documentoBaixa) const
{
    // Emptied first, so with no credit chosen the sale ends up with none.
    lista.Limpa();
    for (const Linha& l : linhas_) {
        // Skips rows not chosen and also chosen ones that had nothing available, whose use is 0.
        if (l.usado.value_or(0) == 0)
            continue;
        auto c = std::make_unique<TCredito>();
        c->SetCodEmpresa(l.empresa);
        c->SetTipoDocto(l.tipoDocto);
        c->SetDocumento(l.documento);
        c->SetCodCliente(codCliente);
        c->SetTipoRegistro(l.tipoRegistro);
        c->SetTipoDoctoBaixa(QStringLiteral("56"));
        c->SetDocumentoBaixa(documentoBaixa);
        c->SetDataMov(l.dataMov);
        c->SetValorMov(l.valor / 100.0);
        // What was used before this sale; the part this sale takes goes separately into
        // ValorUtilizar, which Carrega reads back.
        c->SetValorUtilizado(l.aproveitado / 100.0);
        c->SetValorUtilizar(*l.usado / 100.0);
        lista.Add(std::move(c));
    }
}

int SelecaoCreditos::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(linhas_.size());
}

int SelecaoCreditos::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : Colunas;
}

QVariant SelecaoCreditos::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= int(linhas_.size()))
        return {};
    const Linha& l = linhas_[size_t(indice.row())];
    // Relies on the amount columns being the last ones of Coluna, from Valor onwards.
    if (papel == Qt::TextAlignmentRole)
        return indice.column() >= Valor ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (papel != Qt::DisplayRole && papel != Qt::EditRole)
        return {};
    // The amount columns leave the switch with their cents here and share the formatting below;
    // the text columns return at once.
    std::optional<qint64> valor;
    switch (indice.column()) {
    case Emp:
        return l.empresa;
    case TipoDocto:
        return l.tipoDocto;
    case Documento:
        return l.documento;
    case Valor:
        valor = l.valor;
        break;
    case Aproveitado:
        valor = l.aproveitado;
        break;
    case Disponivel:
        valor = l.disponivel;
        break;
    case Usado:
        valor = l.usado;
        break;
    default:
        return {};
    }
    // A credit not chosen shows a blank cell, whereas a chosen one with nothing to use shows 0,00.
    if (!valor)
        return papel == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (papel == Qt::EditRole)
        return *valor / 100.0;
    return FormataMascaraBr(QStringLiteral("#,##0.00"), *valor / 100.0);
}

QVariant SelecaoCreditos::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    // Same order as Coluna, which indexes it.
    static const char* const titulos[] = {
        "Emp", "Tipo Docto", "Documento", "Valor", "Valor Aproveitado", "Valor Disponível", "Valor Usado"};
    return secao >= 0 && secao < Colunas ? QString::fromUtf8(titulos[secao]) : QVariant();
}
