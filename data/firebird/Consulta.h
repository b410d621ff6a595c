#pragma once
// A statement on an attachment: SQL with named parameters (":Name", repeatable, any case),
// typed values bound by name, and the rows it answers read by column name.
// Abre fetches every row at once, so no cursor outlives the call or its transaction.
#include "data/firebird/Campo.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/ParametrosNomeados.h"
#include "data/firebird/Valor.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>
#include <vector>

namespace sql {

class CursorPesquisa;
class Transacao;

class Consulta {
public:
    // Bruto: DDL and PSQL, sent as written (":x" there is PSQL's own).
    enum class Modo { Nomeado, Bruto };

    Consulta(Conexao& conexao, const QString& sql, Modo modo = Modo::Nomeado);
    ~Consulta();
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    const QString& Sql() const { return sql_; }
    QStringList NomesParametros() const; // upper case, in order of first use

    // Each raises ErroBanco for a name the statement lacks; the last value set wins.
    void DefineTexto(const QString& nome, const QString& valor); // a character 1252 lacks raises
    void DefineData(const QString& nome, const QDate& valor);
    void DefineDataHora(const QString& nome, const QDateTime& valor);
    void DefineDouble(const QString& nome, double valor);
    void DefineInteiro(const QString& nome, qint64 valor);
    void DefineBlobTexto(const QString& nome, const QString& valor);
    void DefineBlobBinario(const QString& nome, const QByteArray& valor);
    void DefineNulo(const QString& nome);
    // By the value's type: an invalid or null value binds null, an unknown type its text.
    void DefineVariante(const QString& nome, const QVariant& valor);
    // A text never shown in errors or logs (passwords).
    void DefineSegredo(const QString& nome, const QString& valor);

    // Unbound parameters raise before anything runs.
    void Abre();
    // A select outside a unit that waits for the transactions holding its rows to end (see
    // Conexao::Acesso::LeituraAposPendentes): what it reads is then their outcome.
    void AbreAposPendentes();
    // Reads only the first row and closes the cursor, for a select that asks for one row
    // (FIRST 1): the engine is not asked again to learn that no second row follows.
    void AbrePrimeira();
    // Runs a command; EXECUTE PROCEDURE and RETURNING answer their one row. Rows affected.
    int Executa();
    void Fecha();
    // A select read on demand, with the values bound now: see CursorPesquisa.
    std::unique_ptr<CursorPesquisa> AbreCursor();
    // The same, read in a read-only transaction already running on the connection.
    std::unique_ptr<CursorPesquisa> AbreCursor(std::unique_ptr<Transacao> transacao);

    bool Eof() const { return atual_ >= linhas_.size(); }
    void Proximo() { ++atual_; }
    void Primeiro() { atual_ = 0; }
    int NumLinhas() const { return int(linhas_.size()); }

    // Columns by name, without case; CampoPorNome raises when the column is absent
    // or there is no current row.
    bool temCampo(QAnyStringView nome) const;
    Campo CampoPorNome(QAnyStringView nome) const;
    // By position in the select list, for a caller that built the list itself; raises
    // when the statement has no such column or there is no current row.
    Campo CampoNaPosicao(int posicao) const;
    QStringList Campos() const;

    struct Linha {
        QByteArray dados;
        std::vector<QByteArray> blobs; // per column; filled for blob columns only
    };
    static Linha LeLinha(Firebird::IAttachment* att, Firebird::ITransaction* tra, const Preparado& p, QByteArray dados);

private:
    void VerificaParametros() const;
    void Define(const QString& nome, Valor v);
    void DefineTextoComo(const QString& nome, const QString& valor, Valor::Tipo tipo, bool secreto);
    void Roda();
    void Passo(Firebird::ITransaction* tra);
    std::vector<const Valor*> ValoresPosicionais() const;
    QString ParametrosParaLog() const;
    void LeCursor(Firebird::ITransaction* tra, Firebird::IResultSet* rs);
    Campo CampoDaLinha(int i, QAnyStringView nome) const;

    Conexao& conexao_;
    QString sql_;
    bool bruto_;
    bool aposPendentes_ = false;
    SqlPosicional posicional_;
    QHash<QString, Valor> valores_;
    std::shared_ptr<Preparado> preparado_;
    std::vector<Linha> linhas_;
    size_t atual_ = 0;
    int afetadas_ = 0;
    bool soPrimeira_ = false;
};

} // namespace sql
