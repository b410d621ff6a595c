#include "data/firebird/Consulta.h"
#include "data/firebird/Transacao.h"

#include "harness/BancoTeste.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using sql::CategoriaErro;
using sql::Conexao;
using sql::Consulta;
using sql::ErroBanco;
using sql::Transacao;

// The category of the ErroBanco that passo raises; none when it raises nothing.
std::optional<CategoriaErro> CategoriaDe(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const ErroBanco& e) {
        return e.categoria();
    }
    return std::nullopt;
}

class TransacaoTest : public ::testing::Test {
protected:
    void SetUp() override { banco.Ddl(QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY)")); }

    static void Insere(Conexao& c, int id)
    {
        Consulta q(c, QStringLiteral("insert into ITENS (ID) values (:ID)"));
        q.DefineInteiro(QStringLiteral("ID"), id);
        q.Executa();
    }
    static int Conta(Conexao& c) { return int(sql::teste::Escalar(c, QStringLiteral("select count(*) from ITENS"))); }

    sql::teste::BancoTeste banco;
    std::unique_ptr<Conexao> outra = banco.OutraConexao();
};

TEST_F(TransacaoTest, ForaDeTransacaoCadaComandoConfirmaSozinho)
{
    Insere(banco.con(), 1);
    EXPECT_FALSE(banco.con().EmTransacao());
    EXPECT_EQ(Conta(*outra), 1);
}

TEST_F(TransacaoTest, InicioAninhadoEUmNivelESoADonaConfirma)
{
    Conexao& c = banco.con();
    c.IniciaTransacao();
    Insere(c, 1);
    c.IniciaTransacao(); // an inner step starts nothing new
    EXPECT_EQ(c.NivelTransacao(), 2);
    Insere(c, 2);
    EXPECT_EQ(Conta(c), 2) << "the inner step runs in the owner's transaction";
    c.ConfirmaTransacao();
    EXPECT_TRUE(c.EmTransacao());
    EXPECT_EQ(Conta(*outra), 0) << "the inner commit only closed its level";
    c.ConfirmaTransacao();
    EXPECT_FALSE(c.EmTransacao());
    EXPECT_EQ(Conta(*outra), 2);
}

TEST_F(TransacaoTest, DesfazInternoCondenaAUnidade)
{
    Conexao& c = banco.con();
    c.IniciaTransacao();
    Insere(c, 1);
    c.IniciaTransacao();
    c.DesfazTransacao();
    EXPECT_TRUE(c.TransacaoCondenada());
    EXPECT_EQ(CategoriaDe([&] { Insere(c, 2); }), CategoriaErro::TransacaoEncerrada)
        << "nothing runs outside the doomed unit";
    EXPECT_EQ(CategoriaDe([&] { c.ConfirmaTransacao(); }), CategoriaErro::TransacaoEncerrada);
    EXPECT_FALSE(c.EmTransacao());
    EXPECT_EQ(Conta(c), 0) << "the inner rollback undid the owner's row";
    Insere(c, 3); // the owner ended it: statements run again
    EXPECT_EQ(Conta(*outra), 1);
}

TEST_F(TransacaoTest, DesfazDaDonaDepoisDoInternoEncerraSemErro)
{
    Conexao& c = banco.con();
    c.IniciaTransacao();
    c.IniciaTransacao();
    c.DesfazTransacao();
    EXPECT_NO_THROW(c.DesfazTransacao());
    EXPECT_FALSE(c.EmTransacao());
}

TEST_F(TransacaoTest, DesfazSemTransacaoNaoFazNada)
{
    EXPECT_NO_THROW(banco.con().DesfazTransacao());
    EXPECT_NO_THROW(banco.con().DesfazTransacao());
    EXPECT_THROW(banco.con().ConfirmaTransacao(), ErroBanco);
}

TEST_F(TransacaoTest, UnidadeNaoConfirmadaDesfeitaAoFecharAConexao)
{
    {
        auto c = banco.OutraConexao();
        c->IniciaTransacao();
        Insere(*c, 1);
    }
    EXPECT_EQ(Conta(*outra), 0);
}

// The holder an update conflict names is looked up by its number: running until it ends.
TEST_F(TransacaoTest, TransacaoAtivaPeloNumero)
{
    Conexao& c = banco.con();
    c.IniciaTransacao();
    const qint64 numero = sql::teste::Escalar(c, QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE"));
    EXPECT_TRUE(outra->TransacaoAtiva(numero));
    EXPECT_FALSE(outra->TransacaoAtiva(numero + 1000)) << "a number no transaction has had";
    c.ConfirmaTransacao();
    EXPECT_FALSE(outra->TransacaoAtiva(numero));
    EXPECT_FALSE(outra->TransacaoAtiva(0));
}

// An attachment joined into the unit that goes takes the unit with it: the owner's later
// statements do not commit one by one outside any transaction, and its commit raises.
TEST_F(TransacaoTest, ConexaoJuntadaQueSaiCondenaAUnidadeDaDona)
{
    Conexao& c = banco.con();
    c.IniciaTransacao();
    Insere(c, 1);
    auto junta = banco.OutraConexao();
    c.JuntaTransacao(*junta);
    Insere(*junta, 2);
    junta->Desconecta();
    EXPECT_TRUE(c.EmTransacao());
    EXPECT_TRUE(c.TransacaoCondenada());
    EXPECT_EQ(CategoriaDe([&] { Insere(c, 3); }), CategoriaErro::TransacaoEncerrada);
    EXPECT_EQ(CategoriaDe([&] { c.ConfirmaTransacao(); }), CategoriaErro::TransacaoEncerrada);
    EXPECT_FALSE(c.EmTransacao());
    EXPECT_EQ(Conta(*outra), 0) << "nothing of the unit was written";
    Insere(c, 4);
    EXPECT_EQ(Conta(*outra), 1);
}

// A transaction committed, rolled back or joined into another is never used again: every
// call raises TransacaoEncerrada instead of reaching a handle the engine let go; only a
// second rollback passes quietly (a unit's end rolls back what an inner step undid).
TEST_F(TransacaoTest, TransacaoEncerradaRecusaTodoUsoMenosOutroDesfaz)
{
    const struct {
        const char* nome;
        std::function<void(Transacao& t, Transacao& dona)> encerra;
    } fins[] = {
        {"confirmada", [](Transacao& t, Transacao&) { t.Confirma(); }},
        {"desfeita", [](Transacao& t, Transacao&) { t.Desfaz(); }},
        {"juntada a outra", [](Transacao& t, Transacao& dona) { dona.Junta(t); }},
    };
    const struct {
        const char* nome;
        std::function<void(Transacao& t, Transacao& nova)> usa;
    } usos[] = {
        {"Confirma", [](Transacao& t, Transacao&) { t.Confirma(); }},
        {"Desfaz", [](Transacao& t, Transacao&) { t.Desfaz(); }},
        {"Junta outra a ela", [](Transacao& t, Transacao& nova) { t.Junta(nova); }},
        {"juntada a outra", [](Transacao& t, Transacao& nova) { nova.Junta(t); }},
        {"Prepara", [](Transacao& t, Transacao&) { t.Prepara("X"); }},
        {"comando", [](Transacao& t, Transacao&) { t.tra(); }},
    };
    for (const auto& fim : fins) {
        for (const auto& uso : usos) {
            SCOPED_TRACE(std::string(fim.nome) + " / " + uso.nome);
            Transacao t(banco.con().att(), 1);
            Transacao dona(outra->att(), 1);
            fim.encerra(t, dona);
            EXPECT_FALSE(t.Ativa());
            Transacao nova(outra->att(), 1);
            const auto categoria = CategoriaDe([&] { uso.usa(t, nova); });
            if (std::string_view(fim.nome) == "desfeita" && std::string_view(uso.nome) == "Desfaz")
                EXPECT_EQ(categoria, std::nullopt);
            else
                EXPECT_EQ(categoria, CategoriaErro::TransacaoEncerrada);
            EXPECT_TRUE(nova.Ativa()) << "the other transaction is left as it was";
        }
    }
}

} // namespace

// A read that must learn another transaction's outcome meets its uncommitted row and waits
// for it (here up to the lock time-out, as it never ends) instead of reading past it as an
// ordinary read does; once that transaction ended, it reads what it left.
TEST_F(TransacaoTest, LeituraAposPendentesEsperaODesfechoDaOutra)
{
    const auto conta = [&](bool aposPendentes) {
        Consulta q(*outra, QStringLiteral("select count(*) from ITENS"));
        aposPendentes ? q.AbreAposPendentes() : q.Abre();
        return q.CampoNaPosicao(0).Int64();
    };
    outra->DefineTempoEsperaBloqueio(1);
    banco.con().IniciaTransacao();
    Insere(banco.con(), 1);
    EXPECT_EQ(conta(false), 0);
    EXPECT_EQ(CategoriaDe([&] { conta(true); }), CategoriaErro::TempoEsgotado);
    banco.con().ConfirmaTransacao();
    EXPECT_EQ(conta(true), 1);
}
