// The type-60 records of SINTEGRA.TXT into the Sintegra tables: one transaction for the
// whole file, each record upserted on its key, so a month stored again replaces itself
// and a file that fails anywhere leaves the tables as they were.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/registros/ClassSintegra.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/Quantidade.h"

namespace {

// Frees the parsed file on every way out.
struct LiberaSintegra {
    // A reference to the owner's pointer, not a copy, so the reset empties the member itself.
    std::unique_ptr<TSintegra>& sintegra;
    ~LiberaSintegra() { sintegra.reset(); }
};

} // namespace

// The base class's step runs first and has to leave sintegra_ filled, since the five writers use
// it without a test. The writers then share one transaction. True comes back only after the
// commit; a false from the base class is passed on without a message from here.
bool TDmFireBird::GravaRegistrosSintegra()
{
    // Declared ahead of the first try so that the early returns and an exception leaving the
    // method release the records as well.
    LiberaSintegra libera{sintegra_};
    // A file the printer left unreadable is the operator's to hear about, like a refused row.
    try {
        if (!TDmPdvFisc::GravaRegistrosSintegra())
            return false;
    } catch (const ErroSintegra& e) {
        return FalhaSintegra(QString::fromStdString(e.what()));
    }
    // Stands outside the try, so a failure to open the transaction reaches the caller as an
    // exception and does not pass through FalhaSintegra.
    IniciaTransacao(1);
    try {
        const QString empresa = sql::ChavesDoPdv().empresa;
        GravaSintegra60A(empresa);
        GravaSintegra60D(empresa);
        GravaSintegra60I(empresa);
        GravaSintegra60M(empresa);
        GravaSintegra60R(empresa);
        // Inside the try, so an error raised by the commit itself is also rolled back and shown to
        // the operator.
        ConfirmaTransacao(1);
        return true;
    } catch (const ErroBancoDados& e) {
        return FalhaSintegra(e.Texto());
    } catch (const sql::ErroBanco& e) {
        return FalhaSintegra(e.mensagem());
    }
}

// Rolls back before showing the message, so the transaction does not stay open while the operator
// reads it. The result is false in every case, which lets the handlers return the call directly.
bool TDmFireBird::FalhaSintegra(const QString& motivo)
{
    DesfazTransacao(1);
    MostraMensagem(QStringLiteral("Erro na gravação do banco de dados\nMotivo: ") + motivo, mtInformacao, mbOk);
    return false;
}

// Turns the product code as the file carries it into the one the tables use. If the lookup leaves
// codProd untouched, the result is an empty code, and the record is written with that.
QString TDmFireBird::CodigoProdutoSintegra(const QString& impresso)
{
    QString codProd;
    BuscaCodigoProduto(impresso, codProd);
    return codProd;
}

void TDmFireBird::GravaSintegra60A(const QString& empresa)
{
    // One statement serves all the records, with each parameter set again on every turn. The
    // matching columns decide between update and insert: the same printer, day and rate stored
    // first with 500.00 and later with 520.00 leaves one row of 520.00. A file with no records of
    // this type executes nothing.
    auto q = CriaQuery(QStringLiteral(
        "update or insert into SINTEGRA60A (CODEMPRESA, DATAEMISSAO, NUMSERIE, ALIQICM, VALORTOTAL) values "
        "(:PCODEMPRESA, :PDATAEMISSAO, :PNUMSERIE, :PALIQICM, :PVALORTOTAL) "
        "matching (CODEMPRESA, NUMSERIE, DATAEMISSAO, ALIQICM)"));
    for (int i = 0; i < sintegra_->NumeroRegistros60A(); ++i) {
        const TRegistro60A& r = *sintegra_->Registro60A(i);
        q->DefineTexto(QStringLiteral("PCODEMPRESA"), empresa);
        q->DefineData(QStringLiteral("PDATAEMISSAO"), r.DataEmissao);
        q->DefineTexto(QStringLiteral("PNUMSERIE"), r.NumSerie);
        q->DefineTexto(QStringLiteral("PALIQICM"), r.AliqIcm);
        q->DefineDouble(QStringLiteral("PVALORTOTAL"), r.ValorTotal);
        q->Executa();
    }
}

