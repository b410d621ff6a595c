// libBEMADP32.so: the Bematech cheque printer, a device of its own beside the simulated
// fiscal printer, whose cheques go into the same cheque record.
#include "standins/perifericos/ChamadaPerifericos.h"
#include "standins/perifericos/Perifericos.h"

#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QRegularExpression>

using perifericos::Argumentos;
using perifericos::Texto;
using simecf::ChamadaPeriferico;

namespace {

constexpr int kParametro = -2;
constexpr int kBanco = -3;
const simecf::CodigosPeriferico kCodigos{0, 0, 0};

int Executa(const char* funcao, const QJsonArray& argumentos, const std::function<int(ChamadaPeriferico&)>& acao)
{
    return simecf::ExecutaPeriferico("BEMADP32", funcao, argumentos, kCodigos, acao);
}

QString Argumento(const char* s)
{
    return simecf::TextoArgumento(s);
}

// Gives "1500,00" as 150000: the first group, 1500, times 100, plus the second, 0. A sign, a
// thousands mark or a single decimal digit is refused, and the limit of 13 digits keeps the
// product well within 64 bits. The refusal has to leave the function, since the groups of a failed
// match would read as zero cents.
qint64 Centavos(const QString& valor)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,13}),(\\d{2})$"));
    const QRegularExpressionMatch m = formato.match(valor);
    if (!m.hasMatch())
        simecf::RecusaPeriferico(kParametro, QStringLiteral("valor inválido: \"%1\"").arg(valor));
    return m.captured(1).toLongLong() * 100 + m.captured(2).toLongLong();
}

// Asks for eight characters that also name a real day, so "31022024" is refused because February
// has no 31st.
QDate Data(const QString& data)
{
    const QDate d = QDate::fromString(data, QStringLiteral("ddMMyyyy"));
    if (data.size() != 8 || !d.isValid())
        simecf::RecusaPeriferico(kParametro, QStringLiteral("data inválida: \"%1\"").arg(data));
    return d;
}

} // namespace

PERIFERICO_API Bematech_DP_IniciaPorta(const char* porta)
{
    return Executa("Bematech_DP_IniciaPorta", Argumentos({Texto(porta)}), [&](ChamadaPeriferico& c) {
        // One or two digits with no leading zero: "COM1" and "COM10" pass, "COM0" and "COM100" do
        // not.
        static const QRegularExpression com(QStringLiteral("^COM[1-9]\\d?$"));
        const QString nome = Argumento(porta);
        if (!com.match(nome).hasMatch())
            simecf::RecusaPeriferico(kParametro, QStringLiteral("porta inválida: \"%1\"").arg(nome));
        // A non-empty name is what marks the port as open; a second call simply replaces the name.
        c.estado.impressoraCheque.porta = nome;
        return 1;
    });
}

PERIFERICO_API Bematech_DP_FechaPorta()
{
    return Executa("Bematech_DP_FechaPorta", {}, [](ChamadaPeriferico& c) {
        // Closing a port that is already closed also answers 1.
        c.estado.impressoraCheque.porta.clear();
        return 1;
    });
}

PERIFERICO_API Bematech_DP_ImprimeCheque(const char* banco, const char* valor, const char* favorecido,
                                         const char* cidade, const char* data, const char* mensagem)
{
    const QJsonArray argumentos =
        Argumentos({Texto(banco), Texto(valor), Texto(favorecido), Texto(cidade), Texto(data), Texto(mensagem)});
    // The order of the checks decides the code when several things are wrong: the closed port
    // comes first, then the amount, the date and last the bank. Nothing reaches the cheque record
    // before all four have passed.
    return Executa("Bematech_DP_ImprimeCheque", argumentos, [&](ChamadaPeriferico& c) {
        if (c.estado.impressoraCheque.porta.isEmpty())
            simecf::RecusaPeriferico(0, QStringLiteral("porta da impressora de cheques fechada"));
        const qint64 centavos = Centavos(Argumento(valor));
        const QDate dia = Data(Argumento(data));
        if (!c.estado.impressoraCheque.bancos.contains(Argumento(banco)))
            simecf::RecusaPeriferico(kBanco, QStringLiteral("banco não localizado: \"%1\"").arg(Argumento(banco)));
        simecf::ImpressoraSimulada ecf(c.estado);
        try {
            // The simulated printer raises a refusal of its own kind, which is turned here into
            // this library's code for a bad argument, with its text kept.
            ecf.ImprimeCheque(
                {Argumento(banco), centavos, Argumento(favorecido), Argumento(cidade), Argumento(mensagem), dia}, true);
        } catch (const simecf::Recusa& r) {
            simecf::RecusaPeriferico(kParametro, QString::fromUtf8(r.what()));
        }
        return 1;
    });
}
