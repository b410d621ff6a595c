#pragma once
// A data module over a fresh local till database and a second database standing for the
// back office's server (reachable, as a local file is), with a sale environment for the
// printer's movement date (15/03/2024), the settings and the controller.
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"

#include "CadastroTeste.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"

namespace sql::teste {

class ReceberTeste {
public:
    QDate movimento{2024, 3, 15};

    // comServidor: the settings name the second database as the server.
    explicit ReceberTeste(bool comServidor = true)
    {
        TParamsEcf& p = params();
        p.Conexao.CAMINHO = local.Caminho();
        p.Conexao.USER = QStringLiteral("SYSDBA");
        if (comServidor)
            p.ConexaoServ.CAMINHO = servidor.Caminho();
        p.ParamEcf.AtualizaEst = QStringLiteral("N");
        p.SetClienteAv(QStringLiteral("00000001"));
        auto operador = std::make_unique<TOperador>();
        operador->SetNomeUsuario(QStringLiteral("CAIXA1"));
        env.controle().SetOperador(std::move(operador));
        auto enc = std::make_unique<TEncerramento>();
        enc->SetCliente(std::make_unique<TCliente>());
        enc->GetCliente()->SetCodCliente(QStringLiteral("00000123"));
        enc->GetCliente()->SetNome(QStringLiteral("JOSÉ DA SILVA"));
        env.impressora().DefineEncerramento(std::move(enc));
        dm.Create();
    }
    TParamsEcf& params() const { return env.params(); }
    TEncerramento& encerramento() const { return *env.impressora().Encerramento(); }

    // An open document of customer 00000123 due dias days from the movement date.
    void Documento(TestDatabase& banco, const QString& codDocto, int dias, const TestDatabase::Linha& colunas = {})
    {
        TestDatabase::Linha l{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                              {QStringLiteral("TipoDocto"), QStringLiteral("01")},
                              {QStringLiteral("CodDocto"), codDocto},
                              {QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                              {QStringLiteral("Dt_Vencimento"), movimento.addDays(dias)},
                              {QStringLiteral("Dt_Emissao"), movimento.addDays(-30)},
                              {QStringLiteral("ValorDocto"), 100.0},
                              {QStringLiteral("ValorPago"), 0.0},
                              {QStringLiteral("Situacao"), QStringLiteral("1")}};
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
            l.insert(it.key(), it.value());
        banco.Insere(QStringLiteral("DocuRec"), {l});
    }
    void Cliente(TestDatabase& banco, const QString& codigo, const QString& cpf, double limite = 0)
    {
        banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), codigo},
                                                  {QStringLiteral("Nome"), QStringLiteral("CLIENTE ") + codigo},
                                                  {QStringLiteral("CGCCPF"), cpf},
                                                  {QStringLiteral("LimiteCredito"), limite}}});
    }

    SaleEnvironment env;
    TestDatabase local;
    TestDatabase servidor;
    DmSemParametros dm;
};

} // namespace sql::teste
