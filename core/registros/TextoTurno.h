#pragma once
// The open shift as one text of fixed columns: the waiting room, the closing and the
// coupon header cut their fields out of it by position, so every column keeps its width
// whatever the stored values hold.
#include <QtCore/QDate>
#include <QtCore/QString>

struct TCamposTurno {
    QString nomeVendedor; // columns 1-40
    QString codTurno;     // 41-42
    QString descricao;    // 43-62
    QString controle;     // 63-77
    QString hrAbertura;   // 78-85, "hh:mm:ss"
    QString hrTermino;    // 86-93
    QDate dtMovimento;    // 94-103, "dd/mm/yyyy"
};

// Each field blank-filled or cut to its width; a long name must not push the later columns.
QString MontaTextoTurno(const TCamposTurno& campos);
// The fields of a shift text, trimmed; an empty text gives empty fields.
TCamposTurno LeTextoTurno(const QString& texto);
