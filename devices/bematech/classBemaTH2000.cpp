// The thermal MFD printers: the item through the department function, and the cheque of
// the TH6000.
#include "devices/bematech/classBemaMP25.h"

#include "core/config/FuncoesNumeros.h"
#include "core/registros/classProduto.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/bematech/classBemaMP40.h"
#include "devices/kit/ItemAtual.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

TBemaTH2000::TBemaTH2000()
{
    SemAutenticacao = true;
}

bool TBemaTH2000::VendeItem()
{
    const TProduto* item = ItemParaVender(*this);
    if (!item)
        return false;
    // False leaves out the rule for long descriptions, because this model gets the description
    // whole through the item itself.
    const QString adicional = MontaDescricaoAdicional(*item, false);
    // Sent before the item, and its result is dropped: a refused extra description does not stop
    // the sale.
    if (!adicional.isEmpty())
        (void)Bemafi().AumentaDescricaoItem(B(adicional).constData());
    // A copy is taken because the price text is replaced below.
    TParametrosItemBematech p = MontaParametrosItem(*item);
    // The department function always takes the price with 3 decimals.
    p.preco = TextoEscaladoDriver(item->GetPreco(), 3);
    // The quantity and discount keep the texts built for the common sale; the unit is cut to 2
    // characters.
    const std::optional<int> codigo =
        Bemafi().VendeItemDepartamento(B(p.codigo).constData(), B(p.descricao).constData(), B(p.aliquota).constData(),
                                       B(p.preco).constData(), B(p.quantidade).constData(), "00",
                                       B(p.desconto).constData(), "01", B(item->GetUnidadeSaida().left(2)).constData());
    // ConcluiItem decides the result, so a lost reply is settled by the grand total and the item
    // is not sent again.
    return ConcluiItem(codigo, p.codigo);
}

TBemaTH6000::TBemaTH6000()
{
    SuportaCheque = true;
}

bool TBemaTH6000::ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem,
                                const QString& favorecido, const QString& cidade)
{
    // Differs from the TBemaMP40 cheque in its texts: the payee is padded with blanks to exactly
    // 45 characters, city and message are cut but not trimmed, and the amount is formatted by
    // TextoGeralBr.
    return TrataRetorno(Bemafi().ImprimeChequeMFD(
        B(BancoCheque(banco)).constData(), B(TextoGeralBr(valor)).constData(),
        B(favorecido.left(45).leftJustified(45, u' ')).constData(), B(cidade.left(27)).constData(),
        B(data.toString(QStringLiteral("dd/MM/yyyy"))).constData(), B(mensagem.left(120)).constData(), "0", "0"));
}
