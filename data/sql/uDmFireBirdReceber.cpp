// A customer's standing: overdue receivables of the customer or of a cheque's drawee, the
// credit limit, the open documents to settle, and who issued a CPF/CNPJ's cheques.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/Vencimentos.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classEncerramento.h"

namespace {

const QString kSituacaoAberta = QStringLiteral("Situacao in ('1', '3', '5')");

// Documents falling due on this date or later are still within the grace days.
QDate LimiteAtraso()
{
    // The day comes from the printer's movement date, not the system clock. With a movement on the
    // 20th and Carencia 5 the limit is the 15th, and since the queries test Dt_Vencimento <
    // :PLimite, a document due on the 14th is overdue and one due on the 15th is not.
    return ImpressoraFiscal()->DataMovimento().addDays(-ParamsEcf()->ParamEcf.Carencia);
}

// Gives an empty text when the debts of all branches count together, otherwise a company filter
// that must follow an existing condition, as it opens with " and ". The column name goes straight
// into the SQL, so pass a fixed name, qualified where the query joins tables.
QString CondicaoEmpresa(const QString& coluna)
{
    return ParamsEcf()->ParaRec.FinancClienteTodasFiliais ? QString()
                                                          : QStringLiteral(" and %1 = :PCodEmpresa").arg(coluna);
}

// Finishes and runs a count query built by either overdue check. The caller must already have
// bound the customer or CPF/CNPJ, and the SQL must hold :PLimite and name its count NumDividas.
bool SemDividas(sql::Consulta& q)
{
    // Same flag as in CondicaoEmpresa: the parameter exists in the SQL only when that filter was
    // added, so the two tests must stay identical.
    if (!ParamsEcf()->ParaRec.FinancClienteTodasFiliais)
        q.DefineTexto(QStringLiteral("PCodEmpresa"), ParamsEcf()->LocalConfig.CODEMPRESA);
    q.DefineData(QStringLiteral("PLimite"), LimiteAtraso());
    q.Abre();
    return q.Eof() || q.CampoPorNome(QStringLiteral("NumDividas")).Int64() <= 0;
}

// True only when both settings are exactly "N"; with another value in either one the open
// documents are read through the local query.
bool ServidorDosDocumentos()
{
    const TParamsEcf& p = *ParamsEcf();
    return p.ParamEcf.AtualizaEst == u"N" && p.ConexaoServ.PRINCIPAL == u"N";
}

// Reads the setting from the paramecf table rather than from the parameters in memory. A company
// without a row gives an empty text, which is not "N", so VerificaSacadoSemAtraso then stays on
// the local database.
QString AtualizaEstDoBanco(TDmFireBird& dm)
{
    auto q = dm.CriaQuery(QStringLiteral("select AtualizaEst from paramecf where CodEmpresa = :PCodEmpresa"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), ParamsEcf()->LocalConfig.CODEMPRESA);
    q->Abre();
    return q->Eof() ? QString() : q->CampoPorNome(QStringLiteral("AtualizaEst")).Texto();
}

// Needs a query standing on a row. ValorDocto here is the balance still owed, because
// BuscaDocumentosReceber gives that name to the difference between value and amount paid. The type
// and code are trimmed so that padding blanks do not reach later comparisons.
std::unique_ptr<TDocuRec> DocumentoDaLinha(const sql::Consulta& q)
{
    auto doc = std::make_unique<TDocuRec>();
    doc->SetTipoDocto(q.CampoPorNome(QStringLiteral("TipoDocto")).Texto().trimmed());
    doc->SetCodDocto(q.CampoPorNome(QStringLiteral("CodDocto")).Texto().trimmed());
    doc->SetValorDocto(q.CampoPorNome(QStringLiteral("ValorDocto")).Double());
    doc->SetDtVencimento(q.CampoPorNome(QStringLiteral("Dt_Vencimento")).Data());
    doc->SetDtEmissao(q.CampoPorNome(QStringLiteral("Dt_Emissao")).Data());
    return doc;
}

void AlertaLimite(double limite, double credito)
{
    // The customer shown is the one of the current closing record, not the code
    // VerificaLimiteCredito received. Without a record or a customer the code and name stay blank
    // and the alert still appears.
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const TCliente* cliente = enc ? enc->GetCliente() : nullptr;
    const QString codigo = cliente ? cliente->GetCodCliente() : QString();
    const QString nome = cliente ? cliente->GetNome() : QString();
    MostraMensagem(QStringLiteral("O valor deste documento ultrapassou o limite de crédito do cliente\n\"") + codigo
                       + QStringLiteral(" - ") + nome + QStringLiteral("\".\nSeu limite total é de R$ ")
                       + FormataNumeroBr(limite, 2) + QStringLiteral("\nSeu limite disponivel é de R$ ")
                       + FormataNumeroBr(credito, 2),
                   mtAlerta, mbOk);
}

} // namespace

