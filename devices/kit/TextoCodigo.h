#pragma once
// A library's return code and the family's text for it, in a table a family: the operator is
// shown the text of the code a call returned; a code not listed has none.
#include <QtCore/QString>

#include <cstddef>

struct TextoCodigo {
    int codigo;
    const char* texto;
};

template <std::size_t N> QString TextoDoCodigo(int codigo, const TextoCodigo (&textos)[N])
{
    for (const TextoCodigo& t : textos)
        if (t.codigo == codigo)
            return QString::fromUtf8(t.texto);
    return {};
}
