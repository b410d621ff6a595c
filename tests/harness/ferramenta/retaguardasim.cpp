// The back office's stand-in for the table-file back end: writes, below the folder given, the
// table set the table-file tests sell on, every table the till opens with its index files,
// holding their shop (settings, products, operator 001, customers, a card administrator).
// The demo's table-file switch puts it in place (scripts/demo-home.sh FOLDER --tabelas).
// A folder that already holds a set keeps it: the tables are the shop's.
#include "harness/ConjuntoDbf.h"
#include "harness/LojaVendaDbf.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() != 2) {
        std::fprintf(stderr, "uso: retaguardasim PASTA\n");
        return 2;
    }
    const QString pasta = QDir(argumentos.at(1)).absolutePath();
    QDir raiz(pasta);
    if (raiz.exists() && !raiz.entryList({QStringLiteral("empresa.dbf")}, QDir::Files).isEmpty()) {
        std::printf("retaguardasim: %s já tem as tabelas; ficam como estão\n", qPrintable(pasta));
        return 0;
    }
    try {
        const dbfteste::ConjuntoDbf conjunto(pasta);
        dbfteste::SemeiaLojaVenda(conjunto);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "retaguardasim: %s\n", e.what());
        return 1;
    }
    std::printf("retaguardasim: as tabelas da loja estão em %s\n", qPrintable(pasta));
    return 0;
}
