#pragma once
// The Digiarte driver over libECF32M.so and the simulated printer (see
// harness/DriverEcfTeste.h): the library's CIF.INI beside it, a 10-character serial, the
// cash-document totalizers, and the pauses recorded instead of waited for.
#include "devices/digiarte/ClassDigiarte.h"
#include "harness/DriverEcfTeste.h"

#include <QtCore/QFileInfo>

namespace teste_digiarte {

using teste_ecf::kAgora;

inline const QString kSerie = QStringLiteral("DG00000123");
inline const QString kErroComunicacao = QStringLiteral("Erro de comunicação");

class DigiarteTeste : public teste_ecf::DriverEcfTeste {
protected:
    DigiarteTeste() : DriverEcfTeste(Ini(), std::make_unique<TDigiarte>(), Bibliotecas()) {}

    static QList<teste_ecf::BibliotecaSubstituta> Bibliotecas()
    {
        const QString biblioteca = QStringLiteral(VORPANE_ECF32M);
        return {{biblioteca, QStringLiteral("libECF32M.so")},
                {QFileInfo(biblioteca).absolutePath() + QStringLiteral("/CIF.INI"), QStringLiteral("CIF.INI")}};
    }

    static IniBuilder Ini()
    {
        return IniBuilder::Default()
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("MARCA"), QStringLiteral("DIGIARTE"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBER"), QStringLiteral("05-Receber"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("TICKET"), QStringLiteral("06-Ticket"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("SA-Sangria"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"), QStringLiteral("SU-Suprimento"));
    }

    void PreparaImpressora(simecf::Estado& e) override { e.identidade.serie = kSerie; }
    void PreparaDriver() override
    {
        driver().DefineDormidor(ctx.Dormidor());
        driver().repeticoesOcupada = 8;
        driver().tentativasCoo = 4;
    }

    TDigiarte& driver() const { return static_cast<TDigiarte&>(ctx.driver()); }

    // A rule that fires `vezes` times (-1: always) on `funcao`.
    void Regra(const QString& funcao, const QString& efeito, int codigo, int vezes = 1, int pular = 0) const
    {
        Altera([&](simecf::Estado& e) { e.falhas.append({funcao, pular, vezes, efeito, codigo}); });
    }
    // The printer refuses `funcao` with a reply code.
    void Recusa(const QString& funcao, int codigo, int pular = 0) const
    {
        Regra(funcao, QStringLiteral("recusa"), codigo, 1, pular);
    }
};

} // namespace teste_digiarte
