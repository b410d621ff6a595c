// A customer's credits (list and creation) and the cheques of an issuer.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCredito.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// The back office keeps the credits on the server unless this till updates the stock
// itself or works on the server already.
bool CreditosNoServidor()
{
    const TParamsEcf& p = *ParamsEcf();
    // Both must be exactly "N"; any other value, an empty one included, keeps the credits in the
    // local database. Reading and writing share this test, so a credit written by GravaCredito is
    // looked up where it was stored.
    return p.ParamEcf.AtualizaEst == u"N" && p.ConexaoServ.PRINCIPAL == u"N";
}

// Needs a query standing on a row that selects all the columns named here. The value and the part
// already used are copied separately; the remainder is not calculated.
std::unique_ptr<TCredito> CreditoDaLinha(const sql::Consulta& q)
{
    auto campo = [&q](const char* nome) { return q.CampoPorNome(QLatin1String(nome)); };
    auto c = std::make_unique<TCredito>();
    c->SetCodEmpresa(campo("CodEmpresa").Texto());
    c->SetTipoDocto(campo("TipoDocumento").Texto());
    c->SetDocumento(campo("Documento").Texto());
    c->SetCodCliente(campo("CodCliente").Texto());
    c->SetTipoRegistro(campo("TipoRegistro").Texto());
    c->SetTipoDoctoBaixa(campo("TipoDocumentoBaixa").Texto());
    c->SetDocumentoBaixa(campo("DocumentoBaixa").Texto());
    c->SetDataMov(campo("DataMovimento").Data());
    c->SetValorMov(campo("ValorMovimento").Double());
    c->SetValorUtilizado(campo("ValorAproveitado").Double());
    return c;
}

// Copies one preterc row. The query must supply the alias Agencia, as the table's own column is
// codagen. Both dates become day-first texts, and an invalid date becomes an empty text, which is
// what Qt gives for it.
std::unique_ptr<TCheque> ChequeDaLinha(const sql::Consulta& q)
{
    auto campo = [&q](const char* nome) { return q.CampoPorNome(QLatin1String(nome)); };
    auto cheque = std::make_unique<TCheque>();
    const QString formato = QStringLiteral("dd/MM/yyyy");
    cheque->SetDtEmissao(campo("dt_emissao").Data().toString(formato));
    cheque->SetDtEntrada(campo("dt_entrada").Data().toString(formato));
    cheque->SetCliente(campo("sacado").Texto());
    cheque->SetCnpjCpf(campo("cgccpf").Texto());
    cheque->SetBanco(campo("codbanco").Texto());
    cheque->SetAgencia(campo("Agencia").Texto());
    cheque->SetConta(campo("conta").Texto());
    cheque->SetNumCheque(campo("numcheque").Texto());
    cheque->SetValor(campo("vlrcheque").Double());
    cheque->SetTelefone(campo("telefone").Texto());
    cheque->SetNomeBanco(campo("nomebanco").Texto());
    cheque->SetServicoCDL(campo("tiposervicocdl").Texto());
    cheque->SetProtocoloCDL(campo("protocolocdl").Texto());
    cheque->SetNumAutorizacao(campo("numautorizacao").Texto());
    cheque->SetDevolvido(campo("chdevolvido").Texto());
    cheque->SetLancado(campo("lancado").Texto());
    return cheque;
}

} // namespace

// Null means either that the server holding the credits is out of reach or that the customer has
// no credit left, so a caller must test the pointer and cannot tell the two cases apart from it.
std::unique_ptr<TColCreditos> TDmFireBird::BuscaCreditosCliente(const QString& empresa, const QString& codCliente)
{
    // The connection is checked only when the credits are on the server; a till that keeps them
    // locally goes on without it.
    if (CreditosNoServidor() && !ServidorDisponivel())
        return nullptr;
    // A credit of 100 with 40 used is still listed, and one with 100 used is not. GravaCredito
    // writes type 'C' with 0 used, so a new credit of a positive value meets this filter at once.
    const QString sql = QStringLiteral(
        "select CodEmpresa, TipoDocumento, Documento, CodCliente, TipoRegistro, TipoDocumentoBaixa, DocumentoBaixa, "
        "DataMovimento, ValorMovimento, ValorAproveitado from Creditos where CodEmpresa = :PCodEmpresa and "
        "CodCliente = :PCodCliente and TipoRegistro = 'C' and ValorMovimento > ValorAproveitado order by Documento");
    auto q = CreditosNoServidor() ? CriaQueryServidor(sql, true) : CriaQuery(sql);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    q->Abre();
    if (q->Eof())
        return nullptr;
    auto creditos = std::make_unique<TColCreditos>();
    for (; !q->Eof(); q->Proximo())
        creditos->Add(CreditoDaLinha(*q));
    return creditos;
}

