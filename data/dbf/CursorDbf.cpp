/*
 * Moves over a table's visible records, in record order or, with an index set, in key order. Each
 * move picks a starting point and hands it to AssentaRegistro or AssentaIndice, which step on in
 * one direction until a record passes Visivel. The position is registro_, plus entrada_ when an
 * index is active; both are cleared when nothing is found.
 */
#include "data/dbf/CursorDbf.h"

#include "data/dbf/ErroTabela.h"

namespace dbf {

// The old position means nothing in the new order, so a move or search must follow. Null goes back
// to record order. The cursor keeps only the pointer, so the index must outlive its use here.
void CursorDbf::DefineOrdem(const IndiceNtx* indice)
{
    indice_ = indice;
    registro_.reset();
    entrada_.reset();
}

bool CursorDbf::Visivel(const Registro& r) const
{
    return !r.excluido() && (!filtro_ || filtro_(tabela_, r));
}

bool CursorDbf::AssentaRegistro(quint32 numero, bool paraFrente)
{
    const quint32 contagem = tabela_.Contagem();
    // Going back from record 1 gives 0, which ends the loop before the unsigned number can wrap.
    // An empty table makes Ultimo start at 0 and find nothing.
    for (; numero >= 1 && numero <= contagem; numero = paraFrente ? numero + 1 : numero - 1) {
        Registro r = tabela_.Le(numero);
        if (Visivel(r)) {
            registro_ = std::move(r);
            return true;
        }
    }
    registro_.reset();
    return false;
}

bool CursorDbf::AssentaIndice(std::optional<EntradaNtx> e, bool paraFrente)
{
    // An index holds one key per record, so a step that passes more entries than the table
    // has records is going round in a damaged index.
    quint32 contagem = tabela_.Contagem();
    // Counts skipped entries too. With 100 records the 102nd entry makes the count be read again;
    // if it is now 105 the walk goes on, if still 100 it raises.
    quint64 passos = 0;
    for (; e; e = paraFrente ? indice_->Proxima(*e) : indice_->Anterior(*e)) {
        // Another program's appends add entries meanwhile; only then is the count read again.
        if (++passos > quint64(contagem) + 1 && passos > quint64(contagem = tabela_.Contagem()) + 1)
            throw ErroTabela(QStringLiteral("Índice %1 danificado: percurso sem fim").arg(indice_->caminho()));
        if (e->registro < 1 || e->registro > contagem)
            throw ErroTabela(QStringLiteral("Índice %1 danificado: aponta o registro %2, além da tabela")
                                 .arg(indice_->caminho())
                                 .arg(e->registro));
        Registro r = tabela_.Le(e->registro);
        if (Visivel(r)) {
            registro_ = std::move(r);
            entrada_ = e;
            return true;
        }
    }
    registro_.reset();
    entrada_.reset();
    return false;
}

bool CursorDbf::Primeiro()
{
    return indice_ ? AssentaIndice(indice_->Primeira(), true) : AssentaRegistro(1, true);
}

bool CursorDbf::Ultimo()
{
    return indice_ ? AssentaIndice(indice_->Ultima(), false) : AssentaRegistro(tabela_.Contagem(), false);
}

bool CursorDbf::Proximo()
{
    if (Fim())
        return false;
    return indice_ ? AssentaIndice(indice_->Proxima(*entrada_), true) : AssentaRegistro(registro_->numero + 1, true);
}

bool CursorDbf::Anterior()
{
    if (Fim())
        return false;
    return indice_ ? AssentaIndice(indice_->Anterior(*entrada_), false) : AssentaRegistro(registro_->numero - 1, false);
}

bool CursorDbf::VaiPara(quint32 numero)
{
    // Cleared first, so a number out of range or a hidden record leaves the cursor without a
    // position.
    registro_.reset();
    entrada_.reset();
    if (numero < 1 || numero > tabela_.Contagem())
        return false;
    Registro r = tabela_.Le(numero);
    if (!Visivel(r))
        return false;
    // Rebuilds the index entry from the record's own key, so that Proximo and Anterior can go on
    // from here in key order.
    if (indice_)
        entrada_ = EntradaNtx{indice_->Chave(r.bytes), numero};
    registro_ = std::move(r);
    return true;
}

bool CursorDbf::Busca(const QByteArray& chave, bool suave)
{
    if (!indice_)
        throw ErroTabela(QStringLiteral("Tabela %1 sem índice ativo para a busca").arg(tabela_.nome()));
    // The index is always searched softly, and hidden records are then skipped forward, so the
    // landing key may differ from the one asked. If a search for AB lands on ABC it is a match by
    // prefix; if it lands on AC the result is false, and only suave keeps the cursor there.
    if (!AssentaIndice(indice_->Busca(chave, true), true))
        return false;
    const bool achou = entrada_->chave.startsWith(chave);
    if (!achou && !suave) {
        registro_.reset();
        entrada_.reset();
    }
    return achou;
}

QByteArray CursorDbf::ChaveDasColunas(const Valores& colunas) const
{
    if (!indice_)
        throw ErroTabela(QStringLiteral("Tabela %1 sem índice ativo para a busca").arg(tabela_.nome()));
    // Tells the key expression which fields were really given, since the record built from colunas
    // has the others too.
    QSet<int> dadas;
    for (const auto& c : colunas)
        dadas.insert(tabela_.estrutura().IndiceCampo(c.first));
    return indice_->expressao().Prefixo(tabela_.RegistroCom(colunas), dadas);
}

QByteArray CursorDbf::ChaveAtual() const
{
    // Empty without a position, and also in record order, where entrada_ is never set.
    return entrada_ ? entrada_->chave : QByteArray();
}

} // namespace dbf
