/*
 * Undoes a transaction by walking its journal backwards and rewriting the records it touched.
 * LeEstado sorts the entries into writes, finished writes and undo steps; Desfeito then works out
 * the bytes of each record, and the step is journalled before the record changes. Meanwhile
 * ProdutosTocados gathers the products whose stock has to be recalculated after the loop. Tables
 * are synchronised before the journal is emptied, since until then it is what a new attempt works
 * from.
 */
#include "data/exchange/DesfazJornal.h"

#include "core/config/FuncoesNumeros.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "data/dbf/ArquivoJornal.h"
#include "data/dbf/ErroTabela.h"
#include "data/dbf/ValorDbf.h"
#include "data/exchange/LivroEstoque.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <cmath>
#include <optional>

namespace {

using dbf::EntradaJornal;

// How a column goes back: Restaura puts the old bytes in, Soma subtracts the amount the write
// added, and Derivada is left alone for the stock replay.
enum class TipoColuna { Restaura, Soma, Derivada };

TipoColuna TipoDaColuna(const QString& tabela, const QString& coluna)
{
    // The table name is matched in any case, but the column name is compared as given, in
    // capitals.
    const QString t = tabela.toUpper();
    if ((t == u"SALDOSC" && coluna == u"SALDO") || (t == u"SALDOST" && coluna == u"SALDOTRAN"))
        return TipoColuna::Soma;
    if ((t == u"PRODUTO" && (coluna == u"ESTOQUE" || coluna == u"PRECOMEDIO"))
        || (t == u"MVGERAL" && (coluna == u"ESTOQANT" || coluna == u"PRECMEDANT")))
        return TipoColuna::Derivada;
    return TipoColuna::Restaura;
}

bool TabelaDeSaldos(const QString& tabela)
{
    const QString t = tabela.toUpper();
    return t == u"SALDOSC" || t == u"SALDOST";
}

// Works in whole units of the last decimal so that sums are exact: with 2 decimals 12.34 becomes
// 1234. A blank column counts as 0.
qint64 Escalado(const dbf::CampoDbf& c, const QByteArray& bytes)
{
    const QVariant v = dbf::DecodificaValor(c, bytes);
    return v.isNull() ? 0 : EmInteiroEscalado(v.toDouble(), c.decimais);
}

// The record the undo of `e` makes of `atual`; nullopt leaves it as it is.
std::optional<QByteArray> Desfeito(const EntradaJornal& e, const dbf::TabelaDbf& tabela, const QByteArray& atual)
{
    if (e.tipo == EntradaJornal::Inclusao) {
        // A balance row that no longer equals what was appended has been posted to by someone
        // else, and deleting it would lose that posting.
        if (TabelaDeSaldos(e.tabela) && atual != e.depois)
            return std::nullopt;
        QByteArray novo = atual;
        // The first byte of a dBase record is its deletion mark; the asterisk deletes the row
        // without moving the others.
        novo[0] = '*';
        return novo;
    }
    // Columns are cut out by offset, so images of another length would put the wrong bytes into
    // the record.
    if (e.antes.size() != atual.size() || e.depois.size() != atual.size())
        throw dbf::ErroTabela(QStringLiteral("Jornal com imagem de outro tamanho para a tabela %1").arg(e.tabela));
    QByteArray novo = atual;
    // This also recalls a deleted record: the write left an asterisk, and the byte before it comes
    // back if the mark has not changed since.
    if (atual[0] == e.depois[0])
        novo[0] = e.antes[0];
    for (const dbf::CampoDbf& c : tabela.estrutura().campos) {
        const QByteArray agora = atual.mid(c.deslocamento, c.tamanho);
        const QByteArray deixado = e.depois.mid(c.deslocamento, c.tamanho);
        const QByteArray anterior = e.antes.mid(c.deslocamento, c.tamanho);
        switch (TipoDaColuna(e.tabela, c.nome)) {
        case TipoColuna::Derivada:
            break;
        case TipoColuna::Soma: {
            const qint64 movido = Escalado(c, deixado) - Escalado(c, anterior);
            if (movido == 0)
                break;
            // If the write took a balance from 100.00 to 130.00 and another till has since made it
            // 150.00, movido is 3000 and the result is 15000 - 3000, or 120.00. Putting back
            // 100.00 would drop the other till's 20.00.
            const double valor = double(Escalado(c, agora) - movido) / std::pow(10.0, c.decimais);
            novo.replace(c.deslocamento, c.tamanho, dbf::CodificaValor(c, valor, e.tabela));
            break;
        }
        case TipoColuna::Restaura:
            // A column that went from A to B and now holds C is kept at C.
            if (agora == deixado)
                novo.replace(c.deslocamento, c.tamanho, anterior);
            break;
        }
    }
    return novo;
}

struct Estado {
    QSet<quint64> feitos;
    QSet<quint64> desfeitos;
    QHash<quint64, EntradaJornal> emCurso; // undo steps noted, not known to be in place
    QList<EntradaJornal> escritas;
};

Estado LeEstado(const QList<EntradaJornal>& entradas)
{
    Estado s;
    for (const EntradaJornal& e : entradas) {
        switch (e.tipo) {
        case EntradaJornal::Feito:
            s.feitos.insert(e.alvo);
            break;
        case EntradaJornal::Desfeito:
            s.desfeitos.insert(e.alvo);
            s.emCurso.remove(e.alvo);
            break;
        case EntradaJornal::Desfazendo:
            // A later note for the same write replaces the earlier one, so the last attempt is the
            // one compared with the record.
            s.emCurso.insert(e.alvo, e);
            break;
        case EntradaJornal::Inclusao:
        case EntradaJornal::Alteracao:
        case EntradaJornal::Exclusao:
            s.escritas.append(e);
            break;
        default:
            break;
        }
    }
    return s;
}

// The products whose stock the undo must replay, each from its earliest movement touched
// (an invalid date: from its first movement).
class ProdutosTocados {
public:
    void Nota(const EntradaJornal& e, const dbf::TabelaDbf& tabela)
    {
        const QString t = e.tabela.toUpper();
        if (t != u"MVGERAL" && t != u"PRODUTO")
            return;
        // Both images count, since a change may have moved a movement to another product or date.
        // The size test skips an image that is not a whole record.
        for (const QByteArray& imagem : {e.antes, e.depois}) {
            if (imagem.size() != tabela.estrutura().tamanhoRegistro)
                continue;
            const dbf::Registro r{e.registro, imagem};
            const QString produto = tabela.Valor(r, QStringLiteral("CODPROD")).toString();
            const QDate data = t == u"MVGERAL" ? tabela.Valor(r, QStringLiteral("DATAMOVIM")).toDate() : QDate();
            Junta(produto, data, t == u"MVGERAL");
        }
    }
    void Replay(TDmDBF& dm)
    {
        TLivroEstoque livro(dm);
        for (auto it = desde_.cbegin(); it != desde_.cend(); ++it)
            livro.RecalculaDesde(it.key(), it.value());
    }

private:
    void Junta(const QString& produto, const QDate& data, bool movimento)
    {
        if (produto.isEmpty())
            return;
        // Seen in Produto first, a product gets an invalid date; a movement of 10 March then sets
        // that day, one of 5 March moves it back, and one of 20 March changes nothing.
        auto it = desde_.find(produto);
        if (it == desde_.end()) {
            desde_.insert(produto, movimento ? data : QDate());
            porMovimento_.insert(produto, movimento);
            return;
        }
        // A product seen only in Produto replays from its first movement; once a movement
        // names it, from the earliest such movement.
        if (movimento && (!porMovimento_.value(produto) || (data.isValid() && data < *it)))
            *it = data;
        porMovimento_[produto] = porMovimento_.value(produto) || movimento;
    }
    QMap<QString, QDate> desde_;
    QHash<QString, bool> porMovimento_;
};

} // namespace

