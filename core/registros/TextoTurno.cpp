/*
 * Joins a shift's fields into one 103-character text and cuts them out again by position. The
 * widths in MontaTextoTurno and the start columns in LeTextoTurno must change together.
 */
#include "core/registros/TextoTurno.h"

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QString Coluna(const QString& texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

QString Corta(const QString& texto, int coluna, int largura)
{
    // Columns count from 1 and mid from 0; past the end of a short text this gives an empty field.
    return texto.mid(coluna - 1, largura).trimmed();
}

} // namespace

QString MontaTextoTurno(const TCamposTurno& c)
{
    return Coluna(c.nomeVendedor, 40) + Coluna(c.codTurno, 2) + Coluna(c.descricao, 20) + Coluna(c.controle, 15)
           + Coluna(c.hrAbertura, 8) + Coluna(c.hrTermino, 8) + Coluna(c.dtMovimento.toString(kFormatoData), 10);
}

TCamposTurno LeTextoTurno(const QString& texto)
{
    TCamposTurno c;
    c.nomeVendedor = Corta(texto, 1, 40);
    c.codTurno = Corta(texto, 41, 2);
    c.descricao = Corta(texto, 43, 20);
    c.controle = Corta(texto, 63, 15);
    c.hrAbertura = Corta(texto, 78, 8);
    c.hrTermino = Corta(texto, 86, 8);
    c.dtMovimento = QDate::fromString(Corta(texto, 94, 10), kFormatoData);
    return c;
}
