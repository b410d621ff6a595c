#pragma once
// A till database whose customer credits live in a database on the test server, attached
// by the module's server connection: credit D1 of customer 00000123, 50 of which 10 used.
// The coupon open holds one item of 30 paid with 10 in cash and 20 of that credit.
#include "FinalizaTeste.h"
#include "harness/ServidorTeste.h"

#include "core/registros/classCredito.h"

#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace sql::teste {

class CreditosNoServidor : public ::testing::Test {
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
        antes = v->Fotografia();
        VendeComCredito();
    }
    // One item of 30 paid with 10 in cash and 20 of the server's credit D1, as the credit dialog fills it.
    void VendeComCredito()
    {
        v->Vende(QStringLiteral("000001"), 1, 30);
        v->enc().SetVlrDinheiro(10);
        auto credito = std::make_unique<TCredito>();
        credito->SetCodEmpresa(QStringLiteral("01"));
        credito->SetTipoDocto(QStringLiteral("DV"));
        credito->SetDocumento(QStringLiteral("D1"));
        credito->SetCodCliente(QStringLiteral("00000123"));
        credito->SetTipoDoctoBaixa(QStringLiteral("56")); // the credit dialog's write-off key: PDV and coupon
        credito->SetDocumentoBaixa(QStringLiteral("01000042"));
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
    std::map<QString, Linhas> antes; // the till's tables before the sale
};

inline const Linhas kCreditoIntacto{{"C", "D1", "50", "10"}};

} // namespace sql::teste
