#pragma once
// The Sweda driver over libSWECF.so and the simulated printer (see harness/DriverEcfTeste.h):
// an 8-character serial, port COM1, the exchange's bounds made small, and the frames sent
// as the stand-in's call log keeps them.
#include "devices/sweda/classSweda.h"
#include "harness/DriverEcfTeste.h"

namespace teste_sweda {

using teste_ecf::kAgora;

inline const QString kSerie = QStringLiteral("SW012345");
// What the driver shows when the printer stops answering.
inline const QString kTempoEsgotado =
    QStringLiteral("- Time-Out de Recepção!                     \r\n- Impressora Desligada ou em Processamento !");

class SwedaTeste : public teste_ecf::DriverEcfTeste {
protected:
    explicit SwedaTeste(IniBuilder ini = Ini(), std::unique_ptr<TSweda> modelo = std::make_unique<TSweda>())
        : DriverEcfTeste(ini, std::move(modelo), {{QStringLiteral(VORPANE_SWECF), QStringLiteral("libSWECF.so")}})
    {
    }

    static IniBuilder Ini()
    {
        return IniBuilder::Default()
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QStringLiteral("SWEDA"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MODELO"), QStringLiteral("IFS-7000I"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"));
    }

    // A printer in use: it answers a COO of zero only while it settles a document.
    void PreparaImpressora(simecf::Estado& e) override
    {
        e.identidade.serie = kSerie;
        e.coo = 120;
    }
    void PreparaDriver() override
    {
        driver().DefineDormidor(ctx.Dormidor());
        driver().Swecf().limites = {3, 60000, 1000};
    }

    TSweda& driver() const { return static_cast<TSweda&>(ctx.driver()); }

    // The frames sent with this code, in order, as the library got them (ESC to "}").
    QStringList Enviados(const QString& codigo) const
    {
        QStringList quadros;
        for (const QJsonObject& c : simecf::LeChamadas(caminho))
            if (c.value(QStringLiteral("funcao")).toString() == codigo)
                quadros << c.value(QStringLiteral("argumentos")).toArray().at(0).toString();
        return quadros;
    }
    QString Ultimo(const QString& codigo) const { return Enviados(codigo).value(Enviados(codigo).size() - 1); }
    void Recusa(const QString& codigo, int resposta, int vezes = 1) const
    {
        Altera([&](simecf::Estado& e) { e.falhas.append({codigo, 0, vezes, QStringLiteral("recusa"), resposta}); });
    }
    static QString Quadro(const QString& corpo) { return QChar(27) + corpo + u'}'; }
};

} // namespace teste_sweda
