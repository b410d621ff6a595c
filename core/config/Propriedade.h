#pragma once
// Plain record fields with the accessor names the rest of the till uses (GetNome/SetNome).
// The field itself stays private so every reader and writer goes through the accessors.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <memory>

// Leaves the class in the public section.
#define PROPRIEDADE(Tipo, Nome)                                                                                        \
private:                                                                                                               \
    Tipo m_##Nome{};                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    const Tipo& Get##Nome() const                                                                                      \
    {                                                                                                                  \
        return m_##Nome;                                                                                               \
    }                                                                                                                  \
    void Set##Nome(const Tipo& valor)                                                                                  \
    {                                                                                                                  \
        m_##Nome = valor;                                                                                              \
    }

// A record owned by its holder: the holder frees it, and Set hands a new one over
// (the previous one is freed). Leaves the class in the public section.
#define PROPRIEDADE_PROPRIA(Tipo, Nome)                                                                                \
private:                                                                                                               \
    std::unique_ptr<Tipo> m_##Nome;                                                                                    \
                                                                                                                       \
public:                                                                                                                \
    Tipo* Get##Nome() const                                                                                            \
    {                                                                                                                  \
        return m_##Nome.get();                                                                                         \
    }                                                                                                                  \
    void Set##Nome(std::unique_ptr<Tipo> valor)                                                                        \
    {                                                                                                                  \
        m_##Nome = std::move(valor);                                                                                   \
    }
