#pragma once
// The Convênio 57/95 file of one month (ArqConv5795.TXT): the generator fills the record
// buffers, this writer turns them into 126-character lines in the order of the layout and
// puts the file under its name only when every line is sound. The file is left unsigned
// and without a line end after its last line: the calling dialog signs it and renames it.
// A failed run leaves no file of the given name and says why.
#include "core/interfaces/GeradorConvenio.h"
#include "fiscal/ArquivoFiscal.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

namespace fiscal {

struct ResultadoConvenio {
    bool gerado = false;
    QString motivo;     // why not, when not
    QStringList avisos; // the generator's warnings, in order
};

class TGeraConvenio57_95 {
public:
    // `gerador` null: the back end cannot gather the records (table files); the run is refused.
    TGeraConvenio57_95(const QDate& inicio, convenio::TProgressoConvenio& progresso, const QString& arquivo,
                       const QDate& fim, std::unique_ptr<convenio::TGeradorConvenio> gerador);

    ResultadoConvenio GeraArquivo();

private:
    QDate inicio_, fim_;
    convenio::TProgressoConvenio& progresso_;
    QString arquivo_;
    std::unique_ptr<convenio::TGeradorConvenio> gerador_;
};

// The record lengths the file's writer checks every line against.
QHash<QString, int> TamanhosConvenio();

// Every line of the file from filled buffers, in the layout of the period's convention
// code. Edits the 60M rows (day's gross sale, grand total) as it writes them.
void EscreveConvenio(TArquivoFiscal& arquivo, convenio::TRegistrosConvenio& registros,
                     const convenio::EmpresaConvenio& empresa, const QDate& inicio, const QDate& fim,
                     convenio::TProgressoConvenio& progresso);

} // namespace fiscal
