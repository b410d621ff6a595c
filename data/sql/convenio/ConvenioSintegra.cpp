// The rows a printer's own Sintegra file left in the database, and the Z reduction's
// totalizers, taken in place of the figures computed from the items. Each printer-day (or
// printer-month for 60R) is read once per run: the same rows as asking for every item.
#include "data/sql/convenio/UDMGeraConvenio57_95.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "data/firebird/Consulta.h"
#include "data/sql/convenio/ItemCupomConvenio.h"
#include "data/sql/kit/ModuloComum.h"

namespace sql {

using namespace convenio;

namespace {

// The key comes from the row's own DATAEMISSAO, so the query must select that column. It passes
// through the same ChaveDia as the keys made from a QDate, which keeps the two comparable.
QString ChaveData(const Consulta& q)
{
    return ChaveDia(q.CampoPorNome(QStringLiteral("DATAEMISSAO")).Data());
}

// The month row of one product at one rate (the buffer's key is the product alone).
Linha60R* Linha60RDe(TBuffer<Linha60R>& buffer, const QString& codProd, const QString& aliq)
{
    // One product may have a row for each rate, so all rows under its key are walked and the first
    // with the same rate wins. The rate is compared as text: "18" and "1800" would be two
    // different rows.
    auto [de, ate] = buffer.Linhas().equal_range(QStringList{codProd});
    for (; de != ate; ++de)
        if (de->second.aliqIcms == aliq)
            return &de->second;
    // Null tells ImportaSintegra60R that it has to add the row itself.
    return nullptr;
}

} // namespace

// A printer-made Sintegra table's rows of one printer and day, for the company.
Consulta& TDMGeraConvenio57_95::SintegraDoDia(const QString& texto, const QString& serie, const QDate& dia)
{
    // The text passed in must name the three parameters set here. The query comes back already
    // open, on its first row or at Eof, so callers test Eof before they read a field.
    Consulta& q = Q(texto);
    q.DefineTexto(QStringLiteral("PCODEMPRESA"), empresa_cod_);
    q.DefineTexto(QStringLiteral("PNUMSERIE"), serie);
    q.DefineData(QStringLiteral("PDATA"), dia);
    Abre(q);
    return q;
}

// True means the day has stored rows, even when they had been added before; false leaves Tipo60M
// untouched. Each row mixes sources: first coupon, reduction and restart numbers and grand total
// are the stored ones, while the last coupon, mapaResumo and ecfGeral come from c and the machine
// from v.
bool TDMGeraConvenio57_95::ImportaSintegra60M(const QString& serie, const QDate& dia, const QString& chaveDia,
                                              const LinhaVenda& v, const Cupom60M& c)
{
    Consulta& q = SintegraDoDia(
        QStringLiteral("select NUMSERIE, DATAEMISSAO, CUPOMINICIAL, CUPOMFINAL, REDUCAOZ, REINICIOOPERACAO, "
                       "VENDABRUTA, TOTALIZADORGERAL from SINTEGRA60M where CODEMPRESA = :PCODEMPRESA and "
                       "NUMSERIE = :PNUMSERIE and DATAEMISSAO = :PDATA order by CUPOMINICIAL"),
        serie, dia);
    if (q.Eof())
        return false;
    // Only the first stored row is tested, before the loop adds anything, and it decides for the
    // whole day. The serial is cut to 20 characters as in the rows added below; a longer one left
    // whole would not match them.
    if (registros_.Tipo60M.Localiza({ChaveData(q), Texto(q, "NUMSERIE").left(20)}))
        return true;
    for (; !q.Eof(); q.Proximo()) {
        Linha60M m;
        m.dataEmissao = ChaveData(q);
        m.numSerie = Texto(q, "NUMSERIE").left(20);
        // Skips the first character and keeps the next three, so "P001" gives "001". The SQL in
        // Cancelamentos makes the same cut with substring from 2 for 3.
        m.maquina = v.maquina.mid(1, 3);
        m.modelo = QStringLiteral("2D");
        m.cupomInicial = Texto(q, "CUPOMINICIAL").left(6);
        m.cupomFinal = c.ultimo.left(6);
        m.mapaResumo = c.contador;
        m.reducaoZ = Texto(q, "REDUCAOZ").left(6);
        m.reinicioOperacao = Texto(q, "REINICIOOPERACAO").left(3);
        m.totalizadorGeral = Numero(q, "TOTALIZADORGERAL");
        m.ecfGeral = c.resumo;
        registros_.Tipo60M.Acrescenta(m);
    }
    Q_UNUSED(chaveDia);
    return true;
}

bool TDMGeraConvenio57_95::ImportaSintegra60A(const QString& serie, const QDate& dia)
{
    // The key starts with the kind of record because temSintegra_ is shared by 60A, 60D, 60I, 60R
    // and the Z reduction. Without that part, the answer for one kind would be given for another
    // on the same printer and day.
    const QStringList chave{QStringLiteral("60A"), serie, ChaveDia(dia)};
    const auto achado = temSintegra_.find(chave);
    // A remembered false counts as well: a day found without rows is not queried again for the
    // next item.
    if (achado != temSintegra_.end())
        return achado->second;
    Consulta& q =
        SintegraDoDia(QStringLiteral("select NUMSERIE, DATAEMISSAO, ALIQICM, VALORTOTAL from SINTEGRA60A where "
                                     "CODEMPRESA = :PCODEMPRESA and NUMSERIE = :PNUMSERIE and DATAEMISSAO = :PDATA "
                                     "order by ALIQICM"),
                      serie, dia);
    const bool tem = !q.Eof();
    // The first row speaks for the day: if its day, serial and rate are already in Tipo60A, none
    // of the day's rows is added. The answer is still true, since it says whether stored rows
    // exist, not whether this call added them.
    if (tem
        && !registros_.Tipo60A.Localiza({ChaveData(q), Texto(q, "NUMSERIE").left(20), Texto(q, "ALIQICM").trimmed()}))
        for (; !q.Eof(); q.Proximo())
            registros_.Tipo60A.Acrescenta({ChaveData(q), Texto(q, "NUMSERIE").left(20),
                                           Texto(q, "ALIQICM").trimmed().left(4), Numero(q, "VALORTOTAL")});
    temSintegra_[chave] = tem;
    return tem;
}

// The printer-day's 60D rows, read once and kept by product; answers whether there are any.
bool TDMGeraConvenio57_95::CarregaSintegra60D(const QString& serie, const QDate& dia)
{
    const QStringList chaveDia{QStringLiteral("60D"), serie, ChaveDia(dia)};
    const auto achado = temSintegra_.find(chaveDia);
    if (achado != temSintegra_.end())
        return achado->second;
    Consulta& q =
        SintegraDoDia(QStringLiteral("select NUMSERIE, DATAEMISSAO, CODPROD, ALIQICM, VALORTOTAL, BASECALC, VALORICM, "
                                     "QUANTIDADE from SINTEGRA60D where CODEMPRESA = :PCODEMPRESA and "
                                     "NUMSERIE = :PNUMSERIE and DATAEMISSAO = :PDATA order by CODPROD, ALIQICM"),
                      serie, dia);
    const bool tem = !q.Eof();
    temSintegra_[chaveDia] = tem;
    // The rows go only to sintegra60D_ here; ImportaSintegra60D moves them to Tipo60D when one of
    // the product's items asks. The query's order leaves each product's list sorted by rate.
    for (; !q.Eof(); q.Proximo()) {
        Linha60D d;
        d.dataEmissao = ChaveData(q);
        d.numSerie = Texto(q, "NUMSERIE").left(20);
        d.codProd = Texto(q, "CODPROD").left(14);
        d.quantidade = Numero(q, "QUANTIDADE");
        d.aliqIcms = Texto(q, "ALIQICM").left(4);
        d.valorTotal = Numero(q, "VALORTOTAL");
        d.baseCalc = Numero(q, "BASECALC");
        d.valorIcms = Numero(q, "VALORICM");
        // The map key holds the product code uncut, while the record's codProd is limited to 14
        // characters. ImportaSintegra60D looks up with the code it receives, so cutting the key
        // too would make longer codes miss.
        sintegra60D_[{serie, ChaveDia(dia), Texto(q, "CODPROD")}].push_back(d);
    }
    return tem;
}

// Answers per product, not per day: on a day with stored rows, a product that has none still gets
// false. Every later item of a found product gets true without adding anything.
bool TDMGeraConvenio57_95::ImportaSintegra60D(const QString& serie, const QString& codProd, const QDate& dia)
{
    // The result can be ignored, because a day without rows leaves no entry for the lookup below
    // to find.
    CarregaSintegra60D(serie, dia);
    const auto linhas = sintegra60D_.find({serie, ChaveDia(dia), codProd});
    if (linhas == sintegra60D_.end())
        return false;
    // insert reports true only the first time this printer, day and product come up, so a product
    // sold in many coupons brings its stored rows once.
    if (importados_.insert({QStringLiteral("60D"), serie, ChaveDia(dia), codProd}).second) {
        // The list has at least one row, since an entry is created by the push_back that fills it;
        // front() is therefore valid.
        const Linha60D& primeira = linhas->second.front();
        if (!registros_.Tipo60D.Localiza(primeira.Chave()))
            for (const Linha60D& d : linhas->second)
                registros_.Tipo60D.Acrescenta(d);
    }
    return true;
}

// Unlike 60D, the first call takes every product of the printer-day, whichever item asked. There
// is no search in Tipo60I before adding, so the remembered key is what keeps the rows from
// entering twice.
bool TDMGeraConvenio57_95::ImportaSintegra60I(const QString& serie, const QDate& dia)
{
    const QStringList chave{QStringLiteral("60I"), serie, ChaveDia(dia)};
    const auto achado = temSintegra_.find(chave);
    if (achado != temSintegra_.end())
        return achado->second;
    Consulta& q = SintegraDoDia(
        QStringLiteral("select NUMSERIE, DATAEMISSAO, CODPROD, ITEM, ALIQICM, CUPOM, MODELO, QUANTIDADE, "
                       "VALORTOTAL, BASECALC, VALORICM from SINTEGRA60I where CODEMPRESA = :PCODEMPRESA and "
                       "NUMSERIE = :PNUMSERIE and DATAEMISSAO = :PDATA order by CUPOM, ITEM, CODPROD"),
        serie, dia);
    const bool tem = !q.Eof();
    for (; !q.Eof(); q.Proximo()) {
        Linha60I i;
        i.dataEmissao = ChaveData(q);
        i.numSerie = Texto(q, "NUMSERIE").left(20);
        i.codProd = Texto(q, "CODPROD").left(20);
        i.modelo = QStringLiteral("2D");
        i.quantidade = Numero(q, "QUANTIDADE");
        i.valorTotal = Numero(q, "VALORTOTAL");
        i.baseCalc = Numero(q, "BASECALC");
        i.valorIcms = Numero(q, "VALORICM");
        // right keeps the low digits when a number is longer than its field: of coupon 1234567 the
        // last six remain, 234567. The item number below follows the same rule with three digits.
        i.cupom = Funcoes()->PreencheZeros(Texto(q, "CUPOM"), 6).right(6);
        i.item = Funcoes()->PreencheZeros(Texto(q, "ITEM"), 3).right(3);
        i.aliqIcms = Texto(q, "ALIQICM").left(20);
        registros_.Tipo60I.Acrescenta(i);
        // Imported products must reach record 75 too. The code handed over is the cut one, the
        // same text the 60I row carries.
        registros_.AdicionaRegistro75(i.codProd);
    }
    temSintegra_[chave] = tem;
    return tem;
}

bool TDMGeraConvenio57_95::ImportaSintegra60R(const QString& serie, const QString& mesAno)
{
    // The month is compared as text with MES_ANO, so mesAno must be written just as the column
    // stores it. Another format finds no rows, and that false is then remembered under the key.
    const QStringList chave{QStringLiteral("60R"), serie, mesAno};
    const auto achado = temSintegra_.find(chave);
    if (achado != temSintegra_.end())
        return achado->second;
    Consulta& q = Q(QStringLiteral("select CODPROD, ALIQICM, QUANTIDADE, VALORPROD, BASECALC, MES_ANO, NUMSERIE from "
                                   "SINTEGRA60R where CODEMPRESA = :PCODEMPRESA and NUMSERIE = :PNUMSERIE and "
                                   "MES_ANO = :PMESANO order by CODPROD, ALIQICM"));
    q.DefineTexto(QStringLiteral("PCODEMPRESA"), empresa_cod_);
    q.DefineTexto(QStringLiteral("PNUMSERIE"), serie);
    q.DefineTexto(QStringLiteral("PMESANO"), mesAno);
    Abre(q);
    const bool tem = !q.Eof();
    // A printer's month is read once (the key above). The buffer holds one row per product for
    // the whole shop, so each printer's stored month adds to the row of the same product and
    // rate: skipping a printer whose first product was already there would drop its month.
    for (; !q.Eof(); q.Proximo()) {
        const QString codProd = Texto(q, "CODPROD").left(20);
        const QString aliq = Texto(q, "ALIQICM").left(20);
        // Ten units from one printer and five from another, same product and rate, end as one row
        // of 15. The same product at a second rate gets a row of its own.
        Linha60R* r = Linha60RDe(registros_.Tipo60R, codProd, aliq);
        if (!r) {
            Linha60R nova;
            nova.codProd = codProd;
            nova.dtEmissao = Texto(q, "MES_ANO").left(20);
            nova.aliqIcms = aliq;
            // r now points at the row inside the buffer, not at nova, so the sums below reach the
            // stored record.
            r = &registros_.Tipo60R.Acrescenta(nova);
        }
        r->quantidade += Numero(q, "QUANTIDADE");
        r->valorProd += Numero(q, "VALORPROD");
        r->baseIcms += Numero(q, "BASECALC");
        registros_.AdicionaRegistro75(codProd);
    }
    temSintegra_[chave] = tem;
    return tem;
}

bool TDMGeraConvenio57_95::ImportaAliquotasReducaoZ(const QString& serie, const QDate& dia)
{
    // Leaves before the memo is touched, so with this setting off the reductions are neither
    // queried nor remembered.
    if (emiteMapaResumo_ != u"S")
        return false;
    const QStringList chave{QStringLiteral("Z"), serie, ChaveDia(dia)};
    const auto achado = temSintegra_.find(chave);
    if (achado != temSintegra_.end())
        return achado->second;
    Consulta& q =
        Q(QStringLiteral("select c.NumSerie, c.DataReducao, i.Icms, i.ValorIcms from ReducaoZ_C c "
                         "inner join ReducaoZ_I i on i.NumSerie = c.NumSerie and i.DataReducao = c.DataReducao "
                         "where c.DataReducao = :PDia and c.NumSerie = :PNumSerie order by i.Icms"));
    q.DefineTexto(QStringLiteral("PNumSerie"), serie);
    q.DefineData(QStringLiteral("PDia"), dia);
    Abre(q);
    const bool tem = !q.Eof();
    if (tem) {
        const QString data = ChaveDia(q.CampoPorNome(QStringLiteral("DATAREDUCAO")).Data());
        bool existe = false;
        // The key given here has only day and serial, without the situation, so a row of any
        // situation counts as existing. One such row keeps out all the reduction's totalizers, so
        // they are not added to figures the day already has.
        registros_.Tipo60A.ParaCada({data, serie.left(20)}, [&](const Linha60A&) { existe = true; });
        if (!existe)
            for (; !q.Eof(); q.Proximo())
                registros_.Tipo60A.Acrescenta(
                    {data, serie.left(20), SituacaoReducaoZ(Texto(q, "ICMS")).left(4), Numero(q, "VALORICMS")});
    }
    temSintegra_[chave] = tem;
    return tem;
}

// The cancellations of each printer-day, also of the days whose totals were imported: from
// the coupons themselves where the closing row records them, else from the day's summary.
void TDMGeraConvenio57_95::Cancelamentos()
{
    // This has to run after the day's totals are in. A CANC row is a Tipo60A row of the same day
    // and serial, so if it came first ImportaAliquotasReducaoZ would take the day as filled and
    // add none of its totalizers.
    progresso_->Painel(0, QStringLiteral("Verificando Cancelamentos ECF"));
    progresso_->Painel(1, QString());
    // Either query must return day, serial and amount in this order, because the loop below reads
    // the columns by position.
    QString texto;
    // The two halves of the union do not overlap: the first takes cancelled items only from
    // coupons not marked "S", a null mark counting as kept, and the second takes only coupons
    // marked "S". There, items of 100.00 with a surcharge of 5.00 and a discount of 10.00 give
    // 95.00.
    if (comCancelado_) {
        const QString pdv = QStringLiteral("inner join PdvFisc f on f.CodEmpresa = e.CodEmpresa and "
                                           "f.Maquina = substring(e.Maquina from 2 for 3) ");
        const QString periodo = QStringLiteral("where e.CodEmpresa = :PCodEmpresa and "
                                               "e.Dt_Movimento between :PDataIni and :PDataFim ");
        // Cancelled items of kept coupons, and whole cancelled coupons with their own
        // discount and surcharge.
        texto = QStringLiteral("select e.Dt_Movimento as DTULTRED, f.NumSerie, sum(v.Quantidade * v.VlrUnit) as "
                               "CANCELAMENTO from Encerra e ")
                + pdv
                + QStringLiteral("inner join VendPdv v on v.CodEmpresa = e.CodEmpresa and v.Pdv = e.Pdv and "
                                 "v.Cupom = e.Cupom ")
                + periodo
                + QStringLiteral("and coalesce(e.Cancelado, 'N') <> 'S' and v.Cancelado = 'S' "
                                 "group by e.Dt_Movimento, f.NumSerie "
                                 "union all "
                                 "select c.Dt_Movimento, c.NumSerie, sum(c.Valor) from (select e.Dt_Movimento, "
                                 "f.NumSerie, coalesce(e.VlrAcrescimo, 0) - coalesce(e.VlrDesconto, 0) + "
                                 "(select coalesce(sum(v.Quantidade * v.VlrUnit), 0) from VendPdv v where "
                                 "v.CodEmpresa = e.CodEmpresa and v.Pdv = e.Pdv and v.Cupom = e.Cupom) as Valor "
                                 "from Encerra e ")
                + pdv + periodo + QStringLiteral("and e.Cancelado = 'S') c group by c.Dt_Movimento, c.NumSerie");
    } else {
        // The summary row already holds the day's total, so nothing is summed here. Days with zero
        // are left out and get no CANC row.
        texto =
            QStringLiteral("select g.DtUltRed as DTULTRED, f.NumSerie, g.Cancelamento as CANCELAMENTO from ECFGeral g "
                           "inner join PdvFisc f on f.Maquina = substring(g.Pdv from 2 for 3)%1 "
                           "where g.DtUltRed between :PDataIni and :PDataFim and g.Cancelamento > 0")
                .arg(FiltroEmpresa(QStringLiteral("f")));
    }
    Consulta& q = Q(texto);
    q.DefineData(QStringLiteral("PDataIni"), inicio_);
    q.DefineData(QStringLiteral("PDataFim"), fim_);
    if (comEmpresa_)
        q.DefineTexto(QStringLiteral("PCodEmpresa"), empresa_cod_);
    Abre(q);
    const int total = q.NumLinhas();
    int passo = 0;
    for (; !q.Eof(); q.Proximo()) {
        Avanca(*progresso_, ++passo, total);
        const QString data = ChaveDia(q.CampoNaPosicao(0).Data());
        const QString serie = Decodifica(q.CampoNaPosicao(1).Texto()).left(20);
        // Both halves of the union may return the same day and serial, so amounts are added to one
        // row: 20.00 of items and 95.00 of whole coupons make a single CANC of 115.00. Since it
        // adds, a second run over the same buffer would double the figures.
        Linha60A* c = registros_.Tipo60A.Localiza({data, serie, QStringLiteral("CANC")});
        if (!c)
            c = &registros_.Tipo60A.Acrescenta({data, serie, QStringLiteral("CANC"), 0});
        c->valorTotal += q.CampoNaPosicao(2).Double();
    }
}

} // namespace sql
