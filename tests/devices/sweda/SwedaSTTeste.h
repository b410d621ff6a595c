#pragma once
// The Sweda ST driver over libCONVECF.so, libSWECF.so and the simulated printer (see
// harness/DriverEcfTeste.h): a 20-character serial, port COM1, CONVERSOR.INI naming C:\ as
// the library's folder (drives/c/ under the base folder), and the SWECF exchange's bounds
// made small.
#include "devices/sweda/classSwedaST200.h"
#include "harness/DriverEcfTeste.h"

#include <QtCore/QDir>

namespace teste_sweda_st {

using teste_ecf::kAgora;

inline const QString kSerie = QStringLiteral("SW031300000000012345");

class SwedaSTTeste : public teste_ecf::DriverEcfTeste {
protected:
    explicit SwedaSTTeste(IniBuilder ini = Ini(), std::unique_ptr<TSwedaST100> modelo = std::make_unique<TSwedaST100>())
        : DriverEcfTeste(ini, std::move(modelo),
                         {{QStringLiteral(VORPANE_CONVECF), QStringLiteral("libCONVECF.so")},
                          {QStringLiteral(VORPANE_SWECF), QStringLiteral("libSWECF.so")}})
    {
    }

    static IniBuilder Ini()
    {
        return IniBuilder::Default()
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QStringLiteral("SWEDA"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QStringLiteral("ST-100"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("PREDATADO"), QStringLiteral("05-Predatado"));
    }

    void PreparaImpressora(simecf::Estado& e) override { e.identidade.serie = kSerie; }
    void PreparaDriver() override
    {
        QFile ini(ctx.pasta.Path(QStringLiteral("CONVERSOR.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[CONVECF]\r\nPath=C:\\\r\n");
        ini.close();
        driver().DefineDormidor(ctx.Dormidor());
        driver().Swecf().limites = {3, 60000, 1000};
    }

    TSwedaST100& driver() const { return static_cast<TSwedaST100&>(ctx.driver()); }

    // The library's folder as this machine names it.
    QString PastaBiblioteca(const QString& relativo = QString()) const
    {
        return QDir(ctx.pasta.Path(QStringLiteral("drives/c"))).filePath(relativo);
    }
    // A fault that makes the library answer `codigo` to the n-th next call of `funcao`.
    void Recusa(const QString& funcao, int codigo, int pular = 0) const
    {
        Falha(funcao, QStringLiteral("recusa"), pular, codigo);
    }
};

} // namespace teste_sweda_st
