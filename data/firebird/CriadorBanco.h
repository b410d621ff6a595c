#pragma once
// Makes a till database from the schema scripts: the numbered files of the folder in order
// ("01_..." first), each split into statements and sent as written, then, when asked, the
// demo data. The database is SQL dialect 1, WIN1252, with forced writes.
#include "data/firebird/Conexao.h"

#include <QtCore/QStringList>

#include <memory>
#include <stdexcept>

namespace sql {

// Which file and statement failed, and the database's own text.
class ErroCriacaoBanco : public std::runtime_error {
public:
    ErroCriacaoBanco(const QString& arquivo, const QString& comando, const QString& motivo);
    const QString& arquivo() const { return arquivo_; }
    const QString& comando() const { return comando_; }
    const QString& motivo() const { return motivo_; }

private:
    QString arquivo_;
    QString comando_;
    QString motivo_;
};

inline const QString kArquivoDadosDemo = QStringLiteral("dados_demo.sql");

// The numbered script files of the folder, by name; raises when there is none.
QStringList ArquivosSchema(const QString& pastaSchema);

// Runs every statement of one script. emUmaTransacao commits them together (data rows);
// otherwise each commits alone, because later DDL needs the earlier one committed.
void ExecutaArquivoSql(Conexao& con, const QString& arquivo, bool emUmaTransacao);

// A new database at p.caminho with every table, generator and procedure, and the demo rows
// when comDadosDemo. On any failure the half-made file is dropped, so a later run starts clean.
std::unique_ptr<Conexao> CriaBancoVorpane(const ParametrosConexao& p, const QString& pastaSchema, bool comDadosDemo);

void CarregaDadosDemo(Conexao& con, const QString& pastaSchema);

} // namespace sql
