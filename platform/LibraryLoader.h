#pragma once
// The makers' device libraries, loaded by the Windows name the settings give
// ("BEMAFI32.DLL" is libBEMAFI32.so): first in the base folder, then on the library path.
// Vincula refuses a library that lacks any function the caller needs, naming the file and
// every missing function; VinculaDisponiveis binds what is there and leaves the rest empty,
// for callers that check each pointer before every call (the fiscal-printer drivers).
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace plataforma {

class ErroBiblioteca : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Biblioteca {
public:
    // One function the driver binds: its exported name and the pointer that receives it.
    struct Simbolo {
        template <typename F>
        Simbolo(const char* n, F*& destino)
            : nome(n), atribui([&destino](void* p) { destino = reinterpret_cast<F*>(p); })
        {
        }
        const char* nome;
        std::function<void(void*)> atribui;
    };

    // "X.DLL" (a path before it is ignored) -> "libX.so".
    static QString NomeLocal(const QString& nomeWindows);

    // Raises ErroBiblioteca with the loader's text when the library cannot be opened.
    explicit Biblioteca(const QString& nomeWindows);
    // The library of that folder only (a network client installed beside its own files):
    // never one of the same name from the base folder or the library path.
    Biblioteca(const QString& nomeWindows, const QString& pasta);
    ~Biblioteca();
    Biblioteca(const Biblioteca&) = delete;
    Biblioteca& operator=(const Biblioteca&) = delete;

    // The file opened: the full path when taken from the base folder, else the bare name.
    const QString& Arquivo() const { return arquivo_; }

    // Binds every symbol or none: when any is missing, raises ErroBiblioteca naming the file
    // and each missing name with the loader's text, and leaves every pointer as it was.
    void Vincula(const std::vector<Simbolo>& simbolos) const;
    // Binds every symbol the library exports and answers the names it lacks; the pointers
    // of those are left as they were.
    QStringList VinculaDisponiveis(const std::vector<Simbolo>& simbolos) const;

private:
    void Abre(const QString& nomeWindows);
    // The address of each symbol (null when missing) and the texts of the missing ones.
    std::vector<void*> Procura(const std::vector<Simbolo>& simbolos, QStringList& faltam) const;

    QString arquivo_;
    void* handle_ = nullptr;
};

} // namespace plataforma
