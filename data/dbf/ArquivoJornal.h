#pragma once
// The undo journal of a transaction on table files, as a file that outlives the process.
// Entries are appended and never changed in place; each carries its length and a CRC, so
// an entry cut by a crash (always the last one written) is recognised and dropped. An entry
// that a write depends on is on the disk before that write starts.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>

#include "data/dbf/Arquivo.h"

namespace dbf {

struct EntradaJornal {
    enum Tipo : char {
        Inclusao = 'I',   // a record about to be appended (depois: the record)
        Alteracao = 'A',  // a record about to change (antes, depois)
        Exclusao = 'E',   // a record about to be deleted (antes, depois with the flag)
        Feito = 'F',      // the write of entry `alvo` is in place, keys included
        Preparada = 'P',  // the transaction waits for the device that decides it (descricao)
        Desfazendo = 'U', // an undo step of `alvo` about to write (antes, depois: record now and after)
        Desfeito = 'D',   // the undo step of `alvo` is in place
    };
    quint64 sequencia = 0;
    char tipo = 0;
    quint64 alvo = 0;
    QString tabela;
    quint32 registro = 0;
    QByteArray antes;
    QByteArray depois;
    QString descricao;
};

QByteArray CodificaEntradaJornal(const EntradaJornal& entrada);
// The sound entries from the start of `bytes`; `usados` gets how many bytes they fill (a
// torn or damaged tail begins there).
QList<EntradaJornal> LeEntradasJornal(const QByteArray& bytes, qint64* usados = nullptr);

class ArquivoJornal {
public:
    // Opens or creates the file and drops a torn tail. Raises ErroTabela naming the file.
    explicit ArquivoJornal(const QString& caminho);

    const QString& caminho() const { return arquivo_->caminho(); }
    QList<EntradaJornal> Entradas() const;
    bool Vazio() const { return tamanho_ == 0; }
    // Appends with the next sequence number, which it returns; `sincroniza` puts it (and
    // all before it) on the disk before returning.
    quint64 Grava(EntradaJornal entrada, bool sincroniza);
    void Esvazia();

private:
    std::unique_ptr<Arquivo> arquivo_;
    qint64 tamanho_ = 0;
    quint64 sequencia_ = 0;
};

} // namespace dbf
