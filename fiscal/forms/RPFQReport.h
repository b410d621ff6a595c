#pragma once
// TRPFQReport: a text report painted on the system printer (or a PDF) in blocks of lines
// per page, in a fixed font fitted to the page when no size is given.
#include <QtCore/QStringList>

class QPrinter;

struct TRelatorioTexto {
    QStringList linhas;
    int linhasPagina = 60;
    int largura = 80; // characters
    QString fonte = QStringLiteral("Courier New");
    int tamFonte = 0; // 0: fitted, and set to the fitted size
    bool paisagem = false;
};

// From 20 points down to 2: the widest "_" × width and "Xg" × lines that fit the page.
int AjustaFonte(QPrinter& impressora, const TRelatorioTexto& relatorio);
// Paints every page; the font size used is left in relatorio.tamFonte. The page count.
int PintaRelatorio(QPrinter& impressora, TRelatorioTexto& relatorio);
