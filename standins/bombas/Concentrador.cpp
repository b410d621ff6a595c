/*
 * Records simulated fuellings in MVABAST and nozzle status letters in BOMBAS over a connection of
 * its own. Abastece takes the nozzle's data from DadosBico, works out the row and has Grava insert
 * it in one transaction. The last ID and each nozzle's price, totaliser and sequence are then kept
 * in memory, so later changes made to them in the database by others go unseen.
 */
#include "standins/bombas/Concentrador.h"

#include "core/config/FuncoesNumeros.h"
#include "data/firebird/Consulta.h"

#include <stdexcept>

namespace bombas {

Concentrador::Concentrador(const sql::ParametrosConexao& banco, bool comEncerrantes)
    : con_(sql::Conexao::Conecta(banco)), comEncerrantes_(comEncerrantes)
{
    // An empty table gives 0, so the first fuelling gets ID 1.
    sql::Consulta q(*con_, QStringLiteral("select coalesce(max(ID), 0) as ID from MVABAST"));
    q.Abre();
    id_ = q.CampoPorNome(QStringLiteral("ID")).Inteiro();
}

Concentrador::~Concentrador() = default;

// Reads a nozzle on its first use and answers from bicos_ afterwards. The reference points into
// the hash, so do not keep it across a call that may insert another nozzle.
Concentrador::Bico& Concentrador::DadosBico(const QString& codBico)
{
    auto achado = bicos_.find(codBico);
    if (achado != bicos_.end())
        return *achado;
    sql::Consulta q(*con_,
                    QStringLiteral("select b.PRECOVENDA, b.ENCERRANTEINI, p.CODPROD, p.DESCRICAO from BOMBAS b "
                                   "inner join TANQUES t on t.CODEMPRESA = b.CODEMPRESA and t.CODTANQUE = b.CODTANQUE "
                                   "left join PRODUTO p on p.CODPROD = t.CODPROD where b.CODBICO = :PCodBico"));
    q.DefineTexto(QStringLiteral("PCodBico"), codBico);
    q.Abre();
    // A nozzle without a matching tank gives no row and counts as unknown, while the left join
    // keeps one whose tank has no product.
    if (q.Eof())
        throw std::invalid_argument(("bico desconhecido: " + codBico).toStdString());
    // The sequence is not read from the table: it starts at 0, so a nozzle's first fuelling here
    // gets 1.
    Bico b;
    b.preco = q.CampoPorNome(QStringLiteral("PRECOVENDA")).Double();
    b.encerrante = q.CampoPorNome(QStringLiteral("ENCERRANTEINI")).Double();
    b.codProd = q.CampoPorNome(QStringLiteral("CODPROD")).Texto();
    b.descricao = q.CampoPorNome(QStringLiteral("DESCRICAO")).Texto();
    return *bicos_.insert(codBico, b);
}

Gravado Concentrador::Abastece(const Abastecimento& a)
{
    Bico& b = DadosBico(a.codBico);
    const double preco = a.preco.value_or(b.preco);
    Gravado g;
    g.data = a.quando.date();
    g.hora = a.quando.time().toString(QStringLiteral("hh:mm:ss"));
    g.codBico = a.codBico;
    g.litros = a.litros;
    g.valor = ArredondaDecimais(2, a.litros * preco);
    // A given totaliser wins, even for a controller without totalisers. Otherwise, from 1000,
    // fuellings of 20 and 10 litres give 1020 and 1030.
    g.encerranteFinal = a.encerrante.value_or(comEncerrantes_ ? b.encerrante + a.litros : 0.0);
    g.id = id_ + 1;
    g.sequencia = b.sequencia + 1;
    Grava(g, b, a);
    // The counters move only after Grava has committed, so a failed insert leaves its ID and
    // sequence for the next fuelling.
    id_ = g.id;
    b.sequencia = g.sequencia;
    if (comEncerrantes_)
        b.encerrante = g.encerranteFinal;
    return g;
}

// An exception from the step or from the commit leads to a rollback and is passed on to the
// caller.
void Concentrador::EmTransacao(const std::function<void()>& passo)
{
    con_->IniciaTransacao();
    try {
        passo();
        con_->ConfirmaTransacao();
    } catch (...) {
        con_->DesfazTransacao();
        throw;
    }
}

void Concentrador::Grava(const Gravado& g, const Bico& b, const Abastecimento& a)
{
    EmTransacao([&] {
        // Local to the step, so the query is destroyed before EmTransacao commits.
        sql::Consulta q(
            *con_,
            QStringLiteral(
                "insert into MVABAST (DATA, HORA, CODBICO, COMBUSTIVEL, LITRAGEM, VALOR, PRECOUNIT, CODPROD, CODGRADE, "
                "ENCERRANTEFINAL, ID, SEQUENCIA, EMITIDO) values (:PData, :PHora, :PCodBico, :PCombustivel, "
                ":PLitragem, "
                ":PValor, :PPreco, :PCodProd, '0000', :PEncerrante, :PId, :PSequencia, :PEmitido)"));
        q.DefineData(QStringLiteral("PData"), g.data);
        q.DefineTexto(QStringLiteral("PHora"), g.hora);
        q.DefineTexto(QStringLiteral("PCodBico"), g.codBico);
        q.DefineTexto(QStringLiteral("PCombustivel"), b.descricao.left(30));
        q.DefineDouble(QStringLiteral("PLitragem"), g.litros);
        q.DefineDouble(QStringLiteral("PValor"), g.valor);
        // Must stay the same choice as in Abastece, or PRECOUNIT would not match the price behind
        // VALOR.
        q.DefineDouble(QStringLiteral("PPreco"), a.preco.value_or(b.preco));
        q.DefineTexto(QStringLiteral("PCodProd"), b.codProd);
        q.DefineDouble(QStringLiteral("PEncerrante"), g.encerranteFinal);
        q.DefineInteiro(QStringLiteral("PId"), g.id);
        q.DefineInteiro(QStringLiteral("PSequencia"), g.sequencia);
        if (a.emitidoNulo)
            q.DefineNulo(QStringLiteral("PEmitido"));
        else
            q.DefineTexto(QStringLiteral("PEmitido"), QStringLiteral("N"));
        q.Executa();
    });
}

void Concentrador::DefineStatus(const QString& codBico, const QString& letra)
{
    EmTransacao([&] {
        // Goes straight to the table without DadosBico, so an unknown nozzle simply matches no
        // row.
        sql::Consulta q(*con_, QStringLiteral("update BOMBAS set STATUSBICO = :PLetra where CODBICO = :PCodBico"));
        q.DefineTexto(QStringLiteral("PLetra"), letra);
        q.DefineTexto(QStringLiteral("PCodBico"), codBico);
        q.Executa();
    });
}

} // namespace bombas
