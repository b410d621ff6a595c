// The exit-invoice step of the Convênio generator: the month's invoices of the company into
// records 50, 51, 53, 54, 61 and 61R, by the case each invoice falls into.
#include "data/sql/convenio/UDMGeraConvenio57_95.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "data/firebird/Consulta.h"
#include "data/sql/convenio/ItemNotaConvenio.h"
#include "data/sql/kit/ModuloComum.h"

namespace sql {

using namespace convenio;

namespace {

// Deletes from texto each character listed in letras, wherever it occurs, and works on a copy, so
// the caller's string stays as it was. Sem("12.345-6", "-/.") gives "123456".
QString Sem(QString texto, const QString& letras)
{
    for (const QChar c : letras)
        texto.remove(c);
    return texto;
}

// Padded to 14 characters, the width the other registrations are aligned to, so any comparison
// with plain "ISENTO" has to trim first.
const QString kIsento = QStringLiteral("ISENTO").leftJustified(14);

// The invoice as its records carry it.
struct Nota {
    // serieBanco keeps the series exactly as stored and is the key for finding the items; serie is
    // the trimmed and possibly remapped one that goes into the records and decides the case.
    QString numero, serieBanco, serie, subSerie, cgc, inscricao, uf, nome, codCliente, situacao, obs, nop;
    QString dataChave, dataTexto, mesAno;
    double totalNf = 0, baseIcm = 0, totalIcm = 0, totalIpi = 0, baseSubsTrib = 0;
    bool cobertaPorCupom = false;
    // Header amounts and tax flags handed to the item calculations, together with the gross total
    // summed from the items.
    NotaConvenio calculo;
};

} // namespace

// Reads the parameters once, then walks the period's invoices with one item query that is reopened
// for each. An invoice takes the first case that fits: cancelled, without items, consumer series,
// covered by a coupon, ordinary. The lambdas inside the loop build the records from the current
// invoice and from r50, which also carries CFOP and series to the expense lines at the end.
// inicio_, fim_, empresa_cod_ and progresso_ must be set before the call.
void TDMGeraConvenio57_95::GeraNotasSaida()
{
    TProgressoConvenio& p = *progresso_;
    p.Painel(0, QStringLiteral("Verificando Notas Fiscais de Saida"));
    Consulta& nf = Q(QStringLiteral("select CalcBaseICMSImportacao, SOMARFRETECIFTOTALNF from ParaNF"));
    Abre(nf);
    // An empty parameter table is accepted: the number falls back to 0 and the texts to empty
    // strings.
    const int calcImportacao = nf.Eof() ? 0 : nf.CampoPorNome(QStringLiteral("CALCBASEICMSIMPORTACAO")).Inteiro();
    const QString somarFrete = nf.Eof() ? QString() : Texto(nf, "SOMARFRETECIFTOTALNF");
    Consulta& fat = Q(QStringLiteral("select AvisarNOPErro, ICMSBASEREDUZIDA from ParaFat"));
    Abre(fat);
    // Three outcomes follow from this value: "N" turns off the CFOP correction, "S" keeps it and
    // also compares item CFOPs with the header, and anything else, including empty, corrects
    // without comparing.
    const QString avisarNop = fat.Eof() ? QString() : Texto(fat, "AVISARNOPERRO");
    const QString baseReduzida = fat.Eof() ? QString() : Texto(fat, "ICMSBASEREDUZIDA");
    const QString freteEstado = UsaIcmsFreteEstado() ? QStringLiteral("S") : QStringLiteral("N");
    const int codigo = CodigoConvenio(fim_);

    // The inner joins drop an invoice whose operation or customer is not found, while the left
    // joins keep it with nulls, which the loop tests. A second matching row in a left-joined table
    // would make the invoice come through twice.
    Consulta& notas = Q(QStringLiteral(
        "select n.CodEmpresa, n.NumNf, n.Serie, n.Dt_Emissao, n.CodCliente, n.Frete, n.Seguro, n.OutrasDespesas, "
        "n.TotalICMSSubstrib, n.BaseICM, n.TotalICM, n.TotalIPI, n.Cancelado, n.TotalNF, n.DescontoVlr, "
        "n.DescontoPerc, n.EncForaNF, n.ObsLivroFiscal, n.TipoFrete, n.BaseSubsTrib, n.NOP, n.NOP2, "
        "o.GeraLivros, o.IpiSempreBaseIcm, o.GeraLivroIPI, o.IpiIncideFrete, o.FreteIncideICMS, "
        "o.OutrasDespesasTributadas, c.CGCCPF, c.Estado, c.EstadoEnt, c.InscEst, c.Nome, c.Pessoa_FJ, "
        "d.Cidade, pc.TipoPedidoImportado, pc.CodPedidoImportado, x.NumNf as COMPLEMENTO, x.Nome as XNOME, "
        "x.CGCCPF as XCGCCPF, x.InscEst as XINSCEST, x.Estado as XESTADO "
        "from NfSaidC n inner join CdOperc o on o.CodOper = n.CodOper "
        "inner join Cliente c on c.CodCliente = n.CodCliente "
        "left join Cidades d on d.CodCidade = c.CodCidade "
        "left join PedidoC pc on pc.CodPedido = n.CodPedido and pc.CodEmpresa = n.CodEmpresa and "
        "pc.CodCliente = n.CodCliente and pc.TipoPedido = '51' "
        "left join ComplNf x on x.CodEmpresa = n.CodEmpresa and x.NumNf = n.NumNf and x.Serie = n.Serie "
        "where n.Dt_Emissao between :PDataIni and :PDataFim and n.CodEmpresa = :PCodEmpresa "
        "order by n.NumNf, n.Serie"));
    notas.DefineData(QStringLiteral("PDataIni"), inicio_);
    notas.DefineData(QStringLiteral("PDataFim"), fim_);
    notas.DefineTexto(QStringLiteral("PCodEmpresa"), empresa_cod_);
    Abre(notas);
    // Defined once outside the loop; the three parameters are bound again for each invoice before
    // it is opened.
    Consulta& itens = Q(QStringLiteral(
        "select i.Item, i.CodProd, i.Quantidade, i.PrecoUnit, i.DescontoVlr, i.AliqIPI, i.AliqICM, i.BaseICM, "
        "i.CodTribut, i.CFOP, i.DescRateado, i.VlrIcms, i.VlrIcmsSt, i.VlrBaseIcmsSt, t.IsentoOutras, "
        "pr.PercBaseSubsTribSaida, pr.PercICMSSubsTribSaida from NfSaidI i "
        "left join Cst t on t.CodTribut = i.CodTribut left join Produto pr on pr.CodProd = i.CodProd "
        "where i.CodEmpresa = :PCodEmpresa and i.NumNf = :PNumNf and i.Serie = :PSerie order by i.Item"));

    const int total = notas.NumLinhas();
    p.Medidor(0, total, true);
    int passo = 0;
    for (; !notas.Eof(); notas.Proximo()) {
        Nota n;
        n.numero = Funcoes()->PreencheZeros(Funcoes()->AlinhaDireita(Texto(notas, "NUMNF"), 6), 6);
        ++passo;
        p.Medidor(passo, total, true);
        p.Painel(0, QStringLiteral("Verificando Notas Fiscais de Saida ") + n.numero);
        p.Painel(1, QStringLiteral("%1/%2").arg(passo).arg(total));
        const QDate emissao = notas.CampoPorNome(QStringLiteral("DT_EMISSAO")).Data();
        n.dataChave = ChaveDia(emissao);
        n.dataTexto = emissao.toString(QStringLiteral("dd/MM/yyyy"));
        n.mesAno = emissao.toString(QStringLiteral("MMyyyy"));
        n.codCliente = Texto(notas, "CODCLIENTE");
        n.nome = Texto(notas, "NOME");
        n.obs = Texto(notas, "OBSLIVROFISCAL");
        n.serieBanco = Texto(notas, "SERIE");
        const QString nop2 = Texto(notas, "NOP2");
        // Lays the codes out at fixed positions 0, 5, 10 and 15, four characters each, which the
        // later left(4) and mid calls rely on. "5101/5102" with a null NOP2 becomes "5101/5102/
        // /    ", so the last two codes read as blanks.
        n.nop =
            Texto(notas, "NOP").leftJustified(9) + QLatin1Char('/')
            + (notas.CampoPorNome(QStringLiteral("NOP2")).Nulo() ? QStringLiteral("    /    ") : nop2.leftJustified(9));
        // A missing city produces a warning and nothing more; the invoice is still processed.
        if (notas.CampoPorNome(QStringLiteral("CIDADE")).Nulo())
            RegistraAviso(QStringLiteral("Cidade do cliente ") + n.nome + QStringLiteral(" não foi encontrada!!!"));

        const auto inscricao = [](const QString& texto) {
            return Funcoes()->AlinhaEsquerda(Sem(texto, QStringLiteral(" ./-")), 14, true);
        };
        // COMPLEMENTO is the invoice number from ComplNf, so it is null exactly when no such row
        // matched. When one did, its tax number, registration, state and name replace the
        // customer's, but codCliente remains the customer's.
        if (!notas.CampoPorNome(QStringLiteral("COMPLEMENTO")).Nulo()) {
            n.cgc = Funcoes()->PreencheZeros(Sem(Texto(notas, "XCGCCPF"), QStringLiteral("-/.")), 14);
            n.inscricao = inscricao(Texto(notas, "XINSCEST"));
            n.uf = Texto(notas, "XESTADO");
            n.nome = Texto(notas, "XNOME");
        } else {
            n.cgc = Funcoes()->PreencheZeros(Sem(Texto(notas, "CGCCPF"), QStringLiteral("-/.")), 14);
            n.inscricao = inscricao(Texto(notas, "INSCEST"));
            n.uf = Texto(notas, "ESTADOENT").trimmed().isEmpty() ? Texto(notas, "ESTADO") : Texto(notas, "ESTADOENT");
            // Looks at the registration as stored, before punctuation is removed. A person of type
            // F keeps it when it starts with "PR" and is otherwise recorded as exempt.
            if (Texto(notas, "PESSOA_FJ") == u"F" && !Texto(notas, "INSCEST").startsWith(QStringLiteral("PR")))
                n.inscricao = kIsento;
        }
        // Placed after both branches so that it overrides the identification whichever table it
        // came from.
        if (n.uf == u"EX") {
            n.cgc = QString(14, QLatin1Char('0'));
            n.inscricao = kIsento;
        }
        // Spaces were already stripped above, so "NAO INSCRITO" arrives here as "NAOINSCRITO" and
        // is caught. All these spellings, and a blank, end up as the one padded constant.
        const QString insc = n.inscricao.trimmed();
        if (insc.isEmpty() || insc == u"NAOINSCRITO" || insc == u"NÃOINSCRITO" || insc == u"ISENTO")
            n.inscricao = kIsento;

        // The configured replacements apply to series U and D, and only when they are not empty.
        // The result also picks the case further down: a D replaced by "D1" still goes to record
        // 61, while a D replaced by something other than D or D1 is treated as an ordinary
        // invoice.
        const QString serie = n.serieBanco.trimmed();
        if (!serieSintegra_.isEmpty() && serie == u"U")
            n.serie = serieSintegra_;
        else if (!serieSintegraD_.isEmpty() && serie == u"D")
            n.serie = serieSintegraD_;
        else
            n.serie = serie;
        // Tested on the remapped series, so a replacement of "A" also drops the invoice. The skip
        // comes after the progress count, which therefore still reaches the total.
        if (n.serie == u"A")
            continue;

        // A blank flag means not cancelled. Only the exact value "S" selects the cancelled case;
        // another value follows the normal path and is copied into the records unchanged.
        n.situacao = Texto(notas, "CANCELADO").trimmed().isEmpty() ? QStringLiteral("N") : Texto(notas, "CANCELADO");
        // The join supplies a type 51 order of the same customer; the invoice counts as covered
        // when that order names an imported order of type 56.
        n.cobertaPorCupom =
            !Texto(notas, "CODPEDIDOIMPORTADO").trimmed().isEmpty() && Texto(notas, "TIPOPEDIDOIMPORTADO") == u"56";
        n.totalNf = Numero(notas, "TOTALNF");
        n.baseIcm = Numero(notas, "BASEICM");
        n.totalIcm = Numero(notas, "TOTALICM");
        n.totalIpi = Numero(notas, "TOTALIPI");
        n.baseSubsTrib = Numero(notas, "BASESUBSTRIB");
        // Refers into the Nota created for this iteration, so totals from the previous invoice do
        // not carry over.
        NotaConvenio& c = n.calculo;
        c.numero = n.numero;
        c.frete = Numero(notas, "FRETE");
        c.seguro = Numero(notas, "SEGURO");
        c.outrasDespesas = Numero(notas, "OUTRASDESPESAS");
        c.encForaNf = Numero(notas, "ENCFORANF");
        c.descontoVlr = Numero(notas, "DESCONTOVLR");
        c.descontoPerc = Numero(notas, "DESCONTOPERC");
        c.totalIcmsSubstrib = Numero(notas, "TOTALICMSSUBSTRIB");
        c.tipoFrete = Texto(notas, "TIPOFRETE");
        c.pessoa = Texto(notas, "PESSOA_FJ");
        c.geraLivros = Texto(notas, "GERALIVROS");
        c.geraLivroIpi = Texto(notas, "GERALIVROIPI");
        c.ipiSempreBaseIcm = Texto(notas, "IPISEMPREBASEICM");
        c.ipiIncideFrete = Texto(notas, "IPIINCIDEFRETE");
        c.freteIncideIcms = Texto(notas, "FRETEINCIDEICMS");
        c.outrasDespesasTributadas = Texto(notas, "OUTRASDESPESASTRIBUTADAS");
        c.calcBaseIcmsImportacao = calcImportacao;
        c.icmsFreteEstado = freteEstado;
        c.somarFreteCifTotalNf = somarFrete;
        c.icmsBaseReduzida = baseReduzida;
        // Updates registros_ for this invoice before any of its records are added. Text that is
        // not a number, or is blank, becomes 0.
        registros_.DefineLivroIpi(c.geraLivroIpi.trimmed().toInt());

        itens.DefineTexto(QStringLiteral("PCodEmpresa"), Texto(notas, "CODEMPRESA"));
        itens.DefineTexto(QStringLiteral("PNumNf"), Texto(notas, "NUMNF"));
        // The stored series is needed here; the trimmed or remapped one might not match the item
        // rows.
        itens.DefineTexto(QStringLiteral("PSerie"), n.serieBanco);
        Abre(itens);
        // Items are loaded completely before any is calculated, because totalBrutoItens in c is
        // not final until the last one is read. linhas and produtos share the same index.
        std::vector<ItemNotaConvenio> linhas;
        std::vector<QString> produtos;
        for (; !itens.Eof(); itens.Proximo()) {
            ItemNotaConvenio i;
            i.cfop = Texto(itens, "CFOP");
            i.codTribut = Texto(itens, "CODTRIBUT");
            i.isentoOutras = Texto(itens, "ISENTOOUTRAS");
            i.quantidade = Numero(itens, "QUANTIDADE");
            i.precoUnit = Numero(itens, "PRECOUNIT");
            i.descontoVlr = Numero(itens, "DESCONTOVLR");
            i.descRateado = Numero(itens, "DESCRATEADO");
            i.aliqIpi = Numero(itens, "ALIQIPI");
            i.aliqIcm = Numero(itens, "ALIQICM");
            i.baseIcm = Numero(itens, "BASEICM");
            i.vlrIcms = Numero(itens, "VLRICMS");
            i.vlrIcmsSt = Numero(itens, "VLRICMSST");
            i.vlrBaseIcmsSt = Numero(itens, "VLRBASEICMSST");
            i.percBaseSubsTribSaida = Numero(itens, "PERCBASESUBSTRIBSAIDA");
            i.percIcmsSubsTribSaida = Numero(itens, "PERCICMSSUBSTRIBSAIDA");
            // Gross sum, before discounts: 2 units at 10.00 and 3 at 5.00 give 35.00.
            c.totalBrutoItens += i.quantidade * i.precoUnit;
            linhas.push_back(i);
            produtos.push_back(Texto(itens, "CODPROD"));
        }

        // The invoice's state against the company's: an operation inside the state for a
        // customer outside it (or the reverse) gets the first digit it should have.
        const auto ajustaCfop = [&](QString cfop) {
            if (avisarNop == u"N")
                return cfop;
            const bool foraDoEstado = empresa_.estado.trimmed() != n.uf.trimmed();
            // An empty CFOP yields a null character that matches none of the digits below, so
            // cfop[0] is not written on an empty string.
            const QChar primeiro = cfop.isEmpty() ? QChar() : cfop.at(0);
            // For a customer outside the company's state, "5102" becomes "6102" and "1102" becomes
            // "2102"; the other branch does the reverse. CFOPs starting with any other digit pass
            // unchanged.
            if (foraDoEstado && (primeiro == u'1' || primeiro == u'5')) {
                cfop[0] = primeiro == u'1' ? u'2' : u'6';
                RegistraAviso(
                    QStringLiteral("Nota Fiscal ") + n.numero + QStringLiteral(", Serie ") + n.serie
                    + QStringLiteral(" com natureza de operação dentro do estado para cliente fora do estado"));
            } else if (!foraDoEstado && (primeiro == u'2' || primeiro == u'6')) {
                cfop[0] = primeiro == u'2' ? u'1' : u'5';
                RegistraAviso(
                    QStringLiteral("Nota Fiscal ") + n.numero + QStringLiteral(", Serie ") + n.serie
                    + QStringLiteral(" com natureza de operação fora do estado para cliente dentro do estado"));
            }
            return cfop;
        };
        // Only warns; nothing is stored. Slashes are removed first, so a code made of separators
        // and spaces counts as blank.
        const auto defineEntradaSaida = [&](const QString& cfop) {
            if (Sem(cfop, QStringLiteral("/")).trimmed().isEmpty())
                RegistraAviso(QStringLiteral("Atenção!!!\rO CFOP da nota ") + n.numero
                              + QStringLiteral(" está em branco."));
        };
        // Corrects first and checks for blank afterwards. Both steps may register warnings, and
        // the ordinary case calls this for each item.
        const auto cfopCabecalho = [&](const QString& base) {
            const QString cfop = ajustaCfop(base);
            defineEntradaSaida(cfop);
            return cfop;
        };

        // Holds what the invoice's records 50 have in common. Its cfop and serieNf are working
        // state too: item54 and the expense lines read them, so each case sets them before those
        // run.
        Linha50 r50;
        r50.cgc = n.cgc;
        r50.inscricao = n.inscricao;
        r50.dataEmissao = n.dataChave;
        r50.uf = n.uf;
        r50.modeloNf = QStringLiteral("01");
        r50.serieNf = n.serie;
        r50.numNf = n.numero;
        r50.emitente = QStringLiteral("P");
        r50.situacao = n.situacao;
        r50.nomeEmiDest = n.nome;
        r50.obsLivroFiscal = n.obs;
        r50.dtEntrada = r50.dtEmissaoOriginal = n.dataTexto;
        r50.codEmiDest = n.codCliente;
        // Takes CFOP and series from r50 at the moment of the call, because the capture is by
        // reference. r50.cfop must therefore already belong to the item being written.
        const auto item54 = [&](const QString& numero, const QString& produto, double quantidade, double desconto,
                                double valor, double base, double baseSt, double ipi, const QString& aliquota,
                                const QString& cst) {
            Linha54 l;
            l.cgc = n.cgc;
            l.modeloNf = QStringLiteral("01");
            l.serieNf = r50.serieNf;
            l.numNf = n.numero;
            l.cfop = r50.cfop;
            l.cst = cst;
            l.item = numero;
            l.codProd = produto;
            l.quantidade = quantidade;
            // valor comes in net of the discount, and the record wants the gross amount: 90.00 net
            // with a 10.00 discount is written as 100.00.
            l.valorTotal = desconto + valor;
            l.desconto = desconto;
            l.baseCalc = base;
            l.baseSubst = baseSt;
            l.valorIpi = ipi;
            l.aliqIcms = aliquota;
            registros_.AdicionaRegistro54(l);
        };
        // Series and CFOP are parameters here, unlike in item54; base and valor are the tax
        // substitution amounts.
        const auto registro53 = [&](const QString& serieNf, const QString& cfop, double base, double valor) {
            Linha53 s;
            s.cgc = n.cgc;
            s.inscricao = n.inscricao;
            s.dataEmissao = n.dataChave;
            s.uf = n.uf;
            s.modeloNf = QStringLiteral("01");
            s.serieNf = serieNf;
            s.numNf = n.numero;
            s.cfop = cfop;
            s.emitente = QStringLiteral("P");
            s.baseCalc = base;
            s.vlrIcms = valor;
            s.situacao = n.situacao;
            s.codAntecipacao = QStringLiteral(" ");
            registros_.AdicionaRegistro53(s);
        };
        // Uses just the IPI fields of v, so a caller without items can pass a ValoresItemNota with
        // only those filled in.
        const auto registro51 = [&](const QString& serieNf, const QString& cfop, double total,
                                    const ValoresItemNota& v) {
            Linha51 l;
            l.cgc = n.cgc;
            l.inscricao = n.inscricao;
            l.dataEmissao = n.dataChave;
            l.uf = n.uf;
            l.serieNf = serieNf;
            l.numNf = n.numero;
            l.cfop = cfop;
            l.vlrTotal = total;
            l.valorIpi = v.ipi;
            l.isenta = v.ipiIsenta;
            l.outras = v.ipiOutras;
            l.baseIpi = v.baseIpi;
            l.aliquotaIpi = v.aliquotaIpi;
            l.situacao = n.situacao;
            l.dtEntrada = n.dataTexto;
            l.codEmiDest = n.codCliente;
            registros_.AdicionaRegistro51(l);
        };
        // Clears the amounts and the series and sets CFOP 5929. The code still goes through the
        // state correction, so a customer outside the state gets 6929 unless the correction is
        // off.
        const auto zeraCoberta = [&](Linha50& l) {
            l.vlrTotal = l.baseCalc = l.vlrIcms = l.isenta = l.outras = l.vlrSubstTribut = 0;
            l.aliqIcms = QStringLiteral("0000");
            l.cfop = cfopCabecalho(QStringLiteral("5929"));
            l.serieNf = QStringLiteral("   ");
        };
        const bool consumidor = n.serie == u"D" || n.serie == u"D1";

        // Tested before the other cases, so a cancelled invoice gets its record 50 without amounts
        // whether or not it has items or a coupon.
        if (n.situacao == u"S") {
            r50.cfop = cfopCabecalho(n.nop.left(4));
            r50.aliqIcms = QStringLiteral("0000");
            registros_.AdicionaRegistro50(r50);
        } else if (linhas.empty()) {
            // The invoice without items, from its header.
            r50.cfop = cfopCabecalho(n.nop.left(4));
            r50.aliqIcms = QStringLiteral("0000");
            // Substitution tax is added only when both its base and its value are positive:
            // 1000.00 with 50.00 of tax gives 1050.00.
            double total = n.totalNf;
            const double stBase = n.baseSubsTrib, stValor = c.totalIcmsSubstrib;
            if (stBase > 0 && stValor > 0)
                total += stValor;
            // The part of the total outside the ICMS base, 250.00 for a total of 1050.00 and a
            // base of 800.00. It goes to outras or isenta according to geraLivros, and the clamp
            // avoids a negative amount when the base exceeds the total.
            const double resto = std::max(total - n.baseIcm, 0.0);
            r50.vlrTotal = total;
            r50.baseCalc = n.baseIcm;
            r50.vlrIcms = n.totalIcm;
            (c.geraLivros != u"0" ? r50.outras : r50.isenta) = resto;
            r50.vlrSubstTribut = stValor;
            if (n.cobertaPorCupom)
                zeraCoberta(r50);
            registros_.AdicionaRegistro50(r50);
            // A single line numbered 997, with blank product and CST, stands for the goods. Its
            // value excludes IPI, which is passed separately: 1050.00 with 50.00 of IPI gives
            // 1000.00.
            if (!n.cobertaPorCupom)
                item54(QStringLiteral("997"), QString(14, QLatin1Char(' ')), 1, 0, total - n.totalIpi, n.baseIcm, 0,
                       n.totalIpi, QStringLiteral("0000"), QStringLiteral("   "));
            if (stBase > 0 && stValor > 0)
                registro53(r50.serieNf, r50.cfop, stBase, stValor);
            // With no items to calculate from, the IPI base is derived from the header as the
            // total less the tax, 1000.00 for a total of 1100.00 and IPI of 100.00.
            if (c.geraLivroIpi != u"2" && usarIpi_ == u"S" && n.totalIpi > 0) {
                ValoresItemNota ipi;
                ipi.ipi = n.totalIpi;
                ipi.baseIpi = total - n.totalIpi;
                registro51(r50.serieNf, r50.cfop, total, ipi);
            }
        } else if (consumidor) {
            // This case writes one record 61 for the invoice and one 61R per item. r50 is not
            // added to the records; it just keeps the CFOP and series for later.
            Linha61 l;
            l.dataEmissao = n.dataChave;
            l.modeloNf = QStringLiteral("02");
            // The record holds series and sub-series apart, so "D1" is split into "D" and "1".
            l.serieNf = n.serie == u"D1" ? QStringLiteral("D") : n.serie;
            l.subSerie = n.serie == u"D1" ? QStringLiteral("1") : QString();
            if (n.cobertaPorCupom) {
                r50.cfop = cfopCabecalho(QStringLiteral("5929"));
                l.serieNf = QStringLiteral("   ");
                l.subSerie.clear();
            } else {
                r50.cfop = cfopCabecalho(n.nop.left(4));
                l.vlrTotal = n.totalNf;
                l.baseCalc = n.baseIcm;
                l.vlrIcms = n.totalIcm;
                (c.geraLivros != u"0" ? l.outras : l.isenta) = std::max(n.totalNf - n.baseIcm, 0.0);
            }
            l.cfop = r50.cfop;
            r50.serieNf = l.serieNf; // the expense lines follow the record 61 series
            registros_.AdicionaRegistro61(l, n.numero);
            for (size_t k = 0; k < linhas.size(); ++k) {
                ItemNotaConvenio i = linhas[k];
                // The header's CFOP replaces the item's own before the calculation; i is a copy,
                // so linhas stays intact.
                i.cfop = r50.cfop;
                const ValoresItemNota v = CalculaItemConsumidor(c, i);
                Linha61R r;
                r.mesAno = n.mesAno;
                r.codProd = VerificaProdutoCadastrado(produtos[k]);
                r.aliquotaIcms = v.aliquota;
                r.valorBruto = v.liquido;
                r.baseIcms = v.baseIcms;
                r.quantidade = i.quantidade;
                registros_.AdicionaRegistro61R(r);
            }
        } else if (n.cobertaPorCupom) {
            // Goods already on a fiscal coupon: the invoice is only recorded as issued.
            zeraCoberta(r50);
            registros_.AdicionaRegistro50(r50);
            // Leaves before the expense section. Covered invoices without items or of a consumer
            // series do reach it, which is why that section tests cobertaPorCupom again.
            continue;
        } else {
            // Numbers the lines from 1 in reading order; the item number stored in the database is
            // not used.
            int numeroItem = 0;
            for (size_t k = 0; k < linhas.size(); ++k) {
                ItemNotaConvenio i = linhas[k];
                QString cfop = i.cfop.trimmed().isEmpty() ? n.nop.left(4) : i.cfop;
                if (avisarNop == u"S") {
                    // Cuts out the four header codes by position. The comparison happens before
                    // the state correction, so it sees the item's code as entered and not the
                    // adjusted one.
                    const QStringList partes{n.nop.mid(0, 4), n.nop.mid(5, 4), n.nop.mid(10, 4), n.nop.mid(15, 4)};
                    if (!partes.contains(cfop))
                        RegistraAviso(QStringLiteral("Nota Fiscal ") + n.numero + QStringLiteral(", Serie ") + n.serie
                                      + QStringLiteral(" com natureza de operação dos itens diferente do cabeçalho"));
                }
                // Must precede CalculaItemNota, which receives the item with its final CFOP.
                i.cfop = cfopCabecalho(cfop);
                ValoresItemNota v = CalculaItemNota(c, i);
                Linha50 l = r50;
                l.cfop = i.cfop;
                l.aliqIcms = v.aliquota;
                l.vlrTotal = v.total;
                l.baseCalc = v.baseIcms;
                l.vlrIcms = v.icms;
                l.isenta = v.isenta;
                l.outras = v.outras;
                l.vlrSubstTribut = v.valorSt;
                registros_.AdicionaRegistro50(l);
                // Keeps the CFOP for item54 a few lines below and, after the last item, for the
                // freight and expense lines.
                r50.cfop = l.cfop;
                // Record 51 is left out when the operation's flag is "2" or usarIpi_ is not "S".
                // The IPI calculation comes before registro51 and item54 because both read the tax
                // from v.
                if (c.geraLivroIpi != u"2" && usarIpi_ == u"S") {
                    CalculaIpiItem(c, i, v);
                    registro51(n.serie, l.cfop, v.total, v);
                }
                const QString produto = VerificaProdutoCadastrado(produtos[k]);
                if (v.baseSt > 0)
                    registro53(n.serie, l.cfop, v.baseSt, v.valorSt);
                // The counter is raised before use and padded to three digits, so the first item
                // is "001".
                item54(QStringLiteral("%1").arg(++numeroItem, 3, 10, QLatin1Char('0')), produto, i.quantidade,
                       v.desconto, ValorItem54(v), v.baseIcms, v.baseSt, v.ipi, v.aliquota, v.cst);
            }
        }

        // Freight, insurance and expenses, under the CFOP and series the invoice's last
        // record used.
        const QString cst = codigo == 3 ? QStringLiteral("   ") : QStringLiteral("000");
        const QString brancos(14, QLatin1Char(' '));
        if (c.frete > 0) {
            if (!n.cobertaPorCupom)
                item54(QStringLiteral("991"), brancos, 1, 0, c.frete, 0, 0, 0, QStringLiteral("0000"), cst);
            if (freteEstado == u"S" && c.freteIncideIcms == u"S") {
                // Freight taxed at the rate of the recipient's state gets its own record 50, in
                // addition to the 991 line.
                const double aliquota = AliquotaEstado(n.uf);
                Linha50 l = r50;
                // The copy may hold the header's totals when the invoice had no items, so these
                // amounts are cleared to keep them from being recorded twice.
                l.vlrTotal = l.isenta = l.outras = l.vlrSubstTribut = 0;
                l.baseCalc = c.frete;
                l.aliqIcms = CodigoAliquota(aliquota);
                // The rate is a percentage: 12 on freight of 200.00 gives 24.00.
                l.vlrIcms = aliquota / 100 * c.frete;
                // Runs last so that it overrides the freight values; a covered invoice still gets
                // the record, but with zero amounts.
                if (n.cobertaPorCupom)
                    zeraCoberta(l);
                registros_.AdicionaRegistro50(l);
            }
        }
        // Like freight and other expenses, insurance is written as a pseudo item with a reserved
        // number, quantity 1, blank product and no tax base. A zero amount or a covered invoice
        // produces no line.
        if (c.seguro > 0 && !n.cobertaPorCupom)
            item54(QStringLiteral("992"), brancos, 1, 0, c.seguro, 0, 0, 0, QStringLiteral("0000"), cst);
        if (c.outrasDespesas > 0 && !n.cobertaPorCupom)
            item54(QStringLiteral("999"), brancos, 1, 0, c.outrasDespesas, 0, 0, 0, QStringLiteral("0000"), cst);
    }
}

} // namespace sql
