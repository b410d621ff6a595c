/*
 * Copies one local table to the server row by row, in a transaction the caller holds. CopiaLinhas
 * reads the whole local table, then hands each row to a Copiadora, which picks the path by table
 * name: stock rows go through a procedure, a reading's old row is deleted first, a summary whose
 * key exists is updated, and order rows may be added to those already there. A row that none of
 * these finishes ends in Insere. Column names double as parameter names, so a row can be bound to
 * SQL built from its own columns. A database error leaves as ErroBanco and stops the copy.
 */
#include "data/integracao/CopiaLinhas.h"

#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/ErroBanco.h"
#include "data/firebird/Procedimento.h"
#include "data/integracao/LinhasIntegracao.h"

#include <QtCore/QHash>

namespace integracao {

namespace {

// PEDIDOC and ENCEFAT are matched by this key as it stands; AgrupaItem adds CODPROD and CODGRADE
// to it.
const QStringList kChavePedido = {QStringLiteral("CODEMPRESA"), QStringLiteral("TIPOPEDIDO"),
                                  QStringLiteral("CODPEDIDO")};

// The fiscal summaries a day's closing writes again: the row with the same key is replaced.
const QHash<QString, QStringList>& ChavesResumo()
{
    static const QHash<QString, QStringList> chaves = {
        {QStringLiteral("SINTEGRA60A"), {"CODEMPRESA", "DATAEMISSAO", "NUMSERIE", "ALIQICM"}},
        {QStringLiteral("SINTEGRA60D"), {"CODEMPRESA", "DATAEMISSAO", "NUMSERIE", "CODPROD", "ALIQICM"}},
        {QStringLiteral("SINTEGRA60I"),
         {"CODEMPRESA", "DATAEMISSAO", "NUMSERIE", "CODPROD", "ALIQICM", "ITEM", "CUPOM"}},
        {QStringLiteral("SINTEGRA60M"), {"CODEMPRESA", "NUMSERIE", "DATAEMISSAO", "CUPOMINICIAL"}},
        {QStringLiteral("SINTEGRA60R"), {"CODEMPRESA", "NUMSERIE", "MES_ANO", "CODPROD", "ALIQICM"}},
    };
    return chaves;
}

// A column that is missing, null or not a number counts as 0, in line with the COALESCE(..., 0) on
// the server's side of the sums.
double Numero(const Linha& l, const QString& coluna)
{
    return l.value(coluna).toDouble();
}

bool ExisteNoServidor(TConexaoSql& servidor, const QString& tabela, const QStringList& chave, const Linha& linha)
{
    return !LeLinhas(servidor, QStringLiteral("SELECT FIRST 1 * FROM %1 WHERE %2").arg(tabela, Condicao(chave)), linha)
                .empty();
}

class Copiadora {
public:
    // The server's columns are read once per table, not once per row. The name is upper-cased
    // because the comparisons in CopiaLinha and Agrupa are case-sensitive.
    Copiadora(const Copia& c, const QString& tabela)
        : c_(c), tabela_(tabela.toUpper()), colunasServidor_(Colunas(c.servidor, tabela_))
    {
    }

    void CopiaLinha(const Linha& linha)
    {
        if (tabela_ == u"MVGERAL")
            return PostaEstoque(linha);
        // This branch deletes and then goes on to Insere, while the others return once they have
        // written the row. A summary row whose key is not on the server yet fails the test below,
        // is declined by Agrupa and is inserted as well.
        if (tabela_ == u"REDUCAOZ_C" || tabela_ == u"REDUCAOZ_I")
            ApagaReducao(linha);
        else if (ChavesResumo().contains(tabela_)
                 && ExisteNoServidor(c_.servidor, tabela_, ChavesResumo()[tabela_], linha))
            return Atualiza(linha, ChavesResumo()[tabela_]);
        else if (c_.agruparVendas && Agrupa(linha))
            return;
        Insere(linha);
    }

private:
    void PostaEstoque(const Linha& l)
    {
        try {
            sql::Procedimento p(c_.servidor, QStringLiteral("PGRAVA_MVGERAL"));
            const QStringList colunas = {"CODEMPRESA", "CODPROD",      "CODGRADE",   "DT_MOVIMENTO",
                                         "TIPOAGENTE", "CODIGOAGENTE", "TIPOMOV",    "DOCUMENTO",
                                         "QUANTIDADE", "PRECOCUSTO",   "PRECOVENDA", "PRECOENTRADA"};
            // Each parameter is the column's name with a P in front, so CODPROD feeds PCODPROD; a
            // column added here needs a parameter of that name in the procedure.
            for (const QString& c : colunas)
                p.DefineVariante(QStringLiteral("P") + c, l.value(c));
            p.DefineTexto(QStringLiteral("PTURNO"), QString());
            p.DefineTexto(QStringLiteral("PUNIDADESAIDA"), QString());
            p.DefineTexto(QStringLiteral("PCONVERTER_QUANT_PRECO"), QStringLiteral("N"));
            p.DefineTexto(QStringLiteral("PBAIXAR_OUTRO_PRODUTO"), QStringLiteral("N"));
            p.DefineTexto(QStringLiteral("POPERACAO"), QStringLiteral("I"));
            p.Executa();
        } catch (const sql::ErroBanco& e) {
            // Raised again with the product's code in front, so the operator can tell which item
            // stopped the copy.
            throw sql::ErroBanco(QStringLiteral("Erro ao Baixar Estoque do Produto: ") + l.value("CODPROD").toString()
                                 + QStringLiteral("\r") + e.mensagem());
        }
    }

