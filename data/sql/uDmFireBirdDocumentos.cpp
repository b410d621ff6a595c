// Cash withdrawals and supplies, the printed non-fiscal documents, the company's machines
// and the checks the Z-reduction button makes first.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"
#include "core/registros/classSangriaSuprimento.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/CursorConsulta.h"

namespace {

const QString kErroSangria =
    QStringLiteral("Ocorreu um erro durante a gravação dos dados da Sangria/Suprimento !\nMotivo: ");
// Upper bound on the tries GravaSangria makes when the number drawn turns out to be taken.
constexpr int kTentativasSangria = 5;

// The highest all-digit number in the table, over every till that shares it.
qint64 MaiorCodSangria(TDmFireBird& dm)
{
    // The cast makes the comparison numeric: as text, "9" would rank above "10". The similar to
    // filter leaves out codes with letters, on which the cast would fail.
    auto q = dm.CriaQuery(QStringLiteral("select max(cast(CodSangria as double precision)) as Maior from Sangria "
                                         "where CodSangria similar to '[0-9]+'"));
    q->Abre();
    return qint64(q->CampoPorNome(QStringLiteral("Maior")).Double());
}

// A generator hands every till its own number even before either commits; when the table
// already holds higher numbers (written before the generator was used) it is moved past them.
QString ProximoCodSangria(TDmFireBird& dm)
{
    TConexaoSql& con = *dm.RetornaConexaoLocal();
    qint64 numero = con.Gerador(QStringLiteral("G_CODSANGRIA"));
    const qint64 maior = MaiorCodSangria(dm);
    // If the generator gives 7 while the table holds 120, it is advanced by 120 + 1 - 7 = 114 and
    // gives 121. Another till drawing in between only pushes the result higher, so it still lies
    // past the maximum read here.
    if (numero <= maior)
        numero = con.Gerador(QStringLiteral("G_CODSANGRIA"), int(maior + 1 - numero));
    return Funcoes()->FormataNumeroZeros(numero, 5);
}

void InsereSangria(TDmFireBird& dm, const TSangriaSuprimento& m, const QString& codigo)
{
    // Both the control object and its operator may be missing; the row is written all the same.
    const TOperador* operador = ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into Sangria (CodSangria, Usuario, DataSangria, HoraSangria, Valor, DC, QLiberou, Motivo, "
        "CodEmpresa, CodOper) values (:PCodSangria, :PUsuario, :PDataSangria, :PHoraSangria, :PValor, :PDC, "
        ":PQLiberou, :PMotivo, :PCodEmpresa, :PCodOper)"));
    q->DefineTexto(QStringLiteral("PCodSangria"), codigo);
    q->DefineTexto(QStringLiteral("PUsuario"), m.GetUsuario());
    q->DefineData(QStringLiteral("PDataSangria"), m.GetData());
    q->DefineTexto(QStringLiteral("PHoraSangria"), m.GetHora());
    q->DefineDouble(QStringLiteral("PValor"), m.GetValor());
    q->DefineTexto(QStringLiteral("PDC"), m.GetDebCred());
    q->DefineTexto(QStringLiteral("PQLiberou"), m.GetLiberador());
    q->DefineTexto(QStringLiteral("PMotivo"), m.GetMotivo());
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    // The movement's own operator code wins, then that of the operator at the till; with neither,
    // the column gets an empty text.
    q->DefineTexto(QStringLiteral("PCodOper"), !m.GetCodOper().isEmpty() ? m.GetCodOper()
                                               : operador                ? operador->GetCodigo()
                                                                         : QString());
    q->Executa();
}

// The till does not change the back office's tables: a database without the receipt's payment
// columns keeps the row without it, and the log says what the register file will miss, so
// someone can bring the table up to date; the operator is told the first time.
void AvisaPagamentoNaoGravado(const TDemaisDocumentos& documento, bool mostra)
{
    // COO goes in by itself and the other two in one arg call, which fills both places at once: a
    // payment name that contained "%3" would not be replaced by the amount.
    const QString texto =
        QStringLiteral("O recibo não fiscal de COO %1 foi registrado sem o seu pagamento (%2 R$ %3): a tabela "
                       "demaisdocumentosecf deste banco de dados não tem as colunas MeioPagamento e "
                       "ValorPagamento.\rO arquivo do movimento do ECF não trará este pagamento. Avise o "
                       "responsável pelo banco de dados.")
            .arg(documento.COO)
            .arg(documento.MeioPagamento, FormataNumeroBr(documento.ValorPagamento, 2));
    // Logged on each call, whatever mostra says; that flag governs the dialog alone.
    EscreveLog(texto);
    if (mostra)
        MostraMensagem(texto, mtAlerta);
}

// A machine's number in the form of the sale tables' Maquina, four digits: the printers answer
// that form, and a back office may keep the register's NumeroMaquina shorter ("2").
QString NumeroMaquina(const QString& numero)
{
    // This is the parameter side of the comparison. The statements that use it apply
    // lpad(trim(...), 4, '0') to the column, and both sides must keep the same width.
    return Funcoes()->PreencheZeros(numero.trimmed(), 4);
}

