#pragma once
// Fakes for the shared-routines tests: a recorder of status codes, a scripted printer
// and database, and a base folder with INI helpers.
#include "core/config/IBancoFuncoes.h"
#include "core/config/IImpressoraFuncoes.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "harness/BaseFolder.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "platform/WinIniFile.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>
#include <optional>

// The settings file the tests write, and the printer serial they store and answer.
inline const QString kEcf = QStringLiteral("VorpaneECF.Ini");
inline const QString kSerie = QStringLiteral("BE091210100011223344");

// Records the status codes sent to the sale screen in its scope.
class StatusGravados {
public:
    StatusGravados()
    {
        anterior_ = DefineReceptorStatus([this](int codigo) { codigos << codigo; });
    }
    ~StatusGravados() { DefineReceptorStatus(anterior_); }
    QList<int> codigos;

private:
    ReceptorStatus anterior_;
};

// The figures of a Z reduction, made into a fresh record on each request.
struct ReducaoFalsa {
    QString serie, ecf, crz, cro;
    double vendaBruta = 0, cancelamentos = 0, descontos = 0;
    QList<double> aliquotas;

    std::unique_ptr<TDadosReducaoZ> Cria() const
    {
        auto r = std::make_unique<TDadosReducaoZ>();
        r->NumeroSerie = serie;
        r->NumeroEcf = ecf;
        r->CRZ = crz;
        r->CRO = cro;
        r->VendaBrutaDiaria = vendaBruta;
        r->Cancelamentos = cancelamentos;
        r->Descontos = descontos;
        for (double total : aliquotas) {
            auto a = std::make_unique<TAliquota>();
            a->SetValor(total);
            r->Aliquotas.Adiciona(std::move(a));
        }
        return r;
    }
};

class ImpressoraFalsa : public IImpressoraFuncoes {
public:
    QString serie, grandeTotal = QStringLiteral("0"), dataMovimento;
    std::optional<ReducaoFalsa> reducao;
    void RetornaNumeroSerie(QString& texto) override { texto = serie; }
    void RetornaGrandeTotal(QString& texto) override { texto = grandeTotal; }
    void RetornaDataMovimento(QString& texto) override { texto = dataMovimento; }
    std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() override { return reducao ? reducao->Cria() : nullptr; }
    QString CodigoNaoIncidencia() const override { return QStringLiteral("NN"); }
    QString CodigoSubstituicaoTributaria() const override { return QStringLiteral("FF"); }
    QString CodigoIsento() const override { return QStringLiteral("II"); }
    double SubtotalCupomAberto() override { return subtotalCupom; }
    double subtotalCupom = 0.0;
};

class BancoFalso : public IBancoFuncoes {
public:
    std::optional<ReducaoFalsa> reducao;
    QStringList pedidos; // "empresa|maquina|serie" of every lookup
    bool servidor = false;
    std::unique_ptr<TDadosReducaoZ> BuscaUltimaReducaoZ(const QString& empresa, const QString& maquina,
                                                        const QString& numSerie) override
    {
        pedidos << empresa + QLatin1Char('|') + maquina + QLatin1Char('|') + numSerie;
        return reducao ? reducao->Cria() : nullptr;
    }
    bool ServidorDisponivel() override { return servidor; }
};

// The routines over a fake printer and database, in a fresh base folder.
class FuncoesComFalsos : public ::testing::Test {
protected:
    TempBaseFolder pasta;
    ImpressoraFalsa impressora;
    BancoFalso banco;
    TParamsFuncoes params;
    TFuncoesVorpane funcoes;

    void SetUp() override
    {
        funcoes.DefineImpressora([this] { return &impressora; });
        funcoes.DefineBanco([this] { return &banco; });
        funcoes.DefineParams([this] { return params; });
    }

    QString Caminho(const QString& nome) const { return pasta.Path(nome); }
    void Grava(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
    {
        plataforma::WinIniFile(Caminho(arquivo)).WriteString(secao, chave, valor);
    }
    QString Le(const QString& arquivo, const QString& secao, const QString& chave) const
    {
        return plataforma::WinIniFile(Caminho(arquivo)).ReadString(secao, chave);
    }
};