    void ApagaReducao(const Linha& l)
    {
        // REDUCAOZ_I can hold several rows for one reading, one per ICMS value. With the
        // two-column key alone, copying the second row would delete the first, which had just been
        // inserted.
        QStringList chave = {QStringLiteral("NUMSERIE"), QStringLiteral("DATAREDUCAO")};
        if (tabela_ == u"REDUCAOZ_I")
            chave << QStringLiteral("ICMS");
        Executa(c_.servidor, QStringLiteral("Delete From %1 Where %2").arg(tabela_, Condicao(chave)), l);
    }

    // Every column of the row but the key, written over the server's row of that key.
    void Atualiza(const Linha& l, const QStringList& chave)
    {
        // Null columns are written too, unlike in Insere, so a value cleared locally is also
        // cleared on the server. Columns the server's table lacks are dropped.
        QStringList conjunto;
        for (auto it = l.cbegin(); it != l.cend(); ++it)
            if (!chave.contains(it.key()) && colunasServidor_.contains(it.key()))
                conjunto << it.key() + QStringLiteral(" = :") + it.key();
        // A row with nothing beyond its key would give an UPDATE with an empty SET, which is not
        // valid SQL.
        if (conjunto.isEmpty())
            return;
        Executa(c_.servidor,
                QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(tabela_, conjunto.join(QStringLiteral(", ")), Condicao(chave)),
                l);
    }

    // Two tills selling one grouped order: their parts add up on the server.
    bool Agrupa(const Linha& l)
    {
        if (tabela_ == u"PEDIDOC")
            return AgrupaPedido(l);
        if (tabela_ == u"PEDIDOI")
            return AgrupaItem(l);
        if (tabela_ == u"ENCEFAT")
            return AgrupaFechamento(l);
        // False means nothing was written and sends the row on to Insere, be it the first of its
        // key or from a table that is not grouped.
        return false;
    }

    bool AgrupaPedido(const Linha& l)
    {
        if (!ExisteNoServidor(c_.servidor, tabela_, kChavePedido, l))
            return false;
        Executa(c_.servidor,
                QStringLiteral("UPDATE PEDIDOC SET DESCONTOVLR = COALESCE(DESCONTOVLR, 0) + :NDESCONTO, "
                               "VLRACRESCIMO = COALESCE(VLRACRESCIMO, 0) + :NACRESCIMO, "
                               "TOTALPEDIDO = COALESCE(TOTALPEDIDO, 0) + :NTOTAL WHERE ")
                    + Condicao(kChavePedido),
                Com(l, {{"NDESCONTO", Numero(l, "DESCONTOVLR")},
                        {"NACRESCIMO", Numero(l, "VLRACRESCIMO")},
                        {"NTOTAL", Numero(l, "TOTALPEDIDO")}}));
        sql::Procedimento p(c_.servidor, QStringLiteral("PTOTALIZA_PEDIDOCI"));
        const QStringList colunas = {"CODEMPRESA", "TIPOPEDIDO", "CODPEDIDO", "CODCLIENTE"};
        const QStringList entradas = p.NomesParametros();
        // Values are matched to the procedure's parameters by position, not by name, so the order
        // of colunas matters; the loop stops at the shorter of the two lists.
        for (int i = 0; i < colunas.size() && i < entradas.size(); ++i)
            p.DefineTexto(entradas[i], l.value(colunas[i]).toString());
        p.Executa();
        return true;
    }

