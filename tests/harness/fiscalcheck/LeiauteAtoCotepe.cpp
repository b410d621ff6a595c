// The period sales file read on its own: the field count of each register is typed from
// the layout's line descriptions, never taken from the writer.
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>

namespace fiscalcheck {

namespace {

// Fields between the first and the last "|", the register code included.
const QHash<QString, int>& CamposPorRegistro()
{
    // The code counts as a field, so "|0001|0|" has 2 and "|9900|C405|1|" has 3. A register
    // missing from this table is reported as unknown.
    static const QHash<QString, int> t{
        {"0000", 15}, {"0001", 2},  {"0005", 10}, {"0100", 14}, {"0190", 3}, {"0200", 12}, {"0990", 2}, {"C001", 2},
        {"C350", 12}, {"C370", 7},  {"C390", 9},  {"C400", 5},  {"C405", 7}, {"C410", 3},  {"C420", 5}, {"C425", 7},
        {"C460", 10}, {"C470", 11}, {"C490", 8},  {"C495", 15}, {"C990", 2}, {"H001", 2},  {"H005", 3}, {"H010", 10},
        {"H990", 2},  {"9001", 2},  {"9900", 3},  {"9990", 2},  {"9999", 2}};
    return t;
}

double Numero(const QString& t)
{
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Entry i of linhas is line i + 1 of the file. A line that can't be split keeps an empty entry, so
// the checks must test for emptiness before reading the register.
struct Leitura {
    QList<QStringList> linhas; // fields, register first
    QList<Achado> achados;
};

// Splits the file into fields and reports faults of form. It goes on after a fault, so one bad
// line doesn't hide the findings of the rest.
Leitura Le(const QByteArray& arquivo)
{
    Leitura r;
    // A file that ends in LF leaves an empty last piece, which is no line and would upset the
    // count of 9999.
    QList<QByteArray> brutas = arquivo.split('\n');
    if (!brutas.isEmpty() && brutas.last().isEmpty())
        brutas.removeLast();
    // The EAD line is outside the counted lines, so it goes before the totals are taken. Its
    // absence is not reported here.
    if (!brutas.isEmpty() && brutas.last().startsWith("EAD"))
        brutas.removeLast();
    for (int i = 0; i < brutas.size(); ++i) {
        QByteArray b = brutas[i];
        if (!b.endsWith('\r'))
            r.achados << Achado{i + 1, {}, {}, 0, 0, QString::fromLatin1(b), QStringLiteral("linha termina em CR LF")};
        // Without a CR nothing is cut, or the closing "|" would be lost and the line reported a
        // second time.
        b.chop(b.endsWith('\r') ? 1 : 0);
        const QString texto = QString::fromLatin1(b);
        // Six is the shortest line possible: two bars around a four-character code.
        if (!texto.startsWith(QLatin1Char('|')) || !texto.endsWith(QLatin1Char('|')) || texto.size() < 6) {
            r.achados << Achado{i + 1, {}, {}, 0, 0, texto, QStringLiteral("linha entre \"|\"")};
            r.linhas << QStringList{};
            continue;
        }
        // The outer bars go first, since splitting with them would add an empty field at each end.
        // Empty fields inside are kept and count.
        const QStringList campos = texto.mid(1, texto.size() - 2).split(QLatin1Char('|'));
        const auto esperado = CamposPorRegistro().constFind(campos[0]);
        if (esperado == CamposPorRegistro().constEnd())
            r.achados << Achado{i + 1, campos[0], {}, 0, 0, texto, QStringLiteral("registro conhecido")};
        else if (campos.size() != *esperado)
            r.achados << Achado{i + 1,
                                campos[0],
                                {},
                                0,
                                0,
                                texto,
                                QStringLiteral("%1 campos, não %2").arg(*esperado).arg(campos.size())};
        // A line with an unknown register or a wrong field count is kept too. This is why the
        // later checks test the size before they index a field.
        r.linhas << campos;
    }
    return r;
}

// The comparison is of text, so the count must be written plainly: "05" is a finding when the real
// count is 5. The rule text takes the real count as its %1.
void Confere(QList<Achado>& achados, int linha, const QString& registro, const QString& achado, int real,
             const QString& regra)
{
    if (achado != QString::number(real))
        achados << Achado{linha, registro, {}, 0, 0, achado, regra.arg(real)};
}

// Keeps a running count per block, keyed by the first character of the register, and compares it
// when a closing line is reached.
void Totais(const QList<QStringList>& linhas, QList<Achado>& achados)
{
    QMap<QChar, int> porBloco;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].isEmpty())
            continue;
        const QString& reg = linhas[i][0];
        // Counted before the comparison, because a closing line includes itself in its total.
        ++porBloco[reg.at(0)];
        // Matches 0990, C990, H990 and 9990. Block 9 goes on after its closing line with the 9999,
        // hence the extra one: a 9001, three 9900, the 9990 and the 9999 make 6, though 5 have
        // been read at that point.
        if (reg.endsWith(QLatin1String("990")) && linhas[i].size() > 1)
            Confere(achados, i + 1, reg, linhas[i][1], porBloco[reg.at(0)] + (reg == u"9990" ? 1 : 0),
                    QStringLiteral("linhas do bloco: %1"));
        if (reg == u"9999" && linhas[i].size() > 1)
            Confere(achados, i + 1, reg, linhas[i][1], int(linhas.size()), QStringLiteral("linhas do arquivo: %1"));
    }
}

