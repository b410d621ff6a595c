#pragma once
// One dBase III table shared with the back office. Every operation reads the header again,
// so an append by another program is seen at once; writes take Clipper's locks, and the
// record is always re-read under its lock before it changes.
//
// How a write stays whole: every value is encoded (and may raise) before the first byte
// goes to disk; memo texts go to fresh blocks; an appended record and its end mark are in
// place before the header counts it, so a reader never counts a half record; an edit is
// one write of the whole record under its lock.
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "data/dbf/Arquivo.h"
#include "data/dbf/Bloqueios.h"
#include "data/dbf/Diario.h"
#include "data/dbf/EstruturaDbf.h"
#include "data/dbf/MemoDbt.h"

namespace dbf {

using Valores = QList<std::pair<QString, QVariant>>;

struct Registro {
    quint32 numero = 0;
    QByteArray bytes;
    bool excluido() const { return !bytes.isEmpty() && bytes[0] == '*'; }
};

struct OpcoesTabela {
    EsperaBloqueio espera;
    Diario* diario = nullptr;    // none: nothing recorded
    std::function<QDate()> hoje; // the date a write stamps in the header; empty keeps it
};

class TabelaDbf {
public:
    // `nome`: the table's name in messages. Raises ErroTabela naming the file.
    TabelaDbf(const QString& caminho, const QString& nome, OpcoesTabela opcoes = {});

    const QString& nome() const { return nome_; }
    const QString& caminho() const { return arquivo_.caminho(); }
    const EstruturaDbf& estrutura() const { return estrutura_; }
    int fd() const { return arquivo_.fd(); }

    // The count as the header says now, checked against the file.
    quint32 Contagem();
    Registro Le(quint32 numero);
    // The column's value (memo: its text); raises naming the table when it has no such column.
    QVariant Valor(const Registro& registro, const QString& coluna) const;
    QByteArray BytesColuna(const Registro& registro, const QString& coluna) const;
    // A blank record holding `valores` (memos excepted), to build index keys from.
    QByteArray RegistroCom(const Valores& valores) const;

    // Appends a record with `valores` (other columns blank) and returns its number.
    quint32 Inclui(const Valores& valores);
    // Changes `valores` of the record under its lock and returns it as written.
    Registro Altera(quint32 numero, const Valores& valores);
    // Marks the record deleted; its index keys stay, reads hide it.
    void Exclui(quint32 numero);
    // Writes, under the record's lock, the whole record `novo` makes of the current one
    // (the deleted flag included); nullopt from it writes nothing. Nothing is journaled:
    // this is how an undo puts back what the journal holds, and a repeated call (a replay
    // resumed after a crash) leaves the same record and keys as one.
    std::optional<Registro> Reescreve(quint32 numero,
                                      const std::function<std::optional<QByteArray>(const Registro&)>& novo);

    // What was written is on the disk (the memo file too).
    void Sincroniza();

    void Mantem(IndiceMantido* indice) { indices_.append(indice); }
    void Esquece(IndiceMantido* indice) { indices_.removeAll(indice); }

private:
    const CampoDbf& Campo(const QString& coluna) const;
    // Encodes every value but the memos' texts, which it returns apart.
    QList<std::pair<int, QByteArray>> Aplica(QByteArray& registro, const Valores& valores) const;
    void GravaMemos(QByteArray& registro, const QList<std::pair<int, QByteArray>>& memos);
    void ConfereNumero(quint32 numero, quint32 contagem) const;
    void Antes(char operacao, quint32 numero, const QByteArray& antes, const QByteArray& depois);
    void Depois(char operacao, quint32 numero);

    Arquivo arquivo_;
    QString nome_;
    OpcoesTabela opcoes_;
    EstruturaDbf estrutura_;
    std::unique_ptr<MemoDbt> memo_;
    QList<IndiceMantido*> indices_;
};

} // namespace dbf
