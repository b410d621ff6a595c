#pragma once
// The Elgin driver over libDLLG2.so, libelgin.so and the simulated printer (see
// harness/DriverEcfTeste.h): port COM1, the agreement, receivable and ticket forms, the cash
// documents on the printer's totalizers 04 and 05, and the library's Elgin.ini in the base
// folder.
#include "core/registros/classEncerramento.h"
#include "devices/elgin/classElgin.h"
#include "harness/DriverEcfTeste.h"

namespace teste_elgin {

using teste_ecf::kAgora;

inline const QString kSerie = QStringLiteral("EL0510BR00000777");

inline QList<teste_ecf::BibliotecaSubstituta> Bibliotecas()
{
    return {{QStringLiteral(VORPANE_DLLG2), QStringLiteral("libDLLG2.so")},
            {QStringLiteral(VORPANE_ELGIN), QStringLiteral("libelgin.so")}};
}

class ElginTeste : public teste_ecf::DriverEcfTeste {
protected:
    ElginTeste() : DriverEcfTeste(Ini(), std::make_unique<TElgin>(), Bibliotecas()) {}

    static IniBuilder Ini()
    {
        return IniBuilder::Default()
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QStringLiteral("ELGIN"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBER"), QStringLiteral("05-Receber"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("04-Sangria"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"), QStringLiteral("05-Suprimento"));
    }

    void PreparaImpressora(simecf::Estado& e) override
    {
        e.identidade.serie = kSerie;
        e.naoFiscais[3] = QStringLiteral("Sangria");
        e.naoFiscais[4] = QStringLiteral("Suprimento");
        ctx.pasta.WriteBytes(QStringLiteral("Elgin.ini"), "[Sistema]\r\nPathRFD=C:\\RFD\\\r\n");
    }

    TElgin& driver() const { return static_cast<TElgin&>(ctx.driver()); }

    // A fault of the stand-ins: "recusa" with a code, "respostaPerdida", "semResposta".
    void Recusa(const QString& comando, int codigo, int pular = 0) const
    {
        Falha(comando, QStringLiteral("recusa"), pular, codigo);
    }
    // The accepted calls of a command, each its "Nome=valor" parameters joined by "|".
    QStringList Parametros(const QString& comando) const { return Chamadas(comando); }
    // A sale of these items at these prices, closed in cash; false when a step failed.
    bool VendeEFecha(const QList<double>& precos)
    {
        for (qsizetype i = 0; i < precos.size(); ++i) {
            Item(QStringLiteral("%1").arg(i + 1), 1, precos.at(i));
            if (!Vende())
                return false;
        }
        double total = 0;
        for (double p : precos)
            total += p;
        driver().Encerramento()->SetVlrDinheiro(total);
        if (!driver().FechaCupom())
            return false;
        ctx.ambiente.controle().SetCupomAberto(false);
        return true;
    }
};

} // namespace teste_elgin
