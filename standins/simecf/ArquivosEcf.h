#pragma once
// The files the simulated printer makes of its journal and fiscal memory, for every maker
// adapter; an adapter only names and places them. All are code page 1252 with CR LF line
// ends, written atomically.
//
// MFD download (our own dump): a first line "MFD <serial>", then per document a line
// "#COO|kind|emission yyyy-MM-ddThh:mm:ss|movement yyyy-MM-dd" followed by its printed lines,
// each indented by one blank.
// Formatted MFD: per document a separator of 48 "-", then "dd/mm/yyyy hh:mm:ss COO:nnnnnn kind",
// "ECF:nnn FAB:serial", "DATA DO MOVIMENTO: dd/mm/yyyy" (the date at characters 20-29),
// then the printed lines.
// CAT 52 file of a day: records E01 (the printer) and E14 (one per document); its name ends
// in "." + day, month and year (since 2000) as base-36 digits.
// Sintegra: Convênio 57/95 records 10, 11, 60M (one per Z of the month), 60A (per rate and
// per F, I, N, CANC and DESC total of that Z), 60D (per product of the coupons that Z closed),
// 60I (per item of those coupons), then 60R (per product over the month) and 90, 126
// characters each. A cancelled coupon or item sold nothing.
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace simecf {

void GravaTexto(const QString& caminho, const QStringList& linhas);
QStringList LeTexto(const QString& caminho); // raises a refusal when the file is missing

// Documents of the journal by emission date (both inclusive) or by COO range.
QList<Documento> DocumentosPorData(const Estado& e, QDate inicio, QDate fim);
QList<Documento> DocumentosPorCoo(const Estado& e, int inicio, int fim);

QStringList DownloadMfd(const Estado& e, const QList<Documento>& documentos);
QList<Documento> LeDownloadMfd(const QStringList& linhas); // refusal when malformed
QStringList MfdFormatada(const Estado& e, const QList<Documento>& documentos);

QString ExtensaoCat52(QDate dia); // ".DMA"
QStringList Cat52(const Estado& e, const QList<Documento>& documentosDoDia, QDate dia);

struct DadosSintegra {
    int mes = 0, ano = 0;
    QString razaoSocial, endereco, numero, complemento, bairro, cidade, cep, telefone, fax, contato;
};
QStringList Sintegra(const Estado& e, const DadosSintegra& d);

} // namespace simecf
