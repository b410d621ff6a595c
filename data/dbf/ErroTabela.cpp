/*
 * Passes the text to the standard base as UTF-8 and keeps the QString.
 */
#include "data/dbf/ErroTabela.h"

namespace dbf {

ErroTabela::ErroTabela(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}

} // namespace dbf
