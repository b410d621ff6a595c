// The Convênio 57/95 file, typed from the tables of its layout: the records of each
// convention code, their order, the totals of record 90, and the sums the 60 records of a
// printer-day must agree on.
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <cmath>

namespace fiscalcheck {

namespace {

using T = Tipo;

// Txt, Dig and Dat shorten the tables below: start column from 1, then width. Fields of type Letra
// are written out in full because they also need their allowed letters.
Campo Txt(const char* nome, int inicio, int largura)
{
    return {QString::fromLatin1(nome), inicio, largura, T::Texto};
}
Campo Dig(const char* nome, int inicio, int largura)
{
    return {QString::fromLatin1(nome), inicio, largura, T::Digitos};
}
Campo Dat(const char* nome, int inicio)
{
    return {QString::fromLatin1(nome), inicio, 8, T::Data};
}

// Builds the tables for one convention code. All records are 126 columns wide and the fields must
// cover them without gap or overlap: a start plus its width is the next start. Fields begin at
// column 3, or at 4 where the code has three characters, as in 60M.
QList<Registro> Registros(int codigo)
{
    // Codes 2 and 3 have a CFOP of 4 digits and code 1 of 3; the neighbouring fields change width
    // to make room.
    const bool novo = codigo > 1;
    QList<Registro> r;
    r << Registro{QStringLiteral("10"),
                  126,
                  {Dig("cnpj", 3, 14),
                   Txt("ie", 17, 14),
                   Txt("razao", 31, 35),
                   Txt("municipio", 66, 30),
                   Txt("uf", 96, 2),
                   Dig("fax", 98, 10),
                   Dat("inicio", 108),
                   Dat("fim", 116),
                   {QStringLiteral("convenio"), 124, 1, T::Letra, QStringLiteral("123")},
                   {QStringLiteral("natureza"), 125, 1, T::Letra, QStringLiteral("123")},
                   {QStringLiteral("finalidade"), 126, 1, T::Letra, QStringLiteral("12345")}}};
    r << Registro{QStringLiteral("11"),
                  126,
                  {Txt("logradouro", 3, 34), Txt("numero", 37, 5), Txt("complemento", 42, 22), Txt("bairro", 64, 15),
                   Dig("cep", 79, 8), Txt("contato", 87, 28), Dig("telefone", 115, 12)}};
    // Shared by both forms of record 50. The new head (3 + 6 + 4 + 1 columns from 43) and the old
    // one (5 + 6 + 3) both end at column 56, so the values start at 57 in either.
    const QList<Campo> valores50{Dig("total", 57, 13),
                                 Dig("base", 70, 13),
                                 Dig("icms", 83, 13),
                                 Dig("isenta", 96, 13),
                                 Dig("outras", 109, 13),
                                 Txt("aliquota", 122, 4),
                                 {QStringLiteral("situacao"), 126, 1, T::Letra, QStringLiteral("NSEX2")}};
    r << Registro{
        QStringLiteral("50"), 126,
        QList<Campo>{Dig("cnpj", 3, 14), Txt("ie", 17, 14), Dat("data", 31), Txt("uf", 39, 2), Dig("modelo", 41, 2)}
            + (novo ? QList<Campo>{Txt("serie", 43, 3),
                                   Dig("numero", 46, 6),
                                   Dig("cfop", 52, 4),
                                   {QStringLiteral("emitente"), 56, 1, T::Letra, QStringLiteral("PT")}}
                    : QList<Campo>{Txt("serie", 43, 5), Dig("numero", 48, 6), Dig("cfop", 54, 3)})
            + valores50};
    // The extra CFOP digit is taken from the series, 3 columns instead of 4, so both forms meet
    // again at column 54.
    r << Registro{QStringLiteral("51"), 126,
                  QList<Campo>{Dig("cnpj", 3, 14), Txt("ie", 17, 14), Dat("data", 31), Txt("uf", 39, 2)}
                      + (novo ? QList<Campo>{Txt("serie", 41, 3), Dig("numero", 44, 6), Dig("cfop", 50, 4)}
                              : QList<Campo>{Txt("serie", 41, 4), Dig("numero", 45, 6), Dig("cfop", 51, 3)})
                      + QList<Campo>{Dig("total", 54, 13), Dig("ipi", 67, 13), Dig("isenta", 80, 13),
                                     Dig("outras", 93, 13), Txt("brancos", 106, 20), Txt("situacao", 126, 1)}};
    // Shifts what follows the CFOP one column left, and the blanks at the end grow by one to make
    // up for it: from 98 for 29 columns, or from 97 for 30, both ending at 126.
    const int d = novo ? 0 : -1; // the old record 53 has a 3-digit CFOP
    r << Registro{QStringLiteral("53"),
                  126,
                  {Dig("cnpj", 3, 14), Txt("ie", 17, 14), Dat("data", 31), Txt("uf", 39, 2), Dig("modelo", 41, 2),
                   Txt("serie", 43, 3), Dig("numero", 46, 6), Dig("cfop", 52, 4 + d), Txt("emitente", 56 + d, 1),
                   Dig("base", 57 + d, 13), Dig("icms", 70 + d, 13), Dig("despesas", 83 + d, 13),
                   Txt("situacao", 96 + d, 1), Txt("antecipacao", 97 + d, 1), Txt("brancos", 98 + d, 29 - d)}};
    // The new form gains a CST and loses columns in the series and the quantity. Both heads end at
    // column 62, before the value at 63.
    r << Registro{
        QStringLiteral("54"), 126,
        QList<Campo>{Dig("cnpj", 3, 14), Dig("modelo", 17, 2)}
            + (novo ? QList<Campo>{Txt("serie", 19, 3), Dig("numero", 22, 6), Dig("cfop", 28, 4), Txt("cst", 32, 3),
                                   Dig("item", 35, 3), Txt("produto", 38, 14), Dig("quantidade", 52, 11)}
                    : QList<Campo>{Txt("serie", 19, 5), Dig("numero", 24, 6), Dig("cfop", 30, 3), Dig("item", 33, 3),
                                   Txt("produto", 36, 14), Dig("quantidade", 50, 13)})
            + QList<Campo>{Dig("valor", 63, 12), Dig("desconto", 75, 12), Dig("base", 87, 12), Dig("basest", 99, 12),
                           Dig("ipi", 111, 12), Txt("aliquota", 123, 4)}};
    // The kinds of record 60 are separate layouts under three-character codes, because their
    // fields differ from column 12 or earlier. Record 90 later counts them together.
    r << Registro{QStringLiteral("60M"),
                  126,
                  {Dat("data", 4), Txt("serie", 12, 20), Dig("ordem", 32, 3), Txt("modelo", 35, 2),
                   Dig("cooinicial", 37, 6), Dig("coofinal", 43, 6), Dig("crz", 49, 6), Dig("cro", 55, 3),
                   Dig("vendabruta", 58, 16), Dig("totalgeral", 74, 16), Txt("brancos", 90, 37)}};
    r << Registro{
        QStringLiteral("60A"),
        126,
        {Dat("data", 4), Txt("serie", 12, 20), Txt("situacao", 32, 4), Dig("valor", 36, 12), Txt("brancos", 48, 79)}};
    r << Registro{QStringLiteral("60D"),
                  126,
                  {Dat("data", 4), Txt("serie", 12, 20), Txt("produto", 32, 14), Dig("quantidade", 46, 13),
                   Dig("valor", 59, 16), Dig("base", 75, 16), Txt("situacao", 91, 4), Dig("icms", 95, 13),
                   Txt("brancos", 108, 19)}};
    r << Registro{QStringLiteral("60I"),
                  126,
                  {Dat("data", 4), Txt("serie", 12, 20), Txt("modelo", 32, 2), Dig("coo", 34, 6), Dig("item", 40, 3),
                   Txt("produto", 43, 14), Dig("quantidade", 57, 13), Dig("valor", 70, 13), Dig("base", 83, 12),
                   Txt("situacao", 95, 4), Dig("icms", 99, 12), Txt("brancos", 111, 16)}};
    r << Registro{QStringLiteral("60R"),
                  126,
                  {Dig("mesano", 4, 6), Txt("produto", 10, 14), Dig("quantidade", 24, 13), Dig("valor", 37, 16),
                   Dig("base", 53, 16), Txt("situacao", 69, 4), Txt("brancos", 73, 54)}};
    r << Registro{QStringLiteral("61"),
                  126,
                  {Txt("brancos", 3, 28), Dat("data", 31), Dig("modelo", 39, 2), Txt("serie", 41, 3),
                   Txt("subserie", 44, 2), Dig("inicial", 46, 6), Dig("final", 52, 6), Dig("total", 58, 13),
                   Dig("base", 71, 13), Dig("icms", 84, 12), Dig("isenta", 96, 13), Dig("outras", 109, 13),
                   Txt("aliquota", 122, 4), Txt("branco", 126, 1)}};
    r << Registro{QStringLiteral("61R"),
                  126,
                  {Dig("mesano", 4, 6), Txt("produto", 10, 14), Dig("quantidade", 24, 13), Dig("valor", 37, 16),
                   Dig("base", 53, 16), Txt("aliquota", 69, 4), Txt("brancos", 73, 54)}};
    // Code 3 alone has the fixed zero at column 100 and a 5-digit reduction; codes 1 and 2 have a
    // 3-column CST there. Both tails fill columns 100 to 126.
    r << Registro{QStringLiteral("75"), 126,
                  QList<Campo>{Dat("inicio", 3), Dat("fim", 11), Txt("produto", 19, 14), Txt("ncm", 33, 8),
                               Txt("descricao", 41, 53), Txt("unidade", 94, 6)}
                      + (codigo == 3 ? QList<Campo>{{QStringLiteral("zero"), 100, 1, T::Letra, QStringLiteral("0")},
                                                    Dig("aliqipi", 101, 4),
                                                    Dig("aliqicms", 105, 4),
                                                    Dig("reducao", 109, 5),
                                                    Dig("basest", 114, 13)}
                                     : QList<Campo>{Txt("cst", 100, 3), Dig("aliqipi", 103, 4), Dig("aliqicms", 107, 4),
                                                    Dig("reducao", 111, 4), Dig("basest", 115, 12)})};
    // The 95 columns of totals hold nine entries of ten columns, with five left over.
    // RegrasConvenio expects eleven types, so they need two lines.
    r << Registro{QStringLiteral("90"),
                  126,
                  {Dig("cnpj", 3, 14),
                   Txt("ie", 17, 14),
                   Txt("totais", 31, 95),
                   {QStringLiteral("registros90"), 126, 1, T::Letra, QStringLiteral("2")}}};
    return r;
}

// Computes both check digits by modulo 11. For 12345678000195 the first weighted sum is 222,
// remainder 2, digit 11 - 2 = 9; the second is 237, remainder 6, digit 5.
bool CnpjValido(const QString& c)
{
    // Fourteen zeros would pass the arithmetic, as every sum is 0, and so are refused by hand.
    if (c.size() != 14 || c == QString(14, QLatin1Char('0')))
        return false;
    // The weights are aligned to the right: the first digit, over 12 positions, starts at the 5,
    // and the second, over 13, starts at the 6. The second sum includes the first check digit.
    const auto digito = [&](int n) {
        static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += c.at(i).digitValue() * pesos[13 - n + i];
        const int resto = soma % 11;
        return resto < 2 ? 0 : 11 - resto;
    };
    return digito(12) == c.at(12).digitValue() && digito(13) == c.at(13).digitValue();
}

// Amounts stay whole numbers of cents, so sums are exact. A field the record lacks, or one that
// isn't a number, gives 0.
qint64 Centavos(const LinhaLida& l, const char* campo)
{
    return l.Valor(QString::fromLatin1(campo)).toLongLong();
}

// The four daily kinds of record 60 share rank 6 because they alternate, a 60M followed by its
// details, day after day. A code outside the table gives -1.
int Ordem(const QString& registro)
{
    static const QHash<QString, int> ordem{
        {QStringLiteral("10"), 0},  {QStringLiteral("11"), 1},  {QStringLiteral("50"), 2},  {QStringLiteral("51"), 3},
        {QStringLiteral("53"), 4},  {QStringLiteral("54"), 5},  {QStringLiteral("60M"), 6}, {QStringLiteral("60A"), 6},
        {QStringLiteral("60D"), 6}, {QStringLiteral("60I"), 6}, {QStringLiteral("60R"), 7}, {QStringLiteral("61"), 8},
        {QStringLiteral("61R"), 9}, {QStringLiteral("75"), 10}, {QStringLiteral("90"), 11}};
    return ordem.value(registro, -1);
}

// Sums that may differ by one cent for every amount added into them.
void ConfereSoma(QList<Achado>& achados, const LinhaLida& l, const QString& regra, qint64 a, qint64 b, int parcelas)
{
    // With three 60A and five 60D the tolerance is 8 cents: a difference of 8 passes and 9 is
    // reported.
    if (std::llabs(a - b) > parcelas)
        Acha(achados, l, {}, regra, QStringLiteral("%1 <> %2").arg(a).arg(b));
}

// Makes one pass over the lines to check each and gather sums, then compares the sums per
// printer-day and for the month, and last checks record 90. The sums between 60A, 60D, 60I and
// 60R, and the growth of the general total, are checked only when calculado is set.
void RegrasConvenio(const QList<LinhaLida>& linhas, QList<Achado>& achados, bool calculado)
{
    if (linhas.isEmpty())
        return;
    // The period is read from the first line, which is taken to be the record 10.
    const LinhaLida& cab = linhas.first();
    const QDate inicio = QDate::fromString(cab.Valor(QStringLiteral("inicio")), QStringLiteral("yyyyMMdd"));
    const QDate fim = QDate::fromString(cab.Valor(QStringLiteral("fim")), QStringLiteral("yyyyMMdd"));
    QHash<QString, int> contagem;
    // Filled before the main pass, because the 75 records come after the 54 and 60 records that
    // name their products.
    QSet<QString> produtos75;
    for (const LinhaLida& l : linhas)
        if (l.registro == u"75")
            produtos75.insert(l.Valor(QStringLiteral("produto")).trimmed());

    int ordemAnterior = -1;
    const LinhaLida* m = nullptr; // the 60M the next 60A, 60D and 60I belong to
    // Sums in cents of the 60A, 60D and 60I of one printer-day, with the number of lines in each.
    // The pointer is null until a 60M is seen for the key.
    struct Dia {
        qint64 a = 0, d = 0, i = 0;
        int na = 0, nd = 0, ni = 0;
        const LinhaLida* linha = nullptr;
    };
    QMap<QString, Dia> dias;
    QHash<QString, qint64> ultimoTotal;
    qint64 soma60D = 0, soma60R = 0;
    int n60D = 0, n60R = 0;
    for (const LinhaLida& l : linhas) {
        // A line without a layout has no fields to check. It is not counted by kind but still
        // counts in the file's total for type 99.
        if (!l.leiaute)
            continue;
        ++contagem[l.registro];
        const int ordem = Ordem(l.registro);
        if (ordem < ordemAnterior)
            Acha(achados, l, {}, QStringLiteral("registro fora da ordem do leiaute"));
        // Keeps the highest rank seen, so a stray line doesn't lower the bar: after a 75, two
        // records 50 are both reported and the 90 that follows passes.
        ordemAnterior = std::max(ordem, ordemAnterior);
        const QString data = l.Valor(QStringLiteral("data"));
        // Applies to records with a field named data; the start and end dates of a 75 are not
        // compared with the period.
        if (!data.isEmpty()) {
            const QDate dt = QDate::fromString(data, QStringLiteral("yyyyMMdd"));
            // Both ends of the period are included. A date that can't be read becomes a null
            // QDate, which sorts before real dates and so is reported as well.
            if (dt < inicio || dt > fim)
                Acha(achados, l, QStringLiteral("data"), QStringLiteral("data fora do período"), data);
        }
        const QString produto = l.Valor(QStringLiteral("produto")).trimmed();
        // Both sides are trimmed, so the blanks that pad the product code don't matter.
        if (l.registro != u"75" && !produto.isEmpty() && !produtos75.contains(produto))
            Acha(achados, l, QStringLiteral("produto"), QStringLiteral("produto sem registro 75"), produto);
        if (l.registro == u"10" || l.registro == u"90")
            if (!CnpjValido(l.Valor(QStringLiteral("cnpj"))))
                Acha(achados, l, QStringLiteral("cnpj"), QStringLiteral("dígitos verificadores do CNPJ"),
                     l.Valor(QStringLiteral("cnpj")));
        if (l.registro == u"61"
            && l.Valor(QStringLiteral("inicial")).toLongLong() > l.Valor(QStringLiteral("final")).toLongLong())
            Acha(achados, l, QStringLiteral("inicial"), QStringLiteral("número inicial maior que o final"));
        // Date and serial identify a printer's day. The serial keeps its padding, which is
        // harmless because it has the same 20 columns in the records that are compared.
        const QString chave = data + QLatin1Char('|') + l.Valor(QStringLiteral("serie"));
        if (l.registro == u"60M") {
            // Points into the list passed in, which this function doesn't change, so it and the
            // pointers in Dia stay valid to the end.
            m = &l;
            Dia& dia = dias[chave];
            dia.linha = &l;
            const QString serie = l.Valor(QStringLiteral("serie"));
            const qint64 total = Centavos(l, "totalgeral");
            // An equal total passes, as on a day without sales. Totals are kept per serial, so two
            // printers don't disturb each other.
            if (calculado && ultimoTotal.contains(serie) && total < ultimoTotal.value(serie))
                Acha(achados, l, QStringLiteral("totalgeral"),
                     QStringLiteral("totalizador geral menor que o do dia anterior"));
            ultimoTotal[serie] = total;
        } else if (l.registro == u"60A" || l.registro == u"60D" || l.registro == u"60I") {
            // The last 60M read must be of the same day and printer; an earlier one further up
            // doesn't do, even if its key matches.
            if (!m || m->Valor(QStringLiteral("data")) + QLatin1Char('|') + m->Valor(QStringLiteral("serie")) != chave)
                Acha(achados, l, {}, QStringLiteral("registro sem o seu 60M antes dele"), chave);
            // Creates the entry even when the 60M is missing. Its line stays null and the loop
            // over the days skips it, as the missing 60M is reported already.
            Dia& dia = dias[chave];
            const qint64 valor = Centavos(l, "valor");
            if (l.registro == u"60A") {
                dia.a += valor; // the gross sale counts every 60A
                const QString situacao = l.Valor(QStringLiteral("situacao")).trimmed();
                // Discounts and cancellations are in the gross sale but not in the item sums, so a
                // second entry holds the rest. With a rate of 10000 cents and a DESC of 500, the
                // day has 10500 and its "|vendas" entry 10000. That entry never gets a line, so
                // the final loop passes over it.
                if (situacao != u"DESC" && situacao != u"CANC") {
                    dias[chave + QStringLiteral("|vendas")].a += valor;
                    ++dias[chave + QStringLiteral("|vendas")].na;
                }
            } else if (l.registro == u"60D") {
                dia.d += valor;
                ++dia.nd;
                // Kept across days, since the 60R has no date or serial and can be compared for
                // the whole period only.
                soma60D += valor;
                ++n60D;
            } else {
                dia.i += valor;
                ++dia.ni;
            }
        } else if (l.registro == u"60R") {
            soma60R += Centavos(l, "valor");
            ++n60R;
        }
    }
    for (auto it = dias.cbegin(); it != dias.cend(); ++it) {
        const Dia& dia = it.value();
        if (!dia.linha)
            continue;
        // No tolerance here, unlike the sums below: the gross sale must equal its 60A to the cent,
        // whether calculado is set or not.
        if (Centavos(*dia.linha, "vendabruta") != dia.a)
            Acha(achados, *dia.linha, QStringLiteral("vendabruta"),
                 QStringLiteral("venda bruta diferente da soma dos 60A"),
                 QStringLiteral("%1 <> %2").arg(Centavos(*dia.linha, "vendabruta")).arg(dia.a));
        if (calculado) {
            // value() gives an empty Dia when the day had no such 60A, so the 60D are then
            // compared with 0.
            const Dia vendas = dias.value(it.key() + QStringLiteral("|vendas"));
            ConfereSoma(achados, *dia.linha, QStringLiteral("soma dos 60A diferente da soma dos 60D"), vendas.a, dia.d,
                        vendas.na + dia.nd);
            ConfereSoma(achados, *dia.linha, QStringLiteral("soma dos 60D diferente da soma dos 60I"), dia.d, dia.i,
                        dia.nd + dia.ni);
        }
    }
    if (calculado)
        ConfereSoma(achados, cab, QStringLiteral("soma dos 60R diferente da soma dos 60D"), soma60R, soma60D,
                    n60R + n60D);

    // Record 90: two lines at the end with the count of every kind.
    const int n = int(linhas.size());
    // The size comes first because the line before the last is read next. The count catches a
    // third 90 elsewhere in the file.
    if (n < 2 || linhas[n - 1].registro != u"90" || linhas[n - 2].registro != u"90"
        || contagem.value(QStringLiteral("90")) != 2) {
        Acha(achados, linhas.last(), {}, QStringLiteral("o arquivo deve terminar com as duas linhas 90"));
        // Without both lines the totals can't be read in their places, and going on would add a
        // finding for each type.
        return;
    }
    // 70, 74 and 88 have no layout here but must be listed with 0. Type 60 takes in its five kinds
    // and 61 the 61R, while 99 counts all lines, the two 90 included.
    QHash<QString, qint64> esperado{
        {QStringLiteral("50"), contagem.value(QStringLiteral("50"))},
        {QStringLiteral("51"), contagem.value(QStringLiteral("51"))},
        {QStringLiteral("53"), contagem.value(QStringLiteral("53"))},
        {QStringLiteral("54"), contagem.value(QStringLiteral("54"))},
        {QStringLiteral("60"), contagem.value(QStringLiteral("60M")) + contagem.value(QStringLiteral("60A"))
                                   + contagem.value(QStringLiteral("60D")) + contagem.value(QStringLiteral("60I"))
                                   + contagem.value(QStringLiteral("60R"))},
        {QStringLiteral("61"), contagem.value(QStringLiteral("61")) + contagem.value(QStringLiteral("61R"))},
        {QStringLiteral("70"), 0},
        {QStringLiteral("74"), 0},
        {QStringLiteral("75"), contagem.value(QStringLiteral("75"))},
        {QStringLiteral("88"), 0},
        {QStringLiteral("99"), n}};
    // Shared by both lines, so a type may stand in either of them.
    QSet<QString> vistos;
    for (const LinhaLida* l : {&linhas[n - 2], &linhas[n - 1]}) {
        const QString totais = l->Valor(QStringLiteral("totais"));
        // Ten columns per entry, two of type and eight of count: "5000000012" is type 50 with 12
        // records. Reading stops at a blank, or when fewer than ten columns are left, as after the
        // ninth entry.
        for (int p = 0; p + 10 <= totais.size() && totais.at(p) != u' '; p += 10) {
            const QString tipo = totais.mid(p, 2);
            const QString valor = totais.mid(p + 2, 8);
            vistos.insert(tipo);
            // A type that isn't expected is reported with -1 as the count it should have.
            if (!esperado.contains(tipo) || valor.toLongLong() != esperado.value(tipo))
                Acha(achados, *l, QStringLiteral("totais"),
                     QStringLiteral("total do tipo %1 deveria ser %2").arg(tipo).arg(esperado.value(tipo, -1)), valor);
        }
    }
    // A type with no records must still be listed. QHash has no fixed order, so a test shouldn't
    // depend on the order of these findings.
    for (const QString& tipo : esperado.keys())
        if (!vistos.contains(tipo))
            Acha(achados, linhas.last(), QStringLiteral("totais"),
                 QStringLiteral("falta o total do tipo %1").arg(tipo));
}

} // namespace

Familia Convenio5795(int codigo, bool calculado)
{
    Familia f;
    f.nome = QStringLiteral("Convênio 57/95, código %1").arg(codigo);
    f.larguraCodigo = 2;
    f.cabecalho = QStringLiteral("10");
    f.registros = Registros(codigo);
    // The flag is captured by value, since the function outlives this call inside the returned
    // family.
    f.regras = [calculado](const QList<LinhaLida>& linhas, QList<Achado>& achados) {
        RegrasConvenio(linhas, achados, calculado);
    };
    return f;
}

} // namespace fiscalcheck
