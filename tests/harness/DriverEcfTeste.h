#pragma once
// Any fiscal-printer driver over its maker's stand-in libraries and the simulated printer: a
// fresh state file and base folder per test, the printer's clock equal to the test's clock,
// the stand-in libraries copied into the base folder, the library loaded and the port opened
// by the driver itself, the printer's serial and grand total stored as the installation
// leaves them. Tests inject faults and read the printer's state, paper, documents and call
// log afterwards. A family's fixture names its driver, its libraries and its own helpers.
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "harness/DriverContext.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/ImpressoraSimulada.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <gtest/gtest.h>

namespace teste_ecf {

inline const QDateTime kAgora(QDate(2024, 3, 15), QTime(10, 0));

// A stand-in library: the built file and the name the driver loads it by.
struct BibliotecaSubstituta {
    QString origem;
    QString nome;
};

class DriverEcfTeste : public ::testing::Test {
protected:
    DriverEcfTeste(const IniBuilder& ini, std::unique_ptr<TZuvImp> driver, QList<BibliotecaSubstituta> bibliotecas)
        : ctx(ini, std::move(driver)), bibliotecas_(std::move(bibliotecas))
    {
    }

    void SetUp() override
    {
        caminho = ctx.pasta.Path(QStringLiteral("simecf.json"));
        qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
        qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
        Altera([this](simecf::Estado& e) {
            e.relogio.fixo = kAgora;
            PreparaImpressora(e);
        });
        for (const BibliotecaSubstituta& b : bibliotecas_)
            ASSERT_TRUE(QFile::copy(b.origem, ctx.pasta.Path(b.nome))) << qPrintable(b.nome);
        PreparaDriver();
        ctx.driver().CarregaDll();
        ctx.ambiente.GuardaIdentidadeImpressora();
        if (preparaVenda_)
            ctx.driver().IniciaVenda();
    }
    void TearDown() override
    {
        qunsetenv(simecf::kVariavelEstado);
        qunsetenv("VORPANE_HOME");
    }

    // False leaves the driver as the program has it before the first login: no sale prepared.
    bool preparaVenda_ = true;

    // The printer as the test needs it before the driver first talks to it.
    virtual void PreparaImpressora(simecf::Estado&) {}
    // The driver's own set-up before it loads its library.
    virtual void PreparaDriver() {}

    simecf::Estado Estado() const { return simecf::LeEstado(caminho); }
    void Altera(const std::function<void(simecf::Estado&)>& f) const { simecf::AlteraEstado(f, caminho); }
    void Falha(const QString& comando, const QString& efeito, int pular = 0, int codigo = -1) const
    {
        Altera([&](simecf::Estado& e) { e.falhas.append({comando, pular, 1, efeito, codigo}); });
    }
    // The functions called, in order, from the n-th call of the log on.
    QStringList Sequencia(qsizetype desde = 0) const
    {
        QStringList nomes;
        const QList<QJsonObject> chamadas = simecf::LeChamadas(caminho);
        for (qsizetype i = desde; i < chamadas.size(); ++i)
            nomes << chamadas[i].value(QStringLiteral("funcao")).toString();
        return nomes;
    }
    qsizetype NumeroChamadas() const { return simecf::LeChamadas(caminho).size(); }
    // The arguments of the last call of `funcao`.
    QJsonArray Argumentos(const QString& funcao) const
    {
        const QList<QJsonObject> chamadas = simecf::LeChamadas(caminho);
        for (qsizetype i = chamadas.size() - 1; i >= 0; --i)
            if (chamadas[i].value(QStringLiteral("funcao")).toString() == funcao)
                return chamadas[i].value(QStringLiteral("argumentos")).toArray();
        return {};
    }
    int Quantas(const QString& funcao) const { return int(Sequencia().count(funcao)); }
    // The arguments of every accepted call (result 0) of `funcao`, each joined by "|", in order.
    QStringList Chamadas(const QString& funcao) const
    {
        QStringList lista;
        for (const QJsonObject& c : simecf::LeChamadas(caminho)) {
            if (c.value(QStringLiteral("funcao")).toString() != funcao
                || c.value(QStringLiteral("resultado")).toInt() != 0)
                continue;
            QStringList args;
            for (const QJsonValue& a : c.value(QStringLiteral("argumentos")).toArray())
                args << a.toString();
            lista << args.join(u'|');
        }
        return lista;
    }
    QString Papel() const { return Estado().Papel().join(u'\n'); }

