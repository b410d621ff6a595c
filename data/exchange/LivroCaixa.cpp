/*
 * Posts cash movements and keeps the balances that depend on them. A posting goes through Lanca,
 * which adds the Movimen row and then calls AtualizaSaldos with a signed amount; a removal calls
 * it with the opposite sign before deleting the row. AtualizaSaldos spreads the amount over the
 * monthly account balances in SaldosC and the daily branch balances in SaldosT. Movement and
 * balances must change together, or the balances stop matching the rows.
 */
#include "data/exchange/LivroCaixa.h"

#include "core/config/FuncoesNumeros.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

#include <QtCore/QTime>

void TLivroCaixa::AtualizaSaldos(const QString& filial, const QString& conta, double valor, const QDate& data)
{
    // An amount of zero cents moves nothing, so no balance row is created for it.
    if (EmCentavos(valor) == 0)
        return;
    const QString mes = data.toString(QStringLiteral("MM"));
    SomaSaldoMes(filial, conta, mes, valor);
    // The same amount also goes to the parent account, the first two characters padded to five:
    // "01003" adds to "01   " as well.
    SomaSaldoMes(filial, conta.left(2).leftJustified(5, u' '), mes, valor);
    SomaSaldosDia(filial, data, valor);
}

// A missing row is a balance of 0: it is added as 0 and then moved like any other, so an
// undo takes the amount back out of it and removes it only when nobody else posted there.
void TLivroCaixa::SomaSaldoMes(const QString& filial, const QString& conta, const QString& mes, double valor)
{
    TTabelaAberta& saldos = dm_.TabelaObrigatoria(QStringLiteral("SaldosC"));
    saldos.AtivaTag(QStringLiteral("SaldosC1"));
    dbf::CursorDbf& c = saldos.Cursor();
    const dbf::Valores chave = {
        {QStringLiteral("CODFIL"), filial}, {QStringLiteral("CODCO"), conta}, {QStringLiteral("MES"), mes}};
    if (!c.Busca(c.ChaveDasColunas(chave))) {
        dbf::Valores novo = chave;
        novo.append({QStringLiteral("SALDO"), 0.0});
        dm_.IncluiRegistro(saldos, novo);
    }
    // Reads the balance from the row under the cursor, which is either the one found or the one
    // just added.
    dm_.AlteraRegistro(saldos, {{QStringLiteral("SALDO"), c.Valor(QStringLiteral("SALDO")).toDouble() + valor}});
}

// Daily balances are cumulative, so an amount moves its own day and every later day of the branch.
// With 100 on day 1 and 150 on day 3, posting 20 on day 2 adds day 2 at 100, then leaves 120 on
// day 2 and 170 on day 3.
void TLivroCaixa::SomaSaldosDia(const QString& filial, const QDate& data, double valor)
{
    TTabelaAberta& saldos = dm_.TabelaObrigatoria(QStringLiteral("SaldosT"));
    saldos.AtivaTag(QStringLiteral("SaldosT2"));
    dbf::CursorDbf& c = saldos.Cursor();
    const dbf::Valores chave = {{QStringLiteral("CODFIL"), filial}, {QStringLiteral("DATALAN"), data}};
    if (!c.Busca(c.ChaveDasColunas(chave), true)) {
        // The day opens with the branch's own balance of its last earlier day; a branch's
        // first day opens at 0, whatever another branch's rows hold.
        if (c.Fim())
            c.Ultimo();
        else
            c.Anterior();
        // The row before may belong to another branch, so its balance is taken only when the
        // branch matches.
        const bool daFilial = !c.Fim() && c.Valor(QStringLiteral("CODFIL")).toString() == filial;
        dbf::Valores novo = chave;
        novo.append({QStringLiteral("SALDOTRAN"), daFilial ? c.Valor(QStringLiteral("SALDOTRAN")).toDouble() : 0.0});
        dm_.IncluiRegistro(saldos, novo);
    }
    // Starts at the posting's day and stops at the first row of another branch, relying on the
    // index order.
    for (; !c.Fim() && c.Valor(QStringLiteral("CODFIL")).toString() == filial; c.Proximo())
        dm_.AlteraRegistro(saldos,
                           {{QStringLiteral("SALDOTRAN"), c.Valor(QStringLiteral("SALDOTRAN")).toDouble() + valor}});
}

