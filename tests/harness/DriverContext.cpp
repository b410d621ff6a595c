#include "DriverContext.h"

#include "core/Contexto.h"
#include "core/classParamEcf.h"

#include <QtCore/QDateTime>
#include <algorithm>
#include <iterator>
#include <stdexcept>

IniBuilder IniBuilder::Default()
{
    IniBuilder ini;
    ini.Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("PDV"), QStringLiteral("01"))
        .Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("CODEMPRESA"), QStringLiteral("01"))
        .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QStringLiteral("BEMATECH"))
        .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QStringLiteral("MP20-FI II"))
        .Set(QStringLiteral("TEF"), QStringLiteral("NUMEROVIAS"), 1)
        .Set(QStringLiteral("TEF"), QStringLiteral("INTERVALO"), 0)
        .Set(QStringLiteral("TEF"), QStringLiteral("ESPACOENTRELIN"), 0);
    return ini;
}

IniBuilder& IniBuilder::Set(const QString& secao, const QString& chave, const QString& valor)
{
    auto s = std::find_if(secoes_.begin(), secoes_.end(), [&](const auto& x) { return x.first == secao; });
    if (s == secoes_.end()) {
        secoes_.push_back({secao, {}});
        s = std::prev(secoes_.end());
    }
    auto& chaves = s->second;
    auto c = std::find_if(chaves.begin(), chaves.end(), [&](const auto& x) { return x.first == chave; });
    if (c == chaves.end())
        chaves.push_back({chave, valor});
    else
        c->second = valor;
    return *this;
}

IniBuilder& IniBuilder::Set(const QString& secao, const QString& chave, int valor)
{
    return Set(secao, chave, QString::number(valor));
}

QString IniBuilder::Text() const
{
    QStringList linhas;
    for (const auto& [secao, chaves] : secoes_) {
        linhas << u'[' + secao + u']';
        for (const auto& [chave, valor] : chaves)
            linhas << chave + u'=' + valor;
    }
    return linhas.join(u'\n');
}

DriverContext::DriverContext(const IniBuilder& ini)
    : relogio(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0)))
{
    pasta.WriteIni(QStringLiteral("VorpaneECF.Ini"), ini.Text());
    Contexto().InstalaParamsEcf(std::make_unique<TParamsEcf>());
    statusAnterior_ = DefineReceptorStatus([this](int codigo) { status << codigo; });
    terminoAnterior_ = DefineReceptorTermino([this] { ++terminacoes; });
}

DriverContext::~DriverContext()
{
    DefineReceptorTermino(terminoAnterior_);
    DefineReceptorStatus(statusAnterior_);
    Contexto().InstalaParamsEcf(nullptr);
}

TParamsEcf& DriverContext::params() const
{
    if (!ParamsEcf())
        throw std::logic_error("no settings object installed");
    return *ParamsEcf();
}

std::function<void(int)> DriverContext::Dormidor()
{
    return [this](int ms) { pausas << ms; };
}
