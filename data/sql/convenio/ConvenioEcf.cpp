// The printer step of the Convênio generator: the coupons of the month into the 60 records,
// preferring, per printer and day, the rows the printer's own Sintegra file left in the
// database, then the Z reduction's totalizers, then the sold items themselves.
#include "data/sql/convenio/UDMGeraConvenio57_95.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/OrdemTexto.h"
#include "data/sql/convenio/ItemCupomConvenio.h"
#include "data/sql/kit/AjusteCupom.h"
#include "data/sql/kit/ColunasTabela.h"

#include <QtCore/QRegularExpression>
#include <algorithm>

namespace sql {

using namespace convenio;

namespace {

// The day as the warnings name it.
QString TextoDia(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Zeros(const QString& texto, int n)
{
    return Funcoes()->PreencheZeros(texto, n);
}

constexpr int kPassoProgresso = 256;

// An answer that stays the same for the printer-day, asked once.
template <class F> bool Uma(std::optional<bool>& resposta, F&& pergunta)
{
    // A false answer is kept as well, so an import that found nothing is not tried again for each
    // item. Only a fresh DiaSintegra makes the question be asked again.
    if (!resposta)
        resposta = pergunta();
    return *resposta;
}

} // namespace

// Sets comEmpresa_ and comCancelado_, which shape the statements of LeVendas and Define60M, so it
// has to run before them. Then it warns of each machine that closed coupons in the period but has
// no printer registered; the warning does not stop the generation.
void TDMGeraConvenio57_95::VerificaMaquinasEncerra()
{
    progresso_->Painel(0, QStringLiteral("Verificando Encerra"));
    comEmpresa_ = ColunasTabela(con_, QStringLiteral("PDVFISC")).contains(QStringLiteral("CODEMPRESA"));
    // Looked for only when the company column exists, so comCancelado_ being true implies
    // comEmpresa_.
    comCancelado_ = comEmpresa_ && ColunasTabela(con_, QStringLiteral("ENCERRA")).contains(QStringLiteral("CANCELADO"));
    // Follows the short circuit above: the second table's columns are read only when the first has
    // the company column.
    comandos_ += comEmpresa_ ? 2 : 1;

    Consulta& tills = Q(QStringLiteral("select e.Maquina from Encerra e where e.Dt_Movimento between :PDataIni and "
                                       ":PDataFim%1 group by e.Maquina")
                            .arg(FiltroEmpresa(QStringLiteral("e"))));
    tills.DefineData(QStringLiteral("PDataIni"), inicio_);
    tills.DefineData(QStringLiteral("PDataFim"), fim_);
    if (comEmpresa_)
        tills.DefineTexto(QStringLiteral("PCodEmpresa"), empresa_cod_);
    Abre(tills);
    QStringList maquinas;
    for (; !tills.Eof(); tills.Proximo())
        maquinas << tills.CampoPorNome(QStringLiteral("MAQUINA")).Texto();
    Consulta& pdv = Q(QStringLiteral("select first 1 f.Maquina from PdvFisc f where f.Maquina = :PMaquina%1")
                          .arg(FiltroEmpresa(QStringLiteral("f"))));
    for (const QString& maquina : maquinas) {
        // Characters 2 to 4 of the machine, so "A001" looks for "001". LeVendas cuts the machine
        // the same way in an inner join, so the items of a machine warned of here do not appear
        // among the month's sales.
        pdv.DefineTexto(QStringLiteral("PMaquina"), maquina.mid(1, 3));
        if (comEmpresa_)
            pdv.DefineTexto(QStringLiteral("PCodEmpresa"), empresa_cod_);
        Abre(pdv);
        if (pdv.Eof())
            MostraMensagem(QStringLiteral("Número de série da máquina ") + maquina
                               + QStringLiteral(" não encontrado.\rVerifique as configurações do ECF."),
                           mtInformacao);
    }
}

// Keeps each decoded serial under its stored text, so a printer is decoded once however many rows
// it has. The count passed is a third of the text's length: 60 characters give 20.
QString TDMGeraConvenio57_95::Decodifica(const QString& numSerie)
{
    const auto achado = series_.constFind(numSerie);
    if (achado != series_.constEnd())
        return *achado;
    const QString serie = Funcoes()->DecodificaIni(numSerie, int(numSerie.size()) / 3);
    series_.insert(numSerie, serie);
    return serie;
}

ItemCupomConvenio TDMGeraConvenio57_95::EntradaCupom(const LinhaVenda& v)
{
    ItemCupomConvenio entrada;
    entrada.totalItem = v.totalItem;
    entrada.vlrDesc = v.vlrDesc;
    entrada.aliqIcms = v.aliqIcms;
    entrada.tipoAliqZero = v.tipoAliqZero;
    entrada.tipoProd = v.tipoProd;
    // The item's share of its coupon's discount or surcharge, 0 when it has none, since the query
    // replaces a null share.
    entrada.parteCupom = v.parteCupom;
    return entrada;
}

// The sales query joins the product register, so a sold code is known to be there.
QString TDMGeraConvenio57_95::ProdutoVendido(const QString& codigo)
{
    const auto achado = produtos_.constFind(codigo);
    if (achado != produtos_.constEnd())
        return *achado;
    produtos_.insert(codigo, codigo);
    return codigo;
}

// Every call after a code's first finds its record 75 written or its absence warned.
void TDMGeraConvenio57_95::Registro75(const QString& produto)
{
    if (!com75_.contains(produto)) {
        com75_.insert(produto);
        registros_.AdicionaRegistro75(produto);
    }
}

// The month's sold items by printer, day, coupon and item. Within one company every item
// has one row and its own key, so the rows are sorted here: the engine's sort of so wide a
// row costs more than the whole query. Without the company column, keys may repeat and
// the engine keeps ordering them.
std::vector<TDMGeraConvenio57_95::LinhaVenda> TDMGeraConvenio57_95::LeVendas(int& total)
{
    // Without the company column these pieces stay empty and the tables are joined by till, coupon
    // and machine alone.
    const QString juntaEmpresa = comEmpresa_ ? QStringLiteral(" and e.CodEmpresa = v.CodEmpresa") : QString();
    const QString juntaPdv = comEmpresa_ ? QStringLiteral(" and f.CodEmpresa = e.CodEmpresa") : QString();
    const QString semCancelados = comCancelado_ ? QStringLiteral(" and coalesce(e.Cancelado, 'N') <> 'S'") : QString();
    const QString semItensCancelados =
        comCancelado_ ? QStringLiteral(" and coalesce(v.Cancelado, 'N') <> 'S'") : QString();
    // Each item's share of its coupon's discount or surcharge as every fiscal file spreads it.
    const QString parte = QStringLiteral(" left join %1 r on r.Pdv = v.Pdv and r.Cupom = v.Cupom and r.Item = v.Item%2")
                              .arg(TabelaParteAjusteCupom(comEmpresa_),
                                   comEmpresa_ ? QStringLiteral(" and r.CodEmpresa = v.CodEmpresa") : QString());
    // The arguments are put in by number, not by place in the text: %7, the join of the shares,
    // stands before %4 but comes last in the list. The select list is a contract with the
    // positions read below, so a new column belongs at its end; one put in the middle would shift
    // every later index.
    Consulta& vendas =
        Q(QStringLiteral("select e.Dt_Movimento, f.NumSerie, v.CodProd, v.Quantidade, v.VlrUnit, v.Pdv, v.Cupom, "
                         "coalesce(r.Parte, 0), v.AliqIcms, v.TipoAliqZero, v.Item, v.Maquina, v.VlrDesc, p.TipoProd, "
                         "coalesce(v.TotalItem, v.Quantidade * v.VlrUnit - coalesce(v.VlrDesc, 0)), e.CRO "
                         "from VendPdv v "
                         "inner join Encerra e on e.Pdv = v.Pdv and e.Cupom = v.Cupom%1%2 "
                         "inner join PdvFisc f on f.Maquina = substring(v.Maquina from 2 for 3)%3 "
                         "inner join Produto p on p.CodProd = v.CodProd%7 "
                         "where e.Dt_Movimento between :PDataIni and :PDataFim%4%5%6")
              .arg(juntaEmpresa, semCancelados, juntaPdv, FiltroEmpresa(QStringLiteral("e")), semItensCancelados,
                   comEmpresa_ ? QString()
                               : QStringLiteral(" order by f.NumSerie, e.Dt_Movimento, v.Pdv, v.Cupom, v.Item"),
                   parte));
    vendas.DefineData(QStringLiteral("PDataIni"), inicio_);
    vendas.DefineData(QStringLiteral("PDataFim"), fim_);
    if (comEmpresa_) {
        vendas.DefineTexto(QStringLiteral("PCodEmpresa"), empresa_cod_);
        // Bound only here, where the text of TabelaParteAjusteCupom is part of the statement; the
        // queries that use FiltroEmpresa without it bind PCodEmpresa alone.
        vendas.DefineTexto(QStringLiteral("codEmp"), empresa_cod_);
    }
    Abre(vendas);

    // Also counts the rows of coupon "000000" dropped below, so it can exceed the number of items
    // returned. It serves as room to reserve and as the length of the progress meter, where too
    // much does no harm.
    total = vendas.NumLinhas();
    std::vector<LinhaVenda> linhas;
    linhas.reserve(size_t(total));
    // Columns by their place in the select list above: read for every sold item of the month.
    for (; !vendas.Eof(); vendas.Proximo()) {
        LinhaVenda v;
        v.cupom = vendas.CampoNaPosicao(6).Texto();
        if (v.cupom == u"000000")
            continue;
        v.dia = vendas.CampoNaPosicao(0).Data();
        v.serieNula = vendas.CampoNaPosicao(1).Nulo();
        v.numSerie = vendas.CampoNaPosicao(1).Texto();
        v.codProd = vendas.CampoNaPosicao(2).Texto();
        v.pdv = vendas.CampoNaPosicao(5).Texto();
        v.item = vendas.CampoNaPosicao(10).Texto();
        v.maquina = vendas.CampoNaPosicao(11).Texto();
        v.tipoAliqZero = vendas.CampoNaPosicao(9).Texto();
        v.tipoProd = vendas.CampoNaPosicao(13).Texto();
        v.cro = vendas.CampoNaPosicao(15).Texto();
        v.quantidade = vendas.CampoNaPosicao(3).Double();
        v.vlrUnit = vendas.CampoNaPosicao(4).Double();
        v.vlrDesc = vendas.CampoNaPosicao(12).Double();
        v.aliqIcms = vendas.CampoNaPosicao(8).Double();
        v.parteCupom = vendas.CampoNaPosicao(7).Double();
        v.totalItem = vendas.CampoNaPosicao(14).Double();
        linhas.push_back(std::move(v));
    }
    vendas.Fecha();
    // Only with the company column, when the statement carries no order by. GeraRegistrosECF
    // depends on the rows arriving grouped by printer and day.
    if (comEmpresa_)
        OrdenaComoOBanco(linhas);
    return linhas;
}

// The order the query would ask for: serial, day, till, coupon and item.
void TDMGeraConvenio57_95::OrdenaComoOBanco(std::vector<LinhaVenda>& linhas)
{
    // Each key decides only when those before it tie. The last comparison answers false for equal
    // rows in both directions, which std::sort requires; it does not keep equal rows in their
    // first order, so this fits only rows with keys of their own.
    std::sort(linhas.begin(), linhas.end(), [](const LinhaVenda& a, const LinhaVenda& b) {
        // A missing serial sorts first, as the engine puts nulls.
        if (a.serieNula != b.serieNula)
            return a.serieNula;
        if (const int c = ComparaTextoWin1252(a.numSerie, b.numSerie))
            return c < 0;
        if (a.dia != b.dia)
            return a.dia < b.dia;
        if (const int c = ComparaTextoWin1252(a.pdv, b.pdv))
            return c < 0;
        if (const int c = ComparaTextoWin1252(a.cupom, b.cupom))
            return c < 0;
        return ComparaTextoWin1252(a.item, b.item) < 0;
    });
}

// Passes each sold item through the five 60 records, each of which first looks for imported data
// and adds up the item only where there is none. The grouping of the rows matters: a printer and
// day met a second time would start with an empty DiaSintegra and be imported again. Cancellations
// come once, after all the items.
void TDMGeraConvenio57_95::GeraRegistrosECF()
{
    progresso_->Painel(0, QStringLiteral("Verificando ECF"));
    int total = 0;
    const std::vector<LinhaVenda> linhas = LeVendas(total);
    progresso_->Medidor(0, total, true);
    const QString mesAno = inicio_.toString(QStringLiteral("MMyyyy"));
    int passo = 0;
    Cupom60M dia;
    // Rows come by printer, day and coupon: what a row shares with the one before (the
    // serial, the day's key and Sintegra answers, the coupon's number) is worked out once.
    QString numSerie, serie, serie20, chaveDia, pdv, cupom, cupomZeros;
    QDate diaAtual;
    DiaSintegra sintegra;
    bool primeira = true;
    for (const LinhaVenda& v : linhas) {
        // The progress shown every few hundred items: a month has hundreds of thousands.
        if (++passo % kPassoProgresso == 0)
            Avanca(*progresso_, passo, total);
        // primeira is needed because numSerie starts empty: a first row with an empty serial would
        // look unchanged and skip its decoding. The comparison uses the stored serial, so decoding
        // is only asked for on a change.
        const bool outraSerie = primeira || v.numSerie != numSerie;
        if (outraSerie) {
            numSerie = v.numSerie;
            serie = Decodifica(v.numSerie);
            serie20 = serie.left(20);
        }
        const bool outroDia = primeira || v.dia != diaAtual;
        if (outroDia) {
            diaAtual = v.dia;
            chaveDia = ChaveDia(v.dia);
        }
        // Either change starts another printer-day, whose import answers must not be taken from
        // the one before.
        if (outraSerie || outroDia)
            sintegra = {};
        const QString produto = ProdutoVendido(v.codProd);
        if (primeira || v.pdv != pdv || v.cupom != cupom) {
            pdv = v.pdv;
            cupom = v.cupom;
            // Filled and then cut to the last six characters: "123" becomes "000123" and "1234567"
            // becomes "234567".
            cupomZeros = Zeros(v.cupom, 6).right(6);
        }
        primeira = false;
        const ValoresItemCupom valores = CalculaItemCupom(EntradaCupom(v));
        // The totalizer goes in as the item's codigo: 60A sums by it, 60R and 60I store it as the
        // rate, and 60D keeps its first four characters.
        const ItemDoDia item{v, serie, serie20, chaveDia, produto, valores.totalizador, cupomZeros, valores};
        Soma60M(item, sintegra, dia);
        Soma60A(item, sintegra);
        Soma60D(item, sintegra);
        if (!Uma(sintegra.tem60R, [&] { return ImportaSintegra60R(serie, mesAno); }))
            Soma60R(item, mesAno);
        if (!Uma(sintegra.tem60I, [&] { return ImportaSintegra60I(serie, v.dia); }))
            Soma60I(item);
    }
    // Shows the rest after the last full step: 600 items are reported at 256, at 512 and here at
    // 600.
    if (passo % kPassoProgresso != 0)
        Avanca(*progresso_, passo, total);
    Cancelamentos();
}

// Makes sure the printer-day has its 60M row and does nothing once com60M is set. The key is the
// day and the first 20 characters of the serial, the same that the stored rows carry.
void TDMGeraConvenio57_95::Soma60M(const ItemDoDia& i, DiaSintegra& sintegra, Cupom60M& dia)
{
    if (sintegra.com60M)
        return;
    const LinhaVenda& v = i.v;
    if (!registros_.Tipo60M.Localiza({i.chaveDia, i.serie20})) {
        // Comes before the import, which is given dia as well; when the import brings nothing, the
        // row is built from the same values.
        Define60M(v, i.serie, i.chaveDia, dia);
        if (!ImportaSintegra60M(i.serie, v.dia, i.chaveDia, v, dia)) {
            Linha60M m;
            m.dataEmissao = i.chaveDia;
            m.numSerie = i.serie20;
            m.maquina = v.maquina.mid(1, 3);
            m.modelo = QStringLiteral("2D");
            m.cupomInicial = dia.primeiro;
            m.cupomFinal = dia.ultimo;
            m.reducaoZ = Zeros(QString::number(dia.contador), 6).left(6);
            m.mapaResumo = dia.contador;
            m.reinicioOperacao = dia.cro;
            m.totalizadorGeral = dia.totalGeral;
            m.ecfGeral = dia.resumo;
            registros_.Tipo60M.Acrescenta(m);
        }
    }
    // Imported rows under another spelling of the serial leave none: asked again.
    sintegra.com60M = registros_.Tipo60M.Localiza({i.chaveDia, i.serie20}) != nullptr;
}

// The day's totals by totalizer come from one source only: the Sintegra import, else the Z
// reduction, else the items. Adding items on top of either import would count the sales twice.
// Discounts are taken from the items in both of the last two cases.
void TDMGeraConvenio57_95::Soma60A(const ItemDoDia& i, DiaSintegra& sintegra)
{
    if (Uma(sintegra.tem60A, [&] { return ImportaSintegra60A(i.serie, i.v.dia); }))
        return;
    if (!Uma(sintegra.temZ, [&] { return ImportaAliquotasReducaoZ(i.serie, i.v.dia); })) {
        Linha60A* a = registros_.Tipo60A.Localiza({i.chaveDia, i.serie20, i.codigo});
        if (!a)
            a = &registros_.Tipo60A.Acrescenta({i.chaveDia, i.serie20, i.codigo, 0});
        a->valorTotal += i.valores.valor;
    }
    // Rounding decides only whether a discount counts: 0.004 rounds to 0.00 and opens no "DESC"
    // line. What is added is the unrounded value, so the total does not gather rounding
    // differences.
    if (ArredondaDecimais(2, i.valores.desconto) > 0) {
        Linha60A* d = registros_.Tipo60A.Localiza({i.chaveDia, i.serie20, QStringLiteral("DESC")});
        if (!d)
            d = &registros_.Tipo60A.Acrescenta({i.chaveDia, i.serie20, QStringLiteral("DESC"), 0});
        d->valorTotal += i.valores.desconto;
    }
}

void TDMGeraConvenio57_95::Soma60D(const ItemDoDia& i, DiaSintegra& sintegra)
{
    // The day's rows are loaded once, then looked up for each product; the order of the two calls
    // matters. A product the import does not have is added up from its items below, even on a day
    // that has imported rows.
    if (Uma(sintegra.tem60D, [&] { return CarregaSintegra60D(i.serie, i.v.dia); })
        && ImportaSintegra60D(i.serie, i.produto, i.v.dia))
        return;
    // The code is cut to 14 characters both here and in the new row; searching by the full code
    // would miss the row and add another.
    Linha60D* d = registros_.Tipo60D.Localiza({i.chaveDia, i.serie20, i.produto.left(14)});
    if (!d) {
        Linha60D nova;
        nova.dataEmissao = i.chaveDia;
        nova.numSerie = i.serie20;
        nova.codProd = i.produto.left(14);
        d = &registros_.Tipo60D.Acrescenta(nova);
    }
    d->quantidade += i.v.quantidade;
    d->valorTotal += i.valores.valor;
    if (i.valores.tributado) {
        d->baseCalc += i.valores.valor;
        // The tax adds up unrounded but never stands below one cent once a taxed item is in: 18%
        // of 0.05 is 0.009 and becomes 0.01, while 18% of 10.00 adds 1.80.
        d->valorIcms = std::max(d->valorIcms + i.v.aliqIcms * i.valores.valor / 100, 0.01);
    }
    // Overwritten by each item, so the row ends with the rate of the product's last item of the
    // day.
    d->aliqIcms = i.codigo.left(4);
}

void TDMGeraConvenio57_95::Soma60R(const ItemDoDia& i, const QString& mesAno)
{
    // One row per product for the whole month, so the key has neither printer nor day, and items
    // of every printer without imported 60R data add to the same row.
    Linha60R* r = registros_.Tipo60R.Localiza({i.produto.left(20)});
    if (!r) {
        Linha60R nova;
        nova.codProd = i.produto.left(20);
        nova.dtEmissao = mesAno;
        r = &registros_.Tipo60R.Acrescenta(nova);
    }
    r->quantidade += i.v.quantidade;
    r->valorProd += i.valores.valor;
    // Takes the item's value whether it is taxed or not, unlike 60D and 60I, which fill their base
    // only for taxed items.
    r->baseIcms += i.valores.valor;
    r->aliqIcms = i.codigo;
    Registro75(i.produto);
}

// Writes one row per sold item and looks for no earlier one, so calling it twice for an item would
// list the item twice.
void TDMGeraConvenio57_95::Soma60I(const ItemDoDia& i)
{
    Linha60I l;
    l.dataEmissao = i.chaveDia;
    l.numSerie = i.serie20;
    l.codProd = i.produto.left(20);
    l.modelo = QStringLiteral("2D");
    l.quantidade = i.v.quantidade;
    l.valorTotal = i.valores.valor;
    if (i.valores.tributado) {
        l.baseCalc = i.valores.valor;
        l.valorIcms = i.valores.Icms(i.v.aliqIcms);
    }
    // Stored at the widths the record gives them, so every line keeps its length.
    l.cupom = i.cupomZeros;
    // Item "7" becomes "007"; a number of four digits keeps its last three.
    l.item = Zeros(i.v.item, 3).right(3);
    l.aliqIcms = i.codigo;
    registros_.Tipo60I.Acrescenta(l);
    Registro75(i.produto);
}

namespace {

// The CRO in the record's three digits, whatever width the driver gave it ("1", "0001").
QString CroTresDigitos(qint64 cro)
{
    return Zeros(QString::number(cro), 3).right(3);
}

} // namespace

// The day's coupon range runs to the printer's last COO of the day, its Z's own when the
// Z is stored (with or without the Z's data); the day's reduction counter is that Z's CRZ, or before the Z the number
// the next reduction of that printer will have, never a coupon number. The day's CRO is its Z's, else the coupon's.
void TDMGeraConvenio57_95::Define60M(const LinhaVenda& v, const QString& serie, const QString&, Cupom60M& dia)
{
    // Fills dia for one printer-day from up to five queries, from the coupons to the Z tables. It
    // has several exits, and each leaves contador, totalGeral and resumo set, because the caller
    // reuses the same dia for the next printer-day.
    Consulta& faixa = Q(QStringLiteral("select min(e.Cupom) as PRIMEIRO, max(e.Cupom) as ULTIMO from Encerra e "
                                       "where e.Maquina = :PMaquina and e.Dt_Movimento = :PDia%1")
                            .arg(FiltroEmpresa(QStringLiteral("e"))));
    faixa.DefineTexto(QStringLiteral("PMaquina"), v.maquina);
    faixa.DefineData(QStringLiteral("PDia"), v.dia);
    if (comEmpresa_)
        faixa.DefineTexto(QStringLiteral("PCodEmpresa"), empresa_cod_);
    Abre(faixa);
    dia.primeiro = Zeros(faixa.CampoPorNome(QStringLiteral("PRIMEIRO")).Texto(), 6);
    // LeVendas drops coupon "000000", so the day's range does not start with it either.
    if (dia.primeiro == u"000000")
        dia.primeiro = QStringLiteral("000001");
    qint64 ultimo = faixa.CampoPorNome(QStringLiteral("ULTIMO")).Texto().trimmed().toLongLong();

    // One reading of the table gives the day's Z and the last counter before it. Each case yields
    // null outside its dates, so a null CRZDIA means no Z that day. nullif turns a blank text into
    // null, because casting an empty text to integer would fail the statement.
    Consulta& reducoes = Q(QStringLiteral(
        "select max(case when datamovimento = :PDia then cast(nullif(trim(coo), '') as integer) end) as COODIA, "
        "max(case when datamovimento = :PDia then cast(nullif(trim(crz), '') as integer) end) as CRZDIA, "
        "max(case when datamovimento < :PDia then cast(nullif(trim(crz), '') as integer) end) as CRZANTERIOR, "
        "max(case when datamovimento = :PDia then cast(nullif(trim(cro), '') as integer) end) as CRODIA "
        "from reducoesz where numserie = :PNumSerie and datamovimento <= :PDia"));
    reducoes.DefineTexto(QStringLiteral("PNumSerie"), serie);
    reducoes.DefineData(QStringLiteral("PDia"), v.dia);
    Abre(reducoes);
    const bool comZ = !reducoes.CampoPorNome(QStringLiteral("CRZDIA")).Nulo();
    QString digitos = v.cro;
    // Only the digits of the coupon's CRO count, so text around the number does no harm; with no
    // digits at all the result is "000".
    digitos.remove(QRegularExpression(QStringLiteral("\\D")));
    dia.cro = CroTresDigitos(comZ && !reducoes.CampoPorNome(QStringLiteral("CRODIA")).Nulo()
                                 ? reducoes.CampoPorNome(QStringLiteral("CRODIA")).Int64()
                                 : digitos.toLongLong());
    // The end of the range can only rise: with coupons up to 150 and a Z numbered 151, the day
    // ends at "000151".
    ultimo = std::max(ultimo, reducoes.CampoPorNome(QStringLiteral("COODIA")).Int64());
    // A Z whose printer's driver reads none of its data leaves its own COO and the printer's
    // grand total, with no reduction counter.
    Consulta& semDados = Q(QStringLiteral("select COOFinal, TotalizadorGeral from ReducaoZ_C where NumSerie = "
                                          ":PNumSerie and DataReducao = :PDia and ContadorReducoes is null"));
    semDados.DefineTexto(QStringLiteral("PNumSerie"), serie);
    semDados.DefineData(QStringLiteral("PDia"), v.dia);
    Abre(semDados);
    const bool zSemDados = !semDados.Eof();
    const double totalSemDados = zSemDados ? semDados.CampoPorNome(QStringLiteral("TOTALIZADORGERAL")).Double() : 0;
    if (zSemDados)
        ultimo = std::max(ultimo, semDados.CampoPorNome(QStringLiteral("COOFINAL")).Texto().trimmed().toLongLong());
    // A day with a Z uses that Z's counter. Without one, a last earlier counter of 120 gives 121,
    // the number the next reduction would take.
    const qint64 contadorSemMapa = comZ ? reducoes.CampoPorNome(QStringLiteral("CRZDIA")).Int64()
                                        : reducoes.CampoPorNome(QStringLiteral("CRZANTERIOR")).Int64() + 1;
    dia.ultimo = Zeros(QString::number(ultimo), 6);

    Consulta& geral = Q(QStringLiteral("select NumUltRed, coalesce(TotVendLiq, 0) + coalesce(Cancelamento, 0) + "
                                       "coalesce(Descontos, 0) as TOTVENDBRUTA, GradTotal from ECFGeral "
                                       "where Pdv = :PMaquina and DtUltRed = :PDia"));
    geral.DefineTexto(QStringLiteral("PMaquina"), v.maquina);
    geral.DefineData(QStringLiteral("PDia"), v.dia);
    Abre(geral);
    // A summary in ECFGeral with gross sales above zero settles the day: its reduction number
    // replaces the counter worked out above and the queries further down are not run.
    if (!geral.Eof() && geral.CampoPorNome(QStringLiteral("TOTVENDBRUTA")).Double() > 0) {
        dia.contador = geral.CampoPorNome(QStringLiteral("NUMULTRED")).Texto().trimmed().toLongLong();
        dia.totalGeral = geral.CampoPorNome(QStringLiteral("GRADTOTAL")).Double();
        dia.resumo = true;
        return;
    }
    // The values of a day without a reduction, set first because dia still holds the printer-day
    // before; the branches below replace them only when they find something better.
    dia.resumo = false;
    dia.totalGeral = 0;
    dia.contador = contadorSemMapa;
    const QString semReducao = QStringLiteral("A Redução Z não foi lançada em: ") + TextoDia(v.dia)
                               + QStringLiteral(" para o maquina ") + v.maquina;
    // Without the Mapa Resumo the counter stays the one worked out from the reductions. All that
    // is left to settle is whether a Z without data lends its grand total, and which warning is
    // given; both paths return here.
    if (emiteMapaResumo_ != u"S") {
        if (!zSemDados) {
            RegistraAviso(semReducao);
            return;
        }
        dia.resumo = true;
        dia.totalGeral = totalSemDados;
        RegistraAviso(QStringLiteral("A Redução Z de ") + TextoDia(v.dia) + QStringLiteral(" da máquina ") + v.maquina
                      + QStringLiteral(" foi emitida, mas o driver da impressora não lê os seus dados: o contador de "
                                       "reduções (CRZ) do registro 60M não é o da impressora."));
        return;
    }
    Consulta& z = Q(QStringLiteral("select MapaResumo, CooFinal, TotalizadorGeral from ReducaoZ_C "
                                   "where NumSerie = :PNumSerie and DataReducao = :PDia"));
    z.DefineTexto(QStringLiteral("PNumSerie"), serie);
    z.DefineData(QStringLiteral("PDia"), v.dia);
    Abre(z);
    if (z.Eof()) {
        RegistraAviso(semReducao);
        return;
    }
    dia.resumo = true;
    dia.totalGeral = z.CampoPorNome(QStringLiteral("TOTALIZADORGERAL")).Double();
    const qint64 mapa = z.CampoPorNome(QStringLiteral("MAPARESUMO")).Int64();
    // A Z without a map number still gives its grand total, but the counter keeps the value worked
    // out from the reductions; from 1 up, the map number replaces it.
    if (mapa < 1)
        RegistraAviso(QStringLiteral("O Mapa resumo não foi emitido em: ") + TextoDia(v.dia)
                      + QStringLiteral(" para o maquina ") + v.maquina);
    else
        dia.contador = mapa;
}

} // namespace sql
