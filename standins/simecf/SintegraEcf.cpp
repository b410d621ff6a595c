// The Sintegra file the printer makes of a month's Z reductions.
#include "standins/simecf/ArquivosEcf.h"

#include "standins/simecf/LayoutsEcf.h"

namespace simecf {
namespace {

constexpr int kLargura = 126;

QString Campo(const QString& s, int n)
{
    return s.left(n).leftJustified(n);
}

QString Registro60A(const RegistroZ& z, const QString& serie, const QString& codigo, qint64 valor)
{
    return Campo(QStringLiteral("60A") + z.movimento.toString(QStringLiteral("yyyyMMdd")) + Campo(serie, 20)
                     + Campo(codigo, 4) + Digitos(valor, 12),
                 kLargura);
}

QStringList Registros60(const Estado& e, const RegistroZ& z, const RegistroZ* anterior)
{
    const QString serie = e.identidade.serie;
    const qint64 vendaBruta = z.grandeTotal - (anterior ? anterior->grandeTotal : 0);
    QStringList l{Campo(QStringLiteral("60M") + z.movimento.toString(QStringLiteral("yyyyMMdd")) + Campo(serie, 20)
                            + QStringLiteral("0012D") + Digitos(anterior ? anterior->coo + 1 : 1, 6) + Digitos(z.coo, 6)
                            + Digitos(z.crz, 6) + Digitos(z.cro, 3) + Digitos(vendaBruta, 16)
                            + Digitos(z.grandeTotal, 16),
                        kLargura)};
    for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
        if (z.totais.aliquotas.at(k) > 0)
            l << Registro60A(z, serie, e.aliquotas.at(k).percentual, z.totais.aliquotas.at(k));
    const std::pair<const char*, qint64> outros[] = {{"F", z.totais.substituicao},   {"I", z.totais.isento},
                                                     {"N", z.totais.naoIncidencia},  {"CANC", z.totais.cancelamentos},
                                                     {"DESC", z.totais.descontos}};
    for (const auto& [codigo, valor] : outros)
        if (valor > 0)
            l << Registro60A(z, serie, QLatin1String(codigo), valor);
    return l;
}

} // namespace

QStringList Sintegra(const Estado& e, const DadosSintegra& d)
{
    const QDate inicio(d.ano, d.mes, 1);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    const QString periodo = inicio.toString(QStringLiteral("yyyyMMdd")) + fim.toString(QStringLiteral("yyyyMMdd"));
    QStringList l{Campo(QStringLiteral("10") + QString(28, u'0') + Campo(d.razaoSocial, 35) + Campo(d.cidade, 30)
                            + QStringLiteral("  ") + Campo(d.fax, 10) + periodo + QStringLiteral("331"),
                        kLargura),
                  Campo(QStringLiteral("11") + Campo(d.endereco, 34) + Campo(d.numero, 5) + Campo(d.complemento, 22)
                            + Campo(d.bairro, 15) + Campo(d.cep, 8) + Campo(d.contato, 28) + Campo(d.telefone, 12),
                        kLargura)};
    const RegistroZ* anterior = nullptr;
    int tipo60 = 0;
    for (const RegistroZ& z : e.memoriaFiscal) {
        if (z.movimento >= inicio && z.movimento <= fim) {
            const QStringList r = Registros60(e, z, anterior);
            tipo60 += int(r.size());
            l += r;
        }
        anterior = &z;
    }
    l << Campo(QStringLiteral("90") + QString(28, u'0') + QStringLiteral("60") + Digitos(tipo60, 8)
                   + QStringLiteral("99") + Digitos(tipo60 + 3, 8),
               kLargura - 1)
             + u'1';
    return l;
}

} // namespace simecf
