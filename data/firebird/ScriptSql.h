#pragma once
// Splits an SQL script into statements the way isql does: each ends at the current
// terminator (";" until "SET TERM x ;" changes it, so PSQL bodies can hold ";"), and a
// terminator inside a quoted text or a comment does not count.
#include <QtCore/QString>

#include <stdexcept>
#include <vector>

namespace sql {

struct ComandoScript {
    QString sql;   // without its terminator, trimmed
    int linha = 0; // line of the script where the statement starts (from 1)
};

class ErroScript : public std::runtime_error {
public:
    ErroScript(const QString& motivo, int linha);
    int linha() const { return linha_; }

private:
    int linha_;
};

// Raises ErroScript for an unterminated text or comment, or a statement left without its terminator.
std::vector<ComandoScript> DivideScript(const QString& texto);

} // namespace sql
