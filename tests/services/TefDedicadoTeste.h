#pragma once
// The SiTef client over the stand-in library copied into a fresh base folder: the scenario
// the library follows is written as JSON, what the library was called with is read back
// from its call log, and the client's dialogs answer from queues the test fills.
#include "harness/BaseFolder.h"
#include "harness/FixedClock.h"
#include "services/ClassTefDedicado.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <deque>

// A library step: result, command, field type, minimum, maximum, buffer.
inline QJsonObject Passo(int comando, int tipo, const QString& buffer = {}, int minimo = 0, int maximo = 0,
                         int resultado = 10000)
{
    return {{"resultado", resultado}, {"comando", comando}, {"tipo", tipo},
            {"min", minimo},          {"max", maximo},      {"buffer", buffer}};
}

// Records what the message window showed and when it went away.
class JanelaSiTefFalsa : public IJanelaSiTef {
public:
    explicit JanelaSiTefFalsa(QStringList& registro) : registro_(registro) {}
    ~JanelaSiTefFalsa() override { registro_ << QStringLiteral("fechada"); }
    void Mostra(const QString& titulo, const QString& texto) override { registro_ << titulo + u'|' + texto; }

private:
    QStringList& registro_;
};

class TefDedicadoTeste {
public:
    static inline const QDateTime kAgora{QDate(2026, 3, 10), QTime(10, 20, 30)};

    explicit TefDedicadoTeste(bool comBiblioteca = true, const char* biblioteca = VORPANE_CLISITEF)
        : TefDedicadoTeste(nullptr, comBiblioteca, biblioteca)
    {
    }
    // Over a base folder the test already has (a sale environment's), whose settings stay.
    explicit TefDedicadoTeste(const TempBaseFolder* pasta, bool comBiblioteca = true,
                              const char* biblioteca = VORPANE_CLISITEF)
        : propria_(pasta ? nullptr : std::make_unique<TempBaseFolder>()), base(pasta ? *pasta : *propria_)
    {
        if (comBiblioteca)
            QFile::copy(QString::fromUtf8(biblioteca), base.Path(QStringLiteral("libCliSiTef32I.so")));
        base.WriteIni(QStringLiteral("VorpaneTEF.Ini"),
                      QStringLiteral("[TEF_DEDICADO]\nIPSITEF=10.0.0.1\nNUMLOJA=00000001\nNUMTERMINAL=SE000001\n"
                                     "OPERADOR=CAIXA1\nMENSAGEMPINPAD=VORPANE"));
        if (propria_)
            base.WriteIni(QStringLiteral("VorpaneECF.Ini"), QStringLiteral("[LOCALCONFIG]\nLOG=SIM"));
        cenario = QJsonObject{{"configura", 0},
                              {"inicia", 10000},
                              {"registro", base.Path(QStringLiteral("clisitef.jsonl"))},
                              {"arquivoPendente", TTefDedicado::ArquivoPendente()}};
        GravaCenario();
        qputenv("VORPANE_CLISITEF_CENARIO", QFile::encodeName(base.Path(QStringLiteral("cenario.json"))));
        solicita_ = std::make_unique<TRegistroDialogo<decltype(DialogosTef::SolicitaDado)>>(
            DialogosTef::SolicitaDado,
            [this](const QString& titulo, const QString& texto, int tipo, int comando, int minimo, int maximo) {
                pedidos << QStringLiteral("%1|%2|%3|%4|%5|%6")
                               .arg(titulo, texto)
                               .arg(tipo)
                               .arg(comando)
                               .arg(minimo)
                               .arg(maximo);
                return Proxima();
            });
        cheque_ = std::make_unique<TRegistroDialogo<decltype(DialogosTef::ConsultaCheque)>>(
            DialogosTef::ConsultaCheque, [this](const QString& titulo) {
                pedidos << QStringLiteral("cheque|") + titulo;
                return Proxima();
            });
        janela_ = std::make_unique<TRegistroDialogo<decltype(DialogosTef::JanelaMensagem)>>(
            DialogosTef::JanelaMensagem,
            [this]() -> std::unique_ptr<IJanelaSiTef> { return std::make_unique<JanelaSiTefFalsa>(janelas); });
        cdc_ = std::make_unique<TRegistroDialogo<decltype(DialogosTef::MostraConsultaCDC)>>(
            DialogosTef::MostraConsultaCDC,
            [this](const QString& texto) { pedidos << QStringLiteral("cdc|") + texto; });
    }
    ~TefDedicadoTeste() { qunsetenv("VORPANE_CLISITEF_CENARIO"); }

