/*
 * The routines under test reach the printer, the database and the parameters through functions the
 * fixture installs, so a test sets plain fields on the fakes, even after SetUp, and the next
 * request sees them. Both the printer and the database can build a Z reduction from the same plain
 * description, each from its own copy. The clock, the message presenter and the status receiver
 * are global hooks instead: scope objects replace them on construction and put them back on
 * destruction, so they must outlive the calls they observe.
 */
#pragma once
// Fakes for the shared-routines tests: a fixed clock, a recorder of messages and status
// codes, a scripted printer and database, and a base folder with INI helpers.
#include "core/Contexto.h"
#include "core/IBancoFuncoes.h"
#include "core/IImpressoraFuncoes.h"
#include "core/Mensagem.h"
#include "core/Relogio.h"
#include "core/classFuncoesVorpane.h"
#include "platform/PastaBaseTemp.h"
#include "platform/WinIniFile.h"

#include <QtCore/QStringList>
#include <optional>

class RelogioFixo : public IClock {
public:
    explicit RelogioFixo(QDateTime agora) : agora_(std::move(agora)) {}
    QDateTime Agora() const override { return agora_; }

private:
    QDateTime agora_;
};

// Installs a fixed clock for the scope; the system clock comes back afterwards.
class ComRelogio {
public:
    // These scopes don't nest: the destructor installs nullptr rather than an earlier clock, so
    // the end of an inner scope also ends the outer one's fixed time.
    explicit ComRelogio(const QDateTime& agora) { Contexto().InstalaRelogio(std::make_unique<RelogioFixo>(agora)); }
    ~ComRelogio() { Contexto().InstalaRelogio(nullptr); }
};

// Records every message (answering OK) and status code shown in its scope.
class MensagensGravadas {
public:
    MensagensGravadas()
    {
        // Both handlers hold this object's address, so it must stay where it was built until the
        // destructor runs. Each message adds to both lists, so textos[i] and tipos[i] belong
        // together.
        anterior_ = DefineApresentadorMensagem([this](const QString& texto, int tipo, int) {
            textos << texto;
            tipos << tipo;
            return mrOk;
        });
        receptorAnterior_ = DefineReceptorStatus([this](int codigo) { status << codigo; });
    }
    ~MensagensGravadas()
    {
        // Putting back the saved handlers, not defaults, lets recorders nest, as long as the inner
        // one is destroyed first.
        DefineApresentadorMensagem(anterior_);
        DefineReceptorStatus(receptorAnterior_);
    }
    QStringList textos;
    QList<int> tipos;
    QList<int> status;

private:
    ApresentadorMensagem anterior_;
    ReceptorStatus receptorAnterior_;
};

// The figures of a Z reduction, made into a fresh record on each request.
struct ReducaoFalsa {
    QString serie, ecf, crz, cro;
    double vendaBruta = 0, cancelamentos = 0, descontos = 0;
    QList<double> aliquotas;

    // The caller owns the record, so changes made to it never reach the next one. Totals {10, 20}
    // give two TAliquota entries, with only their values set.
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
    // Left empty, the request returns null; an engaged but default ReducaoFalsa gives a record
    // with zero amounts and blank texts.
    std::optional<ReducaoFalsa> reducao;
    void RetornaNumeroSerie(QString& texto) override { texto = serie; }
    void RetornaGrandeTotal(QString& texto) override { texto = grandeTotal; }
    void RetornaDataMovimento(QString& texto) override { texto = dataMovimento; }
    std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() override
    {
        return reducao ? reducao->Cria() : nullptr;
    }
    QString CodigoNaoIncidencia() const override { return QStringLiteral("NN"); }
    QString CodigoSubstituicaoTributaria() const override { return QStringLiteral("FF"); }
    QString CodigoIsento() const override { return QStringLiteral("II"); }
};

class BancoFalso : public IBancoFuncoes {
public:
    std::optional<ReducaoFalsa> reducao;
    QStringList pedidos; // "empresa|maquina|serie" of every lookup
    bool servidor = false;
    std::unique_ptr<TDadosReducaoZ> BuscaUltimaReducaoZ(const QString& empresa, const QString& maquina,
                                                        const QString& numSerie) override
    {
        // Noted before the answer is chosen, so lookups that find nothing count too: "01", "2" and
        // "X9" give "01|2|X9".
        pedidos << empresa + QLatin1Char('|') + maquina + QLatin1Char('|') + numSerie;
        return reducao ? reducao->Cria() : nullptr;
    }
    bool ServidorDisponivel() override { return servidor; }
};

// The routines over a fake printer and database, in a fresh base folder.
class FuncoesComFalsos : public PastaBaseTemp {
protected:
    ImpressoraFalsa impressora;
    BancoFalso banco;
    TParamsFuncoes params;
    // Declared last so that it is destroyed first, while the fakes its functions point to still
    // exist.
    TFuncoesVorpane funcoes;

    void SetUp() override
    {
        PastaBaseTemp::SetUp();
        funcoes.DefineImpressora([this] { return &impressora; });
        funcoes.DefineBanco([this] { return &banco; });
        // Returns a copy taken at each call, unlike the two pointers above.
        funcoes.DefineParams([this] { return params; });
    }

    QString Caminho(const QString& nome) const { return dir.filePath(nome); }
    void Grava(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
    {
        plataforma::WinIniFile(Caminho(arquivo)).WriteString(secao, chave, valor);
    }
    QString Le(const QString& arquivo, const QString& secao, const QString& chave) const
    {
        return plataforma::WinIniFile(Caminho(arquivo)).ReadString(secao, chave);
    }
};
