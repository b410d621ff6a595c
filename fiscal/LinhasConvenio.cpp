/*
 * Turns the gathered fiscal registers into the fixed-width lines of the convênio file, one record
 * type after another, between a header and closing totals. EscreveConvenio builds an Escritor for
 * one run; its Escreve calls the record methods in file order, and each hands lists of name, width
 * and text to the TArquivoFiscal while reporting progress. The end date of the period selects the
 * layout, which changes some widths but not the line length. Amounts pass through Num, which stops
 * the run with ErroArquivoFiscal when a value cannot be written. The type 60 lines are counted as
 * they are written, because the totals need that count.
 */
#include "fiscal/GeraConvenio57_95.h"

#include "core/config/FuncoesNumeros.h"
#include "fiscal/CamposFiscais.h"

#include <map>

namespace fiscal {

using namespace convenio;

// Line length by record type, the type's own characters included. The keys are the same strings
// the writer passes to Adiciona, so 60M or 61R has its own entry; a new record type needs one here
// as well.
QHash<QString, int> TamanhosConvenio()
{
    QHash<QString, int> t;
    // In each list of fields below the widths add up to 124 after a two-character type and 123
    // after a three-character one, which gives these 126. Changing one width means changing
    // another in the same record.
    for (const char* r :
         {"10", "11", "50", "51", "53", "54", "60M", "60A", "60D", "60I", "60R", "61", "61R", "75", "90"})
        t.insert(QString::fromLatin1(r), 126);
    return t;
}

namespace {

// The last n characters, blanks on the left.
QString R(const QString& texto, int n)
{
    // A longer text loses its left end without an error, unlike in Num: with n = 3, "7" gives two
    // blanks and "7", while "12345" gives "345".
    return texto.right(n).rightJustified(n, QLatin1Char(' '));
}

QString DigitosTelefone(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

// A telephone in n digits: anything but digits goes and the last n digits are kept, so a
// long number with its area code cannot push the line past its length.
QString Telefone(const QString& texto, int n)
{
    // For "(00) 12345-6789" the digits are 00123456789: ten positions keep 0123456789 and twelve
    // give 000123456789. An empty telephone becomes all zeros.
    return DigitosTelefone(texto).right(n).rightJustified(n, QLatin1Char('0'));
}

// CFOP of the old layout: its 1st, 2nd and 4th characters.
QString CfopAntigo(const QString& cfop)
{
    // "5102" gives "512": "51" from the left and "2" from index 3. A code shorter than four
    // characters has nothing at index 3, and X is left to bring the result to three positions.
    return X(cfop.left(2) + cfop.mid(3, 1), 3);
}

// Writes one file in one pass. It keeps references to the caller's objects, which must outlive it,
// and conta60_ is never set back, so a second Escreve on the same object would count the type 60
// lines twice.
class Escritor {
public:
    // The layout code is taken once, from the end date: a period has a single layout for all its
    // records, even if its first day would give another code.
    Escritor(TArquivoFiscal& arquivo, TRegistrosConvenio& r, const EmpresaConvenio& e, const QDate& inicio,
             const QDate& fim, TProgressoConvenio& p)
        : a_(arquivo), r_(r), e_(e), inicio_(inicio), fim_(fim), p_(p), codigo_(CodigoConvenio(fim))
    {
    }

    // The order of the calls is the order of the records in the file. Registros90 has to stay
    // last, since it needs the count Grupo60 leaves in conta60_.
    void Escreve()
    {
        Cabecalho();
        Registros50();
        Registros51();
        Registros53();
        Registros54();
        Grupo60();
        Registros61();
        Registros61R();
        // Steps with a maximum of 0 only show their text in the progress panel; no line is written
        // for these types, and Registros90 reports them with a count of 0.
        Passo(QStringLiteral("Gravando Registro 70"), 0);
        Passo(QStringLiteral("Gravando Registro 74"), 0);
        Registros75();
        for (const char* t : {"Gravando Registro 88 (SAPI)", "Gravando Registro 88 (GAM)",
                              "Gravando Registro 88 STITNF", "Gravando Registro 88 STES"})
            Passo(QString::fromUtf8(t), 0);
        Registros90();
    }

private:
    // An amount (casas 2) or a quantity (casas 3) as digits only, scaled and zero-filled.
    // A negative value or one wider than its field has no sound form in the file: the run
    // is refused, naming where it came from.
    QString Num(double valor, int n, const QString& registro, const QString& documento, const QString& campo,
                int casas = 2) const
    {
        // The decimal point disappears by scaling: 12.50 with two places becomes 1250, and a
        // quantity of 1.5 with three places becomes 1500. The reader of the file knows the places
        // only from the field, so casas must match it.
        const qint64 inteiro = EmInteiroEscalado(valor, casas);
        // The sign is tested on the scaled integer, the figure that would go into the line, not on
        // the double.
        if (inteiro < 0)
            Recusa(registro, documento,
                   QStringLiteral("o campo %1 é negativo (%2).").arg(campo, FormataNumeroBr(valor, casas)));
        // Zero is spelled out here as n zeros instead of going through N.
        const QString texto = inteiro == 0 ? QString(n, QLatin1Char('0')) : N(inteiro, n);
        // Too many digits are refused, not cut, since a cut amount would still look valid.
        // Thirteen positions with two places hold at most 99999999999.99, twelve hold
        // 9999999999.99.
        if (texto.size() > n)
            Recusa(registro, documento,
                   QStringLiteral("o campo %1 (%2) não cabe em %3 posições.")
                       .arg(campo, FormataNumeroBr(valor, casas))
                       .arg(n));
        return texto;
    }

    // Leaves by exception, so Num needs no result for a bad value. Lines already handed to a_ are
    // not taken back here; the caller has to treat the whole file as not generated.
    [[noreturn]] void Recusa(const QString& registro, const QString& documento, const QString& motivo) const
    {
        // The four texts go into a single arg call, which replaces all the places in one pass: a
        // percent sign with a digit inside a document number or a reason is not taken for another
        // place.
        throw ErroArquivoFiscal(QStringLiteral("O arquivo %1 não foi gerado:\rregistro %2, documento %3: %4")
                                    .arg(a_.Nome(), registro, documento, motivo)
                                    .toStdString());
    }

    // Starts a step: its text in panel 0, the gauge reset to its maximum, and "0/total" in panel
    // 1. With nothing to write the counter is blanked again, so "0/0" does not stay on the screen.
    void Passo(const QString& texto, int maximo)
    {
        p_.Painel(0, texto);
        p_.Medidor(0, maximo, true);
        p_.Painel(1, QStringLiteral("0/%1").arg(maximo));
        if (maximo == 0)
            p_.Painel(1, QString());
    }
    // Clears only the counter; the step's text stays until the next Passo replaces it.
    void Fim() { p_.Painel(1, QString()); }

    // Code 1 is the old layout, anything above it the new one. Record 75 does not follow this
    // split: it changes only at code 3.
    bool Novo() const { return codigo_ > 1; }

    // Writes records 10 and 11, which open the file once each. Registros90 does not find them in
    // any register and adds them to its grand total as part of a constant.
    void Cabecalho()
    {
        p_.Medidor(0, 0, false);
        p_.Painel(0, QStringLiteral("Gravando Cabecalho..."));
        const QString fone = QString(e_.telefone).remove(u'(').remove(u')').remove(u'-');
        // One telephone serves both the ten positions here and the twelve of record 11, so the two
        // fields can show a different number of leading digits.
        a_.Adiciona(QStringLiteral("10"), {{QStringLiteral("CNPJ"), 14, Z(e_.cnpj, 14)},
                                           {QStringLiteral("Inscrição Estadual"), 14, X(e_.inscricao, 14)},
                                           {QStringLiteral("Razão Social"), 35, X(e_.razaoSocial, 35)},
                                           {QStringLiteral("Município"), 30, X(e_.cidade, 30)},
                                           {QStringLiteral("UF"), 2, X(e_.estado, 2)},
                                           {QStringLiteral("Fax"), 10, Telefone(fone, 10)},
                                           {QStringLiteral("Data inicial"), 8, Data(inicio_)},
                                           {QStringLiteral("Data final"), 8, Data(fim_)},
                                           {QStringLiteral("Código do convênio"), 1, QString::number(codigo_)},
                                           {QStringLiteral("Natureza das operações"), 1, QStringLiteral("3")},
                                           {QStringLiteral("Finalidade"), 1, QStringLiteral("1")}});
        // The number is brought to five positions first so that one comparison catches a missing
        // number and a plain zero alike; both are written as "S/N", filled up by X.
        const QString numero = Z(e_.numero, 5);
        a_.Adiciona(QStringLiteral("11"),
                    {{QStringLiteral("Logradouro"), 34, X(e_.endereco, 34)},
                     {QStringLiteral("Número"), 5, X(numero == u"00000" ? QStringLiteral("S/N") : numero, 5)},
                     {QStringLiteral("Complemento"), 22, X(e_.complemento, 22)},
                     {QStringLiteral("Bairro"), 15, X(e_.bairro, 15)},
                     {QStringLiteral("CEP"), 8, Z(QString(e_.cep).remove(u'-'), 8)},
                     {QStringLiteral("Contato"), 28, X(QString(), 28)},
                     {QStringLiteral("Telefone"), 12, Telefone(fone, 12)}});
    }

    // One line per entry of Tipo50, in the order in which the register holds them. The document
    // number goes along to Num only to name the culprit in a refusal.
    void Registros50()
    {
        const int total = r_.Tipo50.Tamanho();
        Passo(QStringLiteral("Gravando Registro 50"), total);
        int i = 0;
        for (const auto& [chave, l] : r_.Tipo50.Linhas()) {
            const QString doc = l.numNf, reg = QStringLiteral("50");
            // Series, CFOP and issuer change together between the layouts and must keep the same
            // sum: 3 + 4 + 1 in the new one, 5 + 3 + 0 in the old one, 8 in both.
            const Campo serie = Novo() ? Campo{QStringLiteral("Série"), 3, X(l.serieNf, 3)}
                                       : Campo{QStringLiteral("Série"), 5, X(l.serieNf, 5)};
            const Campo cfop = Novo() ? Campo{QStringLiteral("CFOP"), 4, X(l.cfop, 4)}
                                      : Campo{QStringLiteral("CFOP"), 3, CfopAntigo(l.cfop)};
            // The old layout has no issuer. A field of width 0 with empty text lets both layouts
            // share the one list below without moving the fields that follow.
            const Campo emitente = Novo() ? Campo{QStringLiteral("Emitente"), 1, X(l.emitente, 1)}
                                          : Campo{QStringLiteral("Emitente"), 0, QString()};
            a_.Adiciona(
                reg,
                {{QStringLiteral("CNPJ"), 14, X(l.cgc, 14)},
                 {QStringLiteral("Inscrição Estadual"), 14, X(l.inscricao, 14)},
                 {QStringLiteral("Data"), 8, X(l.dataEmissao, 8)},
                 {QStringLiteral("UF"), 2, X(l.uf, 2)},
                 {QStringLiteral("Modelo"), 2, X(l.modeloNf, 2)},
                 serie,
                 {QStringLiteral("Número"), 6, X(l.numNf, 6)},
                 cfop,
                 emitente,
                 {QStringLiteral("Valor total"), 13, Num(l.vlrTotal, 13, reg, doc, QStringLiteral("Vlrtotal"))},
                 {QStringLiteral("Base de cálculo"), 13, Num(l.baseCalc, 13, reg, doc, QStringLiteral("BaseCalc"))},
                 {QStringLiteral("ICMS"), 13, Num(l.vlrIcms, 13, reg, doc, QStringLiteral("VlrICMS"))},
                 {QStringLiteral("Isenta"), 13, Num(l.isenta, 13, reg, doc, QStringLiteral("Isenta"))},
                 {QStringLiteral("Outras"), 13, Num(l.outras, 13, reg, doc, QStringLiteral("Outras"))},
                 {QStringLiteral("Alíquota"), 4, X(l.aliqIcms, 4)},
                 {QStringLiteral("Situação"), 1, X(l.situacao, 1)}});
            Avanca(p_, ++i, total);
        }
        Fim();
    }

    // Same pattern as record 50, but without a model, issuer or rate, and with the IPI value in
    // place of the ICMS columns.
    void Registros51()
    {
        const int total = r_.Tipo51.Tamanho();
        Passo(QStringLiteral("Gravando Registro 51"), total);
        int i = 0;
        for (const auto& [chave, l] : r_.Tipo51.Linhas()) {
            const QString doc = l.numNf, reg = QStringLiteral("51");
            // Here series and CFOP balance each other alone: 3 + 4 in the new layout and 4 + 3 in
            // the old one, 7 in both.
            const Campo serie = Novo() ? Campo{QStringLiteral("Série"), 3, X(l.serieNf, 3)}
                                       : Campo{QStringLiteral("Série"), 4, X(l.serieNf, 4)};
            const Campo cfop = Novo() ? Campo{QStringLiteral("CFOP"), 4, X(l.cfop, 4)}
                                      : Campo{QStringLiteral("CFOP"), 3, CfopAntigo(l.cfop)};
            a_.Adiciona(reg,
                        {{QStringLiteral("CNPJ"), 14, X(l.cgc, 14)},
                         {QStringLiteral("Inscrição Estadual"), 14, X(l.inscricao, 14)},
                         {QStringLiteral("Data"), 8, X(l.dataEmissao, 8)},
                         {QStringLiteral("UF"), 2, X(l.uf, 2)},
                         serie,
                         {QStringLiteral("Número"), 6, X(l.numNf, 6)},
                         cfop,
                         {QStringLiteral("Valor total"), 13, Num(l.vlrTotal, 13, reg, doc, QStringLiteral("Vlrtotal"))},
                         {QStringLiteral("IPI"), 13, Num(l.valorIpi, 13, reg, doc, QStringLiteral("ValorIPI"))},
                         {QStringLiteral("Isenta"), 13, Num(l.isenta, 13, reg, doc, QStringLiteral("Isenta"))},
                         {QStringLiteral("Outras"), 13, Num(l.outras, 13, reg, doc, QStringLiteral("Outras"))},
                         {QStringLiteral("Brancos"), 20, X(QString(), 20)},
                         {QStringLiteral("Situação"), 1, X(l.situacao, 1)}});
            Avanca(p_, ++i, total);
        }
        Fim();
    }

    void Registros53()
    {
        const int total = r_.Tipo53.Tamanho();
        Passo(QStringLiteral("Gravando Registro 53"), total);
        int i = 0;
        for (const auto& [chave, l] : r_.Tipo53.Linhas()) {
            const QString doc = l.numNf, reg = QStringLiteral("53");
            // The old layout takes the 3-character CFOP and keeps the rest as it is: its
            // blanks grow by one so the line keeps the length every record has.
            const Campo cfop = Novo() ? Campo{QStringLiteral("CFOP"), 4, X(l.cfop, 4)}
                                      : Campo{QStringLiteral("CFOP"), 3, CfopAntigo(l.cfop)};
            // CFOP and blanks add up to 33 either way: 4 + 29 or 3 + 30.
            const int brancos = Novo() ? 29 : 30;
            a_.Adiciona(reg,
                        {{QStringLiteral("CNPJ"), 14, X(l.cgc, 14)},
                         {QStringLiteral("Inscrição Estadual"), 14, X(l.inscricao, 14)},
                         {QStringLiteral("Data"), 8, X(l.dataEmissao, 8)},
                         {QStringLiteral("UF"), 2, X(l.uf, 2)},
                         {QStringLiteral("Modelo"), 2, X(l.modeloNf, 2)},
                         {QStringLiteral("Série"), 3, X(l.serieNf, 3)},
                         {QStringLiteral("Número"), 6, X(l.numNf, 6)},
                         cfop,
                         {QStringLiteral("Emitente"), 1, X(l.emitente, 1)},
                         {QStringLiteral("Base ST"), 13, Num(l.baseCalc, 13, reg, doc, QStringLiteral("BaseCalc"))},
                         {QStringLiteral("ICMS retido"), 13, Num(l.vlrIcms, 13, reg, doc, QStringLiteral("VlrICMS"))},
                         {QStringLiteral("Despesas"), 13, Num(l.despesas, 13, reg, doc, QStringLiteral("Despesas"))},
                         {QStringLiteral("Situação"), 1, X(l.situacao, 1)},
                         {QStringLiteral("Antecipação"), 1, X(l.codAntecipacao, 1)},
                         {QStringLiteral("Brancos"), brancos, X(QString(), brancos)}});
            Avanca(p_, ++i, total);
        }
        Fim();
    }

    // Writes the items of the notes. Product lines and expense lines share one register and one
    // layout; the item number alone tells them apart.
    void Registros54()
    {
        const int total = r_.Tipo54.Tamanho();
        Passo(QStringLiteral("Gravando Registro 54"), total);
        int i = 0;
        for (const auto& [chave, l] : r_.Tipo54.Linhas()) {
            const QString doc = l.numNf, reg = QStringLiteral("54");
            // Items 991 and up carry freight, insurance and expenses: their value is an expense.
            const bool despesa = l.item.trimmed().toInt() > 990;
            // An expense line has its amount moved, not copied: item 991 with a value of 25.00
            // goes out with quantity 0, product value 0 and 25.00 under discount/expense, and its
            // own discount is not used. Item 990, or an item that is not a number and so reads as
            // 0, is still a product.
            const double quantidade = despesa ? 0 : l.quantidade;
            const double produto = despesa ? 0 : l.valorTotal;
            const double desconto = despesa ? l.valorTotal : l.desconto;
            const Campo serie = Novo() ? Campo{QStringLiteral("Série"), 3, X(l.serieNf, 3)}
                                       : Campo{QStringLiteral("Série"), 5, X(l.serieNf, 5)};
            const Campo cfop = Novo() ? Campo{QStringLiteral("CFOP"), 4, X(l.cfop, 4)}
                                      : Campo{QStringLiteral("CFOP"), 3, CfopAntigo(l.cfop)};
            // The CST exists only in the new layout; in the old one it takes width 0, as the
            // issuer does in record 50.
            const Campo cst =
                Novo() ? Campo{QStringLiteral("CST"), 3, X(l.cst, 3)} : Campo{QStringLiteral("CST"), 0, QString()};
            // The quantity absorbs what the other fields leave: series, CFOP, CST and quantity are
            // 3 + 4 + 3 + 11 or 5 + 3 + 0 + 13, 21 in both. The new layout therefore refuses a
            // quantity from 100000000 up, which the old one still takes.
            const int largQtd = Novo() ? 11 : 13;
            a_.Adiciona(
                reg,
                {{QStringLiteral("CNPJ"), 14, X(l.cgc, 14)},
                 {QStringLiteral("Modelo"), 2, X(l.modeloNf, 2)},
                 serie,
                 {QStringLiteral("Número"), 6, X(l.numNf, 6)},
                 cfop,
                 cst,
                 {QStringLiteral("Item"), 3, X(l.item, 3)},
                 {QStringLiteral("Produto"), 14, X(l.codProd, 14)},
                 {QStringLiteral("Quantidade"), largQtd,
                  Num(quantidade, largQtd, reg, doc, QStringLiteral("Quantidade"), 3)},
                 {QStringLiteral("Valor do produto"), 12, Num(produto, 12, reg, doc, QStringLiteral("ValorTotal"))},
                 {QStringLiteral("Desconto/despesa"), 12, Num(desconto, 12, reg, doc, QStringLiteral("Desconto"))},
                 {QStringLiteral("Base de cálculo"), 12, Num(l.baseCalc, 12, reg, doc, QStringLiteral("BaseCalc"))},
                 {QStringLiteral("Base ST"), 12, Num(l.baseSubst, 12, reg, doc, QStringLiteral("BaseSubst"))},
                 {QStringLiteral("IPI"), 12, Num(l.valorIpi, 12, reg, doc, QStringLiteral("ValorIPI"))},
                 {QStringLiteral("Alíquota"), 4, X(l.aliqIcms, 4)}});
            Avanca(p_, ++i, total);
        }
        Fim();
    }

    // Each 60M with its own 60A, 60D and 60I lines; the day's gross sale is the sum of its
    // 60A amounts and, without the reduction's own figure, the grand total runs on per
    // printer from the last one a reduction gave: one serial's sales never go into another's
    // total.
    void Grupo60()
    {
        const int total = r_.Tipo60M.Tamanho();
        Passo(QStringLiteral("Gravando Registro 60"), total);
        // Last grand total known for each serial number. A serial seen for the first time starts
        // at 0, the value std::map gives a new double.
        std::map<QString, double> totalPorSerie;
        int i = 0;
        // Not const, because the computed totals are stored back in the line. The running total
        // makes sense only if the days of one serial come in date order here.
        for (auto& [chave, m] : r_.Tipo60M.Linhas()) {
            // Date and serial number tie the details to their day. A 60A, 60D or 60I line whose
            // pair has no 60M is neither written nor counted.
            const QStringList dia{m.dataEmissao, m.numSerie};
            double soma = 0;
            // Each amount is rounded before it is added, so the gross sale agrees with the amounts
            // as printed: two of 10.004 give 20.00, where rounding only the sum 20.008 would give
            // 20.01.
            r_.Tipo60A.ParaCada(dia, [&](const Linha60A& a) { soma += ArredondaDecimais(2, a.valorTotal); });
            double& acumulado = totalPorSerie[m.numSerie];
            acumulado += soma;
            // The printer's own figure wins and restarts the count. If a reduction gave 1000.00
            // and the next day has sales of 50.00 but no figure, that day gets 1050.00; if that
            // next day does have a figure, the 50.00 added above is overwritten by it.
            if (!m.ecfGeral)
                m.totalizadorGeral = acumulado;
            else
                acumulado = m.totalizadorGeral;
            // Replaces whatever gross sale the register held, also for the caller, who still owns
            // the line afterwards.
            m.vendaBruta = soma;
            // No single document stands behind these lines, so a refusal names the day and the
            // printer instead.
            const QString doc = m.dataEmissao + QLatin1Char(' ') + m.numSerie;
            a_.Adiciona(QStringLiteral("60M"),
                        {{QStringLiteral("Data"), 8, X(m.dataEmissao, 8)},
                         {QStringLiteral("Número de série"), 20, X(m.numSerie, 20)},
                         {QStringLiteral("Ordem"), 3, X(m.maquina, 3)},
                         {QStringLiteral("Modelo"), 2, X(m.modelo, 2)},
                         {QStringLiteral("COO inicial"), 6, X(m.cupomInicial, 6)},
                         {QStringLiteral("COO final"), 6, X(m.cupomFinal, 6)},
                         {QStringLiteral("CRZ"), 6, X(m.reducaoZ, 6)},
                         {QStringLiteral("CRO"), 3, R(m.reinicioOperacao, 3)},
                         {QStringLiteral("Venda bruta"), 16,
                          Num(m.vendaBruta, 16, QStringLiteral("60M"), doc, QStringLiteral("VendaBruta"))},
                         {QStringLiteral("Totalizador geral"), 16,
                          Num(m.totalizadorGeral, 16, QStringLiteral("60M"), doc, QStringLiteral("TotalizadorGeral"))},
                         {QStringLiteral("Brancos"), 37, X(QString(), 37)}});
            // Every line whose type starts with 60 adds one, here, in the three detail methods and
            // for 60R, because record 90 reports them under the single type 60.
            ++conta60_;
            // The 60A lines are walked a second time: their sum had to be known before the 60M
            // line, yet they must follow it in the file.
            r_.Tipo60A.ParaCada(dia, [&](const Linha60A& a) { Linha60A_(a, doc); });
            r_.Tipo60D.ParaCada(dia, [&](const Linha60D& d) { Linha60D_(d, doc); });
            r_.Tipo60I.ParaCada(dia, [&](const Linha60I& l) { Linha60I_(l, doc); });
            Avanca(p_, ++i, total);
        }
        // The 60R lines are per month and product, not per day and printer, so they come once
        // after all the days. The progress total counts 60M lines only, and these do not move it.
        for (const auto& [chave, l] : r_.Tipo60R.Linhas()) {
            const QString reg = QStringLiteral("60R"), doc = l.codProd;
            a_.Adiciona(
                reg,
                {{QStringLiteral("Mês e ano"), 6, X(l.dtEmissao, 6)},
                 {QStringLiteral("Produto"), 14, X(l.codProd, 14)},
                 {QStringLiteral("Quantidade"), 13, Num(l.quantidade, 13, reg, doc, QStringLiteral("Quantidade"), 3)},
                 {QStringLiteral("Valor"), 16, Num(l.valorProd, 16, reg, doc, QStringLiteral("ValorProd"))},
                 {QStringLiteral("Base de cálculo"), 16, Num(l.baseIcms, 16, reg, doc, QStringLiteral("BaseICMS"))},
                 {QStringLiteral("Alíquota"), 4, X(l.aliqIcms, 4)},
                 {QStringLiteral("Brancos"), 54, X(QString(), 54)}});
            ++conta60_;
        }
        Fim();
    }

    // Writes one tax-situation total of the day. Its values were already summed in Grupo60, so a
    // negative amount can have lowered the gross sale before Num refuses it here or in the 60M
    // line.
    void Linha60A_(const Linha60A& a, const QString& doc)
    {
        a_.Adiciona(QStringLiteral("60A"),
                    {{QStringLiteral("Data"), 8, X(a.dataEmissao, 8)},
                     {QStringLiteral("Número de série"), 20, X(a.numSerie, 20)},
                     {QStringLiteral("Situação tributária"), 4, X(a.aliqIcms, 4)},
                     {QStringLiteral("Valor"), 12,
                      Num(a.valorTotal, 12, QStringLiteral("60A"), doc, QStringLiteral("ValorTotal"))},
                     {QStringLiteral("Brancos"), 79, X(QString(), 79)}});
        ++conta60_;
    }

    // Writes one product of the day for one printer; doc is the day and serial from Grupo60, used
    // only in refusals.
    void Linha60D_(const Linha60D& d, const QString& doc)
    {
        const QString reg = QStringLiteral("60D");
        a_.Adiciona(
            reg, {{QStringLiteral("Data"), 8, X(d.dataEmissao, 8)},
                  {QStringLiteral("Número de série"), 20, X(d.numSerie, 20)},
                  {QStringLiteral("Produto"), 14, X(d.codProd, 14)},
                  {QStringLiteral("Quantidade"), 13, Num(d.quantidade, 13, reg, doc, QStringLiteral("Quantidade"), 3)},
                  {QStringLiteral("Valor"), 16, Num(d.valorTotal, 16, reg, doc, QStringLiteral("ValorTotal"))},
                  {QStringLiteral("Base de cálculo"), 16, Num(d.baseCalc, 16, reg, doc, QStringLiteral("BaseCalc"))},
                  {QStringLiteral("Situação tributária"), 4, X(d.aliqIcms, 4)},
                  {QStringLiteral("ICMS"), 13, Num(d.valorIcms, 13, reg, doc, QStringLiteral("ValorICMS"))},
                  {QStringLiteral("Brancos"), 19, X(QString(), 19)}});
        ++conta60_;
    }

    void Linha60I_(const Linha60I& l, const QString& doc)
    {
        const QString reg = QStringLiteral("60I");
        // One day has many coupons, so the coupon number is added to the day and serial to make a
        // refusal traceable.
        const QString docItem = doc + QStringLiteral(" cupom ") + l.cupom;
        // Model, COO and item go in as they are, without X or R: whoever fills Tipo60I has to
        // deliver them already 2, 6 and 3 characters long. The amounts are narrower than in 60D,
        // 13 and 12 positions against 16, so the largest value accepted is smaller.
        a_.Adiciona(
            reg,
            {{QStringLiteral("Data"), 8, X(l.dataEmissao, 8)},
             {QStringLiteral("Número de série"), 20, X(l.numSerie, 20)},
             {QStringLiteral("Modelo"), 2, l.modelo},
             {QStringLiteral("COO"), 6, l.cupom},
             {QStringLiteral("Item"), 3, l.item},
             {QStringLiteral("Produto"), 14, X(l.codProd, 14)},
             {QStringLiteral("Quantidade"), 13, Num(l.quantidade, 13, reg, docItem, QStringLiteral("Quantidade"), 3)},
             {QStringLiteral("Valor"), 13, Num(l.valorTotal, 13, reg, docItem, QStringLiteral("ValorTotal"))},
             {QStringLiteral("Base de cálculo"), 12, Num(l.baseCalc, 12, reg, docItem, QStringLiteral("BaseCalc"))},
             {QStringLiteral("Situação tributária"), 4, X(l.aliqIcms, 4)},
             {QStringLiteral("ICMS"), 12, Num(l.valorIcms, 12, reg, docItem, QStringLiteral("ValorICMS"))},
             {QStringLiteral("Brancos"), 16, X(QString(), 16)}});
        ++conta60_;
    }

    // These lines cover a range of note numbers on a day, hence a first and a last number, and
    // date plus series as the name used in refusals.
    void Registros61()
    {
        const int total = r_.Tipo61.Tamanho();
        Passo(QStringLiteral("Gravando Registro 61"), total);
        int i = 0;
        for (const auto& [chave, l] : r_.Tipo61.Linhas()) {
            const QString reg = QStringLiteral("61"), doc = l.dataEmissao + QLatin1Char(' ') + l.serieNf;
            // The 28 blanks fill the places where record 50 has CNPJ and state registration, 14 +
            // 14, so the date begins at the same position in both. The ICMS has 12 positions here,
            // not 13.
            a_.Adiciona(
                reg,
                {{QStringLiteral("Brancos"), 28, X(QString(), 28)},
                 {QStringLiteral("Data"), 8, X(l.dataEmissao, 8)},
                 {QStringLiteral("Modelo"), 2, X(l.modeloNf, 2)},
                 {QStringLiteral("Série"), 3, X(l.serieNf, 3)},
                 {QStringLiteral("Subsérie"), 2, X(l.subSerie, 2)},
                 {QStringLiteral("Número inicial"), 6, X(l.nfInic, 6)},
                 {QStringLiteral("Número final"), 6, X(l.nfFim, 6)},
                 {QStringLiteral("Valor total"), 13, Num(l.vlrTotal, 13, reg, doc, QStringLiteral("Vlrtotal"))},
                 {QStringLiteral("Base de cálculo"), 13, Num(l.baseCalc, 13, reg, doc, QStringLiteral("BaseCalc"))},
                 {QStringLiteral("ICMS"), 12, Num(l.vlrIcms, 12, reg, doc, QStringLiteral("VlrICMS"))},
                 {QStringLiteral("Isenta"), 13, Num(l.isenta, 13, reg, doc, QStringLiteral("Isenta"))},
                 {QStringLiteral("Outras"), 13, Num(l.outras, 13, reg, doc, QStringLiteral("Outras"))},
                 {QStringLiteral("Alíquota"), 4, X(l.aliqIcms, 4)},
                 {QStringLiteral("Branco"), 1, X(QString(), 1)}});
            Avanca(p_, ++i, total);
        }
        Fim();
    }

    // Monthly totals per product, with the same widths as 60R. They are kept in a register of
    // their own, follow all the 61 lines, and are counted together with them in record 90.
    void Registros61R()
    {
        const int total = r_.Tipo61R.Tamanho();
        Passo(QStringLiteral("Gravando Registro 61R"), total);
        int i = 0;
        for (const auto& [chave, l] : r_.Tipo61R.Linhas()) {
            const QString reg = QStringLiteral("61R"), doc = l.mesAno + QLatin1Char(' ') + l.codProd;
            a_.Adiciona(
                reg,
                {{QStringLiteral("Mês e ano"), 6, X(l.mesAno, 6)},
                 {QStringLiteral("Produto"), 14, X(l.codProd, 14)},
                 {QStringLiteral("Quantidade"), 13, Num(l.quantidade, 13, reg, doc, QStringLiteral("Quantidade"), 3)},
                 {QStringLiteral("Valor bruto"), 16, Num(l.valorBruto, 16, reg, doc, QStringLiteral("ValorBruto"))},
                 {QStringLiteral("Base de cálculo"), 16, Num(l.baseIcms, 16, reg, doc, QStringLiteral("BaseICMS"))},
                 {QStringLiteral("Alíquota"), 4, X(l.aliquotaIcms, 4)},
                 {QStringLiteral("Brancos"), 54, X(QString(), 54)}});
            Avanca(p_, ++i, total);
        }
        Fim();
    }

    // The product table. Its figures arrive as text and do not pass through Num, so an oversized
    // one does not stop the run.
    void Registros75()
    {
        const int total = r_.Tipo75.Tamanho();
        Passo(QStringLiteral("Gravando Registro 75"), total);
        int i = 0;
        for (const auto& [chave, l] : r_.Tipo75.Linhas()) {
            // Three fields change with code 3 and keep their sum of 19: 1 + 5 + 13 against 3 + 4 +
            // 12. With code 3 the product's CST is not written, a fixed "0" stands there, and the
            // other two are filled by X instead of being aligned to the right by R.
            const bool codigo3 = codigo_ == 3;
            const Campo cst = codigo3 ? Campo{QStringLiteral("Zero"), 1, QStringLiteral("0")}
                                      : Campo{QStringLiteral("CST"), 3, X(l.cst, 3)};
            const Campo reducao = codigo3 ? Campo{QStringLiteral("Redução de base"), 5, X(l.reducaoBase, 5)}
                                          : Campo{QStringLiteral("Redução de base"), 4, R(l.reducaoBase, 4)};
            const Campo baseSt = codigo3 ? Campo{QStringLiteral("Base ST"), 13, X(l.baseSubst, 13)}
                                         : Campo{QStringLiteral("Base ST"), 12, R(l.baseSubst, 12)};
            a_.Adiciona(QStringLiteral("75"), {{QStringLiteral("Data inicial"), 8, X(l.dtInic, 8)},
                                               {QStringLiteral("Data final"), 8, X(l.dtFim, 8)},
                                               {QStringLiteral("Produto"), 14, X(l.codProd, 14)},
                                               {QStringLiteral("NCM"), 8, X(l.codNcm, 8)},
                                               {QStringLiteral("Descrição"), 53, X(l.descricao, 53)},
                                               {QStringLiteral("Unidade"), 6, X(l.unidade, 6)},
                                               cst,
                                               {QStringLiteral("Alíquota IPI"), 4, X(l.aliqIpi, 4)},
                                               {QStringLiteral("Alíquota ICMS"), 4, X(l.aliqIcms, 4)},
                                               reducao,
                                               baseSt});
            Avanca(p_, ++i, total);
        }
        Fim();
    }

    // Closes the file with two lines: the first has the count of each type, the second type 88 and
    // the grand total under 99. Both state "2", the number of 90 lines, so a third line would mean
    // changing tipo90 and the constant in the total.
    void Registros90()
    {
        // 61 counts its 61R lines too; 70, 74 and 88 are never produced.
        const std::pair<const char*, int> contagens[] = {{"50", r_.Tipo50.Tamanho()},
                                                         {"51", r_.Tipo51.Tamanho()},
                                                         {"53", r_.Tipo53.Tamanho()},
                                                         {"54", r_.Tipo54.Tamanho()},
                                                         {"60", conta60_},
                                                         {"61", r_.Tipo61.Tamanho() + r_.Tipo61R.Tamanho()},
                                                         {"70", 0},
                                                         {"74", 0},
                                                         {"75", r_.Tipo75.Tamanho()}};
        QString totais;
        int soma = 0;
        // Each pair takes 2 + 8 positions, so the nine types fill 90 of the 95 and X fills the
        // rest. A tenth would no longer fit and would have to go to the second line.
        for (const auto& [tipo, n] : contagens) {
            totais += QString::fromLatin1(tipo) + N(n, 8);
            soma += n;
        }
        const Campo cnpj{QStringLiteral("CNPJ"), 14, Z(e_.cnpj, 14)};
        const Campo inscricao{QStringLiteral("Inscrição Estadual"), 14, X(e_.inscricao, 14)};
        const Campo tipo90{QStringLiteral("Número de registros 90"), 1, QStringLiteral("2")};
        a_.Adiciona(QStringLiteral("90"), {cnpj, inscricao, {QStringLiteral("Totais"), 95, X(totais, 95)}, tipo90});
        // The 4 stands for the lines that are in no count above: records 10 and 11 and the two 90
        // lines. With two 50 lines and nothing else, soma is 2 and the total is 6.
        const QString totais2 = QStringLiteral("88") + N(0, 8) + QStringLiteral("99") + N(soma + 4, 8);
        a_.Adiciona(QStringLiteral("90"), {cnpj, inscricao, {QStringLiteral("Totais"), 95, X(totais2, 95)}, tipo90});
    }

    TArquivoFiscal& a_;
    // Not const: Grupo60 stores gross sales and grand totals in it.
    TRegistrosConvenio& r_;
    const EmpresaConvenio& e_;
    QDate inicio_, fim_;
    TProgressoConvenio& p_;
    int codigo_;
    // Lines of type 60 written so far, subtypes included; complete only when Grupo60 has returned.
    int conta60_ = 0;
};

} // namespace

// The writer is a temporary, so each call starts with its counts at zero. An ErroArquivoFiscal
// from a refused value passes through to the caller, and by then registros may already hold some
// of the computed type 60 totals.
void EscreveConvenio(TArquivoFiscal& arquivo, TRegistrosConvenio& registros, const EmpresaConvenio& empresa,
                     const QDate& inicio, const QDate& fim, TProgressoConvenio& progresso)
{
    Escritor(arquivo, registros, empresa, inicio, fim, progresso).Escreve();
}

} // namespace fiscal
