#pragma once
// The receivables a coupon leaves in the back office (REC\DocuRec, one row per instalment,
// and REC\MoviRec, its movements), keyed to the coupon by NumDocOrig, the document code,
// and Dt_Emis, the movement date: the code comes back every 100 000 coupons.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

class TDmDBF;
class TReceber;
struct TCupomDbf;

class TReceberDbf {
public:
    TReceberDbf(TDmDBF& dm, const TCupomDbf& cupom) : dm_(dm), cupom_(cupom) {}

    // One document per instalment of `receber` (the closing's receivable, an agreement or a
    // card): numbered `numero` > 0 prefixes the documents. An instalment written paid adds
    // its value, in cents, to `caixa`.
    // `cliente`: whose documents they are (the receivable's own customer, when it has one).
    void GravaReceber(const TReceber& receber, const QString& cliente, int numero, const QString& observacao,
                      qint64& caixa);
    // Deletes the customer's documents of this coupon with their movements.
    void ExcluiDocumentosReceber(const QString& cliente);
    // The coupon's first card taken back: its administrator's documents (`cliente`, the ones
    // not numbered) go with their movements while open; one already paid stays for the
    // finance office, listed in the answer as "01000001-A de 60,00".
    QStringList ExcluiReceberCartao(const QString& cliente);

private:
    QList<quint32> DocumentosDoCliente(const QString& cliente);
    void ExcluiDocumento(quint32 linha, const QString& cliente);

    TDmDBF& dm_;
    const TCupomDbf& cupom_;
};
