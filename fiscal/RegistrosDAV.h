#pragma once
// The records of a DAV file, the back office's pre-sale: one fixed-column record a line,
// columns 1-based, a field shorter (or empty) where the line ends earlier. Reading a line
// gives a typed record or raises ErroArquivoDAV naming the line, the record and the columns,
// so a damaged file is refused with a reason instead of importing wrong amounts.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <stdexcept>
#include <variant>

namespace dav {

class ErroArquivoDAV : public std::runtime_error {
public:
    explicit ErroArquivoDAV(const QString& mensagem);
    QString Mensagem() const { return QString::fromUtf8(what()); }
};

// Record 1: the quote's header.
struct TRegOrcamento {
    QString vendedor;
    double desconto = 0;
    double taxaServico = 0;
    QString observacao;
    QString cliente;
    QString prazo;
    QString numeroDav;      // blank: the file name gives it
    QString data;           // "dd/mm/yyyy"; empty when the line ends before the date
    QString titulo;         // trimmed; empty keeps the quote's own kind
    QString preAutorizacao; // trimmed NSU of the benefit card; empty = none
};

// Record 2: an item.
struct TRegItem {
    QString codigo; // as read (blank: look up by bar code)
    double quantidade = 0;
    double preco = 0;
    QString codBarras;
    QString descricao;
    bool temDescricao = false; // the line reaches the loose product's description
};

// Record 3: a payment.
struct TRegPagamento {
    QString codigo;
    double valor = 0;
    QString codConvenio; // agreement ("03") or card ("04")
};

// Record 4A: opens a linked voucher.
struct TRegVinculado {
    int copias = 0;
    QString codigo;
    double valor = 0;
};

// Record 4B: a text line of the open voucher.
struct TRegLinhaVinculado {
    QString linha;
};

// Record 5: a management-report line.
struct TRegRelatorio {
    int copias = 0;
    QString linha;
};

// Record 6: a DAV this file stands for.
struct TRegDAVImportado {
    QString numero; // the ten characters as read
    double valor = 0;
};

// Any other type: read and ignored.
struct TRegIgnorado {};

using TRegistroDAV = std::variant<TRegOrcamento, TRegItem, TRegPagamento, TRegVinculado, TRegLinhaVinculado,
                                  TRegRelatorio, TRegDAVImportado, TRegIgnorado>;

// Record 0 with either form of the title (with or without the blank after "INFORMATICA").
bool CabecalhoValido(const QString& linha);
// The companion register file named by record 0: the file-name part of the trimmed field,
// empty when blank. Any folder in it is dropped, so the file is only sought beside the DAV.
QString ArquivoCadastros(const QString& cabecalho);
// numeroLinha is 1-based, for the message.
TRegistroDAV LeRegistro(const QString& linha, int numeroLinha);

// The file's lines: 1252 text, CR LF or LF ends, any length. A NUL byte or a CR alone is
// kept in its line, for the record reader to judge.
QStringList LinhasArquivo(const QByteArray& conteudo);

} // namespace dav
