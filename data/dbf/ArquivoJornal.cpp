/*
 * Turns journal entries into framed bytes and back, and keeps them in an append-only file. Opening
 * reads the file from the start, stops at the first frame that does not hold up, cuts the rest
 * away and continues the numbering from the last sound entry. From then on tamanho_ marks both the
 * end of the sound entries and the place of the next write. Grava and Esvazia keep it in step with
 * the file.
 */
#include "data/dbf/ArquivoJornal.h"

#include "data/dbf/ErroTabela.h"

#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <optional>

namespace dbf {
namespace {

constexpr char Marca[2] = {'J', 'T'};
// Mark, body length and CRC of the body: 10 bytes before each body.
constexpr int Cabecalho = 2 + 4 + 4;
// Two record images and a few names: anything longer is damage, not an entry.
constexpr quint32 MaiorEntrada = 1 << 20;

quint32 Crc32(const QByteArray& dados)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : dados) {
        crc ^= quint8(c);
        // The bracket is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

template <class T> void Poe(QByteArray& b, T v)
{
    char buf[sizeof(T)];
    qToLittleEndian(v, buf);
    b.append(buf, sizeof(T));
}

// The length goes first, so an empty array still takes 4 bytes and the reader knows where the next
// field starts.
void PoeBytes(QByteArray& b, const QByteArray& dados)
{
    Poe<quint32>(b, quint32(dados.size()));
    b.append(dados);
}

// Walks a body from front to back. It keeps a reference, so the byte array must outlive the
// reader.
class LeitorEntrada {
public:
    explicit LeitorEntrada(const QByteArray& b) : b_(b) {}
    template <class T> T Tira()
    {
        Exige(sizeof(T));
        const T v = qFromLittleEndian<T>(b_.constData() + pos_);
        pos_ += sizeof(T);
        return v;
    }
    QByteArray TiraBytes()
    {
        const quint32 n = Tira<quint32>();
        Exige(n);
        const QByteArray v = b_.mid(pos_, qsizetype(n));
        pos_ += n;
        return v;
    }
    bool Fim() const { return pos_ == b_.size(); }

private:
    void Exige(quint64 n)
    {
        // pos_ never passes the size, so the difference is not negative. Comparing in 64 bits
        // keeps a huge damaged length from wrapping round and passing.
        if (n > quint64(b_.size() - pos_))
            throw ErroTabela(QStringLiteral("entrada curta"));
    }
    const QByteArray& b_;
    qsizetype pos_ = 0;
};

bool TipoConhecido(char t)
{
    switch (t) {
    case EntradaJornal::Inclusao:
    case EntradaJornal::Alteracao:
    case EntradaJornal::Exclusao:
    case EntradaJornal::Feito:
    case EntradaJornal::Preparada:
    case EntradaJornal::Desfazendo:
    case EntradaJornal::Desfeito:
        return true;
    default:
        return false;
    }
}

// Takes the fields in the order CodificaEntradaJornal puts them; a change to one needs the same
// change in the other. A short body raises inside the reader and comes out as an empty result, so
// the caller just stops there.
std::optional<EntradaJornal> Decodifica(const QByteArray& corpo)
{
    try {
        LeitorEntrada l(corpo);
        EntradaJornal e;
        e.sequencia = l.Tira<quint64>();
        e.tipo = char(l.Tira<quint8>());
        e.alvo = l.Tira<quint64>();
        e.tabela = QString::fromLatin1(l.TiraBytes());
        e.registro = l.Tira<quint32>();
        e.antes = l.TiraBytes();
        e.depois = l.TiraBytes();
        e.descricao = QString::fromUtf8(l.TiraBytes());
        // Bytes left over mean the body does not have this layout, even when each field could be
        // read.
        if (!l.Fim() || !TipoConhecido(e.tipo))
            return std::nullopt;
        return e;
    } catch (const ErroTabela&) {
        return std::nullopt;
    }
}

} // namespace

// The CRC covers the body only, not the mark or the length. An entry with empty texts and images
// has a 37-byte body and takes 47 bytes in the file.
QByteArray CodificaEntradaJornal(const EntradaJornal& e)
{
    QByteArray corpo;
    Poe<quint64>(corpo, e.sequencia);
    Poe<quint8>(corpo, quint8(e.tipo));
    Poe<quint64>(corpo, e.alvo);
    PoeBytes(corpo, e.tabela.toLatin1());
    Poe<quint32>(corpo, e.registro);
    PoeBytes(corpo, e.antes);
    PoeBytes(corpo, e.depois);
    PoeBytes(corpo, e.descricao.toUtf8());
    QByteArray saida(Marca, 2);
    Poe<quint32>(saida, quint32(corpo.size()));
    Poe<quint32>(saida, Crc32(corpo));
    return saida + corpo;
}

QList<EntradaJornal> LeEntradasJornal(const QByteArray& bytes, qint64* usados)
{
    QList<EntradaJornal> entradas;
    qsizetype pos = 0;
    // Starting from 0 makes 1 the lowest number accepted, which is what the first Grava on an
    // empty journal gives.
    quint64 anterior = 0;
    while (bytes.size() - pos >= Cabecalho) {
        const char* p = bytes.constData() + pos;
        if (p[0] != Marca[0] || p[1] != Marca[1])
            break;
        const quint32 tamanho = qFromLittleEndian<quint32>(p + 2);
        const quint32 crc = qFromLittleEndian<quint32>(p + 6);
        // Checked before the body is copied, so a damaged length neither reads past the buffer nor
        // asks for a huge copy.
        if (tamanho > MaiorEntrada || tamanho > quint64(bytes.size() - pos - Cabecalho))
            break;
        const QByteArray corpo = bytes.mid(pos + Cabecalho, tamanho);
        if (Crc32(corpo) != crc)
            break;
        const std::optional<EntradaJornal> e = Decodifica(corpo);
        // Sequence numbers only grow: one that does not is a stale tail from before an
        // emptying, never a new entry.
        if (!e || e->sequencia <= anterior)
            break;
        anterior = e->sequencia;
        entradas.append(*e);
        pos += Cabecalho + tamanho;
    }
    if (usados)
        *usados = pos;
    return entradas;
}

ArquivoJornal::ArquivoJornal(const QString& caminho)
{
    // Asked before the open, which creates the file; only a new name needs its folder flushed.
    const bool existia = QFileInfo::exists(caminho);
    arquivo_ = std::make_unique<Arquivo>(caminho, true);
    if (!existia)
        SincronizaPasta(QFileInfo(caminho).absolutePath());
    const QByteArray bytes = arquivo_->LeAte(0, arquivo_->Tamanho());
    const QList<EntradaJornal> entradas = LeEntradasJornal(bytes, &tamanho_);
    if (!entradas.isEmpty())
        sequencia_ = entradas.last().sequencia;
    // The tail goes before anything is appended, so new entries follow directly on the last sound
    // one.
    if (tamanho_ != bytes.size()) {
        arquivo_->Trunca(tamanho_);
        arquivo_->Sincroniza();
    }
}

QList<EntradaJornal> ArquivoJornal::Entradas() const
{
    return LeEntradasJornal(arquivo_->LeAte(0, tamanho_));
}

quint64 ArquivoJornal::Grava(EntradaJornal entrada, bool sincroniza)
{
    entrada.sequencia = ++sequencia_;
    const QByteArray bytes = CodificaEntradaJornal(entrada);
    // tamanho_ moves only after the write succeeds. If Grava raises, the next entry goes to the
    // same position and the lost number leaves a gap, which the reader accepts since it asks only
    // for growth.
    arquivo_->Grava(tamanho_, bytes);
    tamanho_ += bytes.size();
    if (sincroniza)
        arquivo_->Sincroniza();
    return entrada.sequencia;
}

void ArquivoJornal::Esvazia()
{
    // sequencia_ is not reset: after entry 8 and an emptying the next is 9, so an old entry 5
    // found behind it would be refused.
    arquivo_->Trunca(0);
    arquivo_->Sincroniza();
    tamanho_ = 0;
}

} // namespace dbf
