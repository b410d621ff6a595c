/*
 * Shows a status code on construction and code 0 on destruction, even during unwinding.
 */
#include "core/config/StatusDoPasso.h"

#include "core/config/Mensagem.h"

namespace {

constexpr int kStatusLivre = 0;

} // namespace

TStatusDoPasso::TStatusDoPasso(int codigo)
{
    MensagemStatus(codigo);
}

TStatusDoPasso::~TStatusDoPasso()
{
    MensagemStatus(kStatusLivre);
}
