#pragma once
// The Urano drivers over libDll1efc3.so / libDll2efc3.so and the simulated printer (see
// harness/DriverEcfTeste.h): port COM1, the cash-document totalizers, the agreement,
// receivable and ticket forms, and the pauses recorded instead of waited for.
#include "devices/urano/classUrano.h"
#include "devices/urano/classUrano2EFC.h"
#include "harness/DriverEcfTeste.h"

namespace teste_urano {

using teste_ecf::kAgora;

inline const QString kSerie = QStringLiteral("UR0112BR00000123");
// The library functions the coupon and document tests follow.
inline const QString kPagamento = QStringLiteral("Pagamento");
inline const QString kFechaCupom = QStringLiteral("FechaCupom");

class UranoTeste : public teste_ecf::DriverEcfTeste {
protected:
    explicit UranoTeste(IniBuilder ini = Ini(), std::unique_ptr<TUrano> modelo = std::make_unique<TUrano>())
        : DriverEcfTeste(ini, std::move(modelo), Bibliotecas())
    {
    }

    static QList<teste_ecf::BibliotecaSubstituta> Bibliotecas()
    {
        return {{QStringLiteral(VORPANE_DLL1EFC3), QStringLiteral("libDll1efc3.so")},
                {QStringLiteral(VORPANE_DLL2EFC3), QStringLiteral("libDll2efc3.so")}};
    }

    static IniBuilder Ini()
    {
        return IniBuilder::Default()
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QStringLiteral("URANO"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QStringLiteral("URANO/1EFC"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBER"), QStringLiteral("05-Receber"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("SA-Sangria"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"), QStringLiteral("SU-Suprimento"));
    }

    void PreparaImpressora(simecf::Estado& e) override { e.identidade.serie = kSerie; }
    void PreparaDriver() override { driver().DefineDormidor(ctx.Dormidor()); }

    TUrano& driver() const { return static_cast<TUrano&>(ctx.driver()); }

    // A fault of the stand-in's codes: "recusa" with a code, "respostaPerdida", "semResposta".
    void Recusa(const QString& funcao, int codigo, int pular = 0) const
    {
        Falha(funcao, QStringLiteral("recusa"), pular, codigo);
    }
};

class Urano2EFCTeste : public UranoTeste {
protected:
    Urano2EFCTeste()
        : UranoTeste(Ini().Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QStringLiteral("URANO/2EFC")),
                     std::make_unique<TUrano2EFC>())
    {
    }
    TUrano2EFC& driver2() const { return static_cast<TUrano2EFC&>(ctx.driver()); }
};

} // namespace teste_urano
