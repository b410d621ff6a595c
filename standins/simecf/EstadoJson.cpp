/*
 * Turns the printer's state, and single journal documents, into JSON and back. Para writes a value
 * by its type and hands a struct's Visita an Escritor; De mirrors it with a Leitor. Both recurse
 * through lists, optionals and nested structs, and they must stay paired: a change to how one
 * writes a type needs the same change in the other. Read errors are thrown as ErroEstado, with the
 * field's path when a field is at fault. EstadoDeObjeto looks at the version first, since it
 * decides whether a missing field is an error.
 */
#include "standins/simecf/EstadoJson.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <type_traits>

namespace simecf {
namespace {

// Every overload is declared before use: the value types live outside this namespace, so
// argument-dependent lookup would not find an overload declared later.
template <class T> QJsonValue Para(const T& v);
template <class T> QJsonValue Para(const QList<T>& lista);
template <class T> QJsonValue Para(const std::optional<T>& v);
template <class T> void De(const QJsonValue& j, T& v, const QString& caminho, bool antigo);
template <class T> void De(const QJsonValue& j, QList<T>& lista, const QString& caminho, bool antigo);
template <class T> void De(const QJsonValue& j, std::optional<T>& v, const QString& caminho, bool antigo);

// Visitor for writing: Visita calls it once per field, and each call adds one key to obj.
class Escritor {
public:
    QJsonObject obj;
    template <class T> void operator()(const char* chave, const T& valor)
    {
        obj.insert(QLatin1String(chave), Para(valor));
    }
};

// ISO 8601 as Qt writes it, from the date's and time's own fields: a library's command may
// run while its process ends (a driver finalised by an exit handler), after Qt's calendar
// is gone, when QDate::toString answers an empty text for a valid date and the state would
// lose its day and its documents' dates.
QString TextoIso(const QDate& d)
{
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

// Writes whole seconds, so milliseconds are dropped. The suffix keeps the kind of time: "Z" for
// UTC, none for local time, otherwise the offset.
QString TextoIso(const QDateTime& dh)
{
    const QTime t = dh.time();
    QString texto = TextoIso(dh.date()) + QString::asprintf("T%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    if (dh.timeSpec() == Qt::UTC)
        return texto + u'Z';
    if (dh.timeSpec() == Qt::LocalTime)
        return texto;
    const int minutos = dh.offsetFromUtc() / 60;
    // The sign is written apart from the digits, so an offset of -5400 s, or -90 minutes, comes
    // out as "-01:30".
    const int absoluto = minutos < 0 ? -minutos : minutos;
    return texto + QString::asprintf("%c%02d:%02d", minutos < 0 ? '-' : '+', absoluto / 60, absoluto % 60);
}

// A type not named here must have a Visita, or the template does not compile. An invalid date is
// written as an empty text, which De reads back as a null date.
template <class T> QJsonValue Para(const T& v)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, QString>)
        return QJsonValue(v);
    else if constexpr (std::is_same_v<T, qint64>)
        return QJsonValue(v);
    else if constexpr (std::is_same_v<T, QDate> || std::is_same_v<T, QDateTime>)
        return QJsonValue(v.isValid() ? TextoIso(v) : QString());
    else {
        Escritor e;
        // Visita is not const because the Leitor assigns through it; the Escritor takes each field
        // by const reference, so the cast changes nothing.
        const_cast<T&>(v).Visita(e);
        return e.obj;
    }
}

template <class T> QJsonValue Para(const QList<T>& lista)
{
    QJsonArray a;
    for (const T& x : lista)
        a.append(Para(x));
    return a;
}

template <class T> QJsonValue Para(const std::optional<T>& v)
{
    // An empty optional is written as null and not left out: in the current format a missing key
    // is an error.
    return v ? Para(*v) : QJsonValue();
}

// Being noreturn, it lets each check in De fall straight through to the conversion. The path grows
// on the way down, as in "estado.cupom.itens[2].bruto".
[[noreturn]] void Falta(const QString& caminho, const char* oque)
{
    throw ErroEstado(QStringLiteral("campo %1: %2").arg(caminho, QLatin1String(oque)).toStdString());
}

// Visitor for reading: looks up each field that Visita names and has De convert it. Keys in the
// object that no field asks for are ignored.
class Leitor {
public:
    QJsonObject obj;
    QString caminho;
    bool formatoAntigo; // a field an older format lacks keeps its default
    template <class T> void operator()(const char* chave, T& valor)
    {
        const QString k = QLatin1String(chave);
        if (!obj.contains(k)) {
            // Returning leaves valor as the struct's own initializer set it.
            if (formatoAntigo)
                return;
            Falta(caminho + u'.' + k, "ausente");
        }
        De(obj.value(k), valor, caminho + u'.' + k, formatoAntigo);
    }
};

QDateTime DataHora(const QString& s, const QString& caminho)
{
    if (s.isEmpty())
        return {};
    QDateTime d = QDateTime::fromString(s, Qt::ISODate);
    if (!d.isValid())
        Falta(caminho, "data e hora inválida");
    return d;
}

// Checks the JSON kind before converting, since Qt's toBool(), toString() and the like quietly
// give a default for a value of another kind.
template <class T> void De(const QJsonValue& j, T& v, const QString& caminho, bool antigo)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.isBool())
            Falta(caminho, "não é lógico");
        v = j.toBool();
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, qint64>) {
        const double d = j.toDouble(0.5);
        // JSON numbers are doubles, so a whole number is one that survives the trip through
        // qint64: 12 passes, while 1.5 becomes 1 and is refused.
        if (!j.isDouble() || d != static_cast<double>(static_cast<qint64>(d)))
            Falta(caminho, "não é inteiro");
        v = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, QString>) {
        if (!j.isString())
            Falta(caminho, "não é texto");
        v = j.toString();
    } else if constexpr (std::is_same_v<T, QDate>) {
        if (!j.isString())
            Falta(caminho, "não é data");
        v = j.toString().isEmpty() ? QDate() : QDate::fromString(j.toString(), Qt::ISODate);
        if (!j.toString().isEmpty() && !v.isValid())
            Falta(caminho, "data inválida");
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        if (!j.isString())
            Falta(caminho, "não é data e hora");
        v = DataHora(j.toString(), caminho);
    } else {
        if (!j.isObject())
            Falta(caminho, "não é objeto");
        Leitor l{j.toObject(), caminho, antigo};
        v.Visita(l);
    }
}

