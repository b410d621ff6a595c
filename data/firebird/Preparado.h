#pragma once
// A statement prepared once per attachment and kept in its cache, keyed by SQL text.
#include "data/firebird/Campo.h"
#include "data/firebird/Dono.h"
#include "data/firebird/MensagemEntrada.h"
#include "data/firebird/ParametrosNomeados.h"

#include <firebird/Interface.h>

#include <vector>

namespace sql {

struct Preparado {
    Preparado(Firebird::IAttachment* att, Firebird::ITransaction* tra, const QString& sql, bool bruto);
    Preparado(const Preparado&) = delete;
    Preparado& operator=(const Preparado&) = delete;

    int IndiceColuna(QAnyStringView nome) const { return PosicaoColuna(colunas, nome); } // -1 when absent

    const SqlPosicional sql;
    const fb::Dono<Firebird::IStatement> stmt;
    const fb::Dono<Firebird::IMessageMetadata> entrada;
    const fb::Dono<Firebird::IMessageMetadata> saida;
    std::vector<Coluna> colunas;
    unsigned tamanhoSaida = 0;
    bool cursor = false; // a select: rows come through a cursor
};

} // namespace sql
