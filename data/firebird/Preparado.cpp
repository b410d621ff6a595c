/*
 * Prepares a statement and reads the layout of its result once, so later executions can reuse
 * both. Names become positions first, the engine then prepares the converted text, and the
 * metadata it answers supplies the columns, the message length and the choice of a cursor.
 */
#include "data/firebird/Preparado.h"

#include "data/firebird/Fb.h"
#include "platform/CodePage.h"

#include <ibase.h>

namespace sql {
namespace {

std::vector<Coluna> ColunasDe(Firebird::IMessageMetadata* m)
{
    fb::Status st;
    std::vector<Coluna> r;
    const unsigned n = m->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        Coluna c;
        // The alias, not the field's own name, is what IndiceColuna searches.
        c.nome = plataforma::DeCp1252(QByteArray(m->getAlias(&st, i)));
        c.tipo = m->getType(&st, i);
        c.subtipo = m->getSubType(&st, i);
        c.escala = m->getScale(&st, i);
        c.tamanho = m->getLength(&st, i);
        // Byte offsets within the output message of tamanhoSaida bytes: one for the value, one for
        // its null flag.
        c.deslocamento = m->getOffset(&st, i);
        c.deslocamentoNulo = m->getNullOffset(&st, i);
        c.charset = m->getCharSet(&st, i);
        r.push_back(c);
    }
    return r;
}

SqlPosicional Posicional(const QString& texto, bool bruto)
{
    if (!bruto)
        return ConverteParametrosNomeados(texto);
    // Raw text keeps its colons, and nomes and posicoes stay empty.
    SqlPosicional r;
    r.texto = texto;
    return r;
}

fb::Dono<Firebird::IStatement> PreparaTexto(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                                            const QString& texto)
{
    fb::Status st;
    // Length 0 tells the engine that the text ends at its null byte.
    return fb::Dono<Firebird::IStatement>(att->prepare(&st, tra, 0, plataforma::ParaCp1252(texto).constData(),
                                                       fb::kDialeto, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
}

fb::Dono<Firebird::IMessageMetadata> Entrada(Firebird::IStatement* stmt)
{
    fb::Status st;
    return fb::Dono<Firebird::IMessageMetadata>(stmt->getInputMetadata(&st));
}

fb::Dono<Firebird::IMessageMetadata> Saida(Firebird::IStatement* stmt)
{
    fb::Status st;
    return fb::Dono<Firebird::IMessageMetadata>(stmt->getOutputMetadata(&st));
}

} // namespace

// Members initialize in declaration order, so sql must stay declared before stmt, and stmt before
// entrada and saida.
Preparado::Preparado(Firebird::IAttachment* att, Firebird::ITransaction* tra, const QString& texto, bool bruto)
    : sql(Posicional(texto, bruto)), stmt(PreparaTexto(att, tra, sql.texto)), entrada(Entrada(stmt.get())),
      saida(Saida(stmt.get()))
{
    fb::Status st;
    colunas = ColunasDe(saida.get());
    tamanhoSaida = saida->getMessageLength(&st);
    const unsigned tipo = stmt->getType(&st);
    cursor = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

} // namespace sql