// Tells whether the machine sold on the given day and has no reduction of that day. The dates are
// filtered to one day, so the distinct count is 0 or 1: a sale without reduction gives 1 + 0 = 1
// and 'S', a sale with one reduction gives 2 and 'N', and a reduction without sales gives 1 but
// fails the second test.
bool MaquinaEmUso(TDmFireBird& dm, const QString& maquina, const QDate& hoje)
{
    auto q = dm.CriaQuery(QStringLiteral(
        "select case when COUNT(DISTINCT ENCERRA.dt_movimento) + (SELECT COUNT(REDUCAOZ_C.datareducao) FROM "
        "REDUCAOZ_C where REDUCAOZ_C.datareducao = :PDataMov and lpad(trim(REDUCAOZ_C.maquina), 4, '0') = "
        ":PMaquina) = 1 and COUNT(DISTINCT ENCERRA.dt_movimento) > 0 then 'S' else 'N' end as EmUso from ENCERRA "
        "inner join VENDPDV on VENDPDV.codempresa = ENCERRA.codempresa and VENDPDV.pdv = ENCERRA.pdv and "
        "VENDPDV.cupom = ENCERRA.cupom and lpad(trim(VENDPDV.maquina), 4, '0') = :PMaquina where "
        "ENCERRA.codempresa = :PCodEmp and ENCERRA.dt_movimento = :PDataMov"));
    q->DefineData(QStringLiteral("PDataMov"), hoje);
    q->DefineTexto(QStringLiteral("PMaquina"), NumeroMaquina(maquina));
    q->DefineTexto(QStringLiteral("PCodEmp"), sql::ChavesDoPdv().empresa);
    q->Abre();
    // Aggregates without group by give one row even when nothing matched, so EmUso can be read
    // straight after opening.
    return q->CampoPorNome(QStringLiteral("EmUso")).Texto() == u"S";
}

} // namespace

// Each try draws a new number and inserts with it, and the loop goes on only while the insert
// fails on a duplicate key. The outcome is true or an exception, never false.
bool TDmFireBird::GravaSangria(const TSangriaSuprimento& movimento)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            InsereSangria(*this, movimento, ProximoCodSangria(*this));
            return true;
        } catch (const sql::ErroBanco& e) {
            // Other database errors are not tried again, as a new number would not cure them, and
            // the fifth duplicate gives up too. The exception thrown carries over CausaConhecida
            // from the one caught.
            if (!e.chaveDuplicada() || tentativa == kTentativasSangria)
                throw ErroBancoDados(kErroSangria + e.mensagem(), e.CausaConhecida());
        }
    }
}

// A database made before receipts kept their payment has no place for it: the row is written
// without it there, and that is told.
void TDmFireBird::GravaDocumentoEmitido(const TDemaisDocumentos& documento)
{
    const sql::IdentidadeEcf ecf = sql::IdentidadeDaImpressora();
    const bool pago = !documento.MeioPagamento.isEmpty();
    // The columns are looked up only for a receipt with a payment; other documents take the short
    // form of the insert without asking.
    const bool comPagamento = pago && DocumentosTemPagamento();
    // The optional columns and their parameters are added as a pair, so the statement fits either
    // form of the table. The two bindings below hang on the same flag, because the short form does
    // not have those parameters.
    auto q = CriaQuery(
        QStringLiteral("insert into demaisdocumentosecf (codempresa, maquina, numserie, datamovimento, COO, GNF, GRG, "
                       "CDC, Denominacao, datafinalemissao, horafinalemissao%1) values (:PCodEmpresa, :PMaquina, "
                       ":PNumSerie, :PDataMovimento, :PCOO, :PGNF, :PGRG, :PCDC, :PDenominacao, :PDataFinal, "
                       ":PHoraFinal%2)")
            .arg(comPagamento ? QStringLiteral(", MeioPagamento, ValorPagamento") : QString(),
                 comPagamento ? QStringLiteral(", :PMeioPagamento, :PValorPagamento") : QString()));
    if (comPagamento) {
        q->DefineTexto(QStringLiteral("PMeioPagamento"), documento.MeioPagamento);
        q->DefineDouble(QStringLiteral("PValorPagamento"), documento.ValorPagamento);
    }
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), ecf.maquina);
    q->DefineTexto(QStringLiteral("PNumSerie"), ecf.serie);
    // A document without a valid movement date is booked on today's date as Relogio() gives it.
    q->DefineData(QStringLiteral("PDataMovimento"),
                  documento.DataMovimento.isValid() ? documento.DataMovimento : Relogio().Hoje());
    q->DefineInteiro(QStringLiteral("PCOO"), documento.COO);
    q->DefineInteiro(QStringLiteral("PGNF"), documento.GNF);
    q->DefineInteiro(QStringLiteral("PGRG"), documento.GRG);
    q->DefineInteiro(QStringLiteral("PCDC"), documento.CDC);
    q->DefineTexto(QStringLiteral("PDenominacao"), documento.Denominacao);
    q->DefineData(QStringLiteral("PDataFinal"), documento.DataFinalEmissao);
    q->DefineTexto(QStringLiteral("PHoraFinal"), documento.HoraFinalEmissao);
    sql::ComContexto(QStringLiteral("Ocorreu um erro ao gravar dados da impressão do documento emitido!\nMotivo: "),
                     [&] { return q->Executa(); });
    // Reached only when the insert has not thrown, so the notice speaks of a row that was written.
    // The flag belongs to this object: its first case shows the dialog, and later ones go to the
    // log alone.
    if (pago && !comPagamento) {
        AvisaPagamentoNaoGravado(documento, !avisouPagamentoNaoGravado_);
        avisouPagamentoNaoGravado_ = true;
    }
}

