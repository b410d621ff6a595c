#pragma once
// What a damaged file is put through: the table, its memo and its index opened, and every
// record read in record order and in index order, memo included. It either ends or raises
// the layer's error; a walk longer than the files can hold means a cycle slipped through.
#include "data/dbf/CursorDbf.h"
#include "data/dbf/IndiceNtx.h"
#include "data/dbf/TabelaDbf.h"

#include "ArquivosDbf.h"

#include <QtCore/QString>
#include <stdexcept>

namespace dbfteste {

class PercursoSemFim : public std::logic_error {
public:
    PercursoSemFim() : std::logic_error("a walk that never ends") {}
};

// The files the damage starts from: `registros` records, some with a memo, and an index on
// two columns. The memo column is OBS.
inline void CriaArquivosMutacao(const QString& dbf, const QString& ntx, int registros = 400)
{
    CriaTabela(dbf, {{"COD", 'C', 5}, {"VALOR", 'N', 9, 2}, {"DATA", 'D', 8}, {"OBS", 'M', 10}});
    Grava(ntx, CabecalhoNtx("COD+DTOS(DATA)", 13));
    dbf::TabelaDbf t(dbf, QStringLiteral("Produto"));
    dbf::IndiceNtx i(ntx, t.estrutura());
    t.Mantem(&i);
    for (int n = 0; n < registros; ++n)
        t.Inclui({{"COD", QString::number(n * 7919 % 1000)},
                  {"VALOR", n / 3.0},
                  {"OBS", n % 50 == 0 ? QStringLiteral("memo %1").arg(n) : QString()}});
}

inline void LeTudo(const QString& dbf, const QString& ntx, const QString& coluna)
{
    dbf::TabelaDbf t(dbf, QStringLiteral("Produto"));
    dbf::IndiceNtx i(ntx, t.estrutura());
    dbf::CursorDbf c(t);
    for (const dbf::IndiceNtx* ordem :
         {static_cast<const dbf::IndiceNtx*>(nullptr), static_cast<const dbf::IndiceNtx*>(&i)}) {
        c.DefineOrdem(ordem);
        qint64 passos = 0;
        for (bool ok = c.Primeiro(); ok; ok = c.Proximo()) {
            (void)c.Valor(coluna);
            if (++passos >= 100000)
                throw PercursoSemFim();
        }
    }
}

} // namespace dbfteste