template <class T> void De(const QJsonValue& j, QList<T>& lista, const QString& caminho, bool antigo)
{
    if (!j.isArray())
        Falta(caminho, "não é lista");
    // Some lists start filled: TotaisDia::aliquotas holds 16 zeros, and appending to them would
    // give 32 entries.
    lista.clear();
    const QJsonArray a = j.toArray();
    for (qsizetype i = 0; i < a.size(); ++i) {
        // A fresh element each time, so a field an older format lacks takes its default and not
        // the previous element's value.
        T x{};
        De(a.at(i), x, caminho + QStringLiteral("[%1]").arg(i), antigo);
        lista.append(std::move(x));
    }
}

template <class T> void De(const QJsonValue& j, std::optional<T>& v, const QString& caminho, bool antigo)
{
    if (j.isNull()) {
        v.reset();
        return;
    }
    // Read into a local first, so v is assigned only once the whole value has been read without
    // error.
    T x{};
    De(j, x, caminho, antigo);
    v = std::move(x);
}

// The first format kept each cheque as one line "amount|payee|city|message".
QJsonValue ChequesDaPrimeiraVersao(const QJsonValue& cheques)
{
    // Anything but a list goes back unchanged, and De then judges it like any other field.
    if (!cheques.isArray())
        return cheques;
    QJsonArray convertidos;
    for (const QJsonValue& c : cheques.toArray()) {
        // Entries that are not text are kept as they are.
        if (!c.isString()) {
            convertidos.append(c);
            continue;
        }
        const QStringList campos = c.toString().split(u'|');
        // The amount has a decimal comma: "12,50" gives 12 * 100 + 50 = 1250 cents. value()
        // answers an empty text for a missing part, which counts as 0.
        const QStringList reais = campos.value(0).split(u',');
        // No "banco" or "data" is given; they take their defaults because a version below 2 is
        // read as an older format.
        convertidos.append(
            QJsonObject{{QStringLiteral("valor"), reais.value(0).toLongLong() * 100 + reais.value(1).toLongLong()},
                        {QStringLiteral("favorecido"), campos.value(1)},
                        {QStringLiteral("cidade"), campos.value(2)},
                        {QStringLiteral("mensagem"), campos.value(3)}});
    }
    return convertidos;
}

} // namespace

QJsonObject EstadoParaObjeto(const Estado& estado)
{
    return Para(estado).toObject();
}

QByteArray EstadoParaJson(const Estado& estado)
{
    return QJsonDocument(EstadoParaObjeto(estado)).toJson(QJsonDocument::Indented);
}

QJsonObject ObjetoDeJson(const QByteArray& json)
{
    QJsonParseError erro{};
    QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError)
        throw ErroEstado(
            QStringLiteral("JSON inválido na posição %1: %2").arg(erro.offset).arg(erro.errorString()).toStdString());
    // Valid JSON that is not an object gives an empty object here; EstadoDeObjeto then refuses it
    // for lack of "versao".
    return doc.object();
}

Estado EstadoDeJson(const QByteArray& json)
{
    return EstadoDeObjeto(ObjetoDeJson(json));
}

QByteArray DocumentoParaLinha(const Documento& documento)
{
    // JSON escapes line breaks inside texts, so the compact form stays on one line whatever the
    // document printed.
    return QJsonDocument(Para(documento).toObject()).toJson(QJsonDocument::Compact);
}

Documento DocumentoDeLinha(const QByteArray& linha, bool formatoAntigo)
{
    Documento d;
    De(QJsonValue(ObjetoDeJson(linha)), d, QStringLiteral("documento"), formatoAntigo);
    return d;
}

// Takes its own copy of the object, because a first-format file has its cheques rewritten before
// the fields are read.
Estado EstadoDeObjeto(QJsonObject raiz)
{
    const QJsonValue versao = raiz.value(QStringLiteral("versao"));
    // Required even of an older format: without it there is no telling which rules apply.
    if (!versao.isDouble())
        Falta(QStringLiteral("estado.versao"), "ausente");
    if (versao.toInt() < 2)
        raiz.insert(QStringLiteral("cheques"), ChequesDaPrimeiraVersao(raiz.value(QStringLiteral("cheques"))));
    // Missing fields fall back to the struct's initializers, not to the values of EstadoInicial.
    Estado e;
    De(QJsonValue(raiz), e, QStringLiteral("estado"), versao.toInt() < kVersaoEstado);
    e.versao = kVersaoEstado; // written back whole, in this format
    // De accepts lists of any length, so the sizes are checked here. The rate table may be shorter
    // than 16, but the day's totals must have every slot, and their forms must match the form
    // names one to one.
    if (e.aliquotas.size() > kNumAliquotas || e.naoFiscais.size() != kNumNaoFiscais
        || e.dia.aliquotas.size() != kNumAliquotas || e.dia.naoFiscais.size() != kNumNaoFiscais
        || e.dia.formas.size() != e.formas.size())
        throw ErroEstado("tabelas do estado com tamanho inconsistente");
    return e;
}

} // namespace simecf
