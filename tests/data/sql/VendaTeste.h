#pragma once
// A sale on a real till database: the sale environment with a scripted printer, and the
// data module working on a fresh copy of the schema as the context's database. The
// module has its own attachment, so what the fixture reads is what was committed.
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classKit.h"
#include "core/registros/classLote.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "data/sql/uDmFireBird.h"

#include "ModuloTeste.h"

#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "harness/TestDatabase.h"

#include <gtest/gtest.h>

namespace sql::teste {

class ImpressoraVenda : public ScriptedPrinter {
public:
    QString ecf = QStringLiteral("001");
    void RetornaNumeroECF(QString& texto) override { texto = ecf; }
    void RetornaCRO(QString& texto) override { texto = QStringLiteral("3"); }
};

// The product, card and kit lookups belong to another part of the module; these answer
// from the same tables with only what the item road reads.
class DmVenda : public TDmFireBird {
public:
    std::unique_ptr<TProduto> BuscaProduto(const QString& codigo) override
    {
        auto q = CriaQuery(QStringLiteral("select CodProd, Descricao, Grade from Produto where CodProd = :P"));
        q->DefineTexto(QStringLiteral("P"), codigo);
        q->Abre();
        if (q->Eof())
            return nullptr;
        auto item = std::make_unique<TProduto>();
        item->SetCodProd(q->CampoPorNome(QStringLiteral("CodProd")).Texto());
        item->SetDescricao(q->CampoPorNome(QStringLiteral("Descricao")).Texto());
        item->SetGrade(q->CampoPorNome(QStringLiteral("Grade")).Inteiro());
        return item;
    }
    std::unique_ptr<TCartao> BuscaCartao(const QString& codigo) override
    {
        auto q = CriaQuery(QStringLiteral("select Codigo, Nome from CartCon where Codigo = :P"));
        q->DefineTexto(QStringLiteral("P"), codigo);
        q->Abre();
        if (q->Eof())
            return nullptr;
        auto cartao = std::make_unique<TCartao>();
        cartao->SetCodConvenio(codigo);
        cartao->SetNome(q->CampoPorNome(QStringLiteral("Nome")).Texto());
        return cartao;
    }
    bool VerificaKit(const QString& codProd) override { return BuscaComponentesKit(codProd)->Count() > 0; }
    std::unique_ptr<TComponentesKit> BuscaComponentesKit(const QString& codKit) override
    {
        auto q = CriaQuery(QStringLiteral("select k.CodProd, k.Quantidade, p.Preco from KitPadrao k inner join "
                                          "Produto p on p.CodProd = k.CodProd where k.CodKit = :P"));
        q->DefineTexto(QStringLiteral("P"), codKit);
        q->Abre();
        auto componentes = std::make_unique<TComponentesKit>();
        for (; !q->Eof(); q->Proximo()) {
            auto c = std::make_unique<TComponenteKit>();
            c->SetCodProd(q->CampoPorNome(QStringLiteral("CodProd")).Texto());
            c->SetQuantidade(q->CampoPorNome(QStringLiteral("Quantidade")).Double());
            c->SetPreco(q->CampoPorNome(QStringLiteral("Preco")).Double());
            componentes->Add(std::move(c));
        }
        return componentes;
    }
};

class VendaTeste {
public:
    static constexpr const char* kClienteAv = "00000001";

    explicit VendaTeste(TestDatabase::Dados dados = TestDatabase::Dados::Vazio) : VendaTeste(dados, nullptr) {}
    // The same on a till database made on a server, which other processes reach too.
    explicit VendaTeste(const ParametrosConexao& servidor) : VendaTeste(TestDatabase::Dados::Vazio, &servidor) {}

private:
    VendaTeste(TestDatabase::Dados dados, const ParametrosConexao* servidor)
        : banco(servidor ? TestDatabase(*servidor) : TestDatabase(dados)), conexao(banco.OutraConexao()),
          env(SaleEnvironment::DefaultIni(), std::make_unique<ImpressoraVenda>())
    {
        auto dm = std::make_unique<DmVenda>();
        dm_ = dm.get();
        Contexto().InstalaDmPdvFisc(std::move(dm));
        dm_->TrocaConexao(conexao.get(), banco.Caminho());
        params().SetClienteAv(QString::fromLatin1(kClienteAv));
        impressora().coo = 42;
        impressora().ccf = 7;
        impressora().horaImpressora = QStringLiteral("10:00");
        DefineTipoOperacao(QStringLiteral("S"));
        auto operador = std::make_unique<TOperador>();
        operador->SetCodigo(QStringLiteral("00001"));
        operador->SetNomeUsuario(QStringLiteral("CAIXA1"));
        operador->SetCodVendedor(QStringLiteral("0001"));
        env.controle().SetOperador(std::move(operador));
    }

public:
    DmVenda& dm() const { return *dm_; }
    ImpressoraVenda& impressora() const { return static_cast<ImpressoraVenda&>(env.impressora()); }
    TParamsEcf& params() const { return env.params(); }

