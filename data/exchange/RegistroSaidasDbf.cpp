/*
 * Posts item amounts to the day's lines of RegSaid, in either direction. Enquadra turns the
 * printer's tax code into a fiscal code and a class; the fiscal code helps to build the line's
 * key, while the class decides which columns move. Soma then finds the line, adds the signed cents
 * to what it holds and writes the totals back, creating the line if needed.
 */
#include "data/exchange/RegistroSaidasDbf.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/interfaces/classZuvImp.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/CupomDbf.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

namespace {

// Names the column that receives the value beside VALORCONT; only Base also yields tax.
enum class Classe { Base, Isentas, Outras };

struct Enquadramento {
    QString codFisc;
    Classe classe;
};

// Codes are tested in order, so one configured for two treatments takes the first. An unmatched
// code, or any code when there is no printer, is taxed under 512.
Enquadramento Enquadra(const QString& codigo)
{
    const TZuvImp* i = ImpressoraFiscal();
    if (i && (codigo == i->CodSubstituicao || codigo == i->CodSubstituicaoIss))
        return {QStringLiteral("574"), Classe::Outras};
    if (i && (codigo == i->CodIsencao || codigo == i->CodIsencaoIss))
        return {QStringLiteral("512"), Classe::Outras};
    if (i && (codigo == i->CodNaoIncidencia || codigo == i->CodNaoIncidenciaIss))
        return {QStringLiteral("512"), Classe::Isentas};
    return {QStringLiteral("512"), Classe::Base};
}

// A whole rate is written with at least two digits, 7 as "07" and 18 as "18"; others keep their
// decimals.
QString TextoAliquota(double aliquota)
{
    const qint64 centavos = EmCentavos(aliquota);
    if (centavos % 100 == 0)
        return QStringLiteral("%1").arg(centavos / 100, 2, 10, QLatin1Char('0'));
    return TextoGeralBr(aliquota);
}

} // namespace

bool TRegistroSaidasDbf::Existe() const
{
    return dm_.Tabela(QStringLiteral("RegSaid")) != nullptr;
}

void TRegistroSaidasDbf::Soma(const TItemLivroSaidas& item, int sinal)
{
    TTabelaAberta* livro = dm_.Tabela(QStringLiteral("RegSaid"));
    if (!livro)
        return;
    const Enquadramento e = Enquadra(item.codAliquota);
    // Rate 18 gives "AL18," or, under fiscal code 574, "AL18-".
    const QString codClie = QStringLiteral("AL") + TextoAliquota(item.aliquota)
                            + (e.codFisc == u"574" ? QStringLiteral("-") : QStringLiteral(","));
    const dbf::Valores chave = {
        {QStringLiteral("DATAEMIS"), cupom_.data},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("CF") + cupom_.data.toString(QStringLiteral("ddMM"))},
        {QStringLiteral("SERIE"), QStringLiteral("CF")},
        {QStringLiteral("CODFISC"), e.codFisc},
        {QStringLiteral("TIPOIMPOST"), QStringLiteral("C")},
        {QStringLiteral("ALIQIMPOST"), item.aliquota},
        {QStringLiteral("CODCLIE"), codClie}};
    // The tag must be active before the key is built and sought, since both go by the cursor's
    // order.
    livro->AtivaTag(QStringLiteral("RegSaid1"));
    dbf::CursorDbf& c = livro->Cursor();
    const bool existe = c.Busca(c.ChaveDasColunas(chave));
    if (!existe && sinal < 0)
        return;
    // A line that does not exist yet counts as zero, so one sum serves both inserting and
    // changing.
    const auto atual = [&](const char* coluna) {
        return existe ? EmCentavos(c.Valor(QLatin1String(coluna)).toDouble()) : 0;
    };
    const qint64 valor = sinal * item.valor;
    const qint64 base = e.classe == Classe::Base ? valor : 0;
    // Rounded half away from zero, so taking an item back takes off exactly what it added.
    const qint64 imposto = EmCentavos(Reais(base) * item.aliquota / 100);
    dbf::Valores valores = chave;
    // The key columns are written along with the totals, which a new line needs.
    valores.append({{QStringLiteral("VALORCONT"), Reais(atual("VALORCONT") + valor)},
                    {QStringLiteral("BASEIMPOST"), Reais(atual("BASEIMPOST") + base)},
                    {QStringLiteral("VLRIMPOSTO"), Reais(atual("VLRIMPOSTO") + imposto)},
                    {QStringLiteral("ISENTAS"), Reais(atual("ISENTAS") + (e.classe == Classe::Isentas ? valor : 0))},
                    {QStringLiteral("OUTRAS"), Reais(atual("OUTRAS") + (e.classe == Classe::Outras ? valor : 0))}});
    if (existe)
        dm_.AlteraRegistro(*livro, valores);
    else
        dm_.IncluiRegistro(*livro, valores);
}
