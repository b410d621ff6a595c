// The period sales file read on its own: the field count of each register is typed from
// the layout's line descriptions, never taken from the writer.
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

#include <cmath>

namespace fiscalcheck {

namespace {

// Fields between the first and the last "|", the register code included.
const QHash<QString, int>& CamposPorRegistro()
{
    static const QHash<QString, int> t{
        {"0000", 15}, {"0001", 2},  {"0005", 10}, {"0100", 14}, {"0190", 3},  {"0200", 12}, {"0990", 2},
        {"C001", 2},  {"C350", 12}, {"C370", 7},  {"C390", 9},  {"C400", 5},  {"C405", 7},  {"C410", 3},
        {"C420", 5},  {"C425", 7},  {"C460", 10}, {"C470", 11}, {"C490", 8},  {"C495", 15}, {"C990", 2},
        {"H001", 2},  {"H005", 3},  {"H010", 10}, {"H990", 2},  {"9001", 2},  {"9900", 3},  {"9990", 2},
        {"9999", 2}};
    return t;
}

double Numero(const QString& t)
{
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

struct Leitura {
    QList<QStringList> linhas; // fields, register first
    QList<Achado> achados;
};

Leitura Le(const QByteArray& arquivo)
{
    Leitura r;
    QList<QByteArray> brutas = arquivo.split('\n');
    if (!brutas.isEmpty() && brutas.last().isEmpty())
        brutas.removeLast();
    if (!brutas.isEmpty() && brutas.last().startsWith("EAD"))
        brutas.removeLast();
    for (int i = 0; i < brutas.size(); ++i) {
        QByteArray b = brutas[i];
        if (!b.endsWith('\r'))
            r.achados << Achado{i + 1, {}, {}, 0, 0, QString::fromLatin1(b), QStringLiteral("linha termina em CR LF")};
        b.chop(b.endsWith('\r') ? 1 : 0);
        const QString texto = QString::fromLatin1(b);
        if (!texto.startsWith(QLatin1Char('|')) || !texto.endsWith(QLatin1Char('|')) || texto.size() < 6) {
            r.achados << Achado{i + 1, {}, {}, 0, 0, texto, QStringLiteral("linha entre \"|\"")};
            r.linhas << QStringList{};
            continue;
        }
        const QStringList campos = texto.mid(1, texto.size() - 2).split(QLatin1Char('|'));
        const auto esperado = CamposPorRegistro().constFind(campos[0]);
        if (esperado == CamposPorRegistro().constEnd())
            r.achados << Achado{i + 1, campos[0], {}, 0, 0, texto, QStringLiteral("registro conhecido")};
        else if (campos.size() != *esperado)
            r.achados << Achado{i + 1, campos[0], {}, 0, 0, texto,
                                QStringLiteral("%1 campos, não %2").arg(*esperado).arg(campos.size())};
        r.linhas << campos;
    }
    return r;
}

void Confere(QList<Achado>& achados, int linha, const QString& registro, const QString& achado, int real,
             const QString& regra)
{
    if (achado != QString::number(real))
        achados << Achado{linha, registro, {}, 0, 0, achado, regra.arg(real)};
}

void Totais(const QList<QStringList>& linhas, QList<Achado>& achados)
{
    QMap<QChar, int> porBloco;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].isEmpty())
            continue;
        const QString& reg = linhas[i][0];
        ++porBloco[reg.at(0)];
        if (reg.endsWith(QLatin1String("990")) && linhas[i].size() > 1)
            Confere(achados, i + 1, reg, linhas[i][1], porBloco[reg.at(0)] + (reg == u"9990" ? 1 : 0),
                    QStringLiteral("linhas do bloco: %1"));
        if (reg == u"9999" && linhas[i].size() > 1)
            Confere(achados, i + 1, reg, linhas[i][1], int(linhas.size()), QStringLiteral("linhas do arquivo: %1"));
    }
}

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
                achados << Achado{i + 1, QStringLiteral("9900"), {}, 0, 0, linhas[i][1], QStringLiteral("um 9900 por registro")};
            listados[linhas[i][1]] = linhas[i][2].toInt();
            linhaDe[linhas[i][1]] = i + 1;
        }
    }
    for (auto r = reais.cbegin(); r != reais.cend(); ++r)
        if (!listados.contains(r.key()))
            achados << Achado{0, QStringLiteral("9900"), {}, 0, 0, r.key(), QStringLiteral("registro presente listado")};
    for (auto l = listados.cbegin(); l != listados.cend(); ++l)
        if (reais.value(l.key()) != l.value())
            achados << Achado{linhaDe[l.key()], QStringLiteral("9900"), {}, 0, 0,
                              l.key() + QLatin1Char('=') + QString::number(l.value()),
                              QStringLiteral("contagem real %1").arg(reais.value(l.key()))};
}

// One printer's day: from a C405 to the next C405 or the end of its registers.
void Dias(const QList<QStringList>& linhas, QList<Achado>& achados)
{
    int inicio = 0;
    double c420 = 0, c425 = 0;
    QMap<QString, int> cupons;
    const auto fecha = [&] {
        if (inicio && std::abs(c420 - c425) > 0.005)
            achados << Achado{inicio, QStringLiteral("C405"), {}, 0, 0,
                              QStringLiteral("C420 %1, C425 %2").arg(c420, 0, 'f', 2).arg(c425, 0, 'f', 2),
                              QStringLiteral("soma dos totalizadores igual à das vendas do dia")};
        c420 = c425 = 0;
        cupons.clear();
    };
    QString anterior;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].isEmpty())
            continue;
        const QStringList& l = linhas[i];
        if (l[0] == u"C405" || l[0] == u"C495" || l[0] == u"C990") {
            fecha();
            inicio = l[0] == u"C405" ? i + 1 : 0;
        } else if (l[0] == u"C420" && l.size() > 2) {
            c420 += Numero(l[2]);
        } else if (l[0] == u"C425" && l.size() > 4) {
            c425 += Numero(l[4]);
        } else if (l[0] == u"C460" && l.size() > 3 && cupons.contains(l[3])) {
            achados << Achado{i + 1, QStringLiteral("C460"), {}, 0, 0, l[3], QStringLiteral("cupom uma vez no dia")};
        } else if (l[0] == u"C470" && anterior != u"C460" && anterior != u"C470") {
            achados << Achado{i + 1, QStringLiteral("C470"), {}, 0, 0, {}, QStringLiteral("depois do seu C460")};
        }
        if (l[0] == u"C460" && l.size() > 3)
            cupons[l[3]] = i + 1;
        anterior = l[0];
    }
    fecha();
}

} // namespace

QList<Achado> VerificaAtoCotepe(const QByteArray& arquivo)
{
    Leitura r = Le(arquivo);
    Totais(r.linhas, r.achados);
    Tabela(r.linhas, r.achados);
    Dias(r.linhas, r.achados);
    return r.achados;
}

} // namespace fiscalcheck
