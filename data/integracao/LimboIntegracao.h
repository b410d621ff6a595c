#pragma once
// What a crash left of the upload's units. Each table goes in one unit owned by the local
// attachment with the server's joined into it; the layer prepares and commits the owner's
// part first, then the joined one. So, per unit description, before anything is uploaded:
// - in limbo in both databases: both prepared, the decision was to commit → commit, the
//   local part first, so that a crash here too leaves a state this rule still reads;
// - in limbo on the server only: the local part, which commits first, has committed → commit;
// - in limbo locally only: the server part never got prepared and died with its
//   attachment → roll back; the table's rows are still local and go again.
// A server part can never be committed while the local part is not, so no row, and no
// stock movement, reaches the server twice.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TConexaoSql;

namespace integracao {

// The description a unit is prepared under: the upload, this till and the table, so that
// another till's units left on the same server are never taken for ours.
QString DescricaoUnidade(const QString& empresa, const QString& pdv, const QString& tabela);

// Applies the rule to every unit of this till found in limbo; the count resolved.
int ResolveUnidadesEmLimbo(TConexaoSql& local, TConexaoSql& servidor, const QString& prefixo);

// The common start of this till's descriptions.
QString PrefixoUnidades(const QString& empresa, const QString& pdv);

} // namespace integracao
