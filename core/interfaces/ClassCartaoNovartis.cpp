/*
 * Supplies the base client's fixed answers: loading ends in an exception, eligibility is refused
 * and a product passes.
 */
#include "core/interfaces/ClassCartaoNovartis.h"

#include "platform/LibraryLoader.h"

#include <stdexcept>

void TCartaoNovartis::CarregaBibliotecas()
{
    const QString cliente = QStringLiteral("TC32_CLI.dll");
    // The library object is local to this block and only probes the load. A failure becomes the
    // first message; a success falls through to the second throw, so the method does not return
    // normally.
    try {
        plataforma::Biblioteca biblioteca(cliente);
    } catch (const plataforma::ErroBiblioteca&) {
        throw std::runtime_error((QStringLiteral("Não foi possível carregar a biblioteca ") + cliente
                                  + QStringLiteral("!\rA comunicação com o cartão novartis não será feita."))
                                     .toStdString());
    }
    throw std::runtime_error(QStringLiteral("O cliente do cartão novartis não está disponível nesta versão.\r"
                                            "A comunicação com o cartão novartis não será feita.")
                                 .toStdString());
}

bool TCartaoNovartis::VerificaElegibilidade(const QString&, const QString&)
{
    return false;
}

bool TCartaoNovartis::ValidaProduto(TProduto&)
{
    return true;
}
