#pragma once
// The sales export file that the back office collects from a shared folder after every
// closed or cancelled coupon: fixed-position records typed by their first character.
// Building the records is separate from writing them, so the layout is checked without
// a printer, a database or a folder.
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TCartao;
class TColCheques;
class TColProdutos;
class TConvenio;
class TEncerramento;
class TReceber;

// What the records take from the printer and the settings, read once per file.
struct TContadoresExportacao {
    QString pdv;           // [LOCALCONFIG] PDV
    QString numeroEcf;     // as the printer returns it
    QString coo;           // as the printer returns it
    QString dataMovimento; // "dd/mm/yy"
    QString numeroSerie;
    int ccf = 0;
    QDate hoje; // the date of writing
};

// The first card and the first agreement of the sale, or null when it has none.
struct TPagamentosExportacao {
    const TCartao* cartao = nullptr;
    const TConvenio* convenio = nullptr;
};

// An amount times 10^casas, rounded half away from zero, zero-filled to the width with
// the minus sign first: 12,50 with 2 places in 9 is "000001250", -12,50 is "-00001250".
QString ValorExportacao(double valor, int casas, int largura);

QString RegistroCabecalhoExportacao(const QDate& hoje);
QString RegistroVendaExportacao(const TEncerramento& enc, const TPagamentosExportacao& pagamentos,
                                const TContadoresExportacao& contadores, const QString& cancelado);
// Empty when the receivable has payment terms or no instalment.
QString RegistroParcelasExportacao(const TReceber* receber);
QStringList RegistrosItensExportacao(const TColProdutos& fila, const QString& codCliente,
                                     const TContadoresExportacao& contadores, const QString& cancelado);
QStringList RegistrosChequesExportacao(const TColCheques& cheques, const TContadoresExportacao& contadores);
QString RegistroCancelamentoExportacao(const TContadoresExportacao& contadores);

// Every record of a sale file, in file order; a cancelled sale ("S") carries no cheques.
QStringList MontaExportacaoVenda(const TEncerramento& enc, const TColProdutos& fila,
                                 const TContadoresExportacao& contadores, const QString& cancelado);
QStringList MontaExportacaoCancelamento(const TContadoresExportacao& contadores);

// PDV (4) + COO (6) + ".TXT". Raises ErroConversao for a COO that is not a number.
QString NomeArquivoExportacao(const QString& pdv, const QString& coo);
// Code page 1252, every line ended by CR LF.
QByteArray ConteudoExportacao(const QStringList& registros);
