/*
 * Checks the length of each typed text against its field's limits and words the refusal from the
 * raw descriptor.
 */
#include "services/RegrasDadosComplementares.h"

namespace {

// Width of one field's stretch in the descriptor: the field at index 2 starts at character 50,
// with its minimum at offset 1 and its maximum at offset 3.
constexpr int kTamanhoCampo = 25;

} // namespace

std::optional<QString> VerificaDadosComplementares(const TCamposAdicionais& campos, const QStringList& valores)
{
    for (size_t i = 0; i < campos.Campos().size(); ++i) {
        const TCamposAdicionais::Campo& campo = campos.Campos()[i];
        if (campo.Tipo != u'N' && campo.Tipo != u'A')
            continue;
        // value() gives an empty text when the list is too short, so a missing entry counts as
        // length 0.
        const int tamanho = int(valores.value(int(i)).size());
        if (tamanho >= campo.Minimo && tamanho <= campo.Maximo)
            continue;
        // the limits as written ("04", not "4")
        const QString descricao = campos.Descritor().mid(int(i) * kTamanhoCampo, kTamanhoCampo);
        return QStringLiteral("O valor do campo ") + campo.Rotulo + QStringLiteral("tem que estar entre ")
               + descricao.mid(1, 2).trimmed() + QStringLiteral(" e ") + descricao.mid(3, 2).trimmed()
               + QStringLiteral("caracteres!");
    }
    return std::nullopt;
}
