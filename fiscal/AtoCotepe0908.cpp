/*
 * Builds the pipe-delimited lines of a period for one company and one printer, and writes such
 * lines to a signed file. Gera keeps the period, clears the shared line list and record counts,
 * then runs blocks 0, C, H and 9 in that order. Rows come from the database through Leitor, and
 * each line goes in through Linha, which also counts it by record. The closing records are
 * computed from those lines and counts, so block 9 has to run last. GravaAtoCotepe is separate and
 * takes finished lines.
 */
#include "fiscal/AtoCotepe0908.h"

#include "core/config/FuncoesNumeros.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "fiscal/ArquivoFiscal.h"

#include <QtCore/QDateTime>
#include <memory>
#include <stdexcept>

namespace fiscal {

namespace {

// Amounts, quantities and rates: fixed decimals with the decimal comma, whatever type or
// locale the database answered in; a null column stays an empty field.
enum class Casas { Inteiro = 0, Valor = 2, Aliquota = 2, Quantidade = 3 };

// Owns one query's cursor and formats its columns. It runs forward once; the loops test Eof before
// the first Next, so a fresh cursor must already stand on its first row.
class Leitor {
public:
    Leitor(std::unique_ptr<TCursorLinhas> c, const char* operacao) : c_(std::move(c))
    {
        if (!c_)
            throw std::runtime_error(std::string("O banco de dados não fornece ") + operacao + ".");
    }
    bool Eof() const { return c_->Eof(); }
    void Next() { c_->Next(); }
    // For text and codes. A column that arrives as a double goes through TextoGeralBr, so the text
    // does not depend on QVariant's own number format; the rest is trimmed.
    QString T(const char* campo) const
    {
        const QVariant v = c_->FieldByName(QString::fromLatin1(campo));
        if (v.typeId() == QMetaType::Double)
            return TextoGeralBr(v.toDouble());
        return v.toString().trimmed();
    }
    // A null column gives an empty field, which is not the same as a zero. With Casas::Valor 12.5
    // becomes 12,50, and with Casas::Quantidade 12,500. A text that is no number raises, naming
    // the column.
    QString N(const char* campo, Casas casas) const
    {
        const QVariant v = c_->FieldByName(QString::fromLatin1(campo));
        if (v.isNull())
            return {};
        bool ok = true;
        double d = v.toDouble(&ok);
        if (!ok && v.typeId() == QMetaType::QString)
            ok = TentaLeNumeroBr(v.toString().trimmed(), d);
        if (!ok)
            throw std::runtime_error(QStringLiteral("O campo %1 vale \"%2\", que não é um número.")
                                         .arg(QString::fromLatin1(campo), v.toString())
                                         .toStdString());
        return FormataNumeroBr(d, int(casas));
    }
    // Amounts with two decimals, one field each.
    QStringList Valores(std::initializer_list<const char*> campos) const
    {
        QStringList v;
        for (const char* c : campos)
            v << N(c, Casas::Valor);
        return v;
    }
    QString D(const char* campo) const
    {
        const QVariant v = c_->FieldByName(QString::fromLatin1(campo));
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString();
    }

private:
    std::unique_ptr<TCursorLinhas> c_;
};

QString Digitos(QString texto, const char* tirar)
{
    for (const char* c = tirar; *c; ++c)
        texto.remove(QLatin1Char(*c));
    return texto;
}

QString Ddmmyyyy(const QDate& d)
{
    return d.toString(QStringLiteral("ddMMyyyy"));
}

} // namespace

TAtoCotepe0908::TAtoCotepe0908(TDmPdvFisc& dm, const TEmpresa& empresa, std::function<void(int)> passo)
    : dm_(dm), empresa_(empresa), passo_(std::move(passo))
{
}

void TAtoCotepe0908::AtualizaRegistro(const QString& registro, int quantidade)
{
    contagem_.append({registro, quantidade});
}

// Makes |0001|0| from the record 0001 and the single field 0; an empty field leaves two bars side
// by side. A record seen for the first time gets a new count of 1, so contagem_ keeps the order of
// first appearance, which block 9 repeats. AtualizaRegistro does not look for duplicates; the
// search here prevents them.
void TAtoCotepe0908::Linha(const QString& registro, const QStringList& campos)
{
    linhas_ << QLatin1Char('|') + registro + QLatin1Char('|') + campos.join(QLatin1Char('|')) + QLatin1Char('|');
    for (ContagemRegistro& c : contagem_)
        if (c.Registro == registro) {
            ++c.Quantidade;
            return;
        }
    AtualizaRegistro(registro, 1);
}

// Reports progress when a callback was given. No call stands inside a loop, so a full run reports
// 1 to 18 whatever the period: 7 steps in block 0, 5 in C, 2 in H and 4 in 9.
void TAtoCotepe0908::Passo()
{
    if (passo_)
        passo_(++passos_);
}

// Position 0 of a line is the opening bar and position 1 the first character of the record, which
// names the block. Linha guarantees both, so lines must not enter linhas_ another way.
int TAtoCotepe0908::LinhasDoBloco(QChar bloco) const
{
    int n = 0;
    for (const QString& l : linhas_)
        n += l.at(1) == bloco;
    return n;
}

// Each call starts from empty lists, so the object can be used again for another period. The
// queries get the period as dd/MM/yyyy text.
QStringList TAtoCotepe0908::Gera(const PeriodoAtoCotepe& periodo)
{
    p_ = periodo;
    ini_ = p_.inicio.toString(QStringLiteral("dd/MM/yyyy"));
    fim_ = p_.fim.toString(QStringLiteral("dd/MM/yyyy"));
    linhas_.clear();
    contagem_.clear();
    passos_ = 0;
    Bloco0();
    BlocoC();
    BlocoH();
    Bloco9();
    return linhas_;
}

void TAtoCotepe0908::Bloco0()
{
    const TEmpresa& e = empresa_;
    const QString cgc = e.GetCGC().trimmed();
    // Exactly 11 characters count as a CPF, so the number is expected without punctuation. Both
    // numbers have a place in 0000: the one that does not apply is filled with zeros, 14 for the
    // CNPJ or 11 for the CPF, and a short CNPJ is padded on the left.
    const bool cpf = cgc.size() == 11;
    Linha(QStringLiteral("0000"),
          {QStringLiteral("003"), QStringLiteral("0"), Ddmmyyyy(p_.inicio), Ddmmyyyy(p_.fim), e.GetRazaoSocial(),
           cpf ? QString(14, QLatin1Char('0')) : cgc.rightJustified(14, QLatin1Char('0')),
           cpf ? cgc : QString(11, QLatin1Char('0')), e.GetEstado(), e.GetInscEst(),
           e.GetCodMunicipio().trimmed().rightJustified(7, QLatin1Char('0')), e.Getinscmunicipal(),
           QStringLiteral("000000000"), QStringLiteral("A"), QStringLiteral("1")});
    Passo();
    Linha(QStringLiteral("0001"), {QStringLiteral("0")});
    Passo();
    Linha(QStringLiteral("0005"), {e.GetNomeEmpresa(),
                                   Digitos(e.GetCep(), "-"),
                                   e.GetEndereco(),
                                   e.GetNumero(),
                                   {},
                                   e.GetBairro(),
                                   Digitos(e.GetFone(), "-()"),
                                   {},
                                   e.GetEmail()});
    Passo();
    Linha(QStringLiteral("0100"), {{}, {}, e.GetCrcContador(), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    Passo();
    // The reader lives only as long as its loop, so this cursor is released before the products
    // are queried.
    for (Leitor u(dm_.BuscaUnidades(e.GetCodEmpresa(), ini_, fim_), "as unidades"); !u.Eof(); u.Next())
        Linha(QStringLiteral("0190"), {u.T("unidade"), u.T("descricao")});
    Passo();
    for (Leitor p(dm_.BuscaProdutosVendidos(e.GetCodEmpresa(), ini_, fim_), "os produtos vendidos"); !p.Eof(); p.Next())
        Linha(QStringLiteral("0200"), {p.T("CodProd"),
                                       p.T("Descricao"),
                                       p.T("referencia"),
                                       {},
                                       p.T("UnidadeSaida"),
                                       p.T("Tipo_Item"),
                                       p.T("CodigoNCM"),
                                       {},
                                       p.T("CodGeneroItem"),
                                       {},
                                       p.N("AliqIcmsReg00", Casas::Aliquota)});
    Passo();
    // The argument is worked out before Linha adds the line, hence the + 1 for 0990 itself. One
    // unit and two products give 4 + 1 + 2 = 7 lines, and 0990 says 8. C990 and H990 work the same
    // way.
    Linha(QStringLiteral("0990"), {QString::number(LinhasDoBloco(QLatin1Char('0')) + 1)});
    Passo();
}

// The invoices are found by number and date: the interface carries no series.
void TAtoCotepe0908::NotasSaida()
{
    const QString empresa = empresa_.GetCodEmpresa();
    for (Leitor n(dm_.BuscaNotasSaidaPeriodo(empresa, ini_, fim_), "as notas de saída"); !n.Eof(); n.Next()) {
        Linha(QStringLiteral("C350"),
              QStringList{n.T("Serie"), n.T("SubSerie"), n.T("NumNF"), n.D("DT_Emissao"), n.T("CPFCNPJ")}
                  + n.Valores({"Vl_Merc", "Vl_doc", "Vl_desc", "Vl_Pis", "Vl_Cofins"}) + QStringList{QString()});
        // Turns the ddMMyyyy that D returns into the dd/MM/yyyy text passed to the item and total
        // queries.
        const QString data =
            QDate::fromString(n.D("DT_Emissao"), QStringLiteral("ddMMyyyy")).toString(QStringLiteral("dd/MM/yyyy"));
        const QString numero = n.T("NumNF");
        for (Leitor i(dm_.BuscaItensNotaSaida(empresa, data, numero), "os itens da nota"); !i.Eof(); i.Next())
            Linha(QStringLiteral("C370"), {{},
                                           i.T("COD_ITEM"),
                                           i.N("QTD", Casas::Quantidade),
                                           i.T("UNID"),
                                           i.N("VL_ITEM", Casas::Valor),
                                           i.N("VL_DESC", Casas::Valor)});
        for (Leitor t(dm_.BuscaTotaisNotaSaida(empresa, data, numero), "os totais da nota"); !t.Eof(); t.Next())
            Linha(QStringLiteral("C390"), QStringList{t.T("CST_ICMS"), t.T("CFOP"), t.N("aliqicm", Casas::Aliquota)}
                                              + t.Valores({"VL_OPR", "VL_BC_ICMS", "VL_ICMS", "VL_RED_BC"})
                                              + QStringList{QString()});
    }
}

void TAtoCotepe0908::BlocoC()
{
    // Block C always holds the printer's register, so it always has data.
    Linha(QStringLiteral("C001"), {QStringLiteral("0")});
    Passo();
    NotasSaida();
    Passo();
    // The register's till number has three digits; the printer's number is kept in four.
    Linha(QStringLiteral("C400"), {QStringLiteral("2D"), p_.modelo, p_.numSerie, p_.numEcf.right(3)});
    Passo();
    for (QDate d = p_.inicio; d <= p_.fim; d = d.addDays(1))
        Dia(d);
    Passo();
    const QString empresa = empresa_.GetCodEmpresa();
    for (Leitor r(dm_.BuscaResumoAliquotas(empresa, ini_, fim_), "o resumo por alíquota"); !r.Eof(); r.Next())
        Linha(QStringLiteral("C495"),
              QStringList{r.N("aliqicmsreg00", Casas::Aliquota), r.T("codprod"), r.N("QTD", Casas::Quantidade),
                          r.N("QTD_CANC", Casas::Quantidade), r.T("unidadesaida")}
                  + r.Valores({"VL_ITEM", "VL_DESC", "VL_CANC", "VL_ACMO", "VL_BC_ICMS", "VL_ICMS", "VL_ISEN", "VL_NT",
                               "VL_ICMS_ST"}));
    Linha(QStringLiteral("C990"), {QString::number(LinhasDoBloco(QLatin1Char('C')) + 1)});
    Passo();
}

// Only the connected printer's day: its Z reduction by serial, its coupons by ECF number.
void TAtoCotepe0908::Dia(const QDate& dia)
{
    const QString empresa = empresa_.GetCodEmpresa();
    const QString ponto = dia.toString(QStringLiteral("dd.MM.yyyy"));
    Leitor z(dm_.BuscaReducoesZPeriodo(empresa, p_.numSerie, ponto), "as reduções Z");
    // A day without a Z reduction adds no line at all: its totalisers and coupons are not even
    // queried.
    if (z.Eof())
        return;
    Linha(QStringLiteral("C405"),
          {z.D("datamovimento"), z.N("CRO", Casas::Inteiro), z.N("CRZ", Casas::Inteiro), z.N("COO", Casas::Inteiro),
           z.N("totalizadorgeral", Casas::Valor), z.N("vendabrutadiaria", Casas::Valor)});
    Linha(QStringLiteral("C410"), {z.N("ValorPis", Casas::Valor), z.N("ValorCofins", Casas::Valor)});
    Totalizadores(ponto);
    Cupons(ponto);
    // The day goes out in two spellings: with dots to the Z, totaliser and coupon queries, with
    // slashes to this one.
    const QString barra = dia.toString(QStringLiteral("dd/MM/yyyy"));
    for (Leitor i(dm_.BuscaCuponsItensPeriodo(empresa, p_.numEcf, barra, barra), "os itens do dia"); !i.Eof(); i.Next())
        Linha(QStringLiteral("C490"), {i.T("codtribut00"),
                                       i.T("CFOP"),
                                       i.N("aliqicmsreg00", Casas::Aliquota),
                                       i.N("VL_OPR", Casas::Valor),
                                       i.N("VL_BC_ICMS", Casas::Valor),
                                       i.N("VL_ICMS", Casas::Valor),
                                       {}});
}

// Each product stands under the totaliser of the Z its items went to; one whose totaliser
// the Z does not list still follows the last one, so no sale is left out.
void TAtoCotepe0908::Totalizadores(const QString& dia)
{
    const QString empresa = empresa_.GetCodEmpresa();
    // Read in full before the totalisers, because the list is searched again for each of them.
    QList<QPair<QString, QStringList>> produtos;
    for (Leitor v(dm_.BuscaVendasProdutoDia(empresa, p_.numEcf, dia), "as vendas do dia"); !v.Eof(); v.Next())
        produtos.append({v.T("COD_TOT"),
                         {v.T("codprod"), v.N("QTD", Casas::Quantidade), v.T("unidadesaida"),
                          v.N("VL_ITEM", Casas::Valor), v.N("VL_PIS", Casas::Valor), v.N("VL_COFINS", Casas::Valor)}});
    // Writes the matching products and takes them out of the list, so each appears once. erase
    // returns the next element, which is why only the other branch advances p.
    const auto produtosDe = [&](const QString& totalizador, bool todos) {
        for (auto p = produtos.begin(); p != produtos.end();) {
            if (todos || p->first == totalizador) {
                Linha(QStringLiteral("C425"), p->second);
                p = produtos.erase(p);
            } else {
                ++p;
            }
        }
    };
    for (Leitor t(dm_.BuscaTotalizadoresDia(empresa, p_.numEcf, dia), "os totalizadores do dia"); !t.Eof(); t.Next()) {
        const QString totalizador = t.T("cod_tot");
        Linha(QStringLiteral("C420"), {totalizador, t.N("vl_tot", Casas::Valor), QStringLiteral("00"), {}});
        produtosDe(totalizador, false);
    }
    // Takes whatever is left. With products under A, A and B and a Z that lists A and C, the lines
    // are C420 A, two C425, C420 C, and then B's C425 here.
    produtosDe({}, true);
}

void TAtoCotepe0908::Cupons(const QString& dia)
{
    const QString empresa = empresa_.GetCodEmpresa();
    for (Leitor c(dm_.BuscaCuponsDia(empresa, p_.numEcf, dia), "os cupons do dia"); !c.Eof(); c.Next()) {
        // A coupon without the mark was never cancelled, as everywhere else in the movement.
        const QString cancelado = c.T("cancelado");
        const QString cupom = c.T("Cupom");
        // An empty mark or N gives 00; any other text gives 02. The coupon's items are written
        // below in both cases.
        Linha(QStringLiteral("C460"),
              {QStringLiteral("2D"),
               cancelado.isEmpty() || cancelado == u"N" ? QStringLiteral("00") : QStringLiteral("02"), cupom,
               c.D("DT_movimento"), c.N("valortotal", Casas::Valor), c.N("pis", Casas::Valor),
               c.N("cofins", Casas::Valor), c.T("cgccpf"), c.T("nome")});
        for (Leitor i(dm_.BuscaItensCupomDia(empresa, p_.numEcf, cupom, dia), "os itens do cupom"); !i.Eof(); i.Next())
            Linha(QStringLiteral("C470"),
                  {i.T("codprod"), i.N("quantidade", Casas::Quantidade), i.N("QTD_CANC", Casas::Quantidade),
                   i.T("unidadesaida"), i.N("VL_ITEM", Casas::Valor), i.T("codtribut00"), i.T("CFOP"),
                   i.N("aliqicmsreg00", Casas::Aliquota), i.N("VL_PIS", Casas::Valor), i.N("VL_COFINS", Casas::Valor)});
    }
}

void TAtoCotepe0908::BlocoH()
{
    const QString empresa = empresa_.GetCodEmpresa();
    // Every H005 lists the whole period's items: read them once.
    QList<QStringList> itens, valores;
    for (Leitor i(dm_.BuscaItensInventario(empresa, ini_, fim_), "os itens do inventário"); !i.Eof(); i.Next())
        itens << QStringList{i.T("CodProd"),
                             i.T("unidadesaida"),
                             i.N("QTD", Casas::Quantidade),
                             i.N("VL_UNIT", Casas::Valor),
                             i.N("VL_ITEM", Casas::Valor),
                             QStringLiteral("0"),
                             {},
                             {},
                             {}};
    for (Leitor v(dm_.BuscaValorInventario(empresa, ini_, fim_), "o valor do inventário"); !v.Eof(); v.Next())
        valores << QStringList{v.D("dt_movimento"), v.N("VL_INV", Casas::Valor)};
    // Decided by the inventory values, not by the items: without a value there is no H005 for the
    // items to stand under, so they are left out too.
    Linha(QStringLiteral("H001"), {valores.isEmpty() ? QStringLiteral("1") : QStringLiteral("0")});
    // Two values and three items give 2 H005 and 6 H010 lines; with H001 that is 9, and H990 says
    // 10.
    for (const QStringList& valor : valores) {
        Linha(QStringLiteral("H005"), valor);
        for (const QStringList& item : itens)
            Linha(QStringLiteral("H010"), item);
    }
    Passo();
    Linha(QStringLiteral("H990"), {QString::number(LinhasDoBloco(QLatin1Char('H')) + 1)});
    Passo();
}

void TAtoCotepe0908::Bloco9()
{
    Linha(QStringLiteral("9001"), {QStringLiteral("1")});
    Passo();
    // A copy, because each Linha below changes contagem_ itself: the first 9900 adds an entry to
    // the list being walked.
    const QList<ContagemRegistro> contados = contagem_;
    for (const ContagemRegistro& c : contados)
        Linha(QStringLiteral("9900"), {c.Registro, QString::number(c.Quantidade)});
    // Counts one 9900 per record kind so far, 9001 included, plus the three written from here on.
    // With 20 kinds that is 23.
    Linha(QStringLiteral("9900"), {QStringLiteral("9900"), QString::number(contados.size() + 3)});
    Linha(QStringLiteral("9900"), {QStringLiteral("9990"), QStringLiteral("1")});
    Linha(QStringLiteral("9900"), {QStringLiteral("9999"), QStringLiteral("1")});
    Passo();
    // Here + 2, as 9999 also belongs to block 9 and is still to come. With 20 kinds: 1 + 23 + 2 =
    // 26.
    Linha(QStringLiteral("9990"), {QString::number(LinhasDoBloco(QLatin1Char('9')) + 2)});
    Passo();
    Linha(QStringLiteral("9999"), {QString::number(linhas_.size() + 1)});
    Passo();
}

void GravaAtoCotepe(const QStringList& linhas, const QString& caminho)
{
    TArquivoFiscal arquivo(caminho, {});
    // Each line goes in whole, with an empty record code and as one field exactly as wide as
    // itself, so the width check passes and no fixed length applies. What Adiciona can still
    // refuse is a character that code page 1252 lacks, and that happens before Grava, with no file
    // written.
    for (const QString& l : linhas)
        arquivo.Adiciona(QString(), {Campo{QStringLiteral("linha"), int(l.size()), l}});
    arquivo.Grava();
}

} // namespace fiscal
