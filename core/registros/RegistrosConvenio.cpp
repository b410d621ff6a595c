/*
 * Gathers a month's fiscal rows into one sorted buffer per record type. An adder for invoice
 * totals cuts the key texts, looks the row up, appends it if absent and then adds the amounts, so
 * several calls can build one row. Items of record 54 are appended without merging. Adding a 54 or
 * a 61R also asks for the product's record 75, which is built from the register or replaced by a
 * warning. DefineInicio must come before those, and DefineLivroIpi before each invoice's record
 * 51, because the rows copy these values when they are added.
 */
#include "core/registros/RegistrosConvenio.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"

#include <algorithm>

namespace convenio {

namespace {

QString C(const QString& texto, int n)
{
    return texto.left(n);
}

double Centavos(double valor)
{
    return ArredondaDecimais(2, valor);
}

// An invoice number as the integer it is compared by; anything else ends the run, as
// a number that is not one cannot be ordered into the range of record 61.
qint64 NumeroNota(const QString& texto)
{
    bool ok = false;
    // Empty or blank text fails the conversion as well, and so throws.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroConversao(
            QStringLiteral("O número de nota \"%1\" não é um número inteiro.").arg(texto).toStdString());
    return n;
}

// Year first, so that comparing the texts orders them as the dates.
QString DataChave(const QDate& data)
{
    return data.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

int CodigoConvenio(const QDate& fim)
{
    if (fim <= QDate(2002, 12, 31))
        return 1;
    return fim <= QDate(2003, 12, 31) ? 2 : 3;
}

QDate UltimoDiaMes(const QDate& data)
{
    // Going through day 1 keeps addMonths from having to shorten a date: 10 February 2024 becomes
    // 1 February, 1 March, then 29 February.
    return QDate(data.year(), data.month(), 1).addMonths(1).addDays(-1);
}

QString InscricaoOuIsento(const QString& inscricao)
{
    return inscricao.trimmed().isEmpty() ? QStringLiteral("ISENTO") : inscricao;
}

void TRegistrosConvenio::LimpaTabelas()
{
    Tipo50.Limpa();
    Tipo51.Limpa();
    Tipo53.Limpa();
    Tipo54.Limpa();
    Tipo60M.Limpa();
    Tipo60A.Limpa();
    Tipo60D.Limpa();
    Tipo60I.Limpa();
    Tipo60R.Limpa();
    Tipo61.Limpa();
    Tipo61R.Limpa();
    Tipo75.Limpa();
    // The missing codes go together with the warnings, so the next run reports them again. The
    // start date and the IPI switch are kept.
    avisos_.clear();
    ausentes_.clear();
}

void TRegistrosConvenio::AdicionaRegistro50(const Linha50& d)
{
    // The rate is part of this key, so an invoice with items at two rates gets two rows; records
    // 51 and 53 leave it out and get one. The key is cut before the lookup because the stored rows
    // are filed under cut texts.
    Linha50 chave;
    chave.dataEmissao = C(d.dataEmissao, 8);
    chave.numNf = C(d.numNf, 6);
    chave.serieNf = C(d.serieNf, 3);
    chave.cfop = C(d.cfop, 4);
    chave.aliqIcms = C(d.aliqIcms, 4);
    chave.cgc = C(d.cgc, 14);
    Linha50* l = Tipo50.Localiza(chave.Chave());
    if (!l) {
        chave.codEmiDest = C(d.codEmiDest, 8);
        chave.nomeEmiDest = C(d.nomeEmiDest, 60);
        chave.dtEntrada = C(d.dtEntrada, 10);
        chave.dtEmissaoOriginal = C(d.dtEmissaoOriginal, 10);
        // A multimap does not move its elements, so the pointer stays good while the row is filled
        // in.
        l = &Tipo50.Acrescenta(chave);
    }
    l->inscricao = C(InscricaoOuIsento(d.inscricao), 14);
    l->uf = C(d.uf, 2);
    l->modeloNf = C(d.modeloNf, 2);
    l->emitente = C(d.emitente, 1);
    // Rounded before it is added: two amounts of 10.004 make 20.00, where rounding their sum would
    // give 20.01.
    l->vlrTotal += Centavos(d.vlrTotal);
    l->baseCalc += Centavos(d.baseCalc);
    l->vlrIcms += Centavos(d.vlrIcms);
    l->isenta += Centavos(d.isenta);
    l->outras += Centavos(d.outras);
    l->situacao = C(d.situacao, 1);
    l->especie = C(d.especie, 5);
    l->obsLivroFiscal = C(d.obsLivroFiscal, 100);
    l->vlrSubstTribut += Centavos(d.vlrSubstTribut);
}

void TRegistrosConvenio::AdicionaRegistro51(const Linha51& d)
{
    Linha51 chave;
    chave.dataEmissao = C(d.dataEmissao, 8);
    chave.numNf = C(d.numNf, 6);
    chave.serieNf = C(d.serieNf, 3);
    chave.cfop = C(d.cfop, 4);
    chave.cgc = C(d.cgc, 14);
    Linha51* l = Tipo51.Localiza(chave.Chave());
    if (!l) {
        chave.dtEntrada = C(d.dtEntrada, 10);
        l = &Tipo51.Acrescenta(chave);
    }
    // A rate, so it is replaced and not summed like the amounts below.
    l->aliquotaIpi = Centavos(d.aliquotaIpi);
    l->inscricao = C(InscricaoOuIsento(d.inscricao), 14);
    l->uf = C(d.uf, 2);
    l->vlrTotal += Centavos(d.vlrTotal);
    l->baseIpi += Centavos(d.baseIpi);
    l->valorIpi += Centavos(d.valorIpi);
    l->isenta += Centavos(d.isenta);
    l->outras += Centavos(d.outras);
    l->situacao = C(d.situacao, 1);
    l->codEmiDest = C(d.codEmiDest, 8);
    l->geraLivroIpi = livroIpi_;
    l->especie = C(d.especie, 5);
}

void TRegistrosConvenio::AdicionaRegistro53(const Linha53& d)
{
    Linha53 chave;
    chave.dataEmissao = C(d.dataEmissao, 8);
    chave.numNf = C(d.numNf, 6);
    chave.serieNf = C(d.serieNf, 3);
    chave.cfop = C(d.cfop, 4);
    chave.cgc = C(d.cgc, 14);
    Linha53* l = Tipo53.Localiza(chave.Chave());
    if (!l)
        l = &Tipo53.Acrescenta(chave);
    l->inscricao = C(InscricaoOuIsento(d.inscricao), 14);
    l->uf = C(d.uf, 2);
    l->modeloNf = C(d.modeloNf, 2);
    l->emitente = C(d.emitente, 1);
    l->baseCalc += Centavos(d.baseCalc);
    l->vlrIcms += Centavos(d.vlrIcms);
    l->despesas += Centavos(d.despesas);
    l->situacao = C(d.situacao, 1);
    l->codAntecipacao = C(d.codAntecipacao, 1);
}

void TRegistrosConvenio::AdicionaRegistro61(const Linha61& d, const QString& numeroNota)
{
    Linha61 chave;
    chave.dataEmissao = C(d.dataEmissao, 8);
    chave.modeloNf = C(d.modeloNf, 2);
    chave.serieNf = C(d.serieNf, 3);
    chave.subSerie = C(d.subSerie, 2);
    Linha61* l = Tipo61.Localiza(chave.Chave());
    if (!l) {
        // Starts the range inverted, from 999999 down to 0, so that the first note narrows it from
        // both ends. Note 120 gives 120 to 120, and note 95 after it gives 95 to 120.
        chave.nfInic = C(QStringLiteral("99999999"), 6);
        chave.nfFim = QStringLiteral("0");
        l = &Tipo61.Acrescenta(chave);
    }
    const qint64 numero = NumeroNota(numeroNota);
    // Compared as numbers, since as text "95" would come after "120".
    if (numero < NumeroNota(l->nfInic))
        l->nfInic = C(numeroNota, 6);
    if (numero > NumeroNota(l->nfFim))
        l->nfFim = C(numeroNota, 6);
    l->vlrTotal += Centavos(d.vlrTotal);
    l->baseCalc += Centavos(d.baseCalc);
    l->vlrIcms += Centavos(d.vlrIcms);
    l->isenta += Centavos(d.isenta);
    l->outras += Centavos(d.outras);
    // The key has no rate, so one row may add up sales at several; the field is filled with zeros.
    l->aliqIcms = QStringLiteral("0000");
}

void TRegistrosConvenio::AdicionaRegistro61R(const Linha61R& d)
{
    Linha61R chave;
    chave.mesAno = C(d.mesAno, 6);
    // The record has room for 14 characters but the month table keeps 6 of the code.
    chave.codProd = C(d.codProd, 6);
    // A product sold at two rates in the month keeps a row for each.
    chave.aliquotaIcms = C(d.aliquotaIcms, 4);
    Linha61R* l = Tipo61R.Localiza(chave.Chave());
    if (!l)
        l = &Tipo61R.Acrescenta(chave);
    l->valorBruto += Centavos(d.valorBruto);
    l->baseIcms += Centavos(d.baseIcms);
    l->quantidade += Centavos(d.quantidade);
    // Receives the full code, not the 6 characters kept above, because record 75 stores up to 14.
    AdicionaRegistro75(d.codProd);
}

void TRegistrosConvenio::AdicionaRegistro54(const Linha54& d)
{
    // The copy carries the amounts over as given, without rounding; just the texts are cut. There
    // is no lookup, so an item given twice makes two rows.
    Linha54 l = d;
    l.cgc = C(d.cgc, 14);
    l.modeloNf = C(d.modeloNf, 20);
    l.serieNf = C(d.serieNf, 3);
    l.numNf = C(d.numNf, 6);
    l.cfop = C(d.cfop, 20);
    l.cst = C(d.cst, 3);
    l.item = C(d.item, 20);
    l.codProd = C(d.codProd, 14);
    l.aliqIcms = C(d.aliqIcms, 4);
    Tipo54.Acrescenta(l);
    AdicionaRegistro75(d.codProd);
}

void TRegistrosConvenio::AdicionaRegistro75(const QString& codigo)
{
    // Looked up by the 14 characters the row is stored under; a longer code would otherwise never
    // be found and would be added again.
    if (codigo.trimmed().isEmpty() || Tipo75.Localiza({C(codigo, 14)}))
        return;
    if (ausentes_.contains(codigo))
        return;
    // The register is searched by the first 6 characters, while the row and the warning carry the
    // longer code.
    const std::optional<Produto75> p = produtos_.Busca(codigo.left(6));
    if (!p) {
        // Once per code: every later item of it would only repeat the same line.
        ausentes_.insert(codigo);
        RegistraAviso(QStringLiteral("Produto ") + codigo + QStringLiteral(" Não Encontrado !!!"));
        return;
    }
    const TFuncoesVorpane& f = *Funcoes();
    Linha75 l;
    l.dtInic = DataChave(inicio_);
    l.dtFim = DataChave(UltimoDiaMes(inicio_));
    l.codProd = C(codigo, 14);
    l.codNcm = C(p->codigoNcm.trimmed().isEmpty() ? QStringLiteral("00000000") : f.PreencheZeros(p->codigoNcm, 8), 8);
    // Codes beginning with P or S take a fixed description and unit, yet still need a register
    // row: the search above has already returned if there was none. Their tax fields come from
    // that row.
    if (codigo.startsWith(u'P') || codigo.startsWith(u'S')) {
        l.descricao = codigo.startsWith(u'P') ? QStringLiteral("PRODUTO AVULSO") : QStringLiteral("SERVICO AVULSO");
        l.unidade = QStringLiteral("UND");
    } else {
        QString descricao = p->descricao;
        // Each of these characters becomes one space, so the length does not change before the cut
        // to 53.
        for (const QChar c : {QChar(u','), QChar(u'`'), QChar(u'"')})
            descricao.replace(c, QLatin1Char(' '));
        l.descricao = C(descricao, 53);
        l.unidade = C(p->unidadeSaida, 6);
    }
    const QString cst = p->codTribut00.trimmed();
    l.cst = C(cst.isEmpty() ? QStringLiteral("000") : f.PreencheZeros(cst, 3), 3);
    // Times 100 turns two decimals into whole digits: a rate of 18 becomes 1800, and 7.5 becomes
    // 750.
    l.aliqIpi = f.FormataValorZeros(4, 0, p->aliqIpi * 100);
    l.aliqIcms = f.FormataValorZeros(4, 0, p->aliqIcmsReg00 * 100);
    // The register holds the taxed part of the base and the record wants the reduction: 60 gives
    // 40, written from 4000. A base above 100 would turn negative and is held at 0.
    l.reducaoBase = f.FormataValorZeros(5, 0, std::max(0.0, (100 - p->baseIcmsReg00) * 100));
    // A percentage times a price is already in cents: 50 percent of 10.00 is 500, that is 5.00.
    l.baseSubst = p->percBaseSubsTribSaida > 0 ? f.FormataValorZeros(13, 0, p->percBaseSubsTribSaida * p->preco)
                                               : QStringLiteral("0000000000000");
    Tipo75.Acrescenta(l);
}

} // namespace convenio
