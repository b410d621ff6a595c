/*
 * Builds the text that calls a stored procedure, with one named parameter per declared input, and
 * hands it to Consulta as an ordinary statement.
 */
#include "data/sql/Procedimento.h"

namespace sql {

Procedimento::Procedimento(Conexao& conexao, const QString& nome, Tipo tipo)
    : Consulta(conexao, MontaSql(conexao, nome, tipo))
{
}

QString Procedimento::MontaSql(Conexao& conexao, const QString& nome, Tipo tipo)
{
    // The name goes into the text as it is, since a parameter cannot stand for it, so it is
    // checked before any use.
    if (!Identificador(nome))
        throw ErroBanco(QStringLiteral("Nome de procedimento inválido: %1").arg(nome));
    QStringList entradas;
    for (const QString& e : conexao.EntradasProcedimento(nome))
        entradas << u':' + e;
    // Inputs A and B give NOME(:A, :B); without inputs the parentheses are left out.
    QString chamada = nome.toUpper();
    if (!entradas.isEmpty())
        chamada += u'(' + entradas.join(QStringLiteral(", ")) + u')';
    return tipo == Tipo::Executavel ? QStringLiteral("EXECUTE PROCEDURE ") + chamada
                                    : QStringLiteral("SELECT * FROM ") + chamada;
}

} // namespace sql
