#pragma once
// The matrix printers of the text reports: their control codes by model and the accented
// letters they expect in code page 850.
#include <QtCore/QByteArray>
#include <QtCore/QString>

enum TPrinterName {
    pfPadraoIBM,
    pfDeskjet500,
    pfDeskjet600,
    pfRima,
    pfEpson9pinos,
    pfEmiliaPS,
    pfEpsonStylusC2,
    pfCanonBJC4000,
    pfEpson24pinos
};

struct TCodigosImpressora {
    QByteArray EscComprimidoLiga;
    QByteArray EscComprimidoDesliga;
    QByteArray EscSuperComprimidoLiga;
    QByteArray EscSuperComprimidoDesliga;
    QByteArray EscEliteLiga;
    QByteArray EscEliteDesliga;
    QByteArray EscNegritoLiga;
    QByteArray EscNegritoDesliga;
    QByteArray EscExpandidoLiga;
    QByteArray EscExpandidoDesliga;
    QByteArray EscEspacamentoLiga;
    QByteArray EscEspacamentoDesliga;
    QByteArray EscSaltoPagina;
    QByteArray EscTamanhoPagina;
};

TCodigosImpressora CarregaCodigos(TPrinterName modelo);

// The 43 accented letters and signs go out as their code-page 850 bytes (converted by
// iconv), every other character as its 1252 byte ("?" when 1252 lacks it).
QByteArray ConverteTexto(const QString& texto);
