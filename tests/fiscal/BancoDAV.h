/*
 * Stands in for the database during a DAV import, answering from sets the test fills with codes.
 * Imported register paths collect in a list, and agreement searches are added to the shared
 * diario, so a test can check afterwards what was asked.
 */
#pragma once
// The sale's fake database with what a DAV import also asks: agreements, kits, stock
// refusals and the companion register file.
#include "harness/FakeDatabase.h"

#include "core/registros/classConvenio.h"
#include "core/registros/classKit.h"
#include "core/registros/classProduto.h"

#include <QtCore/QSet>

class BancoDAV : public FakeDatabase {
public:
    QSet<QString> convenios;
    QSet<QString> kits;
    // Being listed here means refusal, so an empty set accepts every item.
    QSet<QString> semEstoque;
    QStringList cadastrosImportados;

    std::unique_ptr<TConvenio> BuscaConvenio(const QString& codigo) override
    {
        // Logged before the lookup, so a search that finds nothing leaves its entry too.
        diario << QStringLiteral("BuscaConvenio(") + codigo + QLatin1Char(')');
        if (!convenios.contains(codigo))
            return nullptr;
        auto c = std::make_unique<TConvenio>();
        c->SetCodConvenio(codigo);
        c->SetNome(QStringLiteral("CONVENIO ") + codigo);
        return c;
    }
    bool VerificaKit(const QString& codProd) override { return kits.contains(codProd); }
    std::unique_ptr<TComponentesKit> BuscaComponentesKit(const QString& codKit) override
    {
        // kits is not consulted: any code gets one component, so "K1" yields "K1-C".
        auto componentes = std::make_unique<TComponentesKit>();
        auto c = std::make_unique<TComponenteKit>();
        c->SetCodProd(codKit + QStringLiteral("-C"));
        componentes->Add(std::move(c));
        return componentes;
    }
    bool VerificaEstoqueItem(TProduto& item) override
    {
        // The base version still runs, but its answer is dropped.
        FakeDatabase::VerificaEstoqueItem(item);
        return !semEstoque.contains(item.GetCodProd());
    }
    void ImportaCadastrosArquivo(const QString& arquivo) override { cadastrosImportados << arquivo; }
};
