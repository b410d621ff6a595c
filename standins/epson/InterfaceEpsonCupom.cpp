// The InterfaceEpson stand-in's fiscal coupon.
#include "standins/epson/InterfaceEpson.h"

#include "standins/epson/ChamadaEpson.h"

using epson::Chamada;
using epson::ExecutaNaPorta;
using epson::Numero;
using epson::Texto;
using simecf::Motivo;

namespace {

// "Ta".."Tp" and "Sa".."Sp" name the rate slots 01..16; "F", "I" and "N" the untaxed totals.
QString Tributo(const char* s)
{
    // The text is trimmed before matching, so a padded slot name is accepted, but the letters are
    // matched by case: "tc" or "TC" falls through to the refusal.
    const QString t = Texto(s).trimmed();
    // An untaxed total is returned with its letter doubled, so "F" becomes "FF".
    if (t == QLatin1String("F") || t == QLatin1String("I") || t == QLatin1String("N"))
        return t + t;
    // The second letter gives the slot, counted from 1 and padded to two digits: "Tc" is 'c' - 'a'
    // + 1 = 3, so "03". "Sc" also gives "03"; the T or S is checked and then dropped.
    if (t.size() == 2 && (t.at(0) == u'T' || t.at(0) == u'S') && t.at(1) >= u'a' && t.at(1) <= u'p')
        return QStringLiteral("%1").arg(t.at(1).unicode() - u'a' + 1, 2, 10, QLatin1Char('0'));
    // Nothing is returned after this call, so the function depends on Recusa never coming back.
    epson::Recusa(epson::kErroAliquota, QStringLiteral("tributo inválido: ") + t);
}

// Guards the calls that need an open sales coupon. Another kind of document in `cupom` is refused
// just like none at all, as an error of sequence. The reference points into the state itself, so
// what a caller writes through it stays there, and it must not be kept once the coupon is gone.
simecf::Cupom& ExigeCupom(simecf::Estado& e)
{
    if (!e.cupom || e.cupom->tipo != QLatin1String("cupom"))
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum cupom aberto"));
    return *e.cupom;
}

// Flags arrive from the C interface as int, so values other than 0 and 1 are refused here before a
// caller turns them into a bool.
void ExigeIndicador(int valor)
{
    if (valor != 0 && valor != 1)
        epson::Recusa(epson::kErroParametro, QStringLiteral("indicador inválido: %1").arg(valor));
}

} // namespace

// Only the trimmed CPF/CNPJ reaches the coupon. The name, the two lines and the reserved number go
// no further than the argument list.
EPSON_API EPSON_Fiscal_Abrir_Cupom(const char* cpfCnpj, const char* nome, const char* linha1, const char* linha2,
                                   int reservado)
{
    // The Numero temporaries live until the end of this whole expression, so the constData()
    // pointers in the list stay valid while ExecutaNaPorta runs. Storing the list for later use
    // would leave them dangling.
    return ExecutaNaPorta("EPSON_Fiscal_Abrir_Cupom", {cpfCnpj, nome, linha1, linha2, Numero(reservado).constData()},
                          [&](Chamada& c) { c.ecf.AbreCupom(Texto(cpfCnpj).trimmed()); });
}

EPSON_API EPSON_Fiscal_Vender_Item(const char* codigo, const char* descricao, const char* quantidade,
                                   int casasQuantidade, const char* unidade, const char* preco, int casasPreco,
                                   const char* tributo, int reservado)
{
    // The action checks the coupon first, then the decimal places, the description, the rate and
    // the amounts, and calls VendeItem last. A refusal on the way therefore leaves the coupon
    // without a half-filled item.
    return ExecutaNaPorta("EPSON_Fiscal_Vender_Item",
                          {codigo, descricao, quantidade, Numero(casasQuantidade).constData(), unidade, preco,
                           Numero(casasPreco).constData(), tributo, Numero(reservado).constData()},
                          [&](Chamada& c) {
                              ExigeCupom(c.estado);
                              // The quantity may have 0 to 3 places, because it is scaled up to
                              // thousandths below; the price takes only 2 or 3.
                              if (casasQuantidade < 0 || casasQuantidade > 3 || casasPreco < 2 || casasPreco > 3)
                                  epson::Recusa(epson::kErroParametro, QStringLiteral("casas decimais inválidas"));
                              const QString texto = Texto(descricao).trimmed();
                              // The length is measured after trimming, so a description made only
                              // of blanks counts as empty, and 233 characters is the longest
                              // accepted.
                              if (texto.isEmpty() || texto.size() > 233)
                                  epson::Recusa(epson::kErroParametro, QStringLiteral("descrição inválida"));
                              simecf::NovoItem i;
                              i.codigo = Texto(codigo).trimmed();
                              i.descricao = texto;
                              i.unidade = Texto(unidade).trimmed();
                              i.aliquota = Tributo(tributo);
                              // The digits come without a decimal point and are brought to
                              // thousandths by one factor of ten for each missing place. For
                              // example, 15 with one place (1.5) is multiplied twice and becomes
                              // 1500; with three places the number is kept as it is.
                              qint64 mil = epson::Digitos(quantidade);
                              for (int k = casasQuantidade; k < 3; ++k)
                                  mil *= 10;
                              i.quantidadeMil = mil;
                              // Unlike the quantity, the price is not rescaled: it keeps its own
                              // number of places, and `casas` must travel with it. 1234 means
                              // 12.34 with two places and 1.234 with three.
                              i.preco = epson::Digitos(preco);
                              i.casas = casasPreco;
                              if (i.quantidadeMil <= 0 || i.preco <= 0)
                                  epson::Recusa(epson::kErroParametro, QStringLiteral("quantidade ou preço inválido"));
                              c.ecf.VendeItem(i);
                          });
}

