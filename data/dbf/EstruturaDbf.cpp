/*
 * Turns the raw header bytes of a table into an EstruturaDbf, or raises ErroTabela at the first
 * inconsistency. LeEstrutura checks the fixed prefix, then walks the descriptors through
 * LeDescritor with a running offset, and last compares the totals with what the header declares.
 * No file is read or written here: the caller supplies the bytes and stores what PrefixoAtualizado
 * returns.
 */
#include "data/dbf/EstruturaDbf.h"

#include "data/dbf/Bytes.h"
#include "data/dbf/ErroTabela.h"

#include <QtCore/QtEndian>

namespace dbf {
namespace {

constexpr char FimDescritores = 0x0D;

[[noreturn]] void Falha(const QString& arquivo, const QString& motivo)
{
    throw ErroTabela(QStringLiteral("Tabela %1 danificada: %2").arg(arquivo, motivo));
}

// Needs 32 readable bytes at `d`, which the caller checks first.
CampoDbf LeDescritor(const char* d, int deslocamento, const QString& arquivo)
{
    CampoDbf c;
    // A name that fills all 11 bytes has no closing zero, so the length is bounded.
    c.nome = QString::fromLatin1(d, int(qstrnlen(d, 11))).toUpper();
    c.tipo = d[11];
    c.tamanho = quint8(d[16]);
    c.decimais = quint8(d[17]);
    c.deslocamento = deslocamento;
    // For example, a size byte of 44 and a decimals byte of 1 give 44 + 256 = 300.
    if (c.tipo == 'C') {
        // Clipper keeps a text wider than 255 with the high byte where the decimals go.
        c.tamanho += c.decimais * 256;
        c.decimais = 0;
    }
    const struct {
        char tipo;
        int tamanho; // 0: any width
    } tipos[] = {{'C', 0}, {'N', 0}, {'F', 0}, {'D', 8}, {'L', 1}, {'M', 10}};
    bool conhecido = false;
    for (const auto& t : tipos) {
        if (t.tipo == c.tipo)
            conhecido = t.tamanho == 0 || t.tamanho == c.tamanho;
    }
    // Zero width is tested apart because the 0 entries in the table accept any width.
    if (!conhecido || c.tamanho == 0 || c.nome.isEmpty())
        Falha(arquivo, QStringLiteral("coluna %1 de tipo %2 e tamanho %3 não suportada")
                           .arg(c.nome, QString(QLatin1Char(c.tipo)))
                           .arg(c.tamanho));
    // Decimals must be fewer than the width: 10 with 2 passes, 2 with 2 does not.
    if ((c.tipo == 'N' || c.tipo == 'F') && (c.tamanho > 20 || c.decimais >= c.tamanho))
        Falha(arquivo, QStringLiteral("coluna %1 com %2 decimais em %3").arg(c.nome).arg(c.decimais).arg(c.tamanho));
    return c;
}

} // namespace

bool EstruturaDbf::temMemo() const
{
    for (const auto& c : campos) {
        if (c.tipo == 'M')
            return true;
    }
    return false;
}

// With duplicate names the first column wins.
int EstruturaDbf::IndiceCampo(const QString& nome) const
{
    for (int i = 0; i < campos.size(); ++i) {
        if (campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The count sits in bytes 4 to 7, so the prefix needs at least 8 bytes.
quint32 LeContagem(const QByteArray& prefixo)
{
    return Le32(prefixo, 4);
}

EstruturaDbf LeEstrutura(const QByteArray& cabecalho, qint64 tamanhoArquivo, const QString& arquivo)
{
    if (cabecalho.size() < EstruturaDbf::TamanhoPrefixo)
        Falha(arquivo, QStringLiteral("cabeçalho incompleto"));
    EstruturaDbf e;
    e.prefixo = cabecalho.left(EstruturaDbf::TamanhoPrefixo);
    const quint8 versao = quint8(cabecalho[0]);
    if (versao != 0x03 && versao != 0x83)
        Falha(arquivo, QStringLiteral("versão %1 não é dBase III").arg(versao, 2, 16, QLatin1Char('0')));
    e.registros = LeContagem(cabecalho);
    e.tamanhoCabecalho = Le16(cabecalho, 8);
    e.tamanhoRegistro = Le16(cabecalho, 10);
    // The smallest header is 33 bytes, the prefix and a terminator. Staying within
    // cabecalho.size() is what lets the loop below index the bytes directly.
    if (e.tamanhoCabecalho < EstruturaDbf::TamanhoPrefixo + 1 || e.tamanhoCabecalho > cabecalho.size()
        || e.tamanhoCabecalho > tamanhoArquivo)
        Falha(arquivo, QStringLiteral("tamanho do cabeçalho %1 fora do arquivo").arg(e.tamanhoCabecalho));

    // Starts past the deleted flag: widths 10 and 8 get offsets 1 and 11, and the record must
    // measure 19.
    int deslocamento = 1;
    int pos = EstruturaDbf::TamanhoPrefixo;
    while (true) {
        if (pos >= e.tamanhoCabecalho)
            Falha(arquivo, QStringLiteral("descritores sem terminador"));
        if (cabecalho[pos] == FimDescritores)
            break;
        if (pos + EstruturaDbf::TamanhoDescritor > e.tamanhoCabecalho)
            Falha(arquivo, QStringLiteral("descritor cortado"));
        e.campos.append(LeDescritor(cabecalho.constData() + pos, deslocamento, arquivo));
        deslocamento += e.campos.last().tamanho;
        pos += EstruturaDbf::TamanhoDescritor;
    }
    if (e.campos.isEmpty() || deslocamento != e.tamanhoRegistro)
        Falha(arquivo, QStringLiteral("tamanho do registro %1 difere da soma das colunas %2")
                           .arg(e.tamanhoRegistro)
                           .arg(deslocamento));
    if (e.temMemo() != (versao == 0x83))
        Falha(arquivo, QStringLiteral("indicador de memo não confere com as colunas"));
    // Computed in 64 bits, since count times size can pass 32. Extra bytes after the last record
    // are accepted.
    const qint64 fim = e.tamanhoCabecalho + qint64(e.registros) * e.tamanhoRegistro;
    if (fim > tamanhoArquivo)
        Falha(arquivo, QStringLiteral("%1 registros declarados excedem o arquivo").arg(e.registros));
    return e;
}

// The year is stored as one byte counted from 1900, so 2024 becomes 124. Works on a copy; the
// prefix must hold at least 8 bytes.
QByteArray PrefixoAtualizado(const QByteArray& prefixo, quint32 registros, int ano, int mes, int dia)
{
    QByteArray p = prefixo;
    p[1] = char(ano - 1900);
    p[2] = char(mes);
    p[3] = char(dia);
    qToLittleEndian<quint32>(registros, p.data() + 4);
    return p;
}

} // namespace dbf