    // A queued item ready for the printer: rate 01 (18 %), fractional quantity, 2 price decimals.
    TProduto& Item(const QString& codigo, double quantidade, double preco, double desconto = 0.0)
    {
        TProduto& p = ctx.ambiente.Enfileira(codigo, quantidade, preco, desconto);
        p.SetCodAliquota(QStringLiteral("01"));
        p.SetAliquota(18.0);
        p.SetTipoQuant(QStringLiteral("F"));
        p.SetNDecimaisValor(2);
        return p;
    }
    // Opens the coupon (first time) and sells the item at the controller's index, as the
    // item step does, advancing the index and storing the grand total after it.
    bool Vende()
    {
        if (!ctx.ambiente.controle().GetCupomAberto()) {
            if (!ctx.driver().AbreCupom(QString()))
                return false;
            ctx.ambiente.controle().SetCupomAberto(true);
        }
        if (!ctx.driver().VendeItem())
            return false;
        ctx.ambiente.controle().IncrementaIndiceItem();
        ::Funcoes()->GravaGT();
        return true;
    }

    TEncerramento& Enc() const { return *ctx.driver().Encerramento(); }
    // A card of this amount among the sale's payments.
    void Cartao(double valor) const
    {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(valor);
        Enc().GetCartoes()->Add(std::move(c));
        Enc().SetVlrCartao(Enc().GetVlrCartao() + valor);
    }
    // A card approved with these receipt lines, for the linked vouchers.
    static std::unique_ptr<TCartao> CartaoComLinhas(double valor, const QStringList& linhas)
    {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(valor);
        c->SetLinhasComprovante(linhas);
        return c;
    }
    // One item of 10,00 sold in an open coupon.
    void CupomDeDez()
    {
        Item(QStringLiteral("1"), 1, 10.0);
        ASSERT_TRUE(Vende());
    }
    int Ocorrencias(const QString& trecho) const { return int(Papel().count(trecho)); }

    // A coupon of one item already closed on the printer, paid with these forms and amounts
    // in cents (what linked vouchers follow).
    void CupomFechado(const QList<QPair<QString, qint64>>& pagamentos) const
    {
        Altera([&](simecf::Estado& e) {
            simecf::ImpressoraSimulada ecf(e);
            simecf::NovoItem item;
            item.codigo = item.descricao = QStringLiteral("ITEM");
            item.aliquota = QStringLiteral("01");
            item.unidade = QStringLiteral("UN");
            item.quantidadeMil = 1000;
            for (const auto& p : pagamentos)
                item.preco += p.second;
            ecf.AbreCupom(QString());
            ecf.VendeItem(item);
            ecf.IniciaFechamento(false, false, 0);
            for (const auto& p : pagamentos)
                ecf.EfetuaPagamento(p.first, p.second);
            ecf.TerminaFechamento(QString());
        });
    }
    // A day with one coupon of these rates and prices (cents), paid in cash and closed by its Z.
    static void DiaComZ(simecf::Estado& e, const QList<QPair<QString, qint64>>& vendas)
    {
        simecf::ImpressoraSimulada ecf(e);
        ecf.AbreCupom(QString());
        qint64 total = 0;
        for (const auto& [aliquota, preco] : vendas) {
            simecf::NovoItem item;
            item.codigo = item.descricao = QStringLiteral("ITEM");
            item.aliquota = aliquota;
            item.unidade = QStringLiteral("UN");
            item.quantidadeMil = 1000;
            item.preco = preco;
            ecf.VendeItem(item);
            total += preco;
        }
        ecf.IniciaFechamento(false, false, 0);
        ecf.EfetuaPagamento(QStringLiteral("Dinheiro"), total);
        ecf.TerminaFechamento(QString());
        ecf.ReducaoZ();
    }
    void DiaComZ(const QList<QPair<QString, qint64>>& vendas) const
    {
        Altera([&](simecf::Estado& e) { DiaComZ(e, vendas); });
    }
    // The lines of the last document of this kind ("CDC", "RG", "CNF"...).
    QStringList Documento(const QString& tipo) const
    {
        const simecf::Estado e = Estado();
        for (qsizetype i = e.documentos.size() - 1; i >= 0; --i)
            if (e.documentos.at(i).tipo == tipo)
                return e.documentos.at(i).linhas;
        return {};
    }
    int Documentos(const QString& tipo) const
    {
        int n = 0;
        for (const simecf::Documento& d : Estado().documentos)
            n += d.tipo == tipo;
        return n;
    }

    DriverContext ctx;
    QString caminho;

private:
    QList<BibliotecaSubstituta> bibliotecas_;
};

} // namespace teste_ecf
