// The interface's closing and cancellation of a coupon on table files, and the Farmácia
// Popular rows the closing leaves beside it.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "data/exchange/CancelaCupomDbf.h"
#include "data/exchange/CupomDbf.h"
#include "data/exchange/FinalizaCupomDbf.h"
#include "data/exchange/TabelaAberta.h"

namespace {

// Ends in a colon because FinalizaCupomBanco appends the text of the exception to it.
const QString kErroFinalizacao = QStringLiteral(
    "Ocorreu um erro durante a finalização do cupom no banco!\rO Cupom não poderá ser encerrado corretamente:");

} // namespace

// Turns a failure into a message and a false result, so the caller must test the result to know
// whether the coupon was closed in the tables. CancelaCupomBanco differs: it lets the exception
// through.
bool TDmDBF::FinalizaCupomBanco()
{
    try {
        const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
        // Thrown inside the try, so a missing closing reaches the operator by the same message as
        // a failure of the tables.
        if (!enc)
            throw ErroBancoDados(QStringLiteral("Não há fechamento do cupom em curso."));
        const TCupomDbf cupom = CupomAtual(*this);
        TFinalizaCupomDbf(*this, cupom, *enc).Executa();
        return true;
    } catch (const std::exception& e) {
        MostraMensagem(kErroFinalizacao + TextoExcecao(e), mtAlerta, mbOk);
        return false;
    }
}

// Reports nothing by itself and returns no result: an exception from either step goes up to the
// caller, which has to handle it.
void TDmDBF::CancelaCupomBanco()
{
    const TCupomDbf cupom = CupomAtual(*this);
    TCancelaCupomDbf(*this, cupom).Executa();
}

// The branch of the user in session prevails, and Paramet is consulted only when that is empty.
QString TDmDBF::FilialCaixa()
{
    const QString& filial = ParamsEcf()->Execucao.FilialUsuario;
    if (!filial.isEmpty())
        return filial;
    TTabelaAberta& paramet = TabelaObrigatoria(QStringLiteral("Paramet"));
    // The branch is the first two characters of the packed OUTRAS1, the column from which
    // LeParamet also cuts the cash accounts. A value starting "02 11101" gives "02". A Paramet
    // without records gives an empty branch.
    return paramet.Cursor().Primeiro() ? paramet.Cursor().Valor(QStringLiteral("OUTRAS1")).toString().left(2)
                                       : QString();
}

// Writes the header row of an authorization. PDV and CUPOM are what CancelaFarmaciaPopular later
// searches by, so it must be given the same long PDV text that was stored here. The row starts
// with CANCELA at "N" whatever the caller passes as cancelled, and the company is ignored as well.
void TDmDBF::GravaFarmaciaPopular(const QString& /*empresa*/, const QString& pdvLongo, const QString& cupom,
                                  const QString& cpfPaciente, const QString& crmMedico, const QString& uf,
                                  const QString& numeroAutorizacao, const QString& nomePaciente,
                                  const QString& /*cancelado*/, const QDate& dataReceita)
{
    IncluiRegistro(TabelaObrigatoria(QStringLiteral("FarmPopC")), {{QStringLiteral("PDV"), pdvLongo},
                                                                   {QStringLiteral("CUPOM"), cupom},
                                                                   {QStringLiteral("DTPRESCR"), dataReceita},
                                                                   {QStringLiteral("CPFPACIE"), cpfPaciente},
                                                                   {QStringLiteral("CRMMEDIC"), crmMedico},
                                                                   {QStringLiteral("UF"), uf},
                                                                   {QStringLiteral("NUMAUTOR"), numeroAutorizacao},
                                                                   {QStringLiteral("NOMPACIE"), nomePaciente},
                                                                   {QStringLiteral("CANCELA"), QStringLiteral("N")}});
}

// Writes one authorized item, tied to its header only by PDV and CUPOM, so both calls must use the
// same two texts. The company and the grade are not stored.
void TDmDBF::GravaItemFarmaciaPopular(const QString& /*empresa*/, const QString& pdv, const QString& cupom,
                                      const QString& item, const QString& codProd, const QString& /*codGrade*/,
                                      int quantidadeAutorizada, int posologia, double valorMinisterio,
                                      double valorPaciente)
{
    // The two whole numbers are turned into double before they go into the row, as ValorContador
    // does for numeric counters.
    IncluiRegistro(TabelaObrigatoria(QStringLiteral("FarmPopI")),
                   {{QStringLiteral("PDV"), pdv},
                    {QStringLiteral("CUPOM"), cupom},
                    {QStringLiteral("ITEM"), item},
                    {QStringLiteral("CODPROD"), codProd},
                    {QStringLiteral("QUANTAUT"), double(quantidadeAutorizada)},
                    {QStringLiteral("POSOLOGI"), double(posologia)},
                    {QStringLiteral("PARCELMS"), valorMinisterio},
                    {QStringLiteral("PARCELPC"), valorPaciente}});
}

// Cancelling marks the header with "S" and deletes nothing. The item rows carry no mark of their
// own, so whoever reads them must look at the header to know they were cancelled.
void TDmDBF::CancelaFarmaciaPopular(const QString& /*empresa*/, const QString& pdv, const QString& cupom)
{
    TTabelaAberta& farmPopC = TabelaObrigatoria(QStringLiteral("FarmPopC"));
    dbf::CursorDbf& c = farmPopC.Cursor();
    // The loop below compares PDV and CUPOM in each row itself, so it relies on no key order.
    farmPopC.AtivaTag(QString());
    for (bool ok = c.Primeiro(); ok; ok = c.Proximo()) {
        // Both texts must match exactly, with no trimming or zero filling here. The walk stops at
        // the first match, so a second header with the same pair would keep its mark, and when
        // none matches the method ends without a word.
        if (c.Valor(QStringLiteral("PDV")).toString() == pdv && c.Valor(QStringLiteral("CUPOM")).toString() == cupom) {
            AlteraRegistro(farmPopC, {{QStringLiteral("CANCELA"), QStringLiteral("S")}});
            return;
        }
    }
}
