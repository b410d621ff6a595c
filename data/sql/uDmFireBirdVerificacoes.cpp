// Small checks around a coupon's life (rows waiting for the upload, the operator's cash
// opening, an active coupon) and the Farmácia Popular rows of a sale.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// Answers yes-or-no questions about the till by querying its tables, and writes or cancels the
// Farmácia Popular rows of a coupon. The plain checks pass through TemLinhas, whose select must
// return a count named Total; checks with parameters build their own query. The Farmácia Popular
// header and item rows are tied together by company, PDV and coupon, bound by DefineChaves. No
// method here starts or ends a transaction, so grouping the writes of one coupon is up to the
// caller.
bool TemLinhas(TDmFireBird& dm, const QString& select)
{
    auto q = dm.CriaQuery(select);
    q->Abre();
    return q->CampoPorNome(QStringLiteral("Total")).Int64() > 0;
}

} // namespace

// Counts the whole table, with no filter by company, till or date, so a single row of any coupon
// gives true.
bool TDmFireBird::VerificaCuponsGravados()
{
    return TemLinhas(*this, QStringLiteral("select count(*) as Total from Encerra"));
}

bool TDmFireBird::VerificaMovimentosIntegracao()
{
    return TemLinhas(*this, QStringLiteral("select count(*) as Total from MvIntegGeral"));
}

bool TDmFireBird::VerificaCaixaAberto()
{
    // A till that does not use cash opening counts as open, and no query is run.
    if (ParamsEcf()->ParaFat.UsaAberturaCaixa != u"S")
        return true;
    // With no control object or no operator the query still runs, with an empty user name.
    const TOperador* operador = ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
    auto q = CriaQuery(QStringLiteral(
        "select count(*) as Total from AberturaCaixa where Usuario = :PUsuario and CodEmpresa = :PCodEmpresa "
        "and Dt_Abertura = :PDtAbertura and Dt_Fecha is null"));
    q->DefineTexto(QStringLiteral("PUsuario"), operador ? operador->GetNomeUsuario() : QString());
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    // The day is the printer's movement date and not the computer's clock, so the opening has to
    // be recorded under that same date. It stops counting once Dt_Fecha is filled.
    q->DefineData(QStringLiteral("PDtAbertura"), ImpressoraFiscal()->DataMovimento());
    q->Abre();
    return q->CampoPorNome(QStringLiteral("Total")).Int64() > 0;
}

bool TDmFireBird::VerificaCupomAtivo(const QString& cupom, const QString& pdv, const QString& empresa)
{
    // Anything but 'S' counts as active, null included; the null test is needed because null <>
    // 'S' is not true in SQL.
    auto q = CriaQuery(QStringLiteral("select CUPOM from ENCERRA where CODEMPRESA = :PCodEmpresa and CUPOM = :PCupom "
                                      "and PDV = :PPdv and (CANCELADO is null or CANCELADO <> 'S')"));
    // The keys go by position: company, PDV and, in fourth place, the coupon. The empty places are
    // keys this statement has no parameter for.
    sql::DefineChaves(*q, {empresa, pdv, {}, cupom, {}, {}});
    q->Abre();
    return !q->Eof();
}

// Marks the header row and leaves the item rows as they are. The number of rows changed is not
// looked at, so a coupon without a header row passes quietly.
void TDmFireBird::CancelaFarmaciaPopular(const QString& empresa, const QString& pdv, const QString& cupom)
{
    auto q = CriaQuery(QStringLiteral("update FARMACIAPOPULARC set CANCELADO = 'S' where CODEMPRESA = :PCodEmpresa "
                                      "and PDV = :PPdv and CUPOM = :PCupom"));
    sql::DefineChaves(*q, {empresa, pdv, {}, cupom, {}, {}});
    sql::ComContexto(QString(), [&] { return q->Executa(); });
}

// A plain insert, not an upsert. pdvLongo goes into the same PDV column that
// CancelaFarmaciaPopular searches, so both must be given the number in the same form or the
// cancellation finds no row.
void TDmFireBird::GravaFarmaciaPopular(const QString& empresa, const QString& pdvLongo, const QString& cupom,
                                       const QString& cpfPaciente, const QString& crmMedico, const QString& uf,
                                       const QString& numeroAutorizacao, const QString& nomePaciente,
                                       const QString& cancelado, const QDate& dataReceita)
{
    auto q = CriaQuery(QStringLiteral(
        "insert into FARMACIAPOPULARC (CODEMPRESA, PDV, CUPOM, DATAPRESCRICAO, CPFPACIENTE, CRMMEDICO, UF, "
        "NUMEROAUTORIZACAO, NOMEPACIENTE, CANCELADO) values (:PCodEmpresa, :PPdv, :PCupom, :PDataPrescricao, "
        ":PCpfPaciente, :PCrmMedico, :PUF, :PNumeroAutorizacao, :PNomePaciente, :PCancelado)"));
    sql::DefineChaves(*q, {empresa, pdvLongo, {}, cupom, {}, {}});
    q->DefineData(QStringLiteral("PDataPrescricao"), dataReceita);
    q->DefineTexto(QStringLiteral("PCpfPaciente"), cpfPaciente);
    q->DefineTexto(QStringLiteral("PCrmMedico"), crmMedico);
    q->DefineTexto(QStringLiteral("PUF"), uf);
    q->DefineTexto(QStringLiteral("PNumeroAutorizacao"), numeroAutorizacao);
    q->DefineTexto(QStringLiteral("PNomePaciente"), nomePaciente);
    q->DefineTexto(QStringLiteral("PCancelado"), cancelado);
    sql::ComContexto(QString(), [&] { return q->Executa(); });
}

// The two integers and the two amounts stand side by side with equal types, so swapped arguments
// would compile: authorised quantity comes before posologia, and the ministry's share (PARCELAMS)
// before the patient's.
void TDmFireBird::GravaItemFarmaciaPopular(const QString& empresa, const QString& pdv, const QString& cupom,
                                           const QString& item, const QString& codProd, const QString& codGrade,
                                           int quantidadeAutorizada, int posologia, double valorMinisterio,
                                           double valorPaciente)
{
    auto q = CriaQuery(QStringLiteral(
        "insert into FARMACIAPOPULARI (CODEMPRESA, PDV, CUPOM, ITEM, CODPROD, CODGRADE, QUANTIDADEAUTORIZADA, "
        "POSOLOGIA, PARCELAMS, PARCELAPACIENTE) values (:PCodEmpresa, :PPdv, :PCupom, :PItem, :PCodProd, "
        ":PCodGrade, :PQuantidade, :PPosologia, :PParcelaMS, :PParcelaPaciente)"));
    sql::DefineChaves(*q, {empresa, pdv, {}, cupom, {}, {}});
    q->DefineTexto(QStringLiteral("PItem"), item);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->DefineTexto(QStringLiteral("PCodGrade"), codGrade);
    q->DefineInteiro(QStringLiteral("PQuantidade"), quantidadeAutorizada);
    q->DefineInteiro(QStringLiteral("PPosologia"), posologia);
    q->DefineDouble(QStringLiteral("PParcelaMS"), valorMinisterio);
    q->DefineDouble(QStringLiteral("PParcelaPaciente"), valorPaciente);
    sql::ComContexto(QString(), [&] { return q->Executa(); });
}