// Compares both ways: registers present but not listed, and listed counts that differ from the
// real ones. The 9900 lines count as a register too, so the table must list itself.
void Tabela(const QList<QStringList>& linhas, QList<Achado>& achados)
{
    QMap<QString, int> reais, listados;
    QMap<QString, int> linhaDe;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].isEmpty())
            continue;
        ++reais[linhas[i][0]];
        if (linhas[i][0] == u"9900" && linhas[i].size() == 3) {
            if (listados.contains(linhas[i][1]))
                achados << Achado{
                    i + 1, QStringLiteral("9900"), {}, 0, 0, linhas[i][1], QStringLiteral("um 9900 por registro")};
            // On a repeated register the later count and line replace the earlier, and the
            // comparison below uses those.
            listados[linhas[i][1]] = linhas[i][2].toInt();
            linhaDe[linhas[i][1]] = i + 1;
        }
    }
    for (auto r = reais.cbegin(); r != reais.cend(); ++r)
        if (!listados.contains(r.key()))
            achados << Achado{
                0, QStringLiteral("9900"), {}, 0, 0, r.key(), QStringLiteral("registro presente listado")};
    // value() gives 0 for a register that is absent, so listing it with 0 passes and listing it
    // with 2 is reported against a real count of 0.
    for (auto l = listados.cbegin(); l != listados.cend(); ++l)
        if (reais.value(l.key()) != l.value())
            achados << Achado{linhaDe[l.key()],
                              QStringLiteral("9900"),
                              {},
                              0,
                              0,
                              l.key() + QLatin1Char('=') + QString::number(l.value()),
                              QStringLiteral("contagem real %1").arg(reais.value(l.key()))};
}

void Compara(QList<Achado>& achados, int linha, const QString& registro, double achado, double devido,
             const QString& regra)
{
    // Amounts have two decimals, and sums of doubles carry tiny errors. Half a cent absorbs those,
    // while a real difference of 0.01 is still reported.
    if (std::abs(achado - devido) > 0.005)
        achados << Achado{linha, registro, {},
                          0,     0,        QStringLiteral("%1 contra %2").arg(achado, 0, 'f', 2).arg(devido, 0, 'f', 2),
                          regra};
}

// What a totaliser code holds: the products of an ICMS rate ("01T1700", 17,00), of the
// untaxed kinds (F1, I1, N1, rate 0) or of an ISS rate ("02S0500"); any other (Can-T,
// DT, AT...) holds no product.
enum class Totalizador { SemProdutos, Icms, Iss };

// The rate comes back through the reference: "01T1700" gives 1700 / 100 = 17 and Icms, "F1" gives
// 0 and Icms. Both patterns are anchored, so a code with extra characters falls to SemProdutos.
Totalizador TipoTotalizador(const QString& codigo, double& aliquota)
{
    static const QRegularExpression tributado(QStringLiteral("^\\d\\d([TS])(\\d{4})$"));
    static const QRegularExpression semTributo(QStringLiteral("^[FIN]\\d+$"));
    aliquota = 0;
    if (const QRegularExpressionMatch m = tributado.match(codigo); m.hasMatch()) {
        aliquota = m.captured(2).toDouble() / 100;
        return m.captured(1) == u"T" ? Totalizador::Icms : Totalizador::Iss;
    }
    return semTributo.match(codigo).hasMatch() ? Totalizador::Icms : Totalizador::SemProdutos;
}

