#pragma once
// The Daruma drivers over libDaruma32.so and the simulated printer (see
// harness/DriverEcfTeste.h), with the family's settings, a 15-character serial as the
// printer reports it, and its refusal messages.
#include "devices/daruma/classDaruma.h"
#include "devices/daruma/classDarumaFS600.h"
#include "harness/DriverEcfTeste.h"

namespace teste_daruma {

using teste_ecf::kAgora;

inline const QString kSerie = QStringLiteral("DR0206BR0000123");

class DarumaTeste : public teste_ecf::DriverEcfTeste {
protected:
    explicit DarumaTeste(IniBuilder ini = Ini(), std::unique_ptr<TDaruma> modelo = std::make_unique<TDaruma>())
        : DriverEcfTeste(ini, std::move(modelo), {{QStringLiteral(VORPANE_DARUMA32), QStringLiteral("libDaruma32.so")}})
    {
    }

    static IniBuilder Ini()
    {
        return IniBuilder::Default()
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"));
    }

    void PreparaImpressora(simecf::Estado& e) override { e.identidade.serie = kSerie; }
    void PreparaDriver() override { driver().DefineDormidor(ctx.Dormidor()); }

    TDaruma& driver() const { return static_cast<TDaruma&>(ctx.driver()); }

    // The two messages of a command the printer refused: its status, then the code's text.
    void EsperaRecusa()
    {
        ctx.mensagens
            .Expect(QStringLiteral("Comando Nao Executado!! - \rVerifique se a Impressora está Online.\r\n"),
                    mtInformacao)
            .Expect(QStringLiteral("Erro de Execução da Função"), mtErro);
    }
    // The status the printer reports for the last command.
    void UltimoStatus(int ack, int st1, int st2)
    {
        Altera([=](simecf::Estado& e) { e.ultimoStatus = {ack, st1, st2}; });
    }
};

class DarumaFS600Teste : public DarumaTeste {
protected:
    DarumaFS600Teste() : DarumaTeste(Ini(), std::make_unique<TDarumaFS600>()) {}
    TDarumaFS600& fs600() const { return static_cast<TDarumaFS600&>(ctx.driver()); }
};

} // namespace teste_daruma