void TDmFireBird::GravaSintegra60D(const QString& empresa)
{
    // The product joins the key here, so a day has one row per product and rate. CODPROD is
    // matched after translation, so the lookup must give the same code each time for a repeated
    // load to find its row.
    auto q = CriaQuery(QStringLiteral(
        "update or insert into SINTEGRA60D (CODEMPRESA, DATAEMISSAO, NUMSERIE, CODPROD, QUANTIDADE, VALORTOTAL, "
        "BASECALC, ALIQICM, VALORICM) values (:PCODEMPRESA, :PDATAEMISSAO, :PNUMSERIE, :PCODPROD, :PQUANTIDADE, "
        ":PVALORTOTAL, :PBASECALC, :PALIQICM, :PVALORICM) matching (CODEMPRESA, NUMSERIE, DATAEMISSAO, CODPROD, "
        "ALIQICM)"));
    for (int i = 0; i < sintegra_->NumeroRegistros60D(); ++i) {
        const TRegistro60D& r = *sintegra_->Registro60D(i);
        q->DefineTexto(QStringLiteral("PCODEMPRESA"), empresa);
        q->DefineData(QStringLiteral("PDATAEMISSAO"), r.DataEmissao);
        q->DefineTexto(QStringLiteral("PNUMSERIE"), r.NumSerie);
        q->DefineTexto(QStringLiteral("PCODPROD"), CodigoProdutoSintegra(r.CodProd));
        // Quantities go through QuantidadeGravada here and in the 60I and 60R writers, while money
        // values are bound as they were read. A new writer with a quantity should keep to the same
        // path.
        q->DefineDouble(QStringLiteral("PQUANTIDADE"), sql::QuantidadeGravada(r.Quantidade));
        q->DefineDouble(QStringLiteral("PVALORTOTAL"), r.ValorTotal);
        q->DefineDouble(QStringLiteral("PBASECALC"), r.BaseCalc);
        q->DefineTexto(QStringLiteral("PALIQICM"), r.AliqIcm);
        q->DefineDouble(QStringLiteral("PVALORICM"), r.ValorIcm);
        q->Executa();
    }
}

void TDmFireBird::GravaSintegra60I(const QString& empresa)
{
    // CUPOM and ITEM belong to the key, so a product sold twice on one coupon keeps both rows, say
    // items 001 and 004. Without ITEM in the matching list the second would overwrite the first.
    auto q = CriaQuery(QStringLiteral(
        "update or insert into SINTEGRA60I (CODEMPRESA, DATAEMISSAO, NUMSERIE, CODPROD, MODELO, QUANTIDADE, "
        "VALORTOTAL, BASECALC, ALIQICM, VALORICM, CUPOM, ITEM) values (:PCODEMPRESA, :PDATAEMISSAO, :PNUMSERIE, "
        ":PCODPROD, :PMODELO, :PQUANTIDADE, :PVALORTOTAL, :PBASECALC, :PALIQICM, :PVALORICM, :PCUPOM, :PITEM) "
        "matching (CODEMPRESA, NUMSERIE, DATAEMISSAO, CODPROD, ALIQICM, ITEM, CUPOM)"));
    for (int i = 0; i < sintegra_->NumeroRegistros60I(); ++i) {
        const TRegistro60I& r = *sintegra_->Registro60I(i);
        q->DefineTexto(QStringLiteral("PCODEMPRESA"), empresa);
        q->DefineData(QStringLiteral("PDATAEMISSAO"), r.DataEmissao);
        q->DefineTexto(QStringLiteral("PNUMSERIE"), r.NumSerie);
        q->DefineTexto(QStringLiteral("PCODPROD"), CodigoProdutoSintegra(r.CodProd));
        q->DefineTexto(QStringLiteral("PMODELO"), r.Modelo);
        q->DefineDouble(QStringLiteral("PQUANTIDADE"), sql::QuantidadeGravada(r.Quantidade));
        q->DefineDouble(QStringLiteral("PVALORTOTAL"), r.ValorTotal);
        q->DefineDouble(QStringLiteral("PBASECALC"), r.BaseCalc);
        q->DefineTexto(QStringLiteral("PALIQICM"), r.AliqIcm);
        q->DefineDouble(QStringLiteral("PVALORICM"), r.ValorIcm);
        q->DefineTexto(QStringLiteral("PCUPOM"), r.Cupom);
        q->DefineTexto(QStringLiteral("PITEM"), r.Item);
        q->Executa();
    }
}

