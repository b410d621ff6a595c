// Customer credits used in a finalised coupon. The back office keeps them on the server,
// so the server's attachment joins the sale's transaction: a refused close leaves both
// sides unchanged, and a use is written only while the credit's balance covers it.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCredito.h"
#include "core/registros/classEncerramento.h"
#include "data/sql/kit/Finalizacao.h"

// Picks the connection a credit statement runs on. Without a server connection, with one that is
// the till's own, or with the server out of reach, it falls back to CriaQuery; otherwise the
// statement runs on CnVorpaneServ, joined first to the work connection's open transaction.
std::unique_ptr<sql::Consulta> TDmFireBird::CriaQueryCredito(const QString& sql)
{
    if (!CnVorpaneServ || CnVorpaneServ == CnVorpane || !ServidorDisponivel())
        return CriaQuery(sql);
    TConexaoSql& trabalho = ConexaoTrabalho();
    // The second test matters when a sale uses several credits: the first call joins the server,
    // and later ones find it already in a transaction and skip the join. Outside a transaction
    // nothing is joined.
    if (trabalho.EmTransacao() && !CnVorpaneServ->EmTransacao())
        trabalho.JuntaTransacao(*CnVorpaneServ);
    return std::make_unique<sql::Consulta>(*CnVorpaneServ, sql);
}

void TDmFireBird::AtualizaCreditosUsados()
{
    const TColCreditos* creditos = ImpressoraFiscal()->Encerramento()->GetCreditos();
    if (!creditos)
        return;
    const QString erro = QStringLiteral("Erro ao tentar atualizar o crédito\n");
    for (int i = 0; i < creditos->Count(); ++i) {
        const TCredito& c = *creditos->GetItem(i);
        // An entry with nothing to use is passed over, and GravaCreditosUsados applies the same
        // test, so the two methods treat the same credits.
        if (!sql::AcimaDeZero(c.GetValorUtilizar()))
            continue;
        // The balance is checked in the same statement: another till may have used the
        // credit since this sale read it.
        auto q = CriaQueryCredito(QStringLiteral(
            "update Creditos set ValorAproveitado = COALESCE(ValorAproveitado, 0) + :PValor where CodEmpresa = "
            ":PCodEmpresa and Documento = :PDocumento and CodCliente = :PCodCliente and TipoRegistro = 'C' and "
            "COALESCE(ValorMovimento, 0) - COALESCE(ValorAproveitado, 0) + 0.005 >= :PValor"));
        // With ValorMovimento 100 and 70 already used, PValor 30 passes because 30.005 >= 30,
        // while 30.01 matches no row. The half cent absorbs rounding without letting a whole cent
        // through.
        q->DefineDouble(QStringLiteral("PValor"), c.GetValorUtilizar());
        q->DefineTexto(QStringLiteral("PCodEmpresa"), c.GetCodEmpresa());
        q->DefineTexto(QStringLiteral("PDocumento"), c.GetDocumento());
        q->DefineTexto(QStringLiteral("PCodCliente"), c.GetCodCliente());
        // Zero rows means the credit was not found or its balance is too small; either way the
        // exception ends the loop. Updates already made for earlier credits are not undone here,
        // so that rests with the caller's transaction.
        if (sql::ComContexto(erro, [&] { return q->Executa(); }) == 0)
            throw ErroBancoDados(erro + QStringLiteral("Saldo de crédito insuficiente."));
    }
}

void TDmFireBird::GravaCreditosUsados()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TColCreditos* creditos = f.enc->GetCreditos();
    if (!creditos)
        return;
    for (int i = 0; i < creditos->Count(); ++i) {
        const TCredito& c = *creditos->GetItem(i);
        if (!sql::AcimaDeZero(c.GetValorUtilizar()))
            continue;
        // Written as type 'M', which keeps the row out of reach of the balance update, whose
        // filter asks for 'C'. GEN_ID draws the key inside the statement.
        auto q = CriaQueryCredito(QStringLiteral(
            "insert into Creditos (IdCredito, CodEmpresa, TipoDocumento, Documento, CodCliente, TipoRegistro, "
            "TipoDocumentoBaixa, DocumentoBaixa, DataMovimento, ValorMovimento, ValorAproveitado, UsuAlteracao) "
            "values (GEN_ID(G_CREDITOS, 1), :PCodEmpresa, :PTipoDocumento, :PDocumento, :PCodCliente, 'M', "
            ":PTipoDocumentoBaixa, :PDocumentoBaixa, :PDataMovimento, :PValorMovimento, 0, :PUsuAlteracao)"));
        q->DefineTexto(QStringLiteral("PCodEmpresa"), c.GetCodEmpresa());
        q->DefineTexto(QStringLiteral("PTipoDocumento"), c.GetTipoDocto());
        q->DefineTexto(QStringLiteral("PDocumento"), c.GetDocumento());
        q->DefineTexto(QStringLiteral("PCodCliente"), c.GetCodCliente());
        q->DefineTexto(QStringLiteral("PTipoDocumentoBaixa"), c.GetTipoDoctoBaixa());
        q->DefineTexto(QStringLiteral("PDocumentoBaixa"), c.GetDocumentoBaixa());
        q->DefineData(QStringLiteral("PDataMovimento"), f.chaves.movimento);
        q->DefineDouble(QStringLiteral("PValorMovimento"), c.GetValorUtilizar());
        q->DefineTexto(QStringLiteral("PUsuAlteracao"), f.usuario);
        sql::ComContexto(QStringLiteral("Erro ao tentar gravar o crédito\n"), [&] { return q->Executa(); });
    }
}
