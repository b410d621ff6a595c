// TBematech's management reports.
#include "devices/bematech/classBematech.h"

#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RespostaBiblioteca.h"

#include <QtCore/QCoreApplication>

bool TBematech::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    QCoreApplication::processEvents();
    for (const QString& linha : linhas) {
        // A line is cut, never wrapped, so the report keeps its columns.
        const QString ajustada = linha.left(NumeroColunas).leftJustified(NumeroColunas, u' ');
        // A failed line leaves the report open: FechaComprovantesPendentes closes it.
        if (!ComandoComStatus(Bemafi().RelatorioGerencial(TextoParaBiblioteca(ajustada).constData())))
            return false;
    }
    return TrataRetorno(Bemafi().FechaRelatorioGerencial());
}

bool TBematech::ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double)
{
    return ImprimeRelatorioGerencial(linhas) && ImprimeRelatorioGerencial(linhas);
}
