/*
 * Keeps memo texts in runs of 512-byte blocks and hands out the block number by which a table
 * record points at its text. Grava places a text at the end and moves the free-block number on; Le
 * starts from such a number and gathers blocks.
 */
#include "data/dbf/MemoDbt.h"

#include "data/dbf/ErroTabela.h"

#include <QtCore/QtEndian>

namespace dbf {
namespace {

constexpr char Terminador = 0x1A;

} // namespace

MemoDbt::MemoDbt(const QString& caminho) : arquivo_(caminho)
{
    if (arquivo_.Tamanho() < TamanhoBloco)
        throw ErroTabela(QStringLiteral("Memo %1 sem cabeçalho").arg(caminho));
}

QByteArray MemoDbt::Le(qint64 bloco) const
{
    const qint64 tamanho = arquivo_.Tamanho();
    // Block 0 is the header, so a text starts at block 1 or later.
    if (bloco < 1 || bloco * TamanhoBloco >= tamanho)
        throw ErroTabela(QStringLiteral("Memo %1: bloco %2 fora do arquivo").arg(caminho()).arg(bloco));
    QByteArray texto;
    for (qint64 pos = bloco * TamanhoBloco; pos < tamanho; pos += TamanhoBloco) {
        const QByteArray parte = arquivo_.LeAte(pos, TamanhoBloco);
        // One 0x1A ends the text here, although Grava writes two.
        const int fim = parte.indexOf(Terminador);
        if (fim >= 0)
            return texto + parte.left(fim);
        texto += parte;
    }
    return texto;
}

qint64 MemoDbt::Grava(const QByteArray& texto)
{
    const QByteArray cabecalho = arquivo_.Le(0, 4);
    qint64 livre = qFromLittleEndian<quint32>(cabecalho.constData());
    // A header behind the file's end would hand out blocks that hold texts already.
    const qint64 tamanho = arquivo_.Tamanho();
    // A 1300-byte file rounds up to 3 blocks, so a header saying 2 still yields block 3.
    livre = qMax(livre, qMax<qint64>(1, (tamanho + TamanhoBloco - 1) / TamanhoBloco));
    QByteArray dados = texto + QByteArray(2, Terminador);
    // A 600-byte text plus its terminators is 602 bytes: two blocks, with 422 zeros of padding.
    const qint64 blocos = (dados.size() + TamanhoBloco - 1) / TamanhoBloco;
    dados.append(QByteArray(blocos * TamanhoBloco - dados.size(), '\0'));
    // Checked before any write, since the next free number must fit the header's 32 bits.
    if (livre + blocos > 0xFFFFFFFFLL)
        throw ErroTabela(QStringLiteral("Memo %1 cheio").arg(caminho()));
    arquivo_.Grava(livre * TamanhoBloco, dados);
    QByteArray proximo(4, '\0');
    qToLittleEndian<quint32>(quint32(livre + blocos), proximo.data());
    arquivo_.Grava(0, proximo);
    return livre;
}

} // namespace dbf
