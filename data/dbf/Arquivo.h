#pragma once
// A table, memo or index file opened for reading and writing by position. Every short
// read or failed write raises ErroTabela naming the file, so no caller goes on with half a
// buffer.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace dbf {

class Arquivo {
public:
    // Raises ErroTabela with the system's reason when the file cannot be opened.
    explicit Arquivo(const QString& caminho, bool cria = false);
    ~Arquivo();
    Arquivo(const Arquivo&) = delete;
    Arquivo& operator=(const Arquivo&) = delete;

    int fd() const { return fd_; }
    const QString& caminho() const { return caminho_; }
    qint64 Tamanho() const;
    // Exactly `tamanho` bytes from `posicao`; fewer raise.
    QByteArray Le(qint64 posicao, qint64 tamanho) const;
    // Up to `tamanho` bytes, fewer at the end of the file.
    QByteArray LeAte(qint64 posicao, qint64 tamanho) const;
    void Grava(qint64 posicao, const QByteArray& dados);
    // The data written so far is on the disk (fdatasync).
    void Sincroniza();
    void Trunca(qint64 tamanho);

private:
    QString caminho_;
    int fd_ = -1;
};

// The file beside `caminho` with the same name and extension `extensao`, found ignoring
// case as Windows would; empty when there is none.
// Told after every write of the layer to any of its files (tables, indexes, memos,
// journals): the crash tests stop a process right after a chosen write. None by default.
using ObservadorGravacao = void (*)();
void DefineObservadorGravacao(ObservadorGravacao observador);

// A file created or renamed in `pasta` stays under its name after a power cut.
void SincronizaPasta(const QString& pasta);

QString ArquivoIrmao(const QString& caminho, const QString& extensao);

} // namespace dbf