void TDmFireBird::GravaSintegra60M(const QString& empresa)
{
    // CUPOMINICIAL is in the key, so two records of one printer and day that start at different
    // coupons, say 000101 and 000150, both stay. The final coupon, the counters and the totals are
    // not in it and are simply replaced when the record comes again.
    auto q = CriaQuery(QStringLiteral(
        "update or insert into SINTEGRA60M (CODEMPRESA, DATAEMISSAO, NUMSERIE, CUPOMINICIAL, CUPOMFINAL, REDUCAOZ, "
        "REINICIOOPERACAO, VENDABRUTA, TOTALIZADORGERAL) values (:PCODEMPRESA, :PDATAEMISSAO, :PNUMSERIE, "
        ":PCUPOMINICIAL, :PCUPOMFINAL, :PREDUCAOZ, :PREINICIOOPERACAO, :PVENDABRUTA, :PTOTALIZADORGERAL) "
        "matching (CODEMPRESA, NUMSERIE, DATAEMISSAO, CUPOMINICIAL)"));
    for (int i = 0; i < sintegra_->NumeroRegistros60M(); ++i) {
        const TRegistro60M& r = *sintegra_->Registro60M(i);
        q->DefineTexto(QStringLiteral("PCODEMPRESA"), empresa);
        q->DefineData(QStringLiteral("PDATAEMISSAO"), r.DataEmissao);
        q->DefineTexto(QStringLiteral("PNUMSERIE"), r.NumSerie);
        q->DefineTexto(QStringLiteral("PCUPOMINICIAL"), r.CupomInicial);
        q->DefineTexto(QStringLiteral("PCUPOMFINAL"), r.CupomFinal);
        q->DefineTexto(QStringLiteral("PREDUCAOZ"), r.ReducaoZ);
        q->DefineTexto(QStringLiteral("PREINICIOOPERACAO"), r.ReinicioOperacao);
        q->DefineDouble(QStringLiteral("PVENDABRUTA"), r.VendaBruta);
        q->DefineDouble(QStringLiteral("PTOTALIZADORGERAL"), r.TotalizadorGeral);
        q->Executa();
    }
}

void TDmFireBird::GravaSintegra60R(const QString& empresa)
{
    // The period is a month and not a day: MES_ANO takes the place of DATAEMISSAO in the key and
    // is bound as text, exactly as the record holds it. Each printer therefore has one row per
    // month, product and rate.
    auto q = CriaQuery(QStringLiteral(
        "update or insert into SINTEGRA60R (CODEMPRESA, MES_ANO, NUMSERIE, CODPROD, QUANTIDADE, VALORPROD, "
        "BASECALC, ALIQICM) values (:PCODEMPRESA, :PMES_ANO, :PNUMSERIE, :PCODPROD, :PQUANTIDADE, :PVALORPROD, "
        ":PBASECALC, :PALIQICM) matching (CODEMPRESA, NUMSERIE, MES_ANO, CODPROD, ALIQICM)"));
    for (int i = 0; i < sintegra_->NumeroRegistros60R(); ++i) {
        const TRegistro60R& r = *sintegra_->Registro60R(i);
        q->DefineTexto(QStringLiteral("PCODEMPRESA"), empresa);
        q->DefineTexto(QStringLiteral("PMES_ANO"), r.MesAno);
        q->DefineTexto(QStringLiteral("PNUMSERIE"), r.NumSerie);
        q->DefineTexto(QStringLiteral("PCODPROD"), CodigoProdutoSintegra(r.CodProd));
        q->DefineDouble(QStringLiteral("PQUANTIDADE"), sql::QuantidadeGravada(r.Quantidade));
        q->DefineDouble(QStringLiteral("PVALORPROD"), r.ValorProd);
        q->DefineDouble(QStringLiteral("PBASECALC"), r.BaseCalc);
        q->DefineTexto(QStringLiteral("PALIQICM"), r.AliqIcm);
        q->Executa();
    }
}
