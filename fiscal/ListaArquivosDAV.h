#pragma once
// The DAV files waiting in the import folder ([IMPORTACAO] PATHDOCAUXVENDA): every "*.txt"
// in any letter case whose first line is a valid header, shown upper-cased without its
// extension and sorted by that name, each keeping its real file name (Linux names are
// case-sensitive, so the shown name cannot be turned back into the file's).
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

struct TArquivoDAV {
    QString nome;    // as listed
    QString caminho; // the real file
};

// The folder of the setting, mapped from its Windows form.
QString PastaArquivosDAV();
QList<TArquivoDAV> ListaArquivos(const QString& pasta);
bool ArquivoValido(const QString& arquivo);

// TFListaArquivosDAV.SelecionaArquivo without its form: escolhe shows the names and gives
// the chosen index (-1: none). A file of `ignorados` is never listed nor answered.
// Empty when none was chosen; "Nenhum arquivo DAV encontrado na Pasta !!!" when the folder
// has none, except in automatic mode, which takes the first entry without asking.
QString SelecionaArquivoDAV(bool automatico, const QStringList& ignorados,
                            const std::function<int(const QString& pasta, const QStringList& nomes)>& escolhe);
