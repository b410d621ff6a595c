// Customer credits of a finalisation kept on the server database: the server's
// attachment joins the sale's transaction, so both sides commit or neither does, and a
// balance another till used meanwhile refuses the close.
#include "FinalizaTeste.h"
#include "ServidorTeste.h"

#include "core/classCredito.h"

#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

class FinalizaCreditosServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        p = sql::teste::ParametrosServidor();
        servidor = TConexaoSql::CriaBanco(p, false);
        servidor->ExecutaDireto(QStringLiteral(
            "CREATE TABLE Creditos (IdCredito INTEGER NOT NULL, CodEmpresa VARCHAR(2), TipoDocumento VARCHAR(2), "
            "Documento VARCHAR(8), CodCliente VARCHAR(8), TipoRegistro CHAR(1), TipoDocumentoBaixa VARCHAR(2), "
            "DocumentoBaixa VARCHAR(8), DataMovimento DATE, ValorMovimento DOUBLE PRECISION, ValorAproveitado DOUBLE "
            "PRECISION, UsuAlteracao VARCHAR(20), CONSTRAINT PK_CREDITOS PRIMARY KEY (IdCredito))"));
        servidor->ExecutaDireto(QStringLiteral("CREATE GENERATOR G_CREDITOS"));
        servidor->ExecutaDireto(QStringLiteral(
            "insert into Creditos (IdCredito, CodEmpresa, TipoDocumento, Documento, CodCliente, TipoRegistro, "
            "ValorMovimento, ValorAproveitado) values (0, '01', 'DV', 'D1', '00000123', 'C', 50, 10)"));
        v = std::make_unique<FinalizaTeste>();
        TParamsEcf& prm = v->params();
        prm.Conexao.CAMINHO = v->banco.Caminho();
        prm.Conexao.USER = QStringLiteral("SYSDBA");
        prm.ConexaoServ.CAMINHO = p.caminho;
        prm.ConexaoServ.USER = p.usuario;
        prm.ConexaoServ.PASSWORD = p.senha;
        v->dm().DefineSondaServidor([](const QString&, const plataforma::OpcoesPing&) { return true; });
        {
            MessageScript nenhuma;
            v->dm().Create();
        }
        v->AjustaParametros();
        ASSERT_TRUE(v->dm().ServidorDisponivel());
        v->Vende(QStringLiteral("000001"), 1, 30);
        v->enc().SetVlrDinheiro(10);
        auto credito = std::make_unique<TCredito>();
        credito->SetCodEmpresa(QStringLiteral("01"));
        credito->SetTipoDocto(QStringLiteral("DV"));
        credito->SetDocumento(QStringLiteral("D1"));
        credito->SetCodCliente(QStringLiteral("00000123"));
        credito->SetValorUtilizar(20);
        v->enc().SetCreditos(std::make_unique<TColCreditos>());
        v->enc().GetCreditos()->Add(std::move(credito));
        v->enc().SetVlrCredito(20);
    }
    void TearDown() override
    {
        v.reset(); // the module's attachments go before the server database does
        if (servidor)
            servidor->RemoveBanco();
    }
    Linhas CreditosServidor()
    {
        sql::Consulta q(*servidor, QStringLiteral("select TipoRegistro, Documento, ValorMovimento, ValorAproveitado "
                                                  "from Creditos order by IdCredito"));
        Linhas r;
        for (q.Abre(); !q.Eof(); q.Proximo())
            r.push_back({q.CampoPorNome(QStringLiteral("TipoRegistro")).Texto().toStdString(),
                         q.CampoPorNome(QStringLiteral("Documento")).Texto().toStdString(),
                         q.CampoPorNome(QStringLiteral("ValorMovimento")).Texto().toStdString(),
                         q.CampoPorNome(QStringLiteral("ValorAproveitado")).Texto().toStdString()});
        return r;
    }
    std::string FlagLocal() { return v->Le(QStringLiteral("Encerra"), {QStringLiteral("Flag")}).at(0).at(0); }

    sql::ParametrosConexao p;
    std::unique_ptr<TConexaoSql> servidor;
    std::unique_ptr<FinalizaTeste> v;
};

const Linhas kIntacto{{"C", "D1", "50", "10"}};

TEST_F(FinalizaCreditosServidor, ConfirmacaoGravaOsDoisLados)
{
    ASSERT_TRUE(v->Finaliza());
    EXPECT_EQ(CreditosServidor(), (Linhas{{"C", "D1", "50", "30"}, {"M", "D1", "20", "0"}}));
    EXPECT_EQ(FlagLocal(), "S");
    EXPECT_EQ(v->Conta(QStringLiteral("Creditos")), 0) << "nothing of the credit went to the till's database";
}

TEST_F(FinalizaCreditosServidor, FechamentoRecusadoNaoMudaNenhumLado)
{
    v->banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha de teste'"));
    v->banco.con().ExecutaDireto(
        QStringLiteral("CREATE TRIGGER T_FALHA FOR Movimen BEFORE INSERT AS BEGIN EXCEPTION E_TESTE; END"));
    {
        MessageScript script;
        script.ExpectMatching(QStringLiteral("^Ocorreu um erro durante a finalização do cupom no banco!\nO Cupom não "
                                             "poderá ser encerrado corretamente:[\\s\\S]*E_TESTE"),
                              mtAlerta, mbOk);
        EXPECT_FALSE(v->Finaliza()) << "the cash posting after the credits fails";
    }
    EXPECT_EQ(CreditosServidor(), kIntacto);
    EXPECT_EQ(FlagLocal(), "N");
    EXPECT_EQ(v->Conta(QStringLiteral("PedidoC")), 0);
}

TEST_F(FinalizaCreditosServidor, SaldoUsadoPorOutroCaixaRecusaOFechamento)
{
    servidor->ExecutaDireto(QStringLiteral("update Creditos set ValorAproveitado = 45 where IdCredito = 0"));
    {
        MessageScript script;
        script.ExpectMatching(QStringLiteral("corretamente:Erro ao tentar atualizar o crédito\nSaldo de crédito "
                                             "insuficiente.$"),
                              mtAlerta, mbOk);
        EXPECT_FALSE(v->Finaliza());
    }
    EXPECT_EQ(CreditosServidor(), (Linhas{{"C", "D1", "50", "45"}}));
    EXPECT_EQ(FlagLocal(), "N");
}

} // namespace
