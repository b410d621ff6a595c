#pragma once
// A text of its own on the sale screen's status line, in the normal colour, for the few
// functions whose status none of the numbered texts says. Idle until the sale screen
// installs a receiver.
#include <QtCore/QString>

#include <functional>

using ReceptorStatusLivre = std::function<void(const QString& texto)>;
void MensagemStatusLivre(const QString& texto);
// Installs a receiver and returns the previous one.
ReceptorStatusLivre DefineReceptorStatusLivre(ReceptorStatusLivre receptor);
