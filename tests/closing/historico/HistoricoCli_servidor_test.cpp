// With the history reading the server (HistCliBdServ "S") and the server answering, the
// frame's statements run there: a document that exists only on the server appears.
#include "closing/historico/HistoricoCli.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "data/firebird/Consulta.h"
#include "data/sql/kit/ConsultaSqlFirebird.h"
#include "harness/SaleEnvironment.h"
#include "harness/ServidorTeste.h"
#include "harness/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

#define T QStringLiteral

// Only what the history asks of the data module: its two connections.
class DmDuasConexoes : public TDmPdvFisc {
public:
    DmDuasConexoes(TConexaoSql& local, TConexaoSql& servidor, bool disponivel)
        : local_(local), servidor_(servidor), disponivel_(disponivel)
    {
    }
    TConexaoSql* RetornaConexaoLocal() override { return &local_; }
    TConexaoSql* RetornaConexaoServidor() override { return &servidor_; }
    bool ServidorDisponivel() override { return disponivel_; }

private:
    TConexaoSql& local_;
    TConexaoSql& servidor_;
    bool disponivel_;
};

// The SQL back end's statements, as the program registers them.
struct RegistroConsultaSql {
    RegistroConsultaSql() : anterior(DefineConsultaSql(CriaConsultaSqlFirebird)) {}
    ~RegistroConsultaSql() { DefineConsultaSql(anterior); }
    CriaConsultaSql anterior;
};

class HistoricoCliServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        servidor = std::make_unique<TestDatabase>(sql::teste::ParametrosServidor());
        for (TestDatabase* b : {&local, servidor.get()}) {
            sql::Consulta(b->con(), T("INSERT INTO ParaCad (Id, AbrirComboFiliais) VALUES (1, 'N')")).Executa();
            sql::Consulta(b->con(), T("INSERT INTO ParaRec (Id) VALUES (1)")).Executa();
            sql::Consulta(b->con(), T("INSERT INTO ParaTlm (Id) VALUES (1)")).Executa();
        }
        sql::Consulta(
            servidor->con(),
            T("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, ValorDocto, Situacao)"
              " VALUES ('01', 'FI', 'SO-SERVIDOR', '00000001', '2026-01-01', 10, '1')"))
            .Executa();
    }

    QStringList Documentos(const QString& histCliBdServ, bool disponivel)
    {
        DmDuasConexoes dm(local.con(), servidor->con(), disponivel);
        historico::THistoricoCli h(historico::THistoricoCli::EscolheConexao(dm, histCliBdServ), T("01"));
        h.Inicializa();
        h.DefineCliente(T("00000001"));
        double total = 0;
        const historico::TGrade g = h.CarregaVencimentos(total);
        QStringList docs;
        for (int i = 0; i < g.linhas.NumLinhas(); ++i)
            docs << g.linhas.Valor(i, T("Documento")).toString();
        return docs;
    }

    RegistroConsultaSql registro;
    SaleEnvironment ambiente;
    TestDatabase local;
    std::unique_ptr<TestDatabase> servidor;
};

TEST_F(HistoricoCliServidor, DocumentoSoNoServidorAparece)
{
    EXPECT_EQ(Documentos(T("S"), true), QStringList{T("SO-SERVIDOR")});
    EXPECT_TRUE(Documentos(T("S"), false).isEmpty()) << "a server that does not answer: the local database";
    EXPECT_TRUE(Documentos(T("N"), true).isEmpty()) << "the history reads the local database";
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
