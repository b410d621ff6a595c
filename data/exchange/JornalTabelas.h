#pragma once
// The undo journal of the table files: while a transaction runs, every write is noted
// before it is made, in the file JornalTabelas.dat of the base folder, so that whatever
// stops the till (an error, a kill, a power cut) the next start can take the transaction
// back. TColTabelas is the running transaction's rows as the undo reads them.
#include "data/dbf/ArquivoJornal.h"
#include "data/dbf/Diario.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <memory>

struct TLinhaJornal {
    QString _Tab_Orig;
    QChar _Tp_Oper; // "I", "A" or "E"
    quint32 RecNo = 0;
    QByteArray Colunas; // the record before the write (as inserted, for "I")
    QByteArray Depois;  // the record the write leaves
    quint64 Sequencia = 0;
};

class TColTabelas {
public:
    void Adiciona(const TLinhaJornal& linha) { linhas_.append(linha); }
    // The rows of one table ("KBM_" + its upper-cased name), in the order written.
    QList<TLinhaJornal> Busca(const QString& nomeJournal) const;
    const QList<TLinhaJornal>& Linhas() const { return linhas_; }
    void EsvaziaTodas() { linhas_.clear(); }

private:
    QList<TLinhaJornal> linhas_;
};

QString NomeJournal(const QString& tabela);

class TJornalTabelas : public dbf::Diario {
public:
    static const QString kArquivo;

    // Opens (creating) the journal file; its leftover entries stay for the caller to settle.
    void Abre(const QString& caminho);
    bool Aberto() const { return bool(arquivo_); }
    dbf::ArquivoJornal& Arquivo() { return *arquivo_; }
    // Puts the open file aside under `novo` and starts an empty one in its place.
    void Separa(const QString& novo);

    // The switch: on for the whole of a transaction.
    void Liga();
    void Desliga() { ligado_ = false; }
    bool Ligado() const { return ligado_; }
    // While set, every journaled write raises with this text (a unit doomed or prepared).
    void Recusa(const QString& motivo) { recusa_ = motivo; }
    void Prepara(const QString& descricao);
    // Writes made while it lives are not journaled (counters others take from the tables).
    class Suspensao {
    public:
        explicit Suspensao(TJornalTabelas& j) : j_(j), antes_(j.ligado_) { j_.ligado_ = false; }
        ~Suspensao() { j_.ligado_ = antes_; }
        Suspensao(const Suspensao&) = delete;
        Suspensao& operator=(const Suspensao&) = delete;

    private:
        TJornalTabelas& j_;
        bool antes_;
    };

    const TColTabelas& Colecao() const { return colecao_; }
    const QSet<QString>& TabelasEscritas() const { return escritas_; }
    void Esvazia();

    void Antes(const QString& tabela, char operacao, quint32 registro, const QByteArray& antes,
               const QByteArray& depois) override;
    void Depois(const QString& tabela, char operacao, quint32 registro) override;

private:
    void RegistraOperacaoTabela(const QString& tabela, char operacao, quint32 registro, const QByteArray& antes,
                                const QByteArray& depois);

    std::unique_ptr<dbf::ArquivoJornal> arquivo_;
    bool ligado_ = false;
    QString recusa_;
    TColTabelas colecao_;
    QSet<QString> escritas_;
    quint64 ultima_ = 0;
};