// What a totaliser adds to the gross sale: every C420 but the surcharges (AT, AS), which the
// rates' totals already hold, and the non-fiscal operations (OPNF), which are no sale.
double ParteDaVendaBruta(const QString& codigo, double valor)
{
    // Codes such as DT and Can-T do count here with their value, although TipoTotalizador finds no
    // products under them.
    return codigo == u"OPNF" || codigo == u"AT" || codigo == u"AS" ? 0 : valor;
}

// One printer's day, from a C405 to the next C405 or the end of its registers: the
// totalisers add up to the day's gross sale, the products under a totaliser to it, and
// the ICMS summary by rate to the totalisers of the rate.
struct Dia {
    // Zero means no C405 is open, and FechaDia then compares nothing.
    int linha = 0;
    double bruta = 0;
    double totalizadores = 0;
    // The keys are doubles from two sources, 725 / 100 from a totaliser code and "7,25" from a
    // C490. Both give the double nearest to 7.25, so they meet on the same key.
    QMap<double, double> porAliquota, resumoPorAliquota;
    QMap<QString, int> cupons;
    QSet<QString> resumos; // C490 by tax situation, CFOP and rate
    // Zero means no totaliser is open. The C425 lines that follow add to produtos until the next
    // C420, C460 or the end of the day.
    int linhaTotalizador = 0;
    QString totalizador;
    double valorTotalizador = 0, produtos = 0;
};

// A totaliser of 100,00 needs C425 lines such as 60,00 and 40,00 under it; with none, the sum is 0
// and is reported. Clearing the line makes a second call harmless, as when a C460 closes the
// totaliser and the day's end calls again.
void FechaTotalizador(Dia& d, QList<Achado>& achados)
{
    double aliquota = 0;
    if (d.linhaTotalizador && TipoTotalizador(d.totalizador, aliquota) != Totalizador::SemProdutos)
        Compara(achados, d.linhaTotalizador, QStringLiteral("C420"), d.produtos, d.valorTotalizador,
                QStringLiteral("C425 sob o totalizador somam o totalizador"));
    d.linhaTotalizador = 0;
    d.produtos = 0;
}

void FechaDia(Dia& d, QList<Achado>& achados)
{
    // The last totaliser of a day has no later C420 to close it, and the reset at the end of this
    // method would discard its sum.
    FechaTotalizador(d, achados);
    if (!d.linha)
        return;
    Compara(achados, d.linha, QStringLiteral("C405"), d.totalizadores, d.bruta,
            QStringLiteral("C420 somam a venda bruta do C405"));
    // A rate with totalisers but no C490 reads as 0 and is reported unless its total is 0 too.
    for (auto a = d.porAliquota.cbegin(); a != d.porAliquota.cend(); ++a)
        Compara(achados, d.linha, QStringLiteral("C490"), d.resumoPorAliquota.value(a.key()), a.value(),
                QStringLiteral("C490 da alíquota %1 somam seus C420").arg(a.key(), 0, 'f', 2));
    // The other direction: a C490 whose rate has no totaliser must add up to 0. Rates found in
    // both maps were compared above and are skipped.
    for (auto a = d.resumoPorAliquota.cbegin(); a != d.resumoPorAliquota.cend(); ++a)
        if (!d.porAliquota.contains(a.key()))
            Compara(achados, d.linha, QStringLiteral("C490"), a.value(), 0,
                    QStringLiteral("C490 da alíquota %1 somam seus C420").arg(a.key(), 0, 'f', 2));
    // Clears coupons and summaries along with the sums, so the same coupon number may appear again
    // on another day.
    d = Dia{};
}

