// The layouts of the till's fiscal files, typed from the file rules' tables, and the rules
// that tie the records of one file together.
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <cmath>

namespace fiscalcheck {

namespace {

using T = Tipo;

// Header and trailer of the electronic files, the same for the three families.
Registro Cabecalho(const QString& codigo)
{
    // Columns count from 1 and the record code takes the first two, so the fields start at 3. They
    // join without gaps, and the length is where the last one ends: 45 + 50 - 1 = 94. Moving a
    // field means moving those after it and the length.
    return {codigo,
            94,
            {{QStringLiteral("cnpj"), 3, 14, T::Digitos},
             {QStringLiteral("ie"), 17, 14, T::Texto},
             {QStringLiteral("im"), 31, 14, T::Texto},
             {QStringLiteral("razao"), 45, 50, T::Texto}}};
}

Registro Trailer(const QString& codigo)
{
    // The length 36 (31 + 6 - 1) is also how MesmoEstabelecimento recognises a trailer, so the two
    // must change together and no detail layout of these families may take it.
    return {codigo,
            36,
            {{QStringLiteral("cnpj"), 3, 14, T::Digitos},
             {QStringLiteral("ie"), 17, 14, T::Texto},
             {QStringLiteral("total"), 31, 6, T::Digitos}}};
}

// Every line carries the header's CNPJ; the trailer repeats its state registration.
Regras MesmoEstabelecimento()
{
    return [](const QList<LinhaLida>& linhas, QList<Achado>& achados) {
        // first() and last() need at least one line.
        if (linhas.isEmpty())
            return;
        const LinhaLida& cab = linhas.first();
        for (const LinhaLida& l : linhas) {
            if (l.Valor(QStringLiteral("cnpj")) != cab.Valor(QStringLiteral("cnpj")))
                Acha(achados, l, QStringLiteral("cnpj"), QStringLiteral("CNPJ diferente do cabeçalho"),
                     l.Valor(QStringLiteral("cnpj")));
        }
        const LinhaLida& fim = linhas.last();
        // A file cut short may end in a detail line or in one with no layout. Of these layouts
        // only the trailer has 36 columns (the header has 94, the details 105, 103 and 155), so
        // the comparison runs only when the last line is a trailer.
        if (fim.leiaute && fim.leiaute->tamanho == 36
            && fim.Valor(QStringLiteral("ie")) != cab.Valor(QStringLiteral("ie")))
            Acha(achados, fim, QStringLiteral("ie"), QStringLiteral("inscrição estadual diferente do cabeçalho"));
    };
}

// Builds a family around its one detail record. The letter gives the outer codes, "P" making P1
// for the header and P9 for the trailer, so the detail passed in must carry the matching code, P2.
Familia Eletronica(const QString& nome, const QString& letra, Registro detalhe)
{
    Familia f;
    f.nome = nome;
    f.larguraCodigo = 2;
    f.cabecalho = letra + QLatin1Char('1');
    f.trailer = letra + QLatin1Char('9');
    // Must be the name of a field in Trailer().
    f.campoContagem = QStringLiteral("total");
    // Reads the code before the next line moves detalhe away; in the other order it would be read
    // from a moved-from object.
    f.detalhes = {detalhe.codigo};
    f.registros = {Cabecalho(f.cabecalho), std::move(detalhe), Trailer(f.trailer)};
    f.regras = MesmoEstabelecimento();
    return f;
}

// The three fields of R01 that every later record repeats.
QList<Campo> Identificacao()
{
    // Together they fill columns 4 to 44, 41 characters (20 + 1 + 20), right after the
    // three-character code. RegrasMovimento compares that block by position, so a new width here
    // has to be carried over there.
    return {{QStringLiteral("serie"), 4, 20, T::Texto},
            {QStringLiteral("mfadicional"), 24, 1, T::Texto},
            {QStringLiteral("modelo"), 25, 20, T::Texto}};
}

// Puts the shared fields before the record's own. The columns in campos still count from the start
// of the line, so they begin at 45, and tamanho is the length of the whole line.
Registro R(const QString& codigo, int tamanho, QList<Campo> campos)
{
    QList<Campo> todos = Identificacao();
    todos += campos;
    return {codigo, tamanho, todos};
}

// Amounts stay whole cents, so sums and comparisons need no rounding: "00000000001250" gives 1250.
// Text that is not a number, or is empty, gives 0 and enters the sums as zero.
qint64 Centavos(const QString& digitos)
{
    return digitos.toLongLong();
}

// Goes over the lines twice and then over the coupons. The first pass indexes R04 and R06 by COO,
// the second tests each record and adds items and payments to their coupon, and the last loop
// compares the sums. An item or payment may therefore come before its R04.
void RegrasMovimento(const QList<LinhaLida>& linhas, QList<Achado>& achados)
{
    // With no R01 on top there is nothing to hold the records against, so none of the rules below
    // runs.
    if (linhas.isEmpty() || linhas.first().registro != QLatin1String("R01"))
        return;
    const LinhaLida& r01 = linhas.first();
    // Joined from pieces because R01 has tipo and marca between mfadicional and modelo, which puts
    // modelo at column 52 instead of 25. mid counts from 0, so column 4 is mid(3). This is raw
    // text, so padding spaces count in the comparison.
    const QString id = r01.texto.mid(3, 20) + r01.texto.mid(23, 1) + r01.texto.mid(51, 20);

    // What is gathered for one COO, in cents. r04 points into linhas, which does not change while
    // the function runs.
    struct Cupom {
        const LinhaLida* r04 = nullptr;
        qint64 pagamentos = 0;
        qint64 itens = 0;
    };
    // Only an R04 in the first pass creates an entry, so r04 is set in each one. A second R04 with
    // the same COO replaces the first. The map is sorted, so the findings of the last loop come
    // out in COO order.
    QMap<QString, Cupom> cupons;
    // The printer's other documents by COO: an R07 with no CCF pays a non-fiscal document.
    QMap<QString, const LinhaLida*> outros;
    for (const LinhaLida& l : linhas) {
        // In a line of the wrong length the fields may be shifted or cut, so it takes no part in
        // either pass. A coupon whose only R04 is dropped here has its items reported as lacking
        // one.
        if (!l.leiaute || l.texto.size() != l.leiaute->tamanho)
            continue;
        if (l.registro == QLatin1String("R04"))
            cupons[l.Valor(QStringLiteral("coo"))].r04 = &l;
        else if (l.registro == QLatin1String("R06"))
            outros[l.Valor(QStringLiteral("coo"))] = &l;
    }

    for (const LinhaLida& l : linhas) {
        // R01 stays out because its columns 25 to 44 hold tipo and part of marca, and the next
        // comparison would fail on it.
        if (l.registro == QLatin1String("R01") || !l.leiaute || l.texto.size() != l.leiaute->tamanho)
            continue;
        // A mismatch is noted and the line still goes through the rules below.
        if (l.texto.mid(3, 41) != id)
            Acha(achados, l, QStringLiteral("serie/mfadicional/modelo"), QStringLiteral("não repete os campos do R01"),
                 l.texto.mid(3, 41));
        // The layout lists both S and N for issqn, so this rule is the narrower one. It can look
        // at the last character because issqn is column 101 of 101.
        if (l.registro == QLatin1String("R02") && !l.texto.endsWith(QLatin1Char('S')))
            Acha(achados, l, QStringLiteral("issqn"), QStringLiteral("R02 deve terminar em \"S\""));
        if (l.registro == QLatin1String("R04")) {
            const qint64 sub = Centavos(l.Valor(QStringLiteral("subtotal")));
            const qint64 liquido = Centavos(l.Valor(QStringLiteral("totalliquido")));
            // A subtotal of 1000, a discount of 100 and a surcharge of 50 must leave a
            // totalliquido of 950.
            const qint64 calculado =
                sub - Centavos(l.Valor(QStringLiteral("desconto"))) + Centavos(l.Valor(QStringLiteral("acrescimo")));
            if (calculado != liquido)
                Acha(achados, l, QStringLiteral("totalliquido"),
                     QStringLiteral("subtotal - desconto + acréscimo = %1").arg(calculado),
                     l.Valor(QStringLiteral("totalliquido")));
        }
        // Some printers leave a coupon's CCF at zero: a COO with an R04 is a coupon's.
        if (l.registro == QLatin1String("R07") && Centavos(l.Valor(QStringLiteral("ccf"))) == 0
            && !cupons.contains(l.Valor(QStringLiteral("coo")))) {
            const QString coo = l.Valor(QStringLiteral("coo"));
            // value() gives null for a COO with no R06. When there is one, payment and document
            // must carry the same GNF.
            const LinhaLida* documento = outros.value(coo);
            if (!documento)
                Acha(achados, l, QStringLiteral("coo"), QStringLiteral("COO sem R04 nem R06"), coo);
            else if (documento->Valor(QStringLiteral("gnf")) != l.Valor(QStringLiteral("gnf")))
                Acha(achados, l, QStringLiteral("gnf"),
                     QStringLiteral("GNF diferente do R06 do COO (%1)").arg(documento->Valor(QStringLiteral("gnf"))),
                     l.Valor(QStringLiteral("gnf")));
            // Needed even when everything matched: the block below would report this line as a COO
            // without an R04.
            continue;
        }
        if (l.registro == QLatin1String("R05") || l.registro == QLatin1String("R07")) {
            const QString coo = l.Valor(QStringLiteral("coo"));
            // find is used because operator[] would add an entry with a null r04, which the last
            // loop would then dereference.
            auto c = cupons.find(coo);
            if (c == cupons.end() || !c->r04) {
                Acha(achados, l, QStringLiteral("coo"), QStringLiteral("COO sem R04"), coo);
                continue;
            }
            // Two sums, because payments are held against totalliquido and items against subtotal.
            // Only items marked N count.
            if (l.registro == QLatin1String("R07"))
                c->pagamentos += Centavos(l.Valor(QStringLiteral("valor")));
            else if (l.Valor(QStringLiteral("cancelado")) == QLatin1String("N"))
                c->itens += Centavos(l.Valor(QStringLiteral("totalitem")));
        }
    }
    // The sums are complete only after the whole second pass. With items of 600 and 400, a
    // discount of 100, a surcharge of 50 and payments of 500 and 450, the items must give the
    // subtotal, 1000, and the payments the net total, 950.
    for (auto c = cupons.cbegin(); c != cupons.cend(); ++c) {
        const LinhaLida& r04 = *c->r04;
        const qint64 liquido = Centavos(r04.Valor(QStringLiteral("totalliquido")));
        // A coupon cancelled before it was paid has no means of payment at all.
        const bool nuncaPago = r04.Valor(QStringLiteral("cancelado")) == QLatin1String("S") && c->pagamentos == 0;
        // The exemption needs both the S and a zero sum: a cancelled coupon with a net total of
        // 950 and payments of 300 is still reported.
        if (c->pagamentos != liquido && !nuncaPago)
            Acha(achados, r04, QStringLiteral("totalliquido"),
                 QStringLiteral("a soma dos R07 do COO é %1").arg(c->pagamentos),
                 r04.Valor(QStringLiteral("totalliquido")));
        const qint64 subtotal = Centavos(r04.Valor(QStringLiteral("subtotal")));
        // The items are compared with the total before discount and surcharge, and only for a
        // coupon marked N.
        if (r04.Valor(QStringLiteral("cancelado")) == QLatin1String("N") && c->itens != subtotal)
            Acha(achados, r04, QStringLiteral("subtotal"),
                 QStringLiteral("a soma dos R05 não cancelados do COO é %1").arg(c->itens),
                 r04.Valor(QStringLiteral("subtotal")));
    }
}

} // namespace

const Familia& Mercadorias()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the other families work the same way. codigo has 13 columns and branco fills the
    // 14th, so descricao starts at 31 as it does in E2.
    static const Familia f = Eletronica(QStringLiteral("mercadorias e serviços"), QStringLiteral("P"),
                                        {QStringLiteral("P2"),
                                         105,
                                         {{QStringLiteral("cnpj"), 3, 14, T::Digitos},
                                          {QStringLiteral("codigo"), 17, 13, T::Texto},
                                          {QStringLiteral("branco"), 30, 1, T::Letra, QStringLiteral(" ")},
                                          {QStringLiteral("descricao"), 31, 50, T::Texto},
                                          {QStringLiteral("unidade"), 81, 6, T::Texto},
                                          {QStringLiteral("iat"), 87, 1, T::Letra, QStringLiteral("AT")},
                                          {QStringLiteral("ippt"), 88, 1, T::Letra, QStringLiteral("PT")},
                                          {QStringLiteral("situacao"), 89, 1, T::Letra, QStringLiteral("SFTIN")},
                                          {QStringLiteral("aliquota"), 90, 4, T::Digitos},
                                          {QStringLiteral("valor"), 94, 12, T::Digitos}}});
    return f;
}

