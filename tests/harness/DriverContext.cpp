/*
 * Makes the ini text a driver test starts from and swaps the status and terminate receivers for
 * recorders while a context lives. Parsed lines and later changes both go through Set, so a
 * repeated key keeps its first position with its last value. The context holds the receivers it
 * displaced and gives them back when it ends.
 */
#include "DriverContext.h"

#include "core/config/Contexto.h"
#include "core/registros/classEmpresa.h"

#include <algorithm>
#include <iterator>

IniBuilder IniBuilder::Default()
{
    IniBuilder ini = FromText(SaleEnvironment::DefaultIni());
    ini.Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QStringLiteral("BEMATECH"))
        .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QStringLiteral("MP20-FI II"))
        .Set(QStringLiteral("TEF"), QStringLiteral("NUMEROVIAS"), 1)
        .Set(QStringLiteral("TEF"), QStringLiteral("INTERVALO"), 0)
        .Set(QStringLiteral("TEF"), QStringLiteral("ESPACOENTRELIN"), 0);
    return ini;
}

IniBuilder IniBuilder::FromText(const QString& texto)
{
    IniBuilder ini;
    QString secao;
    for (const QString& bruta : texto.split(u'\n')) {
        const QString linha = bruta.trimmed();
        // The first "=" splits the line, so "A=B=C" gives key "A" and value "B=C". Lines that are
        // neither a header nor have text before "=" are dropped.
        if (linha.startsWith(u'[') && linha.endsWith(u']'))
            secao = linha.mid(1, linha.size() - 2);
        else if (const qsizetype igual = linha.indexOf(u'='); igual > 0)
            ini.Set(secao, linha.left(igual), linha.mid(igual + 1));
    }
    return ini;
}

IniBuilder& IniBuilder::Set(const QString& secao, const QString& chave, const QString& valor)
{
    auto s = std::find_if(secoes_.begin(), secoes_.end(), [&](const auto& x) { return x.first == secao; });
    if (s == secoes_.end()) {
        secoes_.push_back({secao, {}});
        // push_back may move the storage and invalidate s, so the iterator is taken again.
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

DriverContext::DriverContext(const IniBuilder& ini, std::unique_ptr<TZuvImp> driver)
    : ambiente(ini.Text(), std::move(driver))
{
    // The start-up reads the company once; the drivers' Sintegra reads it from there.
    Contexto().InstalaEmpresa(std::make_unique<TEmpresa>());
    statusAnterior_ = DefineReceptorStatus([this](int codigo) { status << codigo; });
    terminoAnterior_ = DefineReceptorTermino([this] { ++terminacoes; });
}

DriverContext::~DriverContext()
{
    // Both receivers capture this, so they are replaced here, before the members they write to are
    // destroyed.
    DefineReceptorTermino(terminoAnterior_);
    EsqueceTermino();
    DefineReceptorStatus(statusAnterior_);
}

std::function<void(int)> DriverContext::Dormidor()
{
    // The returned function writes into this context and must not outlive it.
    return [this](int ms) { pausas << ms; };
}
