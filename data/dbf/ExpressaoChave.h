#pragma once
// The key expression of an index, read from its header, in the subset of Clipper that the
// back office's indexes use: columns (an alias "x->" is allowed), "+", UPPER, DTOS, STR,
// SUBSTR and LEFT. Anything else refuses the open, so a key is never built in a way that
// differs from the one the back office builds.
#include <QtCore/QByteArray>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <memory>
#include <vector>

#include "data/dbf/EstruturaDbf.h"

namespace dbf {

class ExpressaoChave {
public:
    struct No;

    // Raises ErroTabela naming `arquivo` and the expression.
    ExpressaoChave(const QString& texto, const EstruturaDbf& estrutura, const QString& arquivo);
    ~ExpressaoChave();
    ExpressaoChave(ExpressaoChave&&) noexcept;

    const QString& texto() const { return texto_; }
    // The key of a whole record, as Clipper builds it (in 1252 bytes).
    QByteArray Avalia(const QByteArray& registro) const;
    // The leading part of the key that `dadas` (column positions) fix: the terms of the
    // outer "+" in order, up to the first that reads a column not given.
    QByteArray Prefixo(const QByteArray& registro, const QSet<int>& dadas) const;

private:
    QString texto_;
    std::vector<std::unique_ptr<No>> termos_; // of the outer "+"
};

} // namespace dbf
