#pragma once
// A statement prepared once per attachment and kept in its cache, keyed by SQL text.
#include "data/sql/Campo.h"
#include "data/sql/ParametrosNomeados.h"

#include <firebird/Interface.h>

#include <QtCore/QHash>

#include <vector>

namespace sql {

struct Preparado {
    Preparado(Firebird::IAttachment* att, Firebird::ITransaction* tra, const QString& sql, bool bruto);
    ~Preparado();
    Preparado(const Preparado&) = delete;
    Preparado& operator=(const Preparado&) = delete;

    int IndiceColuna(const QString& nome) const; // -1 when absent; no case

    SqlPosicional sql;
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* entrada = nullptr;
    Firebird::IMessageMetadata* saida = nullptr;
    std::vector<Coluna> colunas;
    QHash<QString, int> indice; // upper-case column name -> first column of that name
    unsigned tamanhoSaida = 0;
    bool cursor = false; // a select: rows come through a cursor

private:
    void Monta(Firebird::IAttachment* att, Firebird::ITransaction* tra);
    void Libera();
};

} // namespace sql
