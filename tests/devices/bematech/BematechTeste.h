#pragma once
// The Bematech driver over libBEMAFI32.so and the simulated printer (see
// harness/DriverEcfTeste.h), with the Bematech family's settings and its refusal messages.
#include "devices/bematech/classBematech.h"
#include "harness/DriverEcfTeste.h"

#include <QtCore/QStringList>
#include <string>

namespace teste_bematech {

using teste_ecf::kAgora;

// Lines the driver gave, in one text that a failed comparison prints whole.
inline std::string J(const QStringList& linhas)
{
    return linhas.join(u'|').toStdString();
}

class BematechTeste : public teste_ecf::DriverEcfTeste {
protected:
    explicit BematechTeste(IniBuilder ini = Ini(), std::unique_ptr<TBematech> modelo = std::make_unique<TBematech>())
        : DriverEcfTeste(ini, std::move(modelo), {{QStringLiteral(VORPANE_BEMAFI32), QStringLiteral("libBEMAFI32.so")}})
    {
    }

    static IniBuilder Ini()
    {
        return IniBuilder::Default()
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"));
    }

    void PreparaDriver() override { driver().DefineDormidor(ctx.Dormidor()); }

    TBematech& driver() const { return static_cast<TBematech&>(ctx.driver()); }

    // The two messages of a command the printer refused: its status, then the code's text.
    void EsperaRecusa()
    {
        ctx.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
            .Expect(QStringLiteral("Erro de execução da função!"), mtErro);
    }
};

} // namespace teste_bematech
