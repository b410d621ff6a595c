#pragma once
// The TrnCentre client over the stand-in libraries copied into C:\TRNCENTR of a sale
// environment's base folder: the authoriser's replies are written as a JSON scenario, what
// the till sent is read back from the libraries' call log, and the operator and
// additional-data dialogs answer from queues the test fills.
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/FixedClock.h"
#include "harness/SaleEnvironment.h"
#include "services/ClassNovartis.h"
#include "services/DialogosNovartis.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <deque>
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

class TrnCentreTeste {
public:
    static inline const QDateTime kAgora{QDate(2026, 3, 10), QTime(10, 20, 30)};

    explicit TrnCentreTeste(bool comBibliotecas = true, const char* cliente = VORPANE_TC32_CLI,
                            std::unique_ptr<TZuvImp> impressora = nullptr)
        : ambiente(SaleEnvironment::DefaultIni(), std::move(impressora)),
          pasta(ambiente.pasta.Path(QStringLiteral("drives/c/TRNCENTR")))
    {
        QDir().mkpath(pasta);
        if (comBibliotecas) {
            QFile::copy(QString::fromUtf8(cliente), pasta + QStringLiteral("/libTC32_CLI.so"));
            QFile::copy(QStringLiteral(VORPANE_TC32_PIN), pasta + QStringLiteral("/libTC32_PIN.so"));
        }
        QFile::copy(QStringLiteral(VORPANE_TCTB_OPR), pasta + QStringLiteral("/TCTB_OPR.TXT"));
        ambiente.params().DadosAplicativo.CNPJ = QStringLiteral("12.345.678/0001-95");
        cenario = QJsonObject{{"registro", pasta + QStringLiteral("/registro.jsonl")}, {"respostas", QJsonArray()}};
        GravaCenario();
        qputenv("VORPANE_TRNCENTRE_CENARIO", QFile::encodeName(pasta + QStringLiteral("/cenario.json")));
        cartao_ = std::make_unique<TRegistroDialogo<decltype(DialogosNovartis::SolicitaDadosCartao)>>(
            DialogosNovartis::SolicitaDadosCartao, [this](TCartaoNovartisTrnCentre&) {
                pedidos << QStringLiteral("cartao");
                std::optional<TDadosCartaoNovartis> r;
                if (!cartoes.empty()) {
                    r = cartoes.front();
                    cartoes.pop_front();
                }
                return r;
            });
        complementares_ = std::make_unique<TRegistroDialogo<decltype(DialogosNovartis::SolicitaDadosComplementares)>>(
            DialogosNovartis::SolicitaDadosComplementares, [this](const TCamposAdicionais& campos) {
                pedidos << QStringLiteral("complementares|") + campos.Descritor().trimmed();
                QString r;
                if (!complementos.empty()) {
                    r = complementos.front();
                    complementos.pop_front();
                }
                return r;
            });
        if (comBibliotecas)
            cliente_.CarregaBibliotecas();
    }
    ~TrnCentreTeste() { qunsetenv("VORPANE_TRNCENTRE_CENARIO"); }

    TCartaoNovartisTrnCentre& cliente() { return cliente_; }

    // A reply for the message type and processing code; chamada < 0 answers every call.
    void Responde(const char* tipo, const char* processamento, CamposTrn campos, int chamada = -1, int resultado = 0)
    {
        Responde(tipo, processamento, CamposJson(campos), chamada, resultado);
    }
    void Responde(const char* tipo, const char* processamento, const QJsonArray& campos, int chamada = -1,
                  int resultado = 0)
    {
        Acrescenta(QJsonObject{{"tipo", tipo}, {"processamento", processamento}, {"campos", campos}, {"resultado", resultado}},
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
        QFile f(pasta + QStringLiteral("/registro.jsonl"));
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

    // A holder transaction opened on the operator without descriptors, NSU "000123".
    void AbreTransacao(const QString& operadora = QStringLiteral("SAUDEMAIS"))
    {
        Responde("0100", "800000", {{"009-000", "00"}, {"012-000", "000123"}});
        cartoes.push_back(TDadosCartaoNovartis{operadora, QStringLiteral("6034000011112222"), {}});
        cliente_.VerificaElegibilidade(QStringLiteral("11222333000144"), QStringLiteral("7"));
    }

    SaleEnvironment ambiente;
    const QString pasta;
    FixedClockGuard relogio{kAgora};
    QJsonObject cenario;
    std::deque<std::optional<TDadosCartaoNovartis>> cartoes; // answers of the operator and card dialog
    std::deque<QString> complementos;                        // answers of the additional-data dialog
    QStringList pedidos;                                     // the dialogs opened, in order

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
        QFile f(pasta + QStringLiteral("/cenario.json"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QJsonDocument(cenario).toJson());
    }

    TCartaoNovartisTrnCentre cliente_;
    std::unique_ptr<TRegistroDialogo<decltype(DialogosNovartis::SolicitaDadosCartao)>> cartao_;
    std::unique_ptr<TRegistroDialogo<decltype(DialogosNovartis::SolicitaDadosComplementares)>> complementares_;
};
