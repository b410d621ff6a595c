#pragma once
// A fresh dialect-1 WIN1252 database per fixture, opened embedded (one process per file).
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace sql::teste {

inline ParametrosConexao Parametros(const QString& caminho)
{
    ParametrosConexao p;
    p.caminho = caminho;
    p.usuario = QStringLiteral("SYSDBA");
    return p;
}

// The first column of a one-row select, for counts and single values.
inline qint64 Escalar(Conexao& c, const QString& select)
{
    Consulta q(c, select);
    q.Abre();
    return q.CampoPorNome(q.Campos().value(0)).Int64();
}

class BancoTeste {
public:
    BancoTeste()
    {
        caminho_ = dir_.filePath(QStringLiteral("teste.fdb"));
        con_ = Conexao::CriaBanco(Parametros(caminho_), false);
    }
    const QString& caminho() const { return caminho_; }
    Conexao& con() { return *con_; }
    std::unique_ptr<Conexao> OutraConexao() const { return Conexao::Conecta(Parametros(caminho_)); }
    void Ddl(const QString& sql) { con_->ExecutaDireto(sql); }

private:
    QTemporaryDir dir_;
    QString caminho_;
    std::unique_ptr<Conexao> con_;
};

} // namespace sql::teste