    // The modality's steps and its final result.
    void Modalidade(int modalidade, const QJsonArray& passos, int final = 0, const QJsonArray& voltar = {})
    {
        QJsonObject m = cenario.value(QStringLiteral("modalidades")).toObject();
        m.insert(QString::number(modalidade), QJsonObject{{"passos", passos}, {"final", final}, {"voltar", voltar}});
        cenario.insert(QStringLiteral("modalidades"), m);
        GravaCenario();
    }
    void Define(const char* chave, int valor)
    {
        cenario.insert(QLatin1String(chave), valor);
        GravaCenario();
    }

    // Every call the library took, in order.
    QList<QJsonObject> Chamadas() const
    {
        QList<QJsonObject> l;
        QFile f(base.Path(QStringLiteral("clisitef.jsonl")));
        if (!f.open(QIODevice::ReadOnly))
            return l;
        for (const QByteArray& linha : f.readAll().split('\n'))
            if (!linha.isEmpty())
                l << QJsonDocument::fromJson(linha).object();
        return l;
    }
    // The calls of one function, as "field=value" texts of the named fields.
    QStringList Chamadas(const char* funcao, const QStringList& campos) const
    {
        QStringList t;
        for (const QJsonObject& c : Chamadas()) {
            if (c.value(QStringLiteral("funcao")).toString() != QLatin1String(funcao))
                continue;
            QStringList v;
            for (const QString& campo : campos)
                v << c.value(campo).toVariant().toString();
            t << v.join(u'|');
        }
        return t;
    }
    // The function names in call order.
    QStringList Funcoes() const
    {
        QStringList t;
        for (const QJsonObject& c : Chamadas())
            t << c.value(QStringLiteral("funcao")).toString().remove(QStringLiteral("SiTefInterativo"));
        return t;
    }
    bool Pendente() const { return QFile::exists(TTefDedicado::ArquivoPendente()); }
    void GravaPendente(const QByteArray& linhas) const { base.WriteBytes(QStringLiteral("Tef_Dedicado.txt"), linhas); }

private:
    std::unique_ptr<TempBaseFolder> propria_;

public:
    const TempBaseFolder& base;
    FixedClockGuard relogio{kAgora};
    QJsonObject cenario;
    std::deque<TRespostaTef> respostas; // answers of the data-entry and cheque dialogs
    QStringList pedidos;                // what each dialog was opened with
    QStringList janelas;                // what the message window showed, "fechada" when freed
    TTefDedicado tef;

private:
    TRespostaTef Proxima()
    {
        if (respostas.empty())
            return {};
        TRespostaTef r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void GravaCenario() const { base.WriteBytes(QStringLiteral("cenario.json"), QJsonDocument(cenario).toJson()); }

    std::unique_ptr<TRegistroDialogo<decltype(DialogosTef::SolicitaDado)>> solicita_;
    std::unique_ptr<TRegistroDialogo<decltype(DialogosTef::ConsultaCheque)>> cheque_;
    std::unique_ptr<TRegistroDialogo<decltype(DialogosTef::MostraConsultaCDC)>> cdc_;
    std::unique_ptr<TRegistroDialogo<decltype(DialogosTef::JanelaMensagem)>> janela_;
};
