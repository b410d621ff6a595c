#pragma once
// The one exception of the database layer. what() is the database's own text; the
// statement, the whole status vector and the values bound (secret ones masked) come
// along for the log. A password never reaches it.
#include "core/config/ErroComCausa.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace sql {

enum class CategoriaErro {
    Outra,
    ConflitoAtualizacao, // another transaction changed the row first
    TempoEsgotado,       // waited for a row lock longer than the lock time-out
    ChaveDuplicada,
    FalhaRede,          // the attachment is gone; it is marked closed
    TransacaoEncerrada, // the transaction was committed, rolled back or joined into another already
};

class ErroBanco : public ErroComCausa {
public:
    ErroBanco(const QString& mensagem, CategoriaErro categoria = CategoriaErro::Outra);
    // A failure that is its cause alone (no engine text): a lost attachment, a full disk.
    static ErroBanco PorCausa(const QString& causa, CategoriaErro categoria = CategoriaErro::Outra);

    QString mensagem() const { return mensagem_; }
    QString sql() const { return sql_; }
    QString parametros() const { return parametros_; }
    // Every code of the status vector in order (gds codes, then numbers are not kept).
    const QList<qint64>& vetorStatus() const { return vetor_; }
    qint64 codigo() const { return vetor_.isEmpty() ? 0 : vetor_.first(); }
    int sqlCode() const { return sqlCode_; }
    QString sqlState() const { return sqlState_; }
    CategoriaErro categoria() const { return categoria_; }
    // The transaction that held the row, as an update conflict names it (0 when none).
    qint64 transacaoConcorrente() const { return concorrente_; }
    bool conflito() const { return categoria_ == CategoriaErro::ConflitoAtualizacao; }
    bool tempoEsgotado() const { return categoria_ == CategoriaErro::TempoEsgotado; }
    bool chaveDuplicada() const { return categoria_ == CategoriaErro::ChaveDuplicada; }
    bool falhaRede() const { return categoria_ == CategoriaErro::FalhaRede; }
    // The server never answered the attach: the message names it and the time waited.
    bool semResposta() const { return semResposta_; }
    void marcaSemResposta() { semResposta_ = true; }
    // Everything, for the log: text, SQL, values, codes and SQLSTATE.
    QString detalhe() const;

    void defineSql(const QString& sql, const QString& parametros);
    // Puts a sentence before the database's text (what() too): the operator reads why first.
    // The sentence is the failure's cause, in Portuguese.
    void antepoe(const QString& frase);
    bool CausaConhecida() const override { return causaConhecida_; }
    // The operating system's error number the engine reported with an I/O failure (0: none).
    int erroSistema() const { return erroSistema_; }
    void defineErroSistema(int erro) { erroSistema_ = erro; }
    void defineCategoria(CategoriaErro c) { categoria_ = c; }
    void defineStatus(QList<qint64> vetor, int sqlCode, const QString& sqlState);
    void defineTransacaoConcorrente(qint64 id) { concorrente_ = id; }

private:
    QString mensagem_;
    QString sql_;
    QString parametros_;
    QList<qint64> vetor_;
    int sqlCode_ = 0;
    QString sqlState_;
    CategoriaErro categoria_;
    qint64 concorrente_ = 0;
    bool semResposta_ = false;
    bool causaConhecida_ = false;
    int erroSistema_ = 0;
};

// A failure nobody is left to be told of (a rollback in a destructor): written to the
// step log and to standard error, with the detail (secret values masked).
void RegistraFalha(const QString& contexto, const ErroBanco& erro);

// The engine found a page of the database file wrong (damaged pages, a consistency check,
// a page marked encrypted in a database this till never encrypts).
bool BancoDanificado(const ErroBanco& erro);
// The sentence that names the damaged file; the engine's text follows it on a line of its
// own, for support.
QString FraseBancoDanificado(const QString& arquivo);

// The category found anywhere in a status vector (a network failure outranks the rest).
CategoriaErro CategoriaDoVetor(const QList<qint64>& vetor);

} // namespace sql