const Familia& Estoque()
{
    // data is typed DataDMA here, while the date fields of the DAV and ECF families are Data.
    // codigo takes all 14 columns up to 30, with no blank after it.
    static const Familia f = Eletronica(QStringLiteral("estoque"), QStringLiteral("E"),
                                        {QStringLiteral("E2"),
                                         103,
                                         {{QStringLiteral("cnpj"), 3, 14, T::Digitos},
                                          {QStringLiteral("codigo"), 17, 14, T::Texto},
                                          {QStringLiteral("descricao"), 31, 50, T::Texto},
                                          {QStringLiteral("unidade"), 81, 6, T::Texto},
                                          {QStringLiteral("quantidade"), 87, 9, T::Digitos},
                                          {QStringLiteral("data"), 96, 8, T::DataDMA}}});
    return f;
}

const Familia& DavEmitidos()
{
    // Columns 17 to 84 repeat serie to modelo in the order and widths of R01, 13 columns further
    // on. total is the detail's own field of 8 digits, separate from the trailer's total of 6 that
    // campoContagem names.
    static const Familia f = Eletronica(QStringLiteral("DAV emitidos"), QStringLiteral("D"),
                                        {QStringLiteral("D2"),
                                         155,
                                         {{QStringLiteral("cnpj"), 3, 14, T::Digitos},
                                          {QStringLiteral("serie"), 17, 20, T::Texto},
                                          {QStringLiteral("mfadicional"), 37, 1, T::Texto},
                                          {QStringLiteral("tipo"), 38, 7, T::Texto},
                                          {QStringLiteral("marca"), 45, 20, T::Texto},
                                          {QStringLiteral("modelo"), 65, 20, T::Texto},
                                          {QStringLiteral("coo"), 85, 6, T::Digitos},
                                          {QStringLiteral("numero"), 91, 13, T::Texto},
                                          {QStringLiteral("data"), 104, 8, T::Data},
                                          {QStringLiteral("titulo"), 112, 30, T::Texto},
                                          {QStringLiteral("total"), 142, 8, T::Digitos},
                                          {QStringLiteral("ccf"), 150, 6, T::Digitos}}});
    return f;
}

