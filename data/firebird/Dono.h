#pragma once
// The one owner of a Firebird OO-API object: a reference-counted object is released and a
// disposable one (a status, a parameter-buffer builder) disposed, exactly once, when its
// owner ends or takes another. The calls by which the engine ends an object itself when
// they succeed (commit, rollback, detach, dropDatabase, close, free, join) go through
// Encerra: the owner forgets the object only after such a call returned, so one that
// failed leaves it owned, to be released.
#include <type_traits>
#include <utility>

namespace Firebird {
class IDisposable;
class IReferenceCounted;
} // namespace Firebird

namespace sql::fb {

// T must be complete (the client's Interface.h included) wherever an owner of it is
// destroyed, assigned, or shares it; elsewhere a declaration of T is enough.
template <class T> class Dono {
public:
    Dono() noexcept = default;
    explicit Dono(T* objeto) noexcept : objeto_(objeto) {}
    ~Dono() { Libera(); }
    Dono(Dono&& outro) noexcept : objeto_(std::exchange(outro.objeto_, nullptr)) {}
    Dono& operator=(Dono&& outro) noexcept
    {
        if (this != &outro) {
            Libera();
            objeto_ = std::exchange(outro.objeto_, nullptr);
        }
        return *this;
    }
    Dono(const Dono&) = delete;
    Dono& operator=(const Dono&) = delete;

    // Lent for a call: the owner keeps it.
    T* get() const noexcept { return objeto_; }
    T* operator->() const noexcept { return objeto_; }
    explicit operator bool() const noexcept { return objeto_ != nullptr; }

    // A reference of its own to the same object, released by the owner returned.
    Dono Compartilha() const noexcept requires std::is_base_of_v<Firebird::IReferenceCounted, T>
    {
        if (objeto_)
            objeto_->addRef();
        return Dono(objeto_);
    }

    // chamada(objeto) is a call that ends the object when it returns; its answer is passed on.
    template <class Chamada> decltype(auto) Encerra(Chamada&& chamada)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Chamada, T*>>) {
            std::forward<Chamada>(chamada)(objeto_);
            objeto_ = nullptr;
        } else {
            auto resposta = std::forward<Chamada>(chamada)(objeto_);
            objeto_ = nullptr;
            return resposta;
        }
    }

    void Solta() noexcept
    {
        Libera();
        objeto_ = nullptr;
    }

private:
    void Libera() noexcept
    {
        if (!objeto_)
            return;
        if constexpr (std::is_base_of_v<Firebird::IDisposable, T>)
            objeto_->dispose();
        else
            objeto_->release();
    }

    T* objeto_ = nullptr;
};

} // namespace sql::fb
