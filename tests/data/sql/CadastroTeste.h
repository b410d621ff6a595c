#pragma once
// The data module over a fresh till database whose settings the test sets itself (the
// parameter tables are not read), the rows a lookup test needs, and the statements the
// module ran, as the access layer's observer tells them.
#include "core/config/Contexto.h"
#include "core/config/classAliquota.h"
#include "core/config/classParamEcf.h"
#include "data/sql/uDmFireBird.h"

#include "ModuloTeste.h"
#include "harness/TestDatabase.h"

#include <QtCore/QStringList>

namespace sql::teste {

class DmSemParametros : public TDmFireBird {
public:
    void CarregaParametros(TParamsEcf&) override {}
};

template <class Dm = DmSemParametros> class CadastroTesteCom {
public:
    CadastroTesteCom()
    {
        TParamsEcf& p = params();
        p.Conexao.CAMINHO = banco.Caminho();
        p.Conexao.USER = QStringLiteral("SYSDBA");
        p.LocalConfig.CODEMPRESA = QStringLiteral("01");
        p.LocalConfig.NDECIMAISVALOR = 2;
        p.LocalConfig.NDECIMAISQUANT = 3;
        p.ParaPesq.Chave3 = QStringLiteral("CRF");
        Aliquota(QStringLiteral("01"), 17, QStringLiteral("N"));
        Aliquota(QStringLiteral("02"), 12, QStringLiteral("N"));
        Aliquota(QStringLiteral("03"), 5, QStringLiteral("S"));
        dm.Create();
        dm.RetornaConexaoLocal()->DefineObservador(
            [this](const QString& sql, const QString& valores) { comandos << sql + QStringLiteral(" | ") + valores; });
    }
    TParamsEcf& params() const { return contexto.params(); }
    void Aliquota(const QString& codigo, double valor, const QString& tipo)
    {
        auto a = std::make_unique<TAliquota>();
        a->SetCodigo(codigo);
        a->SetValor(valor);
        a->SetTipo(tipo);
        params().Aliquotas.Adiciona(std::move(a));
    }
    // A sellable product at 17 % with the given columns over the defaults.
    void Produto(const QString& codigo, const TestDatabase::Linha& colunas = {})
    {
        TestDatabase::Linha l{{QStringLiteral("CodProd"), codigo},
                              {QStringLiteral("Descricao"), QStringLiteral("Produto ") + codigo},
                              {QStringLiteral("Preco"), 10.0},
                              {QStringLiteral("AliqIcmsPdv"), 17.0},
                              {QStringLiteral("BaseIcmsReg00"), 100.0},
                              {QStringLiteral("unidadesaida"), QStringLiteral("PC")},
                              {QStringLiteral("Ativo"), QStringLiteral("S")}};
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
            l.insert(it.key(), it.value());
        banco.Insere(QStringLiteral("Produto"), {l});
    }
    // The statements run since the last call whose text holds the fragment, as
    // "text | values", and forgets every statement seen.
    QStringList Comandos(const QString& fragmento = QString())
    {
        QStringList r = fragmento.isEmpty() ? comandos : comandos.filter(fragmento, Qt::CaseInsensitive);
        comandos.clear();
        return r;
    }

    TestDatabase banco;
    ContextoModulo contexto;
    Dm dm;
    QStringList comandos;
};

using CadastroTeste = CadastroTesteCom<>;

} // namespace sql::teste
