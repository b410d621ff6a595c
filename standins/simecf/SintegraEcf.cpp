// The Sintegra file the printer makes of a month's Z reductions and the coupons they closed.
#include "standins/simecf/ArquivosEcf.h"

#include "standins/simecf/LayoutsEcf.h"

#include <QtCore/QHash>
#include <map>

namespace simecf {
namespace {

// Width of each record; Campo pads the shorter ones with blanks.
constexpr int kLargura = 126;

// Cuts or pads to exactly n characters: Campo("ABC", 5) is "ABC" and two blanks.
QString Campo(const QString& s, int n)
{
    return s.left(n).leftJustified(n);
}

QString Dia(const RegistroZ& z)
{
    return z.movimento.toString(QStringLiteral("yyyyMMdd"));
}

// One total of the day, under a rate such as "1800" or a code such as "CANC", with the amount in
// cents.
QString Registro60A(const RegistroZ& z, const QString& serie, const QString& codigo, qint64 valor)
{
    return Campo(QStringLiteral("60A") + Dia(z) + Campo(serie, 20) + Campo(codigo, 4) + Digitos(valor, 12), kLargura);
}

// A product's sales summed over a day (60D) or a month (60R); its tax code is the last one.
struct TotalProduto {
    qint64 quantidadeMil = 0, valor = 0, base = 0, icms = 0;
    QString situacao;

