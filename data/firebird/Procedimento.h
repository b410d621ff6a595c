#pragma once
// A stored procedure called by name, its inputs set by name (the list of inputs is read
// from the catalogue) and its outputs read by name. Executable procedures answer one
// row through Executa; selectable ones answer rows through Abre.
#include "data/firebird/Consulta.h"

namespace sql {

class Procedimento : public Consulta {
public:
    enum class Tipo { Executavel, Selecionavel };
    Procedimento(Conexao& conexao, const QString& nome, Tipo tipo = Tipo::Executavel);

private:
    static QString MontaSql(Conexao& conexao, const QString& nome, Tipo tipo);
};

} // namespace sql
