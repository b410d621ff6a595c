#pragma once
// The first row of a parameter table, read by column the way the settings need it. Without
// a row every column reads as empty, 0 or False; a column the table lacks raises, so the
// reading of that table stops at it.
#include "data/firebird/Consulta.h"

#include <QtCore/QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

class LinhaParametros {
public:
    explicit LinhaParametros(sql::Consulta& q) : q_(q) {}

    QString Texto(const char* coluna) const;
    bool Flag(const char* coluna) const; // true exactly for "S"
    int Inteiro(const char* coluna) const;
    double Numero(const char* coluna) const;
    QStringList Linhas(const char* coluna) const;
    // A column the statement must answer though nothing keeps its value.
    void Exige(const char* coluna) const;
    bool SemLinha() const { return q_.Eof(); }

    // Columns read in the order listed into the members named with them.
    template <class T> void Textos(T& alvo, std::initializer_list<std::pair<const char*, QString T::*>> colunas) const
    {
        for (const auto& [coluna, membro] : colunas)
            alvo.*membro = Texto(coluna);
    }
    template <class T> void Flags(T& alvo, std::initializer_list<std::pair<const char*, bool T::*>> colunas) const
    {
        for (const auto& [coluna, membro] : colunas)
            alvo.*membro = Flag(coluna);
    }
    template <class T> void Inteiros(T& alvo, std::initializer_list<std::pair<const char*, int T::*>> colunas) const
    {
        for (const auto& [coluna, membro] : colunas)
            alvo.*membro = Inteiro(coluna);
    }

private:
    std::optional<sql::Campo> Campo(const char* coluna) const;

    sql::Consulta& q_;
};
