/*
 * Reads and changes the fixed-length records of a table while keeping its memo file, registered
 * indexes and optional journal in step. Column values pass through the offsets and widths in
 * estrutura_, and a memo column holds only a block number that leads to memo_. Inclui, Altera and
 * Exclui call Antes before the record is written and Depois at the end; Reescreve skips the
 * journal. Indexes are borrowed pointers: Mantem must come before the writes an index is to
 * follow, and Esquece before the index is destroyed.
 */
#include "data/dbf/TabelaDbf.h"

#include "data/dbf/ErroTabela.h"
#include "data/dbf/ValorDbf.h"
#include "platform/CodePage.h"

namespace dbf {
namespace {

constexpr char FimArquivo = 0x1A;
// The longest header dBase III allows: 128 fields of 32 bytes, the prefix and the end mark.
constexpr qint64 MaiorCabecalho = 32 + 128 * 32 + 2;

} // namespace

TabelaDbf::TabelaDbf(const QString& caminho, const QString& nome, OpcoesTabela opcoes)
    : arquivo_(caminho), nome_(nome), opcoes_(std::move(opcoes))
{
    // The header before the size: another program's append grows the file before its count.
    const QByteArray cabecalho = arquivo_.LeAte(0, MaiorCabecalho);
    estrutura_ = LeEstrutura(cabecalho, arquivo_.Tamanho(), caminho);
    if (estrutura_.temMemo()) {
        // A table whose structure reports memos cannot be opened without its .dbt; for the others
        // memo_ stays null, which Sincroniza tests.
        const QString dbt = ArquivoIrmao(caminho, QStringLiteral(".dbt"));
        if (dbt.isEmpty())
            throw ErroTabela(QStringLiteral("Tabela %1 sem o arquivo de memo").arg(caminho));
        memo_ = std::make_unique<MemoDbt>(dbt);
    }
}

quint32 TabelaDbf::Contagem()
{
    const quint32 contagem = LeContagem(arquivo_.Le(0, EstruturaDbf::TamanhoPrefixo));
    // The position of record contagem + 1 is where the last counted record ends. A file ending
    // exactly there passes, so the end mark is not required, and extra bytes from an append in
    // progress do no harm.
    if (estrutura_.PosicaoRegistro(contagem + 1) > arquivo_.Tamanho())
        throw ErroTabela(QStringLiteral("Tabela %1 danificada: %2 registros declarados excedem o arquivo")
                             .arg(caminho())
                             .arg(contagem));
    return contagem;
}

void TabelaDbf::ConfereNumero(quint32 numero, quint32 contagem) const
{
    // Record numbers start at 1, so 0 is refused along with numbers past the count.
    if (numero < 1 || numero > contagem)
        throw ErroTabela(QStringLiteral("Registro %1 não existe na tabela %2").arg(numero).arg(nome_));
}

Registro TabelaDbf::Le(quint32 numero)
{
    ConfereNumero(numero, Contagem());
    // A deleted record comes back like any other; callers look at excluido().
    return {numero, arquivo_.Le(estrutura_.PosicaoRegistro(numero), estrutura_.tamanhoRegistro)};
}

const CampoDbf& TabelaDbf::Campo(const QString& coluna) const
{
    const int i = estrutura_.IndiceCampo(coluna);
    if (i < 0)
        throw ErroTabela(QStringLiteral("Coluna %1 não existe na tabela %2").arg(coluna, nome_));
    // The reference points into estrutura_, which is set only in the constructor, so it stays
    // valid as long as the table does.
    return estrutura_.campos[i];
}

QByteArray TabelaDbf::BytesColuna(const Registro& registro, const QString& coluna) const
{
    const CampoDbf& c = Campo(coluna);
    return registro.bytes.mid(c.deslocamento, c.tamanho);
}

QVariant TabelaDbf::Valor(const Registro& registro, const QString& coluna) const
{
    const CampoDbf& c = Campo(coluna);
    const QVariant v = DecodificaValor(c, registro.bytes.mid(c.deslocamento, c.tamanho));
    if (c.tipo != 'M')
        return v;
    // For a memo column the decoded value is a block number, or null when the column is blank;
    // null becomes an empty string without touching the memo file.
    return v.isNull() ? QString() : plataforma::DeCp1252(memo_->Le(v.toLongLong()));
}

QByteArray TabelaDbf::RegistroCom(const Valores& valores) const
{
    // The blank fill also sets byte 0, the deletion flag, to a live record.
    QByteArray registro(estrutura_.tamanhoRegistro, ' ');
    Aplica(registro, valores);
    return registro;
}

// Works in memory only. Each memo text is returned with its column's offset, for GravaMemos to
// store once the header lock is held. If a column appears twice in `valores`, the later value
// wins.
QList<std::pair<int, QByteArray>> TabelaDbf::Aplica(QByteArray& registro, const Valores& valores) const
{
    QList<std::pair<int, QByteArray>> memos;
    for (const auto& [coluna, valor] : valores) {
        const CampoDbf& c = Campo(coluna);
        if (c.tipo != 'M') {
            // The encoded value must be exactly as long as the column, or the columns after it
            // would shift.
            registro.replace(c.deslocamento, c.tamanho, CodificaValor(c, valor, nome_));
            continue;
        }
        try {
            memos.append({c.deslocamento, plataforma::ParaCp1252(valor.toString())});
        } catch (const plataforma::ErroCodePage& e) {
            throw ErroTabela(
                QStringLiteral("Coluna %1 da tabela %2: %3").arg(c.nome, nome_, QString::fromUtf8(e.what())));
        }
    }
    return memos;
}

// Call with the header lock held, as MemoDbt::Grava requires. Block 37 becomes eight spaces and
// "37"; ten positions are enough for the largest 32-bit number. An empty text takes no block and
// leaves the pointer blank.
void TabelaDbf::GravaMemos(QByteArray& registro, const QList<std::pair<int, QByteArray>>& memos)
{
    for (const auto& [deslocamento, texto] : memos) {
        const QByteArray bloco = texto.isEmpty() ? QByteArray() : QByteArray::number(memo_->Grava(texto));
        registro.replace(deslocamento, 10, QByteArray(10 - bloco.size(), ' ') + bloco);
    }
}

// Does nothing without a journal. An exception between this call and Depois leaves the operation
// without its closing entry.
void TabelaDbf::Antes(char operacao, quint32 numero, const QByteArray& antes, const QByteArray& depois)
{
    if (opcoes_.diario)
        opcoes_.diario->Antes(nome_, operacao, numero, antes, depois);
}

void TabelaDbf::Depois(char operacao, quint32 numero)
{
    if (opcoes_.diario)
        opcoes_.diario->Depois(nome_, operacao, numero);
}

quint32 TabelaDbf::Inclui(const Valores& valores)
{
    QByteArray registro(estrutura_.tamanhoRegistro, ' ');
    const auto memos = Aplica(registro, valores);

    Bloqueia(fd(), deslocamentos::Cabecalho, 1, opcoes_.espera, MensagemBloqueio(Contagem() + 1, nome_), caminho());
    quint32 numero = 0;
    {
        TravaBloqueio cabecalho(fd(), deslocamentos::Cabecalho, 1);
        const QByteArray prefixo = arquivo_.Le(0, EstruturaDbf::TamanhoPrefixo);
        // Counted again under the lock: the number in the wait message was read before it, and
        // another program may have appended since.
        numero = Contagem() + 1;
        GravaMemos(registro, memos);
        QList<QByteArray> chaves;
        // Keys are built once the memo pointers are in the record but before it is written, so a
        // failure here leaves the count as it was.
        for (IndiceMantido* indice : indices_)
            chaves.append(indice->Chave(registro));
        Antes('I', numero, {}, registro);
        // The position comes from the count, so bytes left past the last counted record are
        // overwritten.
        arquivo_.Grava(estrutura_.PosicaoRegistro(numero), registro + FimArquivo);
        QDate hoje = opcoes_.hoje ? opcoes_.hoje() : QDate();
        // Without a valid date the old stamp is passed back in: a year byte of 124 becomes 2024.
        const QByteArray novo =
            hoje.isValid() ? PrefixoAtualizado(prefixo, numero, hoje.year(), hoje.month(), hoje.day())
                           : PrefixoAtualizado(prefixo, numero, 1900 + quint8(prefixo[1]), prefixo[2], prefixo[3]);
        arquivo_.Grava(0, novo);
        // The new record is ours until its keys are in every index.
        Bloqueia(fd(), deslocamentos::Registro(numero), 1, opcoes_.espera, MensagemBloqueio(numero, nome_), caminho());
        TravaBloqueio proprio(fd(), deslocamentos::Registro(numero), 1);
        // Let go only once the record's own lock is held, so nobody can slip in between, and the
        // index work does not hold up other appends.
        Desbloqueia(fd(), deslocamentos::Cabecalho, 1);
        for (int i = 0; i < indices_.size(); ++i)
            indices_[i]->Insere(chaves[i], numero);
    }
    Depois('I', numero);
    return numero;
}

void TabelaDbf::Sincroniza()
{
    // Flushes the table and the memo file; the registered indexes are not flushed here.
    arquivo_.Sincroniza();
    if (memo_)
        memo_->Sincroniza();
}

Registro TabelaDbf::Altera(quint32 numero, const Valores& valores)
{
    ConfereNumero(numero, Contagem());
    Bloqueia(fd(), deslocamentos::Registro(numero), 1, opcoes_.espera, MensagemBloqueio(numero, nome_), caminho());
    TravaBloqueio trava(fd(), deslocamentos::Registro(numero), 1);
    // Read under the lock, so columns absent from `valores` keep what another program may have
    // just written.
    const Registro antes = Le(numero);
    QByteArray registro = antes.bytes;
    const auto memos = Aplica(registro, valores);
    // Both sets of keys are built before any write, so a failure here leaves the files untouched.
    QList<QByteArray> antigas, novas;
    for (IndiceMantido* indice : indices_) {
        antigas.append(indice->Chave(antes.bytes));
        novas.append(indice->Chave(registro));
    }
    if (!memos.isEmpty()) {
        // The header lock guards the memo file's free-block number, so it is taken only when there
        // are texts to store.
        Bloqueia(fd(), deslocamentos::Cabecalho, 1, opcoes_.espera, MensagemBloqueio(numero, nome_), caminho());
        TravaBloqueio cabecalho(fd(), deslocamentos::Cabecalho, 1);
        GravaMemos(registro, memos);
    }
    // After the memos: their fresh blocks are nobody's until the record points at them.
    Antes('A', numero, antes.bytes, registro);
    arquivo_.Grava(estrutura_.PosicaoRegistro(numero), registro);
    for (int i = 0; i < indices_.size(); ++i) {
        // An edit that leaves a key unchanged does not touch that index.
        if (antigas[i] == novas[i])
            continue;
        indices_[i]->Remove(antigas[i], numero);
        indices_[i]->Insere(novas[i], numero);
    }
    Depois('A', numero);
    return {numero, registro};
}

void TabelaDbf::Exclui(quint32 numero)
{
    ConfereNumero(numero, Contagem());
    Bloqueia(fd(), deslocamentos::Registro(numero), 1, opcoes_.espera, MensagemBloqueio(numero, nome_), caminho());
    TravaBloqueio trava(fd(), deslocamentos::Registro(numero), 1);
    const Registro antes = Le(numero);
    QByteArray depois = antes.bytes;
    depois[0] = '*';
    Antes('E', numero, antes.bytes, depois);
    // Only the flag byte goes to the table, though the journal receives both whole images.
    arquivo_.Grava(estrutura_.PosicaoRegistro(numero), QByteArray(1, '*'));
    Depois('E', numero);
}

std::optional<Registro> TabelaDbf::Reescreve(quint32 numero,
                                             const std::function<std::optional<QByteArray>(const Registro&)>& novo)
{
    ConfereNumero(numero, Contagem());
    Bloqueia(fd(), deslocamentos::Registro(numero), 1, opcoes_.espera, MensagemBloqueio(numero, nome_), caminho());
    TravaBloqueio trava(fd(), deslocamentos::Registro(numero), 1);
    const Registro atual = Le(numero);
    // The callback sees the record as read under the lock; returning nullopt leaves before any
    // write.
    const std::optional<QByteArray> registro = novo(atual);
    if (!registro)
        return std::nullopt;
    // An image of another length would run into the next record or leave part of the old one
    // behind.
    if (registro->size() != atual.bytes.size())
        throw ErroTabela(
            QStringLiteral("Imagem de tamanho errado para o registro %1 da tabela %2").arg(numero).arg(nome_));
    QList<QByteArray> antigas, novas;
    for (IndiceMantido* indice : indices_) {
        antigas.append(indice->Chave(atual.bytes));
        novas.append(indice->Chave(*registro));
    }
    arquivo_.Grava(estrutura_.PosicaoRegistro(numero), *registro);
    // A deleted record keeps its keys, as every delete leaves them; a live one gets exactly
    // the keys of what it now holds, whatever a cut write left before.
    if ((*registro)[0] == '*')
        return Registro{numero, *registro};
    for (int i = 0; i < indices_.size(); ++i) {
        if (antigas[i] != novas[i])
            indices_[i]->Remove(antigas[i], numero);
        // Called even for an unchanged key, unlike in Altera: an earlier run may have stopped
        // between the record and its indexes.
        indices_[i]->Garante(novas[i], numero);
    }
    return Registro{numero, *registro};
}

} // namespace dbf
