#pragma once
// The item step's test bench: a sale environment with a scripted printer and a fake
// database that can refuse stock, serial or the grand total on demand, the inline
// scheduler, a strict message script and a recorded program end.
#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/registros/classBico.h"
#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include <QtCore/QSet>
#include <stdexcept>

class ImpressoraTeste : public ScriptedPrinter {
public:
    int falhaGrandeTotalNaConsulta = 0; // RetornaGrandeTotal raises at that call
    QString dataUltimaReducao;          // empty: no Z reduction yet
    bool temDadosReducao = true;
    // Items whose discount the printer refuses while it takes the item (1-based call count),
    // which a driver reports by clearing the discount and answering True.
    QSet<int> descontoRecusadoNaVenda;
    void RetornaDataMovimentoUltimaReducao(QString& texto) override { texto = dataUltimaReducao; }
    std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() override
    {
        return temDadosReducao ? std::make_unique<TDadosReducaoZ>() : nullptr;
    }
    bool VendeItem() override
    {
        if (descontoRecusadoNaVenda.contains(++vendas_))
            ColProdutos()->GetItem(ControlePDV()->GetIndiceItem())->SetVlrDesc(0);
        return ScriptedPrinter::VendeItem();
    }
    void RetornaGrandeTotal(QString& texto) override
    {
        if (++consultasGT_ == falhaGrandeTotalNaConsulta)
            throw std::runtime_error("GT ilegível");
        ScriptedPrinter::RetornaGrandeTotal(texto);
    }

private:
    int consultasGT_ = 0;
    int vendas_ = 0;
};

class BancoTeste : public FakeDatabase {
public:
    QSet<QString> semEstoque; // product codes
    QSet<QString> seriesRecusadas;
    bool VerificaEstoqueItem(TProduto& item) override
    {
        FakeDatabase::VerificaEstoqueItem(item);
        return !semEstoque.contains(item.GetCodProd());
    }
    bool VerificaNumeroSerie(const QString&, const QString& serie) override { return !seriesRecusadas.contains(serie); }

    // Server, debt and credit, Z reduction: answers set by the test, calls journaled.
    bool servidorDisponivel = true;
    bool pendenciasLocais = false;
    bool clienteSemAtraso = true;
    bool limiteCobre = true;
    bool reducaoGravada = false;
    QSet<QString> gravacoesRecusadas; // GravaReducaoZ, GravaDadosReducaoZ, GravaEcfGeral
    bool ServidorDisponivel() override { return Anota(QStringLiteral("ServidorDisponivel"), servidorDisponivel); }
    bool VerificaCuponsGravados() override { return Anota(QStringLiteral("VerificaCuponsGravados"), pendenciasLocais); }
    bool VerificaMovimentosIntegracao() override { return false; }
    // As the real module does, the server's path becomes the local one.
    void TrocaParaServidor() override
    {
        diario << QStringLiteral("TrocaParaServidor()");
        ParamsEcf()->Conexao.CAMINHO = ParamsEcf()->ConexaoServ.CAMINHO;
    }
    void RecuperaCuponsAbertos() override { diario << QStringLiteral("RecuperaCuponsAbertos()"); }
    bool VerificaClienteSemAtraso(const QString&) override { return clienteSemAtraso; }
    bool VerificaLimiteCredito(const QString&, double) override { return limiteCobre; }
    bool VerificaReducaoZGravada(const QString&, const QString&) override { return reducaoGravada; }
    bool GravaReducaoZ(const TDadosReducaoZ&) override { return GravaZ(QStringLiteral("GravaReducaoZ")); }
    bool GravaDadosReducaoZ(const TDadosReducaoZ&) override { return GravaZ(QStringLiteral("GravaDadosReducaoZ")); }
    bool GravaEcfGeral(const TDadosReducaoZ&) override { return GravaZ(QStringLiteral("GravaEcfGeral")); }

    // Documents recorded, and the nozzles the fuel queries answer.
    QList<TDemaisDocumentos> documentos;
    std::function<std::unique_ptr<TColBicos>()> bicos;
    void GravaDocumentoEmitido(const TDemaisDocumentos& d) override
    {
        FakeDatabase::GravaDocumentoEmitido(d);
        documentos << d;
    }
    std::unique_ptr<TColBicos> BuscaVolumesBicos(const QDate&) override { return bicos ? bicos() : nullptr; }
    std::unique_ptr<TColBicos> BuscaEncerrantesDia(const QDate&) override { return bicos ? bicos() : nullptr; }
    std::unique_ptr<TColBicos> BuscaEncerrantesPendentes() override { return bicos ? bicos() : nullptr; }

private:
    bool Anota(const QString& operacao, bool resposta)
    {
        diario << operacao + QStringLiteral("()");
        return resposta;
    }
    bool GravaZ(const QString& operacao)
    {
        diario << operacao + QStringLiteral("()");
        if (gravacoesRecusadas.contains(operacao))
            return false;
        (transacaoAtiva ? pendentes : confirmados) << operacao;
        return true;
    }
};

struct BancadaVenda {
    explicit BancadaVenda(const QString& ini = IniComLog()) : BancadaVenda(std::make_unique<ImpressoraTeste>(), ini) {}
    // Another printer in place of ImpressoraTeste (impressora() is then not to be used).
    explicit BancadaVenda(std::unique_ptr<TZuvImp> outra, const QString& ini = IniComLog())
        : ambiente(ini, std::move(outra)), anterior(DefineReceptorTermino([this] { ++encerramentos; }))
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoTeste>());
        ambiente.GuardaIdentidadeImpressora();
    }
    ~BancadaVenda()
    {
        DefineReceptorTermino(std::move(anterior));
        EsqueceTermino();
    }

    static QString IniComLog()
    {
        return SaleEnvironment::DefaultIni().replace(QStringLiteral("PDV=01\n"), QStringLiteral("PDV=01\nLOG=SIM\n"));
    }

    BancoTeste& banco() { return static_cast<BancoTeste&>(ambiente.banco()); }
    ImpressoraTeste& impressora() { return static_cast<ImpressoraTeste&>(ambiente.impressora()); }
    void EnfileiraTres()
    {
        for (const char* codigo : {"A", "B", "C"})
            ambiente.Enfileira(QString::fromLatin1(codigo), 1.0, 10.0);
    }
    int Vende() { return escalonador.ExecutaPendentes(); }
    QString Log() const { return QString::fromLatin1(ambiente.pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG"))); }

    SaleEnvironment ambiente;
    TEscalonadorEmLinha escalonador;
    int encerramentos = 0;
    ReceptorTermino anterior;
};
