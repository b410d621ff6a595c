// The report "ACUMULADO POR MEIOS DE PAGAMENTO" of the till's coupons in a period, one
// line per means and day, printed as a management report. Fields widen instead of
// cutting a number.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/classZuvImp.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

struct MeioRelatorio {
    TFormaPagtoEcf forma;
    const char* tipo;
    const char* coluna;
};

constexpr MeioRelatorio kMeios[] = {
    {fpDinheiro, "    Fiscal", "totaldinheiro"}, {fpDinheiro, "Não Fiscal", "totalsuprimento"},
    {fpCartao, "    Fiscal", "totalcartao"},     {fpCheque, "    Fiscal", "totalcheque"},
    {fpConvenio, "    Fiscal", "totalconvenio"}, {fpPredatado, "    Fiscal", "totalpredatado"},
    {fpTicket, "    Fiscal", "totalticket"},     {fpReceber, "    Fiscal", "totalreceber"},
    {fpCredito, "    Fiscal", "totalcredito"},   {fpFinanceira, "    Fiscal", "totalfinanceira"},
};

QString Valor(double v)
{
    return FormataMascaraBr(QStringLiteral("#,##0.00"), v);
}

} // namespace

void TDmFireBird::AdicionaLinhasMeioPagamento(sql::Consulta& q, const QString& nome, const QString& coluna,
                                              const QString& tipo, QStringList& linhas)
{
    const bool suprimento = coluna == u"totalsuprimento";
    double acumulado = 0;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        if (suprimento)
            acumulado += q.CampoPorNome(QStringLiteral("totaldinheiro")).Double();
        const double valor = q.CampoPorNome(coluna).Double();
        acumulado += valor;
        if (valor <= 0)
            continue;
        linhas << Funcoes()->AlinhaEsquerda(nome, 8, true) + QLatin1Char(' ')
                      + Funcoes()->AlinhaEsquerda(tipo, 10, true) + QLatin1Char(' ') + Valor(valor).rightJustified(9)
                      + QLatin1Char(' ')
                      + q.CampoPorNome(QStringLiteral("dt_movimento")).Data().toString(QStringLiteral("dd/MM/yy"))
                      + QLatin1Char(' ') + Valor(acumulado).rightJustified(9);
    }
}

std::unique_ptr<QStringList> TDmFireBird::MontaRelatorioMeiosPagamento(const QDate& dataInicial, const QDate& dataFinal)
{
    auto q = CriaQuery(QStringLiteral(
        "select e.dt_movimento, sum(coalesce(e.vlrdinheiro, 0) - coalesce(e.vlrtroco, 0)) as totaldinheiro, "
        "sum(e.vlrcartao) as totalcartao, sum(e.vlrconvenio) as totalconvenio, sum(e.vlrcheque) as totalcheque, "
        "sum(e.vlrchpredatado) as totalpredatado, sum(e.vlrticket) as totalticket, sum(e.vlrreceber) as "
        "totalreceber, sum(e.vlrcredito) as totalcredito, sum(e.vlrfinanceira) as totalfinanceira, "
        "(select sum(s.valor) from sangria s where s.codempresa = e.codempresa and s.datasangria = e.dt_movimento "
        "and s.dc = 'C') as totalsuprimento from encerra e where e.codempresa = :PCodEmpresa and e.pdv = :PPDV and "
        "coalesce(e.cancelado, 'N') <> 'S' and e.dt_movimento between :PDataIni and :PDataFim "
        "group by e.codempresa, e.dt_movimento order by e.dt_movimento"));
    const sql::ChavesCupom chaves = sql::ChavesDoPdv();
    q->DefineTexto(QStringLiteral("PCodEmpresa"), chaves.empresa);
    q->DefineTexto(QStringLiteral("PPDV"), chaves.pdv);
    q->DefineData(QStringLiteral("PDataIni"), dataInicial);
    q->DefineData(QStringLiteral("PDataFim"), dataFinal);
    q->Abre();
    const QString traco(40, QLatin1Char('='));
    auto linhas = std::make_unique<QStringList>(
        QStringList{traco, QStringLiteral("    ACUMULADO POR MEIOS DE PAGAMENTO    "), traco});
    for (const MeioRelatorio& meio : kMeios) {
        const QString nome = ImpressoraFiscal() ? ImpressoraFiscal()->FormaPagto(meio.forma).nome : QString();
        AdicionaLinhasMeioPagamento(*q, nome, QString::fromLatin1(meio.coluna), QString::fromUtf8(meio.tipo), *linhas);
    }
    return linhas;
}
