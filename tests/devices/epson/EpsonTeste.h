#pragma once
// The Epson driver over libInterfaceEpson.so, libEpsonFiscalProtocol.so and the simulated
// printer (see harness/DriverEcfTeste.h): a 20-character serial, 55-column lines, the port
// COM1, the cash and receivable totalizers, and the pauses recorded instead of waited for.
#include "devices/epson/classEpson.h"
#include "harness/DriverEcfTeste.h"

namespace teste_epson {

using teste_ecf::kAgora;

inline const QString kSerie = QStringLiteral("EP0110SIM00000AB123");
inline const QString kFalhaComunicacao = QStringLiteral("Falha na comunicação com a Impressora.");

class EpsonTeste : public teste_ecf::DriverEcfTeste {
protected:
    EpsonTeste() : DriverEcfTeste(Ini(), std::make_unique<TEpson>(), Bibliotecas()) {}

    static QList<teste_ecf::BibliotecaSubstituta> Bibliotecas()
    {
        return {{QStringLiteral(VORPANE_INTERFACEEPSON), QStringLiteral("libInterfaceEpson.so")},
                {QStringLiteral(VORPANE_EPSONPROTOCOL), QStringLiteral("libEpsonFiscalProtocol.so")}};
    }

    static IniBuilder Ini()
    {
        return IniBuilder::Default()
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QStringLiteral("EPSON"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBER"), QStringLiteral("05-Receber"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"));
    }

    void PreparaImpressora(simecf::Estado& e) override
    {
        e.identidade.serie = kSerie;
        e.identidade.colunas = 55;
    }
    void PreparaDriver() override { driver().DefineDormidor(ctx.Dormidor()); }

    TEpson& driver() const { return static_cast<TEpson&>(ctx.driver()); }

    // The printer refuses `funcao` with its own error code (-1: out of sequence).
    void Recusa(const QString& funcao, int codigo = -1, int pular = 0) const
    {
        Falha(funcao, QStringLiteral("recusa"), pular, codigo);
    }
    int Ocorrencias(const QString& trecho) const { return int(Papel().count(trecho)); }
};

} // namespace teste_epson