    // A new closing record whose operation type moves stock or not.
    void DefineTipoOperacao(const QString& atualEst)
    {
        auto tipo = std::make_unique<TTipoOperacao>();
        tipo->SetAtualEst(atualEst);
        impressora().DefineEncerramento(std::make_unique<TEncerramento>(std::move(tipo)));
    }

    // A product of company 01 with its stock on grade "0000".
    void Produto(const QString& codigo, double preco, double estoque, TestDatabase::Linha extra = {})
    {
        extra.insert(QStringLiteral("CodProd"), codigo);
        extra.insert(QStringLiteral("Descricao"), QStringLiteral("PRODUTO ") + codigo);
        extra.insert(QStringLiteral("Preco"), preco);
        extra.insert(QStringLiteral("unidadesaida"), QStringLiteral("UN"));
        extra.insert(QStringLiteral("Grade"), 0);
        banco.Insere(QStringLiteral("Produto"), {extra});
        banco.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                   {QStringLiteral("CodProd"), codigo},
                                                   {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                                   {QStringLiteral("Estoque"), estoque}}});
    }

    // Queues an item taxed at 17% on the printer's "T17" code.
    TProduto& Item(const QString& codigo, double quantidade, double preco)
    {
        TProduto& item = env.Enfileira(codigo, quantidade, preco);
        item.SetTipoAliquota(QStringLiteral("T"));
        item.SetAliquota(17);
        item.SetCodAliquota(QStringLiteral("T17"));
        item.SetPercBaseIcms(100);
        return item;
    }

    // The item step as the core runs it: one transaction around the item's writes.
    void VendeItem(int indice)
    {
        env.controle().SetIndiceItem(indice);
        dm().IniciaTransacao(1);
        try {
            dm().GravaItemVenda();
            dm().BaixaEstoqueItem(indice);
            dm().ConfirmaItemVenda(indice);
        } catch (...) {
            dm().DesfazTransacao(1);
            throw;
        }
        dm().ConfirmaTransacao(1);
    }

    // The item cancellation: the cancel mark and the reversal in one transaction.
    void CancelaItem(int indice)
    {
        dm().IniciaTransacao(1);
        try {
            dm().GravaOperacaoItem(QStringLiteral("E"), indice);
            dm().EstornaEstoqueItem(*env.fila().GetItem(indice));
        } catch (...) {
            dm().DesfazTransacao(1);
            throw;
        }
        dm().ConfirmaTransacao(1);
        env.fila().CancelaItem(indice);
    }

    double Estoque(const QString& codigo, const QString& grade = QStringLiteral("0000"))
    {
        Consulta q(banco.con(), QStringLiteral("select Estoque from CompProd where CodEmpresa = '01' and CodProd = :P "
                                               "and CodGrade = :G"));
        q.DefineTexto(QStringLiteral("P"), codigo);
        q.DefineTexto(QStringLiteral("G"), grade);
        q.Abre();
        return q.Eof() ? 0 : q.CampoPorNome(QStringLiteral("Estoque")).Double();
    }

    qint64 Conta(const QString& tabela)
    {
        Consulta q(banco.con(), QStringLiteral("select count(*) as N from ") + tabela);
        q.Abre();
        return q.CampoPorNome(QStringLiteral("N")).Int64();
    }

    TestDatabase::Lidas Le(const QString& tabela, const QStringList& colunas) { return banco.Le(tabela, colunas); }

    TestDatabase banco;
    std::unique_ptr<Conexao> conexao; // the module's work connection
    SaleEnvironment env;

private:
    DmVenda* dm_ = nullptr;
};

// Lot L1 of the product in company 01 (100 in it), of which the item takes quantidade.
inline std::unique_ptr<TColLotes> UmLote(const QString& codProd, double quantidade)
{
    auto lotes = std::make_unique<TColLotes>();
    auto lote = std::make_unique<TLote>();
    lote->SetCodEmpresa(QStringLiteral("01"));
    lote->SetCodProd(codProd);
    lote->SetCodLote(QStringLiteral("L1"));
    lote->SetQuantidade(100);
    lote->SetQtdeBaixada(quantidade);
    lotes->Adiciona(std::move(lote));
    return lotes;
}

} // namespace sql::teste
