/*
 * Opens the statement in the constructor, so Eof and FieldByName can be used at once.
 */
#include "data/sql/kit/CursorConsulta.h"

namespace sql {

CursorConsulta::CursorConsulta(std::unique_ptr<Consulta> consulta) : consulta_(std::move(consulta))
{
    consulta_->Abre();
}

QVariant CursorConsulta::FieldByName(const QString& campo) const
{
    return consulta_->CampoPorNome(campo).Variante();
}

} // namespace sql
