/*
 * Words the notice for an undone card payment according to the kind of document it paid.
 * AvisoCartaoDesfeito switches on the kind and leaves settlements to AvisoLiquidacao; nothing is
 * kept between calls.
 */
#include "core/interfaces/CartaoDesfeito.h"

namespace {

// Starts in lower case because it is appended after a colon.
const QString kNaoCobrado = QStringLiteral("o cartão do cliente não foi cobrado.");

QString AvisoLiquidacao(const TDocumentoDoCartao& d)
{
    // The count picks the grammar: 1 gives "o documento continua em aberto", 3 gives "os
    // documentos continuam em aberto".
    const bool varios = d.documentos > 1;
    // The four texts go in through a single arg() call, so a "%1" inside the customer's name is
    // not taken for a placeholder.
    QString aviso = QStringLiteral("Ela pagava %1 (recibo COO %2), que não foi gravada: %3 e o cliente ainda %4 deve. "
                                   "Se o recibo e o comprovante do cartão foram impressos, eles não valem: ")
                        .arg(d.liquidacao, d.cupom,
                             varios ? QStringLiteral("os documentos continuam em aberto")
                                    : QStringLiteral("o documento continua em aberto"),
                             varios ? QStringLiteral("os") : QStringLiteral("o"))
                    + kNaoCobrado;
    if (!d.outrosMeios.isEmpty())
        aviso += QStringLiteral("\rDevolva ao cliente o que ele pagou nela de outra forma: %1.").arg(d.outrosMeios);
    return aviso;
}

} // namespace

QString AvisoCartaoDesfeito(const TDocumentoDoCartao& d)
{
    switch (d.tipo) {
    case TDocumentoDoCartao::Tipo::Desconhecido:
        return {};
    case TDocumentoDoCartao::Tipo::NaoImpresso:
        return QStringLiteral("Ela pagava o documento COO %1, que não chegou a ser impresso: nada foi cobrado do "
                              "cliente.")
            .arg(d.cupom);
    case TDocumentoDoCartao::Tipo::CupomAberto:
        return QStringLiteral("Ela pagava o cupom %1, que ficou aberto e será cancelado: nada foi cobrado do cliente.")
            .arg(d.cupom);
    case TDocumentoDoCartao::Tipo::CupomImpresso: {
        QString aviso = QStringLiteral("Ela pagava o cupom %1, que fica como foi impresso: cobre do cliente esse valor "
                                       "de outra forma. Se o comprovante do cartão foi impresso, ele não vale: ")
                            .arg(d.cupom)
                        + kNaoCobrado;
        // The extra line appears only when the closing filed a receivable, since someone must then
        // deal with it by hand.
        if (d.financeiro)
            aviso += QStringLiteral("\rO financeiro gerado para a administradora não foi cancelado: avise o setor "
                                    "financeiro.");
        return aviso;
    }
    case TDocumentoDoCartao::Tipo::Liquidacao:
        return AvisoLiquidacao(d);
    }
    // Reached only by a value outside the enumeration; leaving out a default case lets the
    // compiler warn about a new kind.
    return {};
}
