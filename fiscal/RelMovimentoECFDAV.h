#pragma once
// The sales on the ECF and the DAVs of a period, item by item, as a 116-column text report
// with page header, shown in the print preview.
#include <QtCore/QDate>

class TColecaoPedidos;
class TPrintFast;

// The component as the report wants it: Epson 9 pins, 60 lines a page from page 1, printing
// through the system printer in "Courier New", portrait, page header and preview on.
void ConfiguraRelatorioMovimento(TPrintFast& pf);
// Writes the documents between IniciaImpressao and FinalizaImpressao.
void EscreveMovimento(TPrintFast& pf, const TColecaoPedidos& documentos);
// The dialog's Imprimir: "Selecione ECF, DAV ou ambos." without a kind, "Nenhum registro
// encontrado!" without documents; otherwise the report. False when nothing was printed.
bool ImprimeMovimento(TPrintFast& pf, bool ecf, bool dav, const QDate& inicio, const QDate& fim);
