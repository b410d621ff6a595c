#pragma once
// The note of one printed document in VorpaneECF.Ini, section [DOCUMENTOS_ANOTADOS]: the
// printer's counters before the print, what its row and its cash record will carry and, once
// the printer answered, the rows of what it issued. The whole note is one value, so that each
// change of it is one atomic write of the settings file; each field is percent-encoded, so any
// text the operator typed comes back as it was. Keys follow the order of the prints.
#include "core/interfaces/DocumentoImpressora.h"
#include "core/registros/classSangriaSuprimento.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <optional>

// What a note keeps besides the printer's counters.
struct TDadosAnotados {
    QString descricao;                       // what the operator is told: "Sangria de R$ 10,00"
    std::optional<TSangriaSuprimento> caixa; // a cash operation's record, stored with its row
    QString meioPagamento;                   // a receipt's payment, on its row
    double valorPagamento = 0.0;
    QString liquidacao; // a settlement's figures, recorded with its receipt (LiquidacaoAnotada.h)
    QString recibo;     // a settlement's voucher: the key of its receipt's note
};

struct TNotaDocumento {
    QString chave;
    QString denominacao;
    TContadorDocumento contador = TContadorDocumento::GNF;
    int cooAntes = 0;    // the printer's counters before its command
    int numeroAntes = 0; // ... the kind's counter
    QDate dia;           // the till's day of the print, under which its rows are filed
    // The printer's clock before its command, where the printer tells no last document's time
    // but its clock's: a print a stop cut takes it, not the time of the start that judges it.
    QDateTime relogioAntes;
    // The till's clock before the command, where the printer tells no document's time at all:
    // the till dates what such a printer prints by its own clock, a print a stop cut included.
    QDateTime agoraAntes;
    TDadosAnotados dados;
    bool terminada = false;              // the printer answered: `documentos` is what it issued
    QList<TDemaisDocumentos> documentos; // without the day and the payment, which come from above
};

// Every readable note, in the order printed; one that cannot be read is logged and left.
QList<TNotaDocumento> LeNotasDocumentos();
// The key of a note to come, after every noted one.
QString ProximaChaveNota();
// Raise plataforma::ErroIni when the settings file cannot be written.
void EscreveNotaDocumento(const TNotaDocumento& nota);
void ApagaNotaDocumento(const QString& chave);

// The description of a settlement an earlier version noted while it ran, empty when none;
// clearing raises plataforma::ErroIni like the notes.
QString LeOperacaoAnotada();
void ApagaOperacaoAnotada();