const Familia& MovimentoEcf()
{
    // Eletronica does not fit this family, which has three-character codes and no trailer record,
    // so a lambda called on the spot fills it in. trailer, campoContagem and detalhes stay as
    // Familia leaves them.
    static const Familia f = [] {
        Familia m;
        m.nome = QStringLiteral("movimento por ECF");
        m.larguraCodigo = 3;
        m.cabecalho = QStringLiteral("R01");
        // Serves cancelado in R04 and R05 and estorno in R07. RegrasMovimento tests for S and for
        // N separately, so a P meets neither test.
        const QString sn = QStringLiteral("SNP");
        // R01 is written out in full because its modelo is not next to mfadicional; the others go
        // through R(). Each length is the end of the last field, as in R04: 178 + 14 - 1 = 191.
        // Mind the order when copying columns: R04 has ccf before coo, R05 and R07 the reverse.
        m.registros = {
            {QStringLiteral("R01"),
             310,
             {{QStringLiteral("serie"), 4, 20, T::Texto},       {QStringLiteral("mfadicional"), 24, 1, T::Texto},
              {QStringLiteral("tipo"), 25, 7, T::Texto},        {QStringLiteral("marca"), 32, 20, T::Texto},
              {QStringLiteral("modelo"), 52, 20, T::Texto},     {QStringLiteral("versaosb"), 72, 10, T::Texto},
              {QStringLiteral("datasb"), 82, 8, T::Data},       {QStringLiteral("horasb"), 90, 6, T::Hora},
              {QStringLiteral("sequencia"), 96, 3, T::Digitos}, {QStringLiteral("cnpj"), 99, 14, T::Digitos},
              {QStringLiteral("ie"), 113, 14, T::Digitos},      {QStringLiteral("cnpjsh"), 127, 14, T::Digitos},
              {QStringLiteral("iesh"), 141, 14, T::Digitos},    {QStringLiteral("imsh"), 155, 14, T::Digitos},
              {QStringLiteral("razaosh"), 169, 40, T::Texto},   {QStringLiteral("aplicativo"), 209, 40, T::Texto},
              {QStringLiteral("versao"), 249, 10, T::Texto},    {QStringLiteral("md5"), 259, 32, T::Texto},
              {QStringLiteral("inicio"), 291, 8, T::Data},      {QStringLiteral("fim"), 299, 8, T::Data},
              {QStringLiteral("leiaute"), 307, 4, T::Texto}}},
            R(QStringLiteral("R02"), 101,
              {{QStringLiteral("ordem"), 45, 2, T::Digitos},
               {QStringLiteral("crz"), 47, 6, T::Digitos},
               {QStringLiteral("coo"), 53, 6, T::Digitos},
               {QStringLiteral("cro"), 59, 6, T::Digitos},
               {QStringLiteral("movimento"), 65, 8, T::Data},
               {QStringLiteral("emissao"), 73, 8, T::Data},
               {QStringLiteral("hora"), 81, 6, T::Hora},
               {QStringLiteral("vendabruta"), 87, 14, T::Digitos},
               {QStringLiteral("issqn"), 101, 1, T::Letra, QStringLiteral("SN")}}),
            R(QStringLiteral("R03"), 72,
              {{QStringLiteral("ordem"), 45, 2, T::Digitos},
               {QStringLiteral("crz"), 47, 6, T::Digitos},
               {QStringLiteral("totalizador"), 53, 7, T::Texto},
               {QStringLiteral("valor"), 60, 13, T::Digitos}}),
            R(QStringLiteral("R04"), 191,
              {{QStringLiteral("ordem"), 45, 2, T::Digitos},
               {QStringLiteral("ccf"), 47, 6, T::Digitos},
               {QStringLiteral("coo"), 53, 6, T::Digitos},
               {QStringLiteral("movimento"), 59, 8, T::Data},
               {QStringLiteral("subtotal"), 67, 14, T::Digitos},
               {QStringLiteral("desconto"), 81, 13, T::Digitos},
               {QStringLiteral("tipodesconto"), 94, 1, T::Letra, QStringLiteral("VP")},
               {QStringLiteral("acrescimo"), 95, 13, T::Digitos},
               {QStringLiteral("tipoacrescimo"), 108, 1, T::Letra, QStringLiteral("VP")},
               {QStringLiteral("totalliquido"), 109, 14, T::Digitos},
               {QStringLiteral("cancelado"), 123, 1, T::Letra, sn},
               {QStringLiteral("acrescimocancelado"), 124, 13, T::Digitos},
               {QStringLiteral("ordemaplicacao"), 137, 1, T::Letra, QStringLiteral("AD")},
               {QStringLiteral("nome"), 138, 40, T::Texto},
               {QStringLiteral("cpfcnpj"), 178, 14, T::Texto}}),
            R(QStringLiteral("R05"), 268,
              {{QStringLiteral("ordem"), 45, 2, T::Digitos},
               {QStringLiteral("coo"), 47, 6, T::Digitos},
               {QStringLiteral("ccf"), 53, 6, T::Digitos},
               {QStringLiteral("item"), 59, 3, T::Digitos},
               {QStringLiteral("codigo"), 62, 14, T::Texto},
               {QStringLiteral("descricao"), 76, 100, T::Texto},
               {QStringLiteral("quantidade"), 176, 7, T::Digitos},
               {QStringLiteral("unidade"), 183, 3, T::Texto},
               {QStringLiteral("unitario"), 186, 8, T::Digitos},
               {QStringLiteral("desconto"), 194, 8, T::Digitos},
               {QStringLiteral("acrescimo"), 202, 8, T::Digitos},
               {QStringLiteral("totalitem"), 210, 14, T::Digitos},
               {QStringLiteral("totalizador"), 224, 7, T::Texto},
               {QStringLiteral("cancelado"), 231, 1, T::Letra, sn},
               {QStringLiteral("qtdcancelada"), 232, 7, T::Digitos},
               {QStringLiteral("valorcancelado"), 239, 13, T::Digitos},
               {QStringLiteral("acrescimocancelado"), 252, 13, T::Digitos},
               {QStringLiteral("iat"), 265, 1, T::Letra, QStringLiteral("AT")},
               {QStringLiteral("ippt"), 266, 1, T::Letra, QStringLiteral("PT")},
               {QStringLiteral("casasquantidade"), 267, 1, T::Digitos},
               {QStringLiteral("casasvalor"), 268, 1, T::Digitos}}),
            R(QStringLiteral("R06"), 84,
              {{QStringLiteral("ordem"), 45, 2, T::Digitos},
               {QStringLiteral("coo"), 47, 6, T::Digitos},
               {QStringLiteral("gnf"), 53, 6, T::Digitos},
               {QStringLiteral("grg"), 59, 6, T::Digitos},
               {QStringLiteral("cdc"), 65, 4, T::Digitos},
               {QStringLiteral("denominacao"), 69, 2, T::Texto},
               {QStringLiteral("data"), 71, 8, T::Data},
               {QStringLiteral("hora"), 79, 6, T::Hora}}),
            R(QStringLiteral("R07"), 106,
              {{QStringLiteral("ordem"), 45, 2, T::Digitos},
               {QStringLiteral("coo"), 47, 6, T::Digitos},
               {QStringLiteral("ccf"), 53, 6, T::Digitos},
               {QStringLiteral("gnf"), 59, 6, T::Digitos},
               {QStringLiteral("meio"), 65, 15, T::Texto},
               {QStringLiteral("valor"), 80, 13, T::Digitos},
               {QStringLiteral("estorno"), 93, 1, T::Letra, sn},
               {QStringLiteral("valorestornado"), 94, 13, T::Digitos}}),
        };
        // The rules find fields by the names typed above, as plain text, so a renamed field must
        // be renamed there too; the compiler will not notice.
        m.regras = RegrasMovimento;
        return m;
    }();
    return f;
}

} // namespace fiscalcheck
