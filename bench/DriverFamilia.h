#pragma once
// A printer row's driver over its family's stand-in libraries in the context's base folder,
// as the drivers' suites prepare it: the simulated printer's state file and clock, the
// family's serial and printer, the libraries copied in, the pauses recorded instead of
// slept, the library loaded and the printer's identity stored. The environment the
// stand-ins read is set for the object's lifetime.
#include "core/registros/classProduto.h"
#include "devices/bematech/classBematech.h"
#include "devices/conformance/Familias.h"
#include "devices/daruma/classDaruma.h"
#include "devices/digiarte/ClassDigiarte.h"
#include "devices/epson/classEpson.h"
#include "devices/sweda/classSweda.h"
#include "devices/urano/classUrano.h"
#include "harness/DriverContext.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QFile>

// A queued item as the lookup leaves it for the printer: the rate of slot 01 with its code.
// A driver that names the slot by the rate (Epson's "Ta") refuses an item without one.
inline void ItemDeAliquota01(TProduto& p)
{
    p.SetCodAliquota(QStringLiteral("01"));
    p.SetAliquota(17);
    p.SetTipoQuant(QStringLiteral("F"));
    p.SetNDecimaisValor(2);
}

class DriverDaFamilia {
public:
    DriverDaFamilia(DriverContext& ctx, const conformidade::Familia& familia)
    {
        const QString caminho = ctx.pasta.Path(QStringLiteral("simecf.json"));
        qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
        qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
        simecf::AlteraEstado(
            [&familia](simecf::Estado& e) {
                e.relogio.fixo = teste_ecf::kAgora;
                if (!familia.serie.isEmpty())
                    e.identidade.serie = familia.serie;
                if (familia.preparaImpressora)
                    familia.preparaImpressora(e);
            },
            caminho);
        for (const teste_ecf::BibliotecaSubstituta& b : familia.bibliotecas)
            QFile::copy(b.origem, ctx.pasta.Path(b.nome));
        for (const auto& [nome, conteudo] : familia.arquivosBiblioteca)
            ctx.pasta.WriteBytes(nome, conteudo);
        if (auto* bematech = dynamic_cast<TBematech*>(&ctx.driver()))
            bematech->DefineDormidor(ctx.Dormidor());
        if (auto* daruma = dynamic_cast<TDaruma*>(&ctx.driver()))
            daruma->DefineDormidor(ctx.Dormidor());
        if (auto* sweda = dynamic_cast<TSweda*>(&ctx.driver()))
            sweda->DefineDormidor(ctx.Dormidor());
        if (auto* urano = dynamic_cast<TUrano*>(&ctx.driver()))
            urano->DefineDormidor(ctx.Dormidor());
        if (auto* digiarte = dynamic_cast<TDigiarte*>(&ctx.driver()))
            digiarte->DefineDormidor(ctx.Dormidor());
        if (auto* epson = dynamic_cast<TEpson*>(&ctx.driver()))
            epson->DefineDormidor(ctx.Dormidor());
        ctx.driver().CarregaDll();
        ctx.ambiente.GuardaIdentidadeImpressora();
    }
    ~DriverDaFamilia()
    {
        qunsetenv(simecf::kVariavelEstado);
        qunsetenv("VORPANE_HOME");
    }
    DriverDaFamilia(const DriverDaFamilia&) = delete;
    DriverDaFamilia& operator=(const DriverDaFamilia&) = delete;
};