    // Price and discount become the averages weighted by quantity; a pair whose quantities
    // sum to zero keeps the stored values rather than divide by it.
    bool AgrupaItem(const Linha& l)
    {
        const QStringList chave = kChavePedido + QStringList{"CODPROD", "CODGRADE"};
        const auto guardados = LeLinhas(
            c_.servidor,
            QStringLiteral("SELECT FIRST 1 QUANTIDADE, PRECOUNIT, DESCONTOVLR FROM PEDIDOI WHERE ") + Condicao(chave),
            l);
        if (guardados.empty())
            return false;
        const Linha& g = guardados.front();
        const double qg = Numero(g, "QUANTIDADE"), qn = Numero(l, "QUANTIDADE");
        // With 2 stored at 10.00 and 3 arriving at 5.00 the result is (20 + 15) / 5 = 7.00. The
        // stored quantity must be read before the UPDATE below adds the new one to it.
        const auto media = [&](const char* coluna) {
            if (qg + qn == 0)
                return Numero(g, coluna);
            return (qg * Numero(g, coluna) + qn * Numero(l, coluna)) / (qg + qn);
        };
        Executa(c_.servidor,
                QStringLiteral("UPDATE PEDIDOI SET DESCONTOVLR = :NDESCONTO, PRECOUNIT = :NPRECO, "
                               "QUANTIDADE = COALESCE(QUANTIDADE, 0) + :NQUANT, "
                               "QTDEUNIDPADRAO = COALESCE(QTDEUNIDPADRAO, 0) + :NQUANT WHERE ")
                    + Condicao(chave),
                Com(l, {{"NDESCONTO", media("DESCONTOVLR")}, {"NPRECO", media("PRECOUNIT")}, {"NQUANT", qn}}));
        return true;
    }

    bool AgrupaFechamento(const Linha& l)
    {
        if (!ExisteNoServidor(c_.servidor, tabela_, kChavePedido, l))
            return false;
        static const QStringList valores = {"VLRDESCONTO", "VLRACRESCIMO", "VLRCHEQUE", "VLRCHPREDATADO",
                                            "VLRCONVENIO", "VLRDINHEIRO",  "VLRTROCO",  "VLRRECEBER",
                                            "VLRCARTAO",   "VLRFINANC",    "VLRFINLIQ"};
        QStringList soma;
        // A copy that holds the amounts to add under N names beside the row's own columns, as the
        // key columns are still needed for the WHERE.
        Linha v = l;
        for (const QString& c : valores) {
            // arg replaces every %1 at once: VLRTROCO becomes "VLRTROCO = COALESCE(VLRTROCO, 0) +
            // :NVLRTROCO".
            soma << QStringLiteral("%1 = COALESCE(%1, 0) + :N%1").arg(c);
            v.insert(QStringLiteral("N") + c, Numero(l, c));
        }
        Executa(c_.servidor,
                QStringLiteral("UPDATE ENCEFAT SET %1 WHERE %2")
                    .arg(soma.join(QStringLiteral(", ")), Condicao(kChavePedido)),
                v);
        return true;
    }

    // Takes the row by value, so the extra parameters never reach the caller's row.
    static Linha Com(Linha l, std::initializer_list<std::pair<const char*, double>> extras)
    {
        for (const auto& [nome, valor] : extras)
            l.insert(QLatin1String(nome), valor);
        return l;
    }

    // A null column is left out, so the server's default applies; the ledger's order number
    // is the server's own, never the one the till made up offline.
    void Insere(Linha l)
    {
        // Generator value 57 becomes "000000000057". Firebird generators stand outside
        // transactions, so a copy rolled back leaves a gap in the numbers.
        if (tabela_ == u"MOVIMEN")
            l.insert(QStringLiteral("NUMORD"),
                     QString::number(c_.servidor.Gerador(QStringLiteral("G_NUMORD"))).rightJustified(12, u'0'));
        QStringList nomes;
        // The same list of names builds both the columns and the parameters, which keeps the two
        // in step.
        for (auto it = l.cbegin(); it != l.cend(); ++it)
            if (it.value().isValid() && !it.value().isNull() && colunasServidor_.contains(it.key()))
                nomes << it.key();
        QStringList parametros;
        for (const QString& n : nomes)
            parametros << QStringLiteral(":") + n;
        try {
            Executa(c_.servidor,
                    QStringLiteral("Insert Into %1 (%2) Values (%3)")
                        .arg(tabela_, nomes.join(QStringLiteral(",")), parametros.join(QStringLiteral(","))),
                    l);
        } catch (const sql::ErroBanco& e) {
            throw sql::ErroBanco(QStringLiteral("Erro ao atualizar tabela ") + tabela_ + QStringLiteral("\rMotivo: ")
                                 + e.mensagem());
        }
    }

    const Copia& c_;
    // Must stay declared before colunasServidor_: members are initialised in this order, and the
    // constructor reads tabela_ to fetch the columns.
    QString tabela_;
    QStringList colunasServidor_;
};

} // namespace

void CopiaLinhas(const Copia& copia, const QString& tabela)
{
    Copiadora copiadora(copia, tabela);
    // The local rows are all in memory before the first write to the server, which also gives the
    // total for the progress notice.
    const std::vector<Linha> linhas = LeLinhas(copia.local, QStringLiteral(" SELECT * FROM ") + tabela);
    const int total = int(linhas.size());
    for (int i = 0; i < total; ++i) {
        // The callback is optional. It is told of a row before that row is written, counting from
        // 1.
        if (copia.avisos.progresso)
            copia.avisos.progresso(i + 1, total, QStringLiteral("%1: %2/%3").arg(tabela).arg(i + 1).arg(total));
        copiadora.CopiaLinha(linhas[size_t(i)]);
    }
}

} // namespace integracao
