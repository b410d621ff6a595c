#pragma once
// Writes the back office's register file into the till's database: every line in one
// transaction of the importer's own, the file deleted once that commits. A failure undoes
// everything, keeps the file and tells the operator the reason and the line; only a
// product whose own statement fails is skipped with its message while the rest goes in.
#include "data/integracao/RegistrosCadastro.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class TConexaoSql;

class TImportaCadastros {
public:
    // Told the line about to go in (from 1) and the number of records.
    using Progresso = std::function<void(int posicao, int maximo)>;

    // conexao must not be inside a unit: the import commits or undoes only its own work.
    // True when everything was committed (the file is gone); false after a failure the
    // operator has already been shown.
    static bool ImportaArquivo(const QString& empresa, TConexaoSql& conexao, const Progresso& progresso,
                               const QString& arquivo);

private:
    TImportaCadastros(const QString& empresa, TConexaoSql& conexao, const Progresso& progresso, const QString& arquivo);

    void ImportaLinhas();
    void ImportaLinha(cadastros::Registro& registro);
    void ImportaProduto(cadastros::Registro& registro);
    void ImportaComCidade(cadastros::Registro& registro, const QString& tabela, const QString& chave);
    void ImportaCidade(const cadastros::Registro& registro);
    void ImportaEstado(const cadastros::Registro& registro);
    void ImportaComSenha(cadastros::Registro& registro, const QString& tabela, const QString& chave);
    void ImportaEstoque(const cadastros::Registro& registro);
    void ImportaMovimento(const cadastros::Registro& registro);

    // Inserts the row, or updates every column but the key of the row already there.
    void GravaTabela(const QString& tabela, const QStringList& chaves, const cadastros::Registro& registro);
    QString GravaCidade(const QString& codigo, const QString& nome, const QString& estado);
    QString BuscaCodigoCidade(const QString& estado, const QString& nome);
    bool ExisteEstado(const QString& estado);
    void GravaEstado(const QString& estado, double aliquota);
    QString BuscaClasFisc(const QString& nbm);
    QString GravaClasFisc(const QString& nbm);
    QString ProximoCodigoProduto();
    // The product a stock line names: by code, else by reference; none when not registered.
    std::optional<QString> ProdutoDaLinha(const cadastros::Registro& registro);
    double EstoqueNaData(const QString& codProd, const QDate& data);
    void GravaMovimento(const QString& codProd, const QDate& data, const QString& tipo, const QString& documento,
                        double quantidade, double custo, double venda, const QString& operacao);

    QString empresa_;
    TConexaoSql& conexao_;
    Progresso progresso_;
    QString arquivo_;
    int linhaAtual_ = 0;
    std::optional<qint64> ultimoCodigoProduto_; // the highest numeric code, read once per import
};
