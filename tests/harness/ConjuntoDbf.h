#pragma once
// The back office's table set, built empty below a root folder: every table the till opens,
// in its folder, with the columns the till reads and index files whose keys give the orders
// the till relies on (MvGeral1 = CODPROD+DTOS(DATAMOVIM)+TIPOMOV+CODCLIFOR+DOCUMENTO...).
// Folder and file names are written in lower case, as a share may hold them, so every open
// goes through the case-insensitive path mapping. Rows are appended through the table layer
// with every index kept; a snapshot lists the visible rows and every tag's walk, so a test
// compares a whole set before and after.
#include "data/dbf/ArquivosDbf.h"
#include "data/dbf/TabelaDbf.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

namespace dbfteste {

struct DefinicaoTabela {
    QString nome;
    QString pasta; // "fat", or empty for the root
    QList<Coluna> colunas;
    QStringList chaves; // the expression of index file 1, 2...
};

struct OpcoesConjunto {
    bool pediPdv = false;   // Paramet.PediPDV, and PedidoC's sixth index
    bool contValid = false; // Paramet.ContValid (lots are tracked)
    bool farmPopu = false;  // Paramet.FarmPopu
    bool regSaid = true;    // liv/regsaid.dbf exists
    // The columns only some versions hold: Paramet's SenhaBloq, Carencia and FilialUsua,
    // ParamECF's AlteraPraz, AlteraDesc, CliConfMan and CalcJurMed.
    bool colunasOpcionais = true;
    bool nLiqDocAvi = false; // Paramet.NLiqDocAvi (instalments due today stay open)
    bool outras11 = false;   // Paramet.Outras11
};

// The tables of the set, in the till's opening order.
QList<DefinicaoTabela> DefinicoesConjunto(const OpcoesConjunto& opcoes = {});

class ConjuntoDbf {
public:
    // Creates the set below `raiz` (a local folder, created when missing).
    explicit ConjuntoDbf(const QString& raiz, const OpcoesConjunto& opcoes = {});

    const QString& Raiz() const { return raiz_; }
    // Local path of the table's file, and of its index files in tag order.
    QString Arquivo(const QString& tabela) const;
    QStringList Indices(const QString& tabela) const;
    // Appends a row, keeping every index of the table.
    quint32 Inclui(const QString& tabela, const dbf::Valores& valores) const;
    // Appends `quantos` rows, row i holding linha(i), through one opening of the table; the
    // last one's number.
    quint32 IncluiVarios(const QString& tabela, int quantos, const std::function<dbf::Valores(int)>& linha) const;
    // "Tabela#n COLUNA=valor|..." for each visible row, then "Tag: chave@n" for each tag's
    // walk, table by table; a table whose file is missing is skipped.
    QStringList Retrato() const;

private:
    const DefinicaoTabela& Definicao(const QString& tabela) const;
    void RetratoTabela(const DefinicaoTabela& d, QStringList& linhas) const;

    QString raiz_;
    QList<DefinicaoTabela> definicoes_;
};

} // namespace dbfteste
