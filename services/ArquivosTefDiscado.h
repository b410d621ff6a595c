#pragma once
// Where the files of the exchange with the TEF managers live, and the few file operations
// the client does on them. Every folder is a fixed Windows path of the managers mapped
// under the base folder; nothing read from a manager's file ever names a path.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace tefdiscado {

struct TPastasGerenciador {
    QString requisicao; // the manager takes INTPOS.001 from here
    QString resposta;   // and writes INTPOS.STS and INTPOS.001 here
};

// Manager 1 Dial, 2 Disc, 3 HiperTEF; none for any other index.
std::optional<TPastasGerenciador> PastasGerenciador(int bandeira);
// HiperTEF's second request folder, which also receives every card request of manager 3.
QString PastaHiperLink();

QString ArquivoRequisicao(const TPastasGerenciador& p);
QString ArquivoStatus(const TPastasGerenciador& p);
QString ArquivoResposta(const TPastasGerenciador& p);
// In the base folder: the staging copy of a request, the marker of a transaction that may
// await confirmation, and the kept copy of manager n's last matching response.
QString ArquivoPreparacao();
QString Marcador();
QString ArquivoBackup(int bandeira);

bool Existe(const QString& caminho);
// Deletes when present and logs the system's answer (0 when it went well), as the managers'
// support asks for.
void Apaga(const QString& caminho);
// Whole or not at all, synced before it answers; a failure is logged and answers false.
bool GravaAtomico(const QString& caminho, const QByteArray& dados);
// The file's bytes, none when it cannot be read.
std::optional<QByteArray> LeArquivo(const QString& caminho);

} // namespace tefdiscado