bool TDmFireBird::VerificaClienteSemAtraso(const QString& codCliente)
{
    auto q = CriaQueryServidor(QStringLiteral("select count(CodDocto) as NumDividas from DocuRec where CodCliente = "
                                              ":PCodCliente and ")
                                   + kSituacaoAberta + QStringLiteral(" and Dt_Vencimento < :PLimite")
                                   + CondicaoEmpresa(QStringLiteral("CodEmpresa")),
                               false);
    q->DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    return SemDividas(*q);
}

// Counts the overdue documents of every customer record holding this CPF/CNPJ, so one person
// registered under two codes is judged on both.
bool TDmFireBird::VerificaSacadoSemAtraso(const QString& cpfCnpj)
{
    const QString sql =
        QStringLiteral("select count(DocuRec.CodDocto) as NumDividas from DocuRec inner join Cliente on "
                       "Cliente.CodCliente = DocuRec.CodCliente where Cliente.CGCCPF = :PCgcCpf and "
                       "DocuRec.")
        + kSituacaoAberta + QStringLiteral(" and DocuRec.Dt_Vencimento < :PLimite")
        + CondicaoEmpresa(QStringLiteral("DocuRec.CodEmpresa"));
    // Stays null both when the stock setting keeps the check local and when the server cannot be
    // reached; the fallback further down covers the two cases with the same SQL.
    std::unique_ptr<sql::Consulta> q;
    if (AtualizaEstDoBanco(*this) == u"N") {
        if (ServidorDisponivel()) {
            q = CriaQueryServidor(sql, true);
        } else {
            MostraMensagem(
                QStringLiteral("Não foi possivel conectar ao servidor. \nA validação do sacado será feita no "
                               "banco de dados local!"),
                mtInformacao, mbOk);
        }
    }
    if (!q)
        q = CriaQuery(sql);
    q->DefineTexto(QStringLiteral("PCgcCpf"), cpfCnpj);
    return SemDividas(*q);
}

// A limit of 0 means the customer has none.
bool TDmFireBird::VerificaLimiteCredito(const QString& codCliente, double valor)
{
    const QString nome = QStringLiteral("PCREDITODISPONIVEL");
    // HistCliBdServ picks the database that calculates the credit, independently of the stock
    // setting used by the other queries here.
    auto sp = ParamsEcf()->ParamEcf.HistCliBdServ == u"S" ? CriaStoredProcServidor(nome) : CriaStoredProc(nome);
    sp->DefineTexto(QStringLiteral("PCODEMPRESA"), ParamsEcf()->LocalConfig.CODEMPRESA);
    sp->DefineTexto(QStringLiteral("PCODCLIENTE"), codCliente);
    sp->Executa();
    const double limite = sp->CampoPorNome(QStringLiteral("PLIMITE")).Double();
    const double credito = sp->CampoPorNome(QStringLiteral("PCREDITO")).Double();
    // Compared in cents. With a limit of 500 and 80 available, a valor of 80 passes and 80.01 is
    // refused. A limit of 0 or less passes before the available credit matters.
    if (EmCentavos(limite) <= 0 || EmCentavos(credito) >= EmCentavos(valor))
        return true;
    AlertaLimite(limite, credito);
    return false;
}

