// The cheque reader's layout per bank: where the account number sits in the CMC7 line.
// The bank code is used as the layout dialog stored it.
#include "data/sql/uDmFireBird.h"

#include "core/registros/classConfLeitor.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/ModuloComum.h"

namespace {

// Shared by the insert and the update, so both statements must keep all three parameter names. In
// the update PBanco is the search key, not a new value.
void DefineLeiaute(sql::Consulta& q, const TConfLeitor& leiaute)
{
    q.DefineTexto(QStringLiteral("PBanco"), leiaute.GetBanco());
    q.DefineTexto(QStringLiteral("PNumDigConta"), leiaute.GetNumDigConta());
    q.DefineTexto(QStringLiteral("PInicioConta"), leiaute.GetInicioConta());
}

} // namespace

// A bank without a layout leaves leiaute exactly as the caller passed it, and nothing signals it.
// Pass a fresh or preset object, or values from an earlier bank would be taken as this one's.
void TDmFireBird::BuscaConfLeitor(const QString& codBanco, TConfLeitor& leiaute)
{
    auto q = CriaQuery(QStringLiteral("select Banco, NumDigConta, InicioConta from ConfLeitor where Banco = :PBanco"));
    q->DefineTexto(QStringLiteral("PBanco"), codBanco);
    q->Abre();
    if (q->Eof())
        return;
    leiaute.SetBanco(sql::Texto(*q, "Banco"));
    leiaute.SetNumDigConta(sql::Texto(*q, "NumDigConta"));
    leiaute.SetInicioConta(sql::Texto(*q, "InicioConta"));
}

// Adds a row without looking for an existing one; for a bank that already has a layout, use
// AtualizaConfLeitor.
void TDmFireBird::InsereConfLeitor(TConfLeitor& leiaute)
{
    auto q = CriaQuery(QStringLiteral("insert into ConfLeitor (Banco, NumDigConta, InicioConta) values (:PBanco, "
                                      ":PNumDigConta, :PInicioConta)"));
    DefineLeiaute(*q, leiaute);
    sql::ComContexto(QStringLiteral("Erro ao tentar gravar a configuração do leitor\n"), [&] { return q->Executa(); });
}

// The bank code itself cannot be changed here. A bank that has no row matches nothing, and no row
// is made for it.
void TDmFireBird::AtualizaConfLeitor(TConfLeitor& leiaute)
{
    auto q = CriaQuery(QStringLiteral("update ConfLeitor set NumDigConta = :PNumDigConta, InicioConta = "
                                      ":PInicioConta where Banco = :PBanco"));
    DefineLeiaute(*q, leiaute);
    sql::ComContexto(QStringLiteral("Erro ao tentar alterar a configuração do leitor\n"), [&] { return q->Executa(); });
}
