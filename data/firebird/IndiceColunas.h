#pragma once
// Column positions by name, without case. A lookup allocates nothing: the data module
// reads every product column by name on each sale, and a copy of each name in upper
// case there cost more than the database's own work on the row.
#include <QtCore/QAnyStringView>
#include <QtCore/QString>

#include <unordered_map>

namespace sql {

class IndiceColunas {
public:
    // The first column of a name wins, as in a select that repeats a name.
    void Acrescenta(const QString& nome, int posicao) { mapa_.try_emplace(nome, posicao); }
    int Posicao(QAnyStringView nome) const; // -1 when absent

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QAnyStringView s) const noexcept;
    };
    struct Igual {
        using is_transparent = void;
        bool operator()(QAnyStringView a, QAnyStringView b) const noexcept;
    };
    std::unordered_map<QString, int, Hash, Igual> mapa_;
};

} // namespace sql
