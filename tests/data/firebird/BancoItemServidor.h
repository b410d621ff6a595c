#pragma once

// A database of one table, ITEM (ID), on a private server, its calls bounded by the given
// seconds: the tests of a server that goes away under an attachment. The server is a private
// one: stopping or killing the shared one would stall every other test.
#include "data/firebird/Consulta.h"

#include "harness/BancoTeste.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include <gtest/gtest.h>

class BancoItemServidor : public ::testing::Test {
protected:
    BancoItemServidor(const char* nome, int limite) : nome_(nome), limite_(limite) {}

    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
        p = servidor.Parametros(QString::fromLatin1(nome_));
        p.tempoResposta = limite_;
        sql::Conexao::CriaBanco(p, false)->ExecutaDireto(
            QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY)"));
    }

    static void GravaItem(sql::Conexao& c, int id)
    {
        sql::Consulta q(c, QStringLiteral("insert into ITEM (ID) values (:ID)"));
        q.DefineInteiro(QStringLiteral("ID"), id);
        q.Executa();
    }

    qint64 Itens()
    {
        return sql::teste::Escalar(*sql::Conexao::Conecta(p), QStringLiteral("select count(*) from ITEM"));
    }

    sql::teste::ServidorPrivado servidor;
    sql::ParametrosConexao p;

private:
    const char* nome_;
    int limite_;
};