    void Soma(const ItemVendido& i)
    {
        quantidadeMil += i.quantidadeMil, valor += i.valor, base += i.Base(), icms += i.Icms();
        // Overwritten each time, so items must be added in journal order for the last code to win.
        situacao = i.situacao;
    }
};
using TotaisProduto = std::map<QString, TotalProduto>; // by product code, as the records are ordered

// The coupons each Z closed, by the Z's COO: the standing coupons the journal holds since the
// Z before it.
QHash<int, QList<const Documento*>> CuponsPorReducao(const Estado& e)
{
    // The pointers lead into e.documentos, which must not change while the result is in use.
    QHash<int, QList<const Documento*>> porReducao;
    QList<const Documento*> cupons;
    for (const Documento& d : e.documentos) {
        // A Z closes the group gathered so far, and an empty group is stored too. Coupons after
        // the last Z belong to no reduction yet and are left out.
        if (d.tipo == QLatin1String("RZ")) {
            porReducao.insert(d.coo, cupons);
            cupons.clear();
        } else if (!d.itens.isEmpty()) {
            cupons.append(&d);
        }
    }
    return porReducao;
}

QStringList Registros60(const Estado& e, const RegistroZ& z, const RegistroZ* anterior)
{
    const QString serie = e.identidade.serie;
    // Gross sales are the growth of the grand total: from 100000 to 135000 cents gives 35000. The
    // first reduction has nothing before it and counts from 0.
    const qint64 vendaBruta = z.grandeTotal - (anterior ? anterior->grandeTotal : 0);
    // The day's first COO is the one after the previous Z, or 1 when there was none.
    QStringList l{Campo(QStringLiteral("60M") + Dia(z) + Campo(serie, 20) + QStringLiteral("0012D")
                            + Digitos(anterior ? anterior->coo + 1 : 1, 6) + Digitos(z.coo, 6) + Digitos(z.crz, 6)
                            + Digitos(z.cro, 3) + Digitos(vendaBruta, 16) + Digitos(z.grandeTotal, 16),
                        kLargura)};
    // Rates and totals pair by index; a rate without sales gets no record.
    for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
        if (z.totais.aliquotas.at(k) > 0)
            l << Registro60A(z, serie, e.aliquotas.at(k).percentual, z.totais.aliquotas.at(k));
    const std::pair<const char*, qint64> outros[] = {{"F", z.totais.substituicao},
                                                     {"I", z.totais.isento},
                                                     {"N", z.totais.naoIncidencia},
                                                     {"CANC", z.totais.cancelamentos},
                                                     {"DESC", z.totais.descontos}};
    for (const auto& [codigo, valor] : outros)
        if (valor > 0)
            l << Registro60A(z, serie, QLatin1String(codigo), valor);
    return l;
}

// Two coupons with 2 and 3 units of one product give a single line with quantity 5000, in
// thousandths.
QStringList Registros60D(const RegistroZ& z, const QString& serie, const QList<const Documento*>& cupons)
{
    TotaisProduto porProduto;
    for (const Documento* c : cupons)
        for (const ItemVendido& i : c->itens)
            porProduto[i.codigo].Soma(i);
    QStringList l;
    for (const auto& [codigo, t] : porProduto)
        l << Campo(QStringLiteral("60D") + Dia(z) + Campo(serie, 20) + Campo(codigo, 14) + Digitos(t.quantidadeMil, 13)
                       + Digitos(t.valor, 16) + Digitos(t.base, 16) + Campo(t.situacao, 4) + Digitos(t.icms, 13),
                   kLargura);
    return l;
}

// Nothing is summed here: one line per item, tied to its coupon by COO and item number.
QStringList Registros60I(const RegistroZ& z, const QString& serie, const QList<const Documento*>& cupons)
{
    QStringList l;
    for (const Documento* c : cupons)
        for (const ItemVendido& i : c->itens)
            l << Campo(QStringLiteral("60I") + Dia(z) + Campo(serie, 20) + QStringLiteral("2D") + Digitos(c->coo, 6)
                           + Digitos(i.numero, 3) + Campo(i.codigo, 14) + Digitos(i.quantidadeMil, 13)
                           + Digitos(i.valor, 13) + Digitos(i.Base(), 12) + Campo(i.situacao, 4)
                           + Digitos(i.Icms(), 12),
                       kLargura);
    return l;
}

QStringList Registros60R(const QDate& inicio, const TotaisProduto& mes)
{
    QStringList l;
    for (const auto& [codigo, t] : mes)
        l << Campo(QStringLiteral("60R") + inicio.toString(QStringLiteral("MMyyyy")) + Campo(codigo, 14)
                       + Digitos(t.quantidadeMil, 13) + Digitos(t.valor, 16) + Digitos(t.base, 16)
                       + Campo(t.situacao, 4),
                   kLargura);
    return l;
}

} // namespace

QStringList Sintegra(const Estado& e, const DadosSintegra& d)
{
    const QDate inicio(d.ano, d.mes, 1);
    // Goes one month on and one day back, which suits every month length: 2024-02-01 leads to
    // 2024-02-29.
    const QDate fim = inicio.addMonths(1).addDays(-1);
    const QString periodo = inicio.toString(QStringLiteral("yyyyMMdd")) + fim.toString(QStringLiteral("yyyyMMdd"));
    QStringList l{Campo(QStringLiteral("10") + QString(28, u'0') + Campo(d.razaoSocial, 35) + Campo(d.cidade, 30)
                            + QStringLiteral("  ") + Campo(d.fax, 10) + periodo + QStringLiteral("331"),
                        kLargura),
                  Campo(QStringLiteral("11") + Campo(d.endereco, 34) + Campo(d.numero, 5) + Campo(d.complemento, 22)
                            + Campo(d.bairro, 15) + Campo(d.cep, 8) + Campo(d.contato, 28) + Campo(d.telefone, 12),
                        kLargura)};
    const QHash<int, QList<const Documento*>> cupons = CuponsPorReducao(e);
    const QString serie = e.identidade.serie;
    TotaisProduto mes;
    const RegistroZ* anterior = nullptr;
    // Marks where the type 60 records begin, so the two heading records stay out of their count.
    const qsizetype cabecalho = l.size();
    for (const RegistroZ& z : e.memoriaFiscal) {
        if (z.movimento >= inicio && z.movimento <= fim) {
            // A reduction without coupons in the journal yields an empty list and adds no 60D or
            // 60I lines.
            const QList<const Documento*> doDia = cupons.value(z.coo);
            l += Registros60(e, z, anterior);
            l += Registros60D(z, serie, doDia);
            l += Registros60I(z, serie, doDia);
            for (const Documento* c : doDia)
                for (const ItemVendido& i : c->itens)
                    mes[i.codigo].Soma(i);
        }
        // Set outside the month test, so the month's first reduction is measured against the last
        // one before that month.
        anterior = &z;
    }
    l += Registros60R(inicio, mes);
    const int tipo60 = int(l.size() - cabecalho);
    // The second count adds the 10 and 11 records and this one: 12 records of type 60 give 15. The
    // closing 1 stands in the last column, hence one column less of padding.
    l << Campo(QStringLiteral("90") + QString(28, u'0') + QStringLiteral("60") + Digitos(tipo60, 8)
                   + QStringLiteral("99") + Digitos(tipo60 + 3, 8),
               kLargura - 1)
             + u'1';
    return l;
}

} // namespace simecf