void TLivroCaixa::ExcluiMovimentosCaixa(const QString& tipoDocto, const QString& documento, const QString& cliente,
                                        const QDate& dataLan)
{
    TTabelaAberta& movimen = dm_.TabelaObrigatoria(QStringLiteral("Movimen"));
    movimen.AtivaTag(QStringLiteral("Movimen4"));
    dbf::CursorDbf& c = movimen.Cursor();
    const QByteArray chave = c.ChaveDasColunas({{QStringLiteral("CODCLIE"), cliente},
                                                {QStringLiteral("TIPODOCTO"), tipoDocto},
                                                {QStringLiteral("CODDOCTO"), documento}});
    // Row numbers are gathered first because deleting while walking the index would disturb the
    // walk.
    QList<quint32> linhas;
    for (bool ok = c.Busca(chave); ok && c.ChaveAtual().startsWith(chave); ok = c.Proximo()) {
        // A null date means every day's movements of that document.
        if (dataLan.isNull() || c.Valor(QStringLiteral("DATALAN")).toDate() == dataLan)
            linhas.append(c.registro().numero);
    }
    for (const quint32 numero : linhas) {
        movimen.AtivaTag(QStringLiteral("Movimen4"));
        if (!c.VaiPara(numero))
            continue;
        // Outgoing less incoming undoes the posting: an entry of 30.00 moves the balances by
        // -30.00.
        AtualizaSaldos(c.Valor(QStringLiteral("CODFIL")).toString(), c.Valor(QStringLiteral("CODCO")).toString(),
                       c.Valor(QStringLiteral("SAIDA")).toDouble() - c.Valor(QStringLiteral("ENTRADA")).toDouble(),
                       c.Valor(QStringLiteral("DATALAN")).toDate());
        movimen.AtivaTag(QStringLiteral("Movimen4"));
        // Returns to the row by number, so the deletion hits the movement just reversed.
        c.VaiPara(numero);
        dm_.ExcluiRegistro(movimen);
    }
}

void TLivroCaixa::LancaEntradaCaixa(const TLancamentoCaixa& l)
{
    Lanca(l, true);
}

void TLivroCaixa::LancaSaidaTrocoCheque(const TLancamentoCaixa& l)
{
    Lanca(l, false);
}

void TLivroCaixa::Lanca(const TLancamentoCaixa& l, bool entrada)
{
    // Without a branch, an account or a positive amount nothing is posted, which lets callers pass
    // totals that may be zero.
    if (l.filial.isEmpty() || l.conta.trimmed().isEmpty() || EmCentavos(l.valor) <= 0)
        return;
    TTabelaAberta& movimen = dm_.TabelaObrigatoria(QStringLiteral("Movimen"));
    const QDateTime agora = dm_.Agora();
    dm_.IncluiRegistro(movimen, {{QStringLiteral("CODFIL"), l.filial},
                                 {QStringLiteral("CODCO"), l.conta},
                                 {QStringLiteral("DATALAN"), l.dataLan},
                                 {QStringLiteral("HISTORICO"), l.historico},
                                 {entrada ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA"), l.valor},
                                 {QStringLiteral("TIPODOCTO"), QStringLiteral("A")},
                                 {QStringLiteral("CODDOCTO"), l.documento},
                                 {QStringLiteral("CODCLIE"), l.cliente},
                                 {QStringLiteral("USUARIO"), l.usuario},
                                 {QStringLiteral("DATA"), agora.date()},
                                 {QStringLiteral("HORA"), agora.time().toString(QStringLiteral("hh:mm"))}});
    // The balances follow the posting's date, not the clock time stored in DATA and HORA.
    AtualizaSaldos(l.filial, l.conta, entrada ? l.valor : -l.valor, l.dataLan);
}
