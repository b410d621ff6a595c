#pragma once
// A device beside the fiscal printer (scale, cheque printer, scanner) over its stand-in
// library and the simulated printer's state: a fresh base folder and state file per test,
// the stand-ins copied into the base folder, the call log read back with each call's result.
#include "harness/DriverContext.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <gtest/gtest.h>

namespace teste_periferico {

class PerifericoTeste : public ::testing::Test {
protected:
    explicit PerifericoTeste(const IniBuilder& ini = IniBuilder::Default(), QStringList bibliotecas = {})
        : ctx(ini), bibliotecas_(std::move(bibliotecas))
    {
    }

    void SetUp() override
    {
        caminho = ctx.pasta.Path(QStringLiteral("simecf.json"));
        qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
        qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
        Altera([](simecf::Estado&) {});
        for (const QString& b : bibliotecas_)
            ASSERT_TRUE(QFile::copy(b, ctx.pasta.Path(QFileInfo(b).fileName()))) << qPrintable(b);
    }
    void TearDown() override
    {
        qunsetenv(simecf::kVariavelEstado);
        qunsetenv("VORPANE_HOME");
    }

    simecf::Estado Estado() const { return simecf::LeEstado(caminho); }
    void Altera(const std::function<void(simecf::Estado&)>& f) const { simecf::AlteraEstado(f, caminho); }
    void Falha(const QString& comando, const QString& efeito, int codigo = -1, int vezes = 1) const
    {
        Altera([&](simecf::Estado& e) { e.falhas.append({comando, 0, vezes, efeito, codigo}); });
    }
    // Every call of `funcao`: its arguments joined by "|", then "=" and its result.
    QStringList Chamadas(const QString& funcao) const
    {
        QStringList lista;
        for (const QJsonObject& c : simecf::LeChamadas(caminho)) {
            if (c.value(QStringLiteral("funcao")).toString() != funcao)
                continue;
            QStringList args;
            for (const QJsonValue& a : c.value(QStringLiteral("argumentos")).toArray())
                args << a.toVariant().toString();
            lista << args.join(u'|') + u'=' + QString::number(c.value(QStringLiteral("resultado")).toInt());
        }
        return lista;
    }
    // The functions called, in order.
    QStringList Sequencia() const
    {
        QStringList nomes;
        for (const QJsonObject& c : simecf::LeChamadas(caminho))
            nomes << c.value(QStringLiteral("funcao")).toString();
        return nomes;
    }

    DriverContext ctx;
    QString caminho;

private:
    QStringList bibliotecas_;
};

} // namespace teste_periferico
