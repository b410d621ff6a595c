#pragma once
// A printer row (see Conformidade.h) selling through the program's own item step and F12 on
// a real till database: the data module on a fresh embedded database instead of the fake
// one, the operator, the operation type and the customer as a sale starts with them.
#include "Conformidade.h"

#include "closing/TelaEncerramentoFalsa.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "data/sql/VendaTeste.h"
#include "harness/FakeDatabase.h"
#include "harness/TestDatabase.h"

namespace conformidade {

class ConformidadeBanco : public Conformidade {
protected:
    void SetUp() override
    {
        Conformidade::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        banco_ = std::make_unique<TestDatabase>();
        conexao_ = banco_->OutraConexao();
        auto dm = std::make_unique<sql::teste::DmVenda>();
        sql::teste::DmVenda& modulo = *dm;
        Contexto().InstalaDmPdvFisc(std::move(dm));
        modulo.TrocaConexao(conexao_.get(), banco_->Caminho());
        TParamsEcf& p = ctx.params();
        p.SetClienteAv(QStringLiteral("00000001"));
        p.ParamEcf.EncerramentoRapido = QStringLiteral("N");
        p.ParamEcf.AgruparVendas = QStringLiteral("N");
        p.ParaFat.UsaAberturaCaixa = QStringLiteral("N");
        p.ParaFat.CtaCxaVdVista = QStringLiteral("1.01");
        auto tipo = std::make_unique<TTipoOperacao>();
        tipo->SetAtualEst(QStringLiteral("S"));
        tipo->SetCodOperacao(QStringLiteral("501"));
        tipo->SetIntCxa(QStringLiteral("2"));
        driver().DefineEncerramento(std::make_unique<TEncerramento>(std::move(tipo)));
        auto operador = std::make_unique<TOperador>();
        operador->SetCodigo(QStringLiteral("00001"));
        operador->SetNomeUsuario(QStringLiteral("CAIXA1"));
        operador->SetCodVendedor(QStringLiteral("0001"));
        ctx.ambiente.controle().SetOperador(std::move(operador));
    }
    void TearDown() override
    {
        // The module goes before the database it works on.
        if (banco_)
            Contexto().InstalaDmPdvFisc(std::make_unique<FakeDatabase>());
        Conformidade::TearDown();
    }

    // A product of company 01 with stock, and its item queued at rate 01.
    TProduto& Produto(const QString& codigo, double preco)
    {
        banco_->Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), codigo},
                                                    {QStringLiteral("Descricao"), QStringLiteral("PRODUTO ") + codigo},
                                                    {QStringLiteral("Preco"), preco},
                                                    {QStringLiteral("unidadesaida"), QStringLiteral("UN")},
                                                    {QStringLiteral("Grade"), 0}}});
        banco_->Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                     {QStringLiteral("CodProd"), codigo},
                                                     {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                                     {QStringLiteral("Estoque"), 100}}});
        TProduto& item = Item(codigo, 1, preco);
        item.SetTipoAliquota(QStringLiteral("T"));
        item.SetAliquota(18);
        item.SetPercBaseIcms(100);
        return item;
    }

    // Rows of a table as committed (read on the fixture's own attachment).
    qint64 Conta(const QString& tabela)
    {
        sql::Consulta q(banco_->con(), QStringLiteral("select count(*) as N from ") + tabela);
        q.Abre();
        return q.CampoPorNome(QStringLiteral("N")).Int64();
    }
    TestDatabase::Lidas Le(const QString& tabela, const QStringList& colunas) { return banco_->Le(tabela, colunas); }
    void Insere(const QString& tabela, const std::vector<TestDatabase::Linha>& linhas)
    {
        banco_->Insere(tabela, linhas);
    }

    // Lines of the whole paper roll that contain `trecho`.
    int NoPapel(const QString& trecho) const { return int(Estado().Papel().filter(trecho).size()); }

private:
    std::unique_ptr<TestDatabase> banco_;
    std::unique_ptr<sql::Conexao> conexao_;
};

} // namespace conformidade