// Matches on company, machine, serial number, COO and name, but not on the date. The same COO
// under another printer or another name does not count as recorded.
bool TDmFireBird::DocumentoEmitidoGravado(const TDemaisDocumentos& documento)
{
    const sql::IdentidadeEcf ecf = sql::IdentidadeDaImpressora();
    auto q = CriaQuery(QStringLiteral("select count(*) as Quantos from demaisdocumentosecf where codempresa = "
                                      ":PCodEmpresa and maquina = :PMaquina and numserie = :PNumSerie and COO = :PCOO "
                                      "and Denominacao = :PDenominacao"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), ecf.maquina);
    q->DefineTexto(QStringLiteral("PNumSerie"), ecf.serie);
    q->DefineInteiro(QStringLiteral("PCOO"), documento.COO);
    q->DefineTexto(QStringLiteral("PDenominacao"), documento.Denominacao);
    q->Abre();
    return q->CampoPorNome(QStringLiteral("Quantos")).Int64() > 0;
}

// Both columns must exist, since the insert uses them together. Firebird keeps unquoted names in
// upper case and contains() is case-sensitive, so the names are written that way.
bool TDmFireBird::DocumentosTemPagamento()
{
    const QStringList& colunas = ColunasTabela(QStringLiteral("demaisdocumentosecf"));
    return colunas.contains(QStringLiteral("MEIOPAGAMENTO")) && colunas.contains(QStringLiteral("VALORPAGAMENTO"));
}

bool TDmFireBird::ItensTemCancelamentoItem()
{
    return ColunasTabela(QStringLiteral("VENDPDV")).contains(QStringLiteral("CANCELAMENTOITEM"));
}

// The cursor takes ownership of the query, so the rows can still be read after this method ends.
std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaMaquinasEmpresa(const QString& empresa)
{
    auto q = CriaQuery(QStringLiteral("select * from pdvfisc where codempresa = :PCodEmpresa"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    return std::make_unique<sql::CursorConsulta>(std::move(q));
}

// Another real machine that sold today and has no reduction of today is still in use.
bool TDmFireBird::VerificaMaquinaEmUso()
{
    QString esta;
    ImpressoraFiscal()->RetornaNumeroECF(esta);
    // This till's own number is left out so that it does not report itself. The <> on marca also
    // drops machines whose brand is null, as SQL takes that test as unknown. There is no company
    // filter here; MaquinaEmUso narrows the sales to the till's company.
    auto q = CriaQuery(QStringLiteral("select numeromaquina from PDVFISC where lpad(trim(numeromaquina), 4, '0') <> "
                                      ":PNumeroMaquina and marca <> :PMarca"));
    q->DefineTexto(QStringLiteral("PNumeroMaquina"), NumeroMaquina(esta));
    q->DefineTexto(QStringLiteral("PMarca"), QStringLiteral("DEMONSTRAÇÃO"));
    q->Abre();
    // Read once, so the machines are judged against the same day even if midnight passes during
    // the loop.
    const QDate hoje = Relogio().Hoje();
    // Runs one more query per machine and stops at the first one still in use.
    for (; !q->Eof(); q->Proximo())
        if (MaquinaEmUso(*this, q->CampoPorNome(QStringLiteral("numeromaquina")).Texto(), hoje))
            return true;
    return false;
}

// Distinct days of the month, not dates: the button asks from the first of the month.
bool TDmFireBird::VerificaDiaUnicoMovimento(const QString& empresa, const QString& maquina, const QDate& dataInicial)
{
    // The start date itself is outside the count, because the test is > and not >=. The machine is
    // compared as given, without the padding used above, so the caller must pass it in the form
    // Encerra stores.
    auto q = CriaQueryServidor(
        QStringLiteral(
            "Select Count(Distinct Extract(Day From Encerra.Dt_Movimento)) As Total From Encerra where "
            "Encerra.CodEmpresa = :PCodEmpresa and Encerra.Maquina = :PMaquina and Encerra.Dt_Movimento > :PDataIni"),
        true);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), maquina);
    q->DefineData(QStringLiteral("PDataIni"), dataInicial);
    q->Abre();
    // Exactly one day is required: sales on the 3rd and the 5th give 2 and false, and a period
    // without sales gives 0 and false as well.
    return q->CampoPorNome(QStringLiteral("Total")).Int64() == 1;
}
