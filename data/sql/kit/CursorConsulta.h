#pragma once
// A query handed to its caller: the statement, opened once as the cursor is made, read row
// by row by column name. Every row was fetched when it opened, so the cursor outlives no
// transaction.
#include "core/interfaces/uDmPdvFisc.h"
#include "data/firebird/Consulta.h"

#include <memory>

namespace sql {

class CursorConsulta : public TCursorLinhas {
public:
    explicit CursorConsulta(std::unique_ptr<Consulta> consulta);
    bool Eof() const override { return consulta_->Eof(); }
    void Next() override { consulta_->Proximo(); }
    // Null reads as an invalid QVariant; a column the statement lacks raises ErroBanco.
    QVariant FieldByName(const QString& campo) const override;

private:
    std::unique_ptr<Consulta> consulta_;
};

} // namespace sql