// False means only that the server could not be reached and nothing was written. A failing insert
// raises an error instead, so callers need to handle both outcomes.
bool TDmFireBird::GravaCredito(double valor)
{
    if (CreditosNoServidor() && !ServidorDisponivel())
        return false;
    // The identifier is drawn from the generator of whichever database runs the insert. The
    // settlement columns get fixed values and the used amount starts at 0, leaving the whole
    // credit available.
    const QString sql = QStringLiteral(
        "insert into Creditos (IdCredito, CodEmpresa, TipoDocumento, Documento, CodCliente, TipoRegistro, "
        "TipoDocumentoBaixa, DocumentoBaixa, DataMovimento, ValorMovimento, ValorAproveitado, UsuAlteracao) values "
        "(GEN_ID(G_CREDITOS, 1), :PCodEmpresa, '56', :PDocumento, :PCodCliente, 'C', '0', '00000000', "
        ":PDataMovimento, :PValorMovimento, 0, :PUsuAlteracao)");
    auto q = CreditosNoServidor() ? CriaQueryServidor(sql, true) : CriaQuery(sql);
    // There may be no operator, in which case the user is recorded as an empty text.
    const TOperador* operador = ControlePDV()->GetOperador();
    q->DefineTexto(QStringLiteral("PCodEmpresa"), ParamsEcf()->LocalConfig.CODEMPRESA);
    // The document number and the customer come from the sale in progress, so this must run while
    // the controller still holds that sale.
    q->DefineTexto(QStringLiteral("PDocumento"), ControlePDV()->GetCodPedido());
    q->DefineTexto(QStringLiteral("PCodCliente"), sql::ClienteDaVenda());
    // Dated by the clock's current day, not by the printer's movement date that the overdue checks
    // use.
    q->DefineData(QStringLiteral("PDataMovimento"), Relogio().Hoje());
    q->DefineDouble(QStringLiteral("PValorMovimento"), valor);
    q->DefineTexto(QStringLiteral("PUsuAlteracao"), operador ? operador->GetNomeUsuario() : QString());
    // Puts this text in front of the database's reason when the insert fails, so the operator sees
    // which step stopped.
    sql::ComContexto(QStringLiteral("Erro ao tentar gerar o crédito\n"), [&] { return q->Executa(); });
    return true;
}

// Looks only at cheques of the current company, in the local database. True means that none of
// them is marked as returned.
bool TDmFireBird::VerificaSemChequeDevolvido(const QString& cpfCnpj)
{
    auto q = CriaQuery(QStringLiteral("select count(*) as N from Preterc where CodEmpresa = :PCodEmpresa and CgcCpf = "
                                      ":PCgcCpf and ChDevolvido = 'S'"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), ParamsEcf()->LocalConfig.CODEMPRESA);
    q->DefineTexto(QStringLiteral("PCgcCpf"), cpfCnpj);
    q->Abre();
    // A count without grouping yields one row even when nothing matches, so no end-of-data test is
    // needed before reading it.
    return q->CampoPorNome(QStringLiteral("N")).Int64() == 0;
}

// Unlike the returned-cheque check above, this list has no company filter. Null stands for no
// cheques, so a collection that is returned holds at least one.
std::unique_ptr<TColCheques> TDmFireBird::BuscaChequesEmitente(bool somenteDevolvidos, const QString& cpfCnpj)
{
    QString sql = QStringLiteral(
        "select dt_emissao, dt_entrada, sacado, cgccpf, telefone, codbanco, nomebanco, codagen as Agencia, conta, "
        "numcheque, vlrcheque, tiposervicocdl, protocolocdl, numautorizacao, chdevolvido, lancado from preterc "
        "where preterc.cgccpf = :PCgcCpf");
    // The condition is a literal without a parameter, so the binding below is the same for both
    // lists.
    if (somenteDevolvidos)
        sql += QStringLiteral(" and chdevolvido = 'S'");
    auto q = CriaQuery(sql);
    q->DefineTexto(QStringLiteral("PCgcCpf"), cpfCnpj);
    q->Abre();
    if (q->Eof())
        return nullptr;
    auto cheques = std::make_unique<TColCheques>();
    for (; !q->Eof(); q->Proximo())
        cheques->Adiciona(ChequeDaLinha(*q));
    return cheques;
}
