// The report "ACUMULADO POR MEIOS DE PAGAMENTO" of the till's coupons in a period, one
// line per means and day, printed as a management report. Fields widen instead of
// cutting a number.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classSangriaSuprimento.h"
#include "data/sql/kit/ChavesCupom.h"

#include <QtCore/QMap>

#include <utility>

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

// A day's supplies as the records tell them apart: the supply table names no till, but each
// supply is kept under the minute its document was printed, and that document's row names
// the printer. This till's: its printer's row alone in that minute; the rest is another
// till's (another printer's rows alone), or any till's (no row, or rows of both).
struct SuprimentosDoDia {
    double doCaixa = 0;
    double semCaixa = 0;
};

enum DonoDoMinuto { kEsteCaixa = 1, kOutroCaixa = 2 };

QMap<QDate, SuprimentosDoDia> SuprimentosPorDia(TDmFireBird& dm, const QDate& inicio, const QDate& fim)
{
    // With no printer known, no supply is told to be this till's.
    const sql::IdentidadeEcf ecf = ImpressoraFiscal() ? sql::IdentidadeDaImpressora() : sql::IdentidadeEcf{};
    const QString empresa = sql::ChavesDoPdv().empresa;
    QMap<std::pair<QDate, QString>, int> donos;
    if (!ecf.serie.trimmed().isEmpty()) {
        auto d = dm.CriaQuery(QStringLiteral(
            "select datamovimento, horafinalemissao, maquina, numserie from demaisdocumentosecf where codempresa = "
            ":PCodEmpresa and Denominacao = 'CN' and coalesce(CDC, 0) = 0 and datamovimento between :PDataIni and "
            ":PDataFim"));
        d->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
        d->DefineData(QStringLiteral("PDataIni"), inicio);
        d->DefineData(QStringLiteral("PDataFim"), fim);
        for (d->Abre(); !d->Eof(); d->Proximo()) {
            const bool este = d->CampoPorNome(QStringLiteral("maquina")).Texto().trimmed() == ecf.maquina.trimmed()
                              && d->CampoPorNome(QStringLiteral("numserie")).Texto().trimmed() == ecf.serie.trimmed();
            donos[{d->CampoPorNome(QStringLiteral("datamovimento")).Data(),
                   MinutoDoDocumento(d->CampoPorNome(QStringLiteral("horafinalemissao")).Texto())}] |=
                este ? kEsteCaixa : kOutroCaixa;
        }
    }
    auto s = dm.CriaQuery(QStringLiteral("select DataSangria, HoraSangria, Valor from Sangria where CodEmpresa = "
                                         ":PCodEmpresa and DC = 'C' and DataSangria between :PDataIni and :PDataFim"));
    s->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    s->DefineData(QStringLiteral("PDataIni"), inicio);
    s->DefineData(QStringLiteral("PDataFim"), fim);
    QMap<QDate, SuprimentosDoDia> dias;
    for (s->Abre(); !s->Eof(); s->Proximo()) {
        const QDate dia = s->CampoPorNome(QStringLiteral("DataSangria")).Data();
        const double valor = s->CampoPorNome(QStringLiteral("Valor")).Double();
        const int dono = donos.value({dia, MinutoDoDocumento(s->CampoPorNome(QStringLiteral("HoraSangria")).Texto())});
        if (dono == kEsteCaixa)
            dias[dia].doCaixa += valor;
        else if (dono != kOutroCaixa)
            dias[dia].semCaixa += valor;
    }
    return dias;
}

// Said under a day's supplies shown as the whole shop's, for want of records to tell them apart.
const QString kSuprimentosDaLoja = QStringLiteral("         valor da loja, de todos os caixas");

// One means: a line for each day it took anything, with its running total.
void AdicionaLinhasMeioPagamento(sql::Consulta& q, const QString& nome, const QString& coluna, const QString& tipo,
                                 const QMap<QDate, SuprimentosDoDia>& suprimentos, QStringList& linhas)
{
    const bool suprimento = coluna == u"totalsuprimento";
    double acumulado = 0;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const QDate dia = q.CampoPorNome(QStringLiteral("dt_movimento")).Data();
        double valor = q.CampoPorNome(coluna).Double();
        bool daLoja = false;
        if (suprimento) {
            acumulado += q.CampoPorNome(QStringLiteral("totaldinheiro")).Double();
            const SuprimentosDoDia doDia = suprimentos.value(dia);
            daLoja = doDia.semCaixa > 0;
            if (!daLoja)
                valor = doDia.doCaixa;
        }
        acumulado += valor;
        if (valor <= 0)
            continue;
        linhas << Funcoes()->AlinhaEsquerda(nome, 8, true) + QLatin1Char(' ')
                      + Funcoes()->AlinhaEsquerda(tipo, 10, true) + QLatin1Char(' ') + Valor(valor).rightJustified(9)
                      + QLatin1Char(' ') + dia.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ')
                      + Valor(acumulado).rightJustified(9);
        if (daLoja)
            linhas << kSuprimentosDaLoja;
    }
}

} // namespace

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
    const QMap<QDate, SuprimentosDoDia> suprimentos = SuprimentosPorDia(*this, dataInicial, dataFinal);
    for (const MeioRelatorio& meio : kMeios) {
        const QString nome = ImpressoraFiscal() ? ImpressoraFiscal()->FormaPagto(meio.forma).nome : QString();
        AdicionaLinhasMeioPagamento(*q, nome, QString::fromLatin1(meio.coluna), QString::fromUtf8(meio.tipo),
                                    suprimentos, *linhas);
    }
    return linhas;
}
