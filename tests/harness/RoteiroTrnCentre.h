#pragma once
// The scenario the TrnCentre stand-in libraries follow and the log of what the till sent:
// replies written as JSON into the scenario file (by message type, processing code and call
// index), the card reader's answer, and every Process call read back with its fields.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <initializer_list>
#include <utility>

using CamposTrn = std::initializer_list<std::pair<const char*, QString>>;

inline QJsonArray CamposJson(CamposTrn campos)
{
    QJsonArray a;
    for (const auto& [codigo, valor] : campos)
        a.append(QJsonArray{QString::fromLatin1(codigo), valor});
    return a;
}

class RoteiroTrnCentre {
public:
    RoteiroTrnCentre() = default;
    ~RoteiroTrnCentre() { qunsetenv("VORPANE_TRNCENTRE_CENARIO"); }
    RoteiroTrnCentre(const RoteiroTrnCentre&) = delete;
    RoteiroTrnCentre& operator=(const RoteiroTrnCentre&) = delete;

    // The libraries' folder (C:\TRNCENTR as mapped): the scenario and its log live there, and
    // the libraries find the scenario through the environment.
    void Inicia(const QString& pasta)
    {
        pasta_ = pasta;
        QDir().mkpath(pasta_);
        cenario = QJsonObject{{"registro", pasta_ + QStringLiteral("/registro.jsonl")}, {"respostas", QJsonArray()}};
        GravaCenario();
        qputenv("VORPANE_TRNCENTRE_CENARIO", QFile::encodeName(pasta_ + QStringLiteral("/cenario.json")));
    }

    // A reply for the message type and processing code; chamada < 0 answers every call.
    void Responde(const char* tipo, const char* processamento, CamposTrn campos, int chamada = -1, int resultado = 0)
    {
        Responde(tipo, processamento, CamposJson(campos), chamada, resultado);
    }
    void Responde(const char* tipo, const char* processamento, const QJsonArray& campos, int chamada = -1,
                  int resultado = 0)
    {
        Acrescenta(
            QJsonObject{{"tipo", tipo}, {"processamento", processamento}, {"campos", campos}, {"resultado", resultado}},
            chamada);
    }
    // A reply as the library writes it, or only a result with nothing written.
    void RespondeBruto(const char* tipo, const char* processamento, const QString& bruto, int chamada = -1)
    {
        Acrescenta(QJsonObject{{"tipo", tipo}, {"processamento", processamento}, {"bruto", bruto}}, chamada);
    }
    void RespondeResultado(const char* tipo, const char* processamento, int resultado, int chamada)
    {
        Acrescenta(QJsonObject{{"tipo", tipo}, {"processamento", processamento}, {"resultado", resultado}}, chamada);
    }
    void Trilha(const QJsonObject& trilha)
    {
        cenario.insert(QStringLiteral("trilha"), trilha);
        GravaCenario();
    }

    // Every Process call, in order.
    QList<QJsonObject> Envios() const
    {
        QList<QJsonObject> l;
        QFile f(pasta_ + QStringLiteral("/registro.jsonl"));
        if (!f.open(QIODevice::ReadOnly))
            return l;
        for (const QByteArray& linha : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(linha).object();
            if (o.value(QStringLiteral("funcao")).toString() == QLatin1String("Process"))
                l << o;
        }
        return l;
    }
    // "000-000/011-000" of each call.
    QStringList Chaves() const
    {
        QStringList t;
        for (const QJsonObject& o : Envios())
            t << o.value(QStringLiteral("chave")).toString();
        return t;
    }
    // The codes the call carried, in order.
    static QStringList Codigos(const QJsonObject& envio)
    {
        QStringList t;
        for (const QJsonValue& c : envio.value(QStringLiteral("campos")).toArray())
            t << c.toArray().at(0).toString();
        return t;
    }
    // The value of the first field with the code (a null text when absent).
    static QString Campo(const QJsonObject& envio, const QString& codigo)
    {
        for (const QJsonValue& c : envio.value(QStringLiteral("campos")).toArray()) {
            if (c.toArray().at(0).toString() == codigo)
                return c.toArray().at(1).toString();
        }
        return {};
    }
    static QStringList Valores(const QJsonObject& envio, const QString& codigo)
    {
        QStringList t;
        for (const QJsonValue& c : envio.value(QStringLiteral("campos")).toArray()) {
            if (c.toArray().at(0).toString() == codigo)
                t << c.toArray().at(1).toString();
        }
        return t;
    }

    QJsonObject cenario;

private:
    void Acrescenta(QJsonObject r, int chamada)
    {
        if (chamada >= 0)
            r.insert(QStringLiteral("chamada"), chamada);
        QJsonArray respostas = cenario.value(QStringLiteral("respostas")).toArray();
        respostas.append(r);
        cenario.insert(QStringLiteral("respostas"), respostas);
        GravaCenario();
    }
    void GravaCenario() const
    {
        QFile f(pasta_ + QStringLiteral("/cenario.json"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QJsonDocument(cenario).toJson());
    }

    QString pasta_;
};
