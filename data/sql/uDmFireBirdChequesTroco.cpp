// Change cheques the station keeps to give back as change: registered available ("N")
// and listed while not given ("S").
#include "data/sql/uDmFireBird.h"

#include "core/config/Relogio.h"
#include "core/registros/classCheque.h"
#include "data/sql/PostoComum.h"
#include "data/sql/kit/ChavesCupom.h"

// A null Emitido is not "<> 'S'" and stays out of the list; the till always writes "N".
std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaChequesTroco()
{
    // The left join keeps a cheque whose bank has no row in Bancos. With a bank name, code 001
    // shows as "001 - " and the name; with a null or blank name it shows as just 001. The
    // untouched code follows again as the last column, and selecionado is a constant "N" on each
    // row, not something stored.
    auto q = CriaQuery(QStringLiteral(
        "select case when coalesce(b.NomeBanco, '') <> '' then c.CodBanco || ' - ' || b.NomeBanco "
        "else c.CodBanco end as Banco, c.codagencia as Agencia, c.conta as Conta, c.numcheque as Numero, "
        "c.vlrcheque as Valor, c.vencimento as Vencimento, 'N' as selecionado, c.codbanco "
        "from ChequeTroco c left join Bancos b on b.CodBanco = c.CodBanco "
        "where c.emitido <> 'S' order by c.DtCadastro"));
    return sql::AbreCursor(std::move(q), QStringLiteral("Erro ao buscar Cheques Troco:"));
}

// Emitido is written as a literal "N", which is what makes the new cheque appear in
// BuscaChequesTroco.
void TDmFireBird::GravaChequeTroco(TCheque& cheque)
{
    auto q = CriaQuery(QStringLiteral(
        "insert into ChequeTroco (CodEmpresa, CodBanco, CodAgencia, Conta, NumCheque, DtCadastro, Emitido, "
        "Vencimento, CodTurno, VlrCheque, Controle) values (:PCodEmpresa, :PCodBanco, :PCodAgencia, :PConta, "
        ":PNumCheque, :PDtCadastro, 'N', :PVencimento, '', :PVlrCheque, '')"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->DefineTexto(QStringLiteral("PCodBanco"), cheque.GetBanco());
    q->DefineTexto(QStringLiteral("PCodAgencia"), cheque.GetAgencia());
    q->DefineTexto(QStringLiteral("PConta"), cheque.GetConta());
    q->DefineTexto(QStringLiteral("PNumCheque"), cheque.GetNumCheque());
    q->DefineData(QStringLiteral("PDtCadastro"), Relogio().Hoje());
    // The entry date arrives as text and must match dd/MM/yyyy once trimmed. Blank text or an
    // impossible day such as 31/02 gives an invalid date, and Vencimento is then stored as null
    // instead of refusing the cheque.
    const QDate vencimento = QDate::fromString(cheque.GetDtEntrada().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (vencimento.isValid())
        q->DefineData(QStringLiteral("PVencimento"), vencimento);
    else
        q->DefineNulo(QStringLiteral("PVencimento"));
    q->DefineDouble(QStringLiteral("PVlrCheque"), cheque.GetValor());
    // The insert runs inside the callback, so an error it raises comes up within GravaOuInforma,
    // together with the text for it.
    sql::GravaOuInforma(QStringLiteral("Erro ao gravar Cheque Troco. "), [&] { q->Executa(); });
}