// Walks the lines once with the open day in d. The order of the registers matters: a C405 opens a
// day, and a C425 or C470 is judged by the register before it.
void Dias(const QList<QStringList>& linhas, QList<Achado>& achados)
{
    Dia d;
    QString anterior;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].isEmpty())
            continue;
        const QStringList& l = linhas[i];
        if (l[0] == u"C405" || l[0] == u"C495" || l[0] == u"C990") {
            // The old day must be closed before its fields are overwritten by the new C405.
            FechaDia(d, achados);
            if (l[0] == u"C405" && l.size() > 6) {
                d.linha = i + 1;
                d.bruta = Numero(l[6]);
            }
        } else if (l[0] == u"C420" && l.size() > 2) {
            FechaTotalizador(d, achados);
            d.linhaTotalizador = i + 1;
            d.totalizador = l[1];
            d.valorTotalizador = Numero(l[2]);
            d.totalizadores += ParteDaVendaBruta(l[1], d.valorTotalizador);
            double aliquota = 0;
            // ISS totals stay out of the rate map but still count in the gross sale. F1, I1 and N1
            // all add to rate 0.
            if (TipoTotalizador(l[1], aliquota) == Totalizador::Icms)
                d.porAliquota[aliquota] += d.valorTotalizador;
        } else if (l[0] == u"C425" && l.size() > 4) {
            if (anterior != u"C420" && anterior != u"C425")
                achados << Achado{i + 1, QStringLiteral("C425"), {}, 0, 0, {}, QStringLiteral("sob o seu C420")};
            d.produtos += Numero(l[4]);
        } else if (l[0] == u"C460" && l.size() > 5) {
            // The coupons come after the totalisers, so the last C420 of the day is settled here.
            FechaTotalizador(d, achados);
            if (d.cupons.contains(l[3]))
                achados << Achado{
                    i + 1, QStringLiteral("C460"), {}, 0, 0, l[3], QStringLiteral("cupom uma vez no dia")};
            d.cupons[l[3]] = i + 1;
        } else if (l[0] == u"C470" && l.size() > 5) {
            if (anterior != u"C460" && anterior != u"C470")
                achados << Achado{i + 1, QStringLiteral("C470"), {}, 0, 0, {}, QStringLiteral("depois do seu C460")};
        } else if (l[0] == u"C490" && l.size() > 4) {
            // One rate can have several C490, one for each tax situation and CFOP, and their
            // values add up before FechaDia compares them.
            d.resumoPorAliquota[Numero(l[3])] += Numero(l[4]);
            // Fields 1 to 3 joined by the separator, which can't occur inside a field, so two
            // different triples never give the same key.
            const QString chave = l.mid(1, 3).join(u'|');
            if (d.resumos.contains(chave))
                achados << Achado{i + 1,
                                  QStringLiteral("C490"),
                                  {},
                                  0,
                                  0,
                                  chave,
                                  QStringLiteral("uma linha por CST, CFOP e alíquota")};
            d.resumos.insert(chave);
        }
        anterior = l[0];
    }
    // Settles a day still open when the lines end without a C495 or C990; after one of those, no
    // day is open and nothing is compared.
    FechaDia(d, achados);
}

// Each unit a register names (0200 UNID_INV; C370, C425, C470, C495 and H010 UNID) is
// declared by a 0190, and a 0190 declares its unit once.
void Unidades(const QList<QStringList>& linhas, QList<Achado>& achados)
{
    // Positions count from the register at 0, as in the lists made by Le.
    static const QHash<QString, int> campoUnidade{{"0200", 5}, {"C370", 4}, {"C425", 3},
                                                  {"C470", 4}, {"C495", 5}, {"H010", 2}};
    // Declarations are gathered in a pass of their own, so a 0190 counts wherever it stands. Units
    // compare as exact text.
    QSet<QString> declaradas;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].size() < 2 || linhas[i][0] != u"0190")
            continue;
        if (declaradas.contains(linhas[i][1]))
            achados << Achado{
                i + 1, QStringLiteral("0190"), {}, 0, 0, linhas[i][1], QStringLiteral("uma 0190 por unidade")};
        declaradas.insert(linhas[i][1]);
    }
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].isEmpty())
            continue;
        const auto campo = campoUnidade.constFind(linhas[i][0]);
        // A line too short to have the field is skipped, since Le has already reported its field
        // count, and an empty unit asks for no declaration.
        if (campo != campoUnidade.constEnd() && *campo < linhas[i].size() && !linhas[i][*campo].isEmpty()
            && !declaradas.contains(linhas[i][*campo]))
            achados << Achado{
                i + 1, linhas[i][0], {}, 0, 0, linhas[i][*campo], QStringLiteral("unidade declarada num 0190")};
    }
}

} // namespace

// Reading comes first, as the other checks work on its lists. Findings come out grouped by check
// and not sorted by line.
QList<Achado> VerificaAtoCotepe(const QByteArray& arquivo)
{
    Leitura r = Le(arquivo);
    Totais(r.linhas, r.achados);
    Tabela(r.linhas, r.achados);
    Dias(r.linhas, r.achados);
    Unidades(r.linhas, r.achados);
    return r.achados;
}

} // namespace fiscalcheck
