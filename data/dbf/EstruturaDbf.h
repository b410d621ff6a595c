#pragma once
// The header and field descriptors of a dBase III table as Clipper writes it. The bytes
// the layer does not interpret (the language driver at 29, the reserved ones) are kept
// as found and written back unchanged.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace dbf {

struct CampoDbf {
    QString nome; // upper-case as stored
    char tipo = 'C';
    int tamanho = 0;
    int decimais = 0;
    int deslocamento = 0; // from the start of the record, the deleted flag being byte 0
};

struct EstruturaDbf {
    static constexpr int TamanhoPrefixo = 32;
    static constexpr int TamanhoDescritor = 32;

    QByteArray prefixo; // the first 32 bytes as read
    quint32 registros = 0;
    int tamanhoCabecalho = 0;
    int tamanhoRegistro = 0;
    QList<CampoDbf> campos;

    bool temMemo() const;
    // Position of the column, ignoring case; -1 when the table has none.
    int IndiceCampo(const QString& nome) const;
    qint64 PosicaoRegistro(quint32 numero) const { return tamanhoCabecalho + qint64(numero - 1) * tamanhoRegistro; }
};

// `cabecalho` holds at least the header's bytes; every number is checked against them and
// against the file size, and a fault raises ErroTabela naming `arquivo`.
EstruturaDbf LeEstrutura(const QByteArray& cabecalho, qint64 tamanhoArquivo, const QString& arquivo);

// Only the count is read, so another program's append is seen without re-reading the fields.
quint32 LeContagem(const QByteArray& prefixo);

// The 32-byte prefix with the new count and the date of the last change; every other
// byte stays as it was.
QByteArray PrefixoAtualizado(const QByteArray& prefixo, quint32 registros, int ano, int mes, int dia);

} // namespace dbf
