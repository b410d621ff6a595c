#pragma once
// The Z's day report kept as a text file: the file dialog opens in the folder of the fiscal
// files, among the till's own files and not the program's, and speaks the till's Portuguese,
// dates as in Brazil, whatever the machine's language.
#include <QtCore/QString>

class QFileDialog;
class QWidget;

// Sets the dialog up: folder, filter, texts, the type and date columns.
void PreparaDialogoRelatorio(QFileDialog& dialogo);
// The name chosen, with ".txt" when none was typed; empty when the operator gave up.
QString EscolheArquivoRelatorio(QWidget* pai);