// Never returns null: no match gives an empty collection. Both due dates are included in the
// range, and the company filter applies here even when the debts of all branches count together.
std::unique_ptr<TColDocuRec> TDmFireBird::BuscaDocumentosReceber(const QString& codCliente, const QString& codDocto,
                                                                 const QDate& vencimentoInicial,
                                                                 const QDate& vencimentoFinal)
{
    // A document of 100 with 30 already paid is listed as 70. The inner join leaves out documents
    // whose type has no row in TipoDoc.
    QString sql =
        QStringLiteral(
            "select DocuRec.TipoDocto, TipoDoc.DescTipo, DocuRec.CodDocto, DocuRec.ValorDocto - DocuRec.ValorPago as "
            "ValorDocto, DocuRec.Dt_Vencimento, DocuRec.Dt_Emissao from DocuRec inner join TipoDoc on "
            "TipoDoc.TipoDocto "
            "= DocuRec.TipoDocto where DocuRec.CodEmpresa = :PCodEmpresa and DocuRec.CodCliente = :PCodCliente and "
            "DocuRec.Dt_Vencimento between :PVencIni and :PVencFim and DocuRec.")
        + kSituacaoAberta;
    // The same test is repeated when binding, so :PCodDocto is bound only if it is in the text.
    if (!codDocto.isEmpty())
        sql += QStringLiteral(" and DocuRec.CodDocto = :PCodDocto");
    auto q = ServidorDosDocumentos() ? CriaQueryServidor(sql, true) : CriaQuery(sql);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), ParamsEcf()->LocalConfig.CODEMPRESA);
    q->DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    q->DefineData(QStringLiteral("PVencIni"), vencimentoInicial);
    q->DefineData(QStringLiteral("PVencFim"), vencimentoFinal);
    if (!codDocto.isEmpty())
        q->DefineTexto(QStringLiteral("PCodDocto"), codDocto);
    q->Abre();
    auto documentos = std::make_unique<TColDocuRec>();
    for (; !q->Eof(); q->Proximo())
        documentos->Add(DocumentoDaLinha(*q));
    return documentos;
}

void TDmFireBird::BuscaCodigoEmitente(const QString& cpfCnpj, QString& codCliente)
{
    // Cleared first, so an unknown issuer leaves an empty code instead of the caller's earlier
    // value.
    codCliente.clear();
    // The order is the precedence: a match in Cliente ends the search, and PRETERC is read only
    // when Cliente has none.
    for (const char* tabela : {"Cliente", "PRETERC"}) {
        auto q =
            CriaQuery(QStringLiteral("select CodCliente from %1 where CGCCPF = :PCgcCpf").arg(QLatin1String(tabela)));
        q->DefineTexto(QStringLiteral("PCgcCpf"), cpfCnpj);
        q->Abre();
        if (!q->Eof()) {
            codCliente = q->CampoPorNome(QStringLiteral("CodCliente")).Texto();
            return;
        }
    }
}

// This and the two functions below touch no database; the due-date rules live in the vencimento
// functions they forward to.
QDate TDmFireBird::CalculaVencimentoQuinzenal(int dia, int diasCarencia, const QDate& dataBase)
{
    return vencimento::Quinzenal(dia, diasCarencia, dataBase);
}

QDate TDmFireBird::CalculaVencimentoMensal(int dia, int diasCarencia, const QDate& dataBase)
{
    return vencimento::Mensal(dia, diasCarencia, dataBase);
}

QDate TDmFireBird::CalculaVencimentoSemanal(int diaSemana, int diasCarencia, const QDate& dataBase)
{
    return vencimento::Semanal(diaSemana, diasCarencia, dataBase);
}