// A zero discount is taken and prints nothing: the caller sends one after every item.
EPSON_API EPSON_Fiscal_Desconto_Acrescimo_Item(const char* valor, int casas, int desconto, int percentual)
{
    return ExecutaNaPorta(
        "EPSON_Fiscal_Desconto_Acrescimo_Item",
        {valor, Numero(casas).constData(), Numero(desconto).constData(), Numero(percentual).constData()},
        [&](Chamada& c) {
            ExigeCupom(c.estado);
            ExigeIndicador(desconto);
            const qint64 v = epson::Centavos(valor, casas);
            // A percentage is refused whatever its value, and so is a surcharge above zero. A
            // surcharge of zero passes, as it changes nothing.
            if (percentual != 0 || (desconto == 0 && v > 0))
                epson::Recusa(epson::kErroParametro, QStringLiteral("só desconto em valor no item"));
            if (v > 0)
                c.ecf.DescontoUltimoItem(v);
        });
}

EPSON_API EPSON_Fiscal_Desconto_Acrescimo_Subtotal(const char* valor, int casas, int desconto, int percentual)
{
    return ExecutaNaPorta(
        "EPSON_Fiscal_Desconto_Acrescimo_Subtotal",
        {valor, Numero(casas).constData(), Numero(desconto).constData(), Numero(percentual).constData()},
        [&](Chamada& c) {
            ExigeCupom(c.estado);
            ExigeIndicador(desconto);
            ExigeIndicador(percentual);
            // The first argument is true for a surcharge, hence the inverted test on `desconto`;
            // the second is true for a percentage. The value goes through Centavos in both cases,
            // so a percentage is scaled like an amount.
            c.ecf.IniciaFechamento(desconto == 0, percentual == 1, epson::Centavos(valor, casas));
        });
}

// The first payment totals the coupon when no subtotal adjustment did.
EPSON_API EPSON_Fiscal_Pagamento(const char* forma, const char* valor, int casas, const char* texto1,
                                 const char* texto2)
{
    return ExecutaNaPorta("EPSON_Fiscal_Pagamento", {forma, valor, Numero(casas).constData(), texto1, texto2},
                          [&](Chamada& c) {
                              simecf::Cupom& cupom = ExigeCupom(c.estado);
                              // The form is looked up before the zero test, so a payment of no
                              // value still goes through that lookup.
                              const QString nome = epson::Forma(c.estado, forma);
                              const qint64 v = epson::Centavos(valor, casas);
                              // A card of no value is taken and registers nothing.
                              if (v == 0)
                                  return;
                              // The coupon still in its item phase is totalled with a zero
                              // adjustment: not a surcharge, not a percentage, value 0. This has
                              // to come before EfetuaPagamento; in another phase the totalling is
                              // not repeated.
                              if (cupom.fase == QLatin1String("itens"))
                                  c.ecf.IniciaFechamento(false, false, 0);
                              c.ecf.EfetuaPagamento(nome, v);
                          });
}

EPSON_API EPSON_Fiscal_Imprimir_Mensagem(const char* l1, const char* l2, const char* l3, const char* l4, const char* l5,
                                         const char* l6, const char* l7, const char* l8)
{
    // Nothing is printed here. The lines are kept in the open coupon until
    // EPSON_Fiscal_Fechar_Cupom hands them to TerminaFechamento, so this call must come before the
    // closing one.
    return ExecutaNaPorta("EPSON_Fiscal_Imprimir_Mensagem", {l1, l2, l3, l4, l5, l6, l7, l8}, [&](Chamada& c) {
        QStringList linhas;
        for (const char* l : {l1, l2, l3, l4, l5, l6, l7, l8})
            if (!Texto(l).trimmed().isEmpty())
                linhas << Texto(l).trimmed();
        // Blank lines have been dropped, so "A", "" and "B" give two lines. The assignment
        // replaces an earlier message, and eight blank lines clear it.
        ExigeCupom(c.estado).mensagem = linhas.join(QStringLiteral("\r\n"));
    });
}

EPSON_API EPSON_Fiscal_Fechar_Cupom(int cortar, int adicional)
{
    return ExecutaNaPorta("EPSON_Fiscal_Fechar_Cupom", {Numero(cortar).constData(), Numero(adicional).constData()},
                          [&](Chamada& c) {
                              ExigeIndicador(cortar);
                              ExigeIndicador(adicional);
                              // Both flags are only checked for range; the closing itself takes
                              // nothing but the message stored in the coupon.
                              c.ecf.TerminaFechamento(ExigeCupom(c.estado).mensagem);
                          });
}

EPSON_API EPSON_Fiscal_Cancelar_Item(const char* numero)
{
    return ExecutaNaPorta("EPSON_Fiscal_Cancelar_Item", {numero}, [&](Chamada& c) {
        ExigeCupom(c.estado);
        const qint64 n = epson::Digitos(numero);
        // Items are counted from 1, so zero is refused here; whether the item exists is left to
        // CancelaItem.
        if (n < 1)
            epson::Recusa(epson::kErroParametro, QStringLiteral("item inválido"));
        c.ecf.CancelaItem(int(n));
    });
}

EPSON_API EPSON_Fiscal_Cancelar_Cupom()
{
    // There is no ExigeCupom before this call, unlike the item calls: CancelaCupom alone decides
    // whether there is something to cancel.
    return ExecutaNaPorta("EPSON_Fiscal_Cancelar_Cupom", {}, [](Chamada& c) { c.ecf.CancelaCupom(); });
}
