/*
 * Tries the maker's libraries of a printer family without a driver, in the order given, and ends
 * in an exception whatever the outcome.
 */
#include "devices/ImpressorasPendentes.h"

#include "platform/LibraryLoader.h"

#include <stdexcept>

// Only the pointer to the class name is kept, so the text must outlive the object; the macro
// passes a string literal.
TImpressoraPendente::TImpressoraPendente(const char* classe, QStringList bibliotecas)
    : classe_(classe), bibliotecas_(std::move(bibliotecas))
{
}

void TImpressoraPendente::CarregaDll()
{
    for (const QString& nome : bibliotecas_) {
        try {
            plataforma::Biblioteca biblioteca(nome);
        } catch (const plataforma::ErroBiblioteca&) {
            // The first library that fails to load ends the check, and the message names that one
            // alone.
            throw std::runtime_error(
                (QStringLiteral("Não foi possível carregar a biblioteca ") + nome +
                 QStringLiteral("!\rO ECF pode não funcionar corretamente."))
                    .toStdString());
        }
    }
    throw std::runtime_error((QStringLiteral("O driver da impressora (") + QLatin1String(classe_) +
                              QStringLiteral(") não está disponível nesta versão.\rO ECF pode não funcionar corretamente."))
                                 .toStdString());
}
