/*
 * Answers the grid on top of the list's own answers: data() redraws floating-point values through
 * the mask and right-aligns them, headerData() swaps known field names for titles, and other roles
 * pass through unchanged.
 */
#include "services/PrecosGrade.h"

#include "closing/kit/CampoModelo.h"
#include "core/config/FuncoesNumeros.h"

namespace {

struct Titulo {
    const char* campo;
    const char* titulo;
};
const Titulo kTitulos[] = {{"CodTVenda", "Tip. Venda"}, {"Descricao", "Descrição"}, {"Preco", "Preço"}};

} // namespace

int TPrecosGrade::Coluna(const QString& campo) const
{
    return sourceModel() ? ColunaDoCampo(*sourceModel(), campo) : -1;
}

QVariant TPrecosGrade::data(const QModelIndex& indice, int papel) const
{
    if (papel == Qt::DisplayRole && !mascara_.isEmpty()) {
        // The type is taken from the edit value, not from the drawn one, so integers and texts
        // keep the list's own drawing even with a mask set.
        const QVariant valor = QIdentityProxyModel::data(indice, Qt::EditRole);
        if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
            return FormataMascaraBr(mascara_, valor.toDouble());
    }
    if (papel == Qt::TextAlignmentRole) {
        const QVariant valor = QIdentityProxyModel::data(indice, Qt::EditRole);
        if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QIdentityProxyModel::data(indice, papel);
}

QVariant TPrecosGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    const QVariant campo = QIdentityProxyModel::headerData(secao, orientacao, papel);
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return campo;
    for (const Titulo& t : kTitulos)
        if (campo.toString().compare(QLatin1String(t.campo), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(t.titulo);
    // A field with no entry in kTitulos keeps the header the list gives it.
    return campo;
}
