#include "data/firebird/IndiceColunas.h"

#include <type_traits>

namespace sql {

namespace {

template <typename C>
unsigned Unidade(C c)
{
    if constexpr (std::is_same_v<C, QChar>)
        return c.unicode();
    else
        return static_cast<unsigned char>(c);
}

unsigned MaiusculaAscii(unsigned u)
{
    return u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u;
}

// ASCII names, the usual case, are compared here; anything else goes to Qt's full rules.
template <typename A, typename B>
bool IguaisSemCaixa(A a, B b, QAnyStringView qa, QAnyStringView qb)
{
    if (a.size() != b.size())
        return QAnyStringView::compare(qa, qb, Qt::CaseInsensitive) == 0;
    auto j = b.begin();
    for (auto c : a) {
        const unsigned x = Unidade(c);
        const unsigned y = Unidade(*j++);
        if (x >= 0x80 || y >= 0x80)
            return QAnyStringView::compare(qa, qb, Qt::CaseInsensitive) == 0;
        if (MaiusculaAscii(x) != MaiusculaAscii(y))
            return false;
    }
    return true;
}

} // namespace

bool IndiceColunas::Igual::operator()(QAnyStringView a, QAnyStringView b) const noexcept
{
    return a.visit([&](auto x) { return b.visit([&](auto y) { return IguaisSemCaixa(x, y, a, b); }); });
}

// Only ASCII letters are folded and everything else outside ASCII is left out of the
// hash, so names equal without case hash alike whatever their encoding.
size_t IndiceColunas::Hash::operator()(QAnyStringView s) const noexcept
{
    size_t h = 1469598103934665603ull;
    s.visit([&h](auto texto) {
        for (auto c : texto) {
            const unsigned u = Unidade(c);
            if (u < 0x80)
                h = (h ^ MaiusculaAscii(u)) * 1099511628211ull;
        }
    });
    return h;
}

int IndiceColunas::Posicao(QAnyStringView nome) const
{
    const auto achado = mapa_.find(nome);
    return achado == mapa_.end() ? -1 : achado->second;
}

} // namespace sql