int DesfazJornal(TDmDBF& dm, dbf::ArquivoJornal& jornal)
{
    try {
        const Estado s = LeEstado(jornal.Entradas());
        ProdutosTocados produtos;
        QSet<QString> tocadas;
        int desfeitas = 0;
        // Newest first, because a record written twice matches the older write's after-image only
        // once the newer write is undone.
        for (auto it = s.escritas.crbegin(); it != s.escritas.crend(); ++it) {
            const EntradaJornal& e = *it;
            TTabelaAberta* aberta = dm.Tabela(e.tabela);
            if (!aberta)
                throw dbf::ErroTabela(QStringLiteral("a tabela %1 do jornal não está aberta").arg(e.tabela));
            dbf::TabelaDbf& tabela = aberta->Tabela();
            // Noted even for writes an earlier attempt already undid, as that attempt may have
            // stopped before the stock replay or the synchronisation.
            produtos.Nota(e, tabela);
            tocadas.insert(aberta->Nome());
            if (s.desfeitos.contains(e.sequencia))
                continue;
            // An append cut before the header counted it left nothing to take back.
            if (e.registro <= tabela.Contagem()) {
                const auto passo = s.emCurso.find(e.sequencia);
                tabela.Reescreve(e.registro, [&](const dbf::Registro& atual) -> std::optional<QByteArray> {
                    const bool retomado = passo != s.emCurso.end();
                    if (retomado && atual.bytes == passo->depois)
                        return std::nullopt; // in place before the crash
                    // Without a Feito entry the write may or may not have landed, and only a
                    // record equal to the after-image shows that it did. With one, a difference
                    // means a later change, which Desfeito sorts out by column.
                    if (!retomado && !s.feitos.contains(e.sequencia) && atual.bytes != e.depois)
                        return std::nullopt; // the write never reached the record
                    const std::optional<QByteArray> novo = Desfeito(e, tabela, atual.bytes);
                    if (!novo || *novo == atual.bytes)
                        return std::nullopt;
                    EntradaJornal u;
                    u.tipo = EntradaJornal::Desfazendo;
                    u.alvo = e.sequencia;
                    u.tabela = e.tabela;
                    u.registro = e.registro;
                    u.antes = atual.bytes;
                    u.depois = *novo;
                    // Noted before the new bytes are handed back for writing: after a crash in
                    // between, the next run can tell from the record whether the step was made.
                    jornal.Grava(u, true);
                    return novo;
                });
                ++desfeitas;
            }
            EntradaJornal d;
            d.tipo = EntradaJornal::Desfeito;
            d.alvo = e.sequencia;
            // If this entry is lost, the next run still finds the noted image in the record and
            // does not subtract a balance a second time.
            jornal.Grava(d, false);
        }
        // Idempotent: a crash inside it finds every step done and replays it again.
        produtos.Replay(dm);
        for (const QString& nome : tocadas)
            dm.Tabela(nome)->Sincroniza();
        // Emptying comes last; an error before this point leaves the entries for the next call.
        jornal.Esvazia();
        return desfeitas;
    } catch (const dbf::ErroTabela& e) {
        // Table errors leave as the type the callers of the database layer are told to expect.
        throw ErroBancoDados(e.mensagem());
    }
}
