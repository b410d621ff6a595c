#pragma once
// Lines of the back office's register file, built from the column positions of its layout
// as the back office writes them, apart from the reader under test.
#include <QtCore/QString>

#include <initializer_list>
#include <utility>

namespace linhacadastro {

inline QString Cabecalho()
{
    return QStringLiteral("0ZUV INFORMATICAARQUIVO DE IMPORTACAO DE CADASTROS PDV FISCAL (VORPANE)");
}

// tipo in column 1, each text from its 1-based column on, blanks between; a later text
// overwrites what an earlier one put in the same columns.
inline QString Linha(QChar tipo, std::initializer_list<std::pair<int, QString>> campos)
{
    QString linha(1, tipo);
    for (const auto& [coluna, texto] : campos) {
        if (linha.size() < coluna - 1 + texto.size())
            linha = linha.leftJustified(coluna - 1 + texto.size(), u' ');
        linha.replace(coluna - 1, texto.size(), texto);
    }
    return linha;
}

// An amount as the back office writes it: digits of value × escala, zero-filled to largura.
inline QString Valor(double valor, int escala, int largura)
{
    return QString::number(qRound64(valor * escala)).rightJustified(largura, u'0');
}

} // namespace linhacadastro
