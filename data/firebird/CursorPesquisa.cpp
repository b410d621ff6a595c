/*
 * Runs one select in a transaction of its own and keeps the rows it has read in memory. The
 * constructor prepares the statement, binds the values and opens the result set; Busca then
 * appends rows until its limit or the end of the result, where Encerra closes everything. The rows
 * and a copy of the columns outlive that, so they can still be read afterwards. The connection
 * knows the open cursor through RegistraCursor and EsqueceCursor, and Solta cuts that tie from its
 * side.
 */
#include "data/firebird/CursorPesquisa.h"

#include "data/firebird/Fb.h"
#include "data/firebird/MensagemEntrada.h"
#include "data/firebird/Preparado.h"
#include "data/firebird/Transacao.h"
#include "platform/CodePage.h"

namespace sql {

CursorPesquisa::CursorPesquisa(Conexao& conexao, const QString& sql, const std::vector<const Valor*>& valores,
                               std::unique_ptr<Transacao> transacao)
    : conexao_(&conexao), sql_(sql), transacao_(std::move(transacao))
{
    // a transaction handed back after its cursor read every row has ended with it
    if (!transacao_ || !transacao_->Ativa())
        transacao_ = conexao.IniciaLeitura();
    if (!conexao.Conectada())
        throw ErroBanco(QStringLiteral("Banco de dados não conectado."));
    try {
        preparado_ = conexao.PreparaCursor(sql, transacao_->tra());
        if (!preparado_->cursor)
            throw ErroBanco(QStringLiteral("O comando não é uma consulta."));
        // Copied because FechaLeitura gives the statement away, while CampoEm still needs the
        // columns for the rows kept.
        colunas_ = preparado_->colunas;
        MensagemEntrada entrada(conexao.att(), transacao_->tra(), preparado_->entrada, valores);
        fb::Status st;
        rs_ = fb::Dono<Firebird::IResultSet>(preparado_->stmt->openCursor(&st, transacao_->tra(), entrada.metadados(),
                                                                          entrada.dados(), preparado_->saida.get(), 0));
    } catch (const Firebird::FbException& e) {
        throw conexao.Falha(e);
    } catch (const plataforma::ErroCodePage& e) {
        throw ErroBanco(QString::fromUtf8(e.what()));
    }
    // Comes last because a constructor that throws never runs the destructor, and the connection
    // would be left with a pointer to a dead object.
    conexao.RegistraCursor(this);
}

CursorPesquisa::~CursorPesquisa()
{
    if (conexao_)
        conexao_->EsqueceCursor(this);
    Encerra();
}

// The end is noticed only by a fetch that finds no row. With exactly 50 rows, Busca(50) answers 50
// and Fim stays false; the next call answers 0 and ends the cursor.
int CursorPesquisa::Busca(int n)
{
    int lidas = 0;
    try {
        QByteArray buf(int(preparado_->tamanhoSaida), '\0');
        fb::Status st;
        while (rs_ && lidas < n) {
            if (rs_->fetchNext(&st, buf.data()) != Firebird::IStatus::RESULT_OK) {
                Encerra();
                break;
            }
            // QByteArray shares its bytes on copy, and buf.data() detaches when a row still holds
            // them, so the next fetch cannot overwrite a row already kept.
            linhas_.push_back(Consulta::LeLinha(conexao_->att(), transacao_->tra(), *preparado_, buf));
            ++lidas;
        }
    } catch (const Firebird::FbException& e) {
        ErroBanco erro = conexao_->Falha(e);
        Encerra();
        throw erro;
    }
    return lidas;
}

QStringList CursorPesquisa::Campos() const
{
    QStringList r;
    for (const Coluna& c : colunas_)
        r << c.nome;
    return r;
}

int CursorPesquisa::IndiceCampo(const QString& nome) const
{
    return PosicaoColuna(colunas_, nome);
}

Campo CursorPesquisa::CampoEm(int linha, int coluna) const
{
    const Consulta::Linha& l = linhas_.at(size_t(linha));
    return Campo(colunas_.at(size_t(coluna)), reinterpret_cast<const unsigned char*>(l.dados.constData()),
                 l.blobs.empty() ? nullptr : &l.blobs[size_t(coluna)]);
}

void CursorPesquisa::Solta()
{
    // Must run before conexao_ is cleared, since FechaLeitura returns the statement through it.
    Encerra();
    conexao_ = nullptr;
}

void CursorPesquisa::Encerra()
{
    FechaLeitura();
    if (transacao_ && transacao_->Ativa()) {
        try {
            transacao_->Confirma();
        } catch (const ErroBanco&) {
            transacao_.reset(); // rolls back, logging a failure
        }
    }
}

// If Busca has already met the end, Encerra has confirmed the transaction, and what is returned is
// no longer running; the constructor checks for that and starts another.
std::unique_ptr<Transacao> CursorPesquisa::DevolveTransacao()
{
    FechaLeitura();
    return std::move(transacao_);
}

void CursorPesquisa::FechaLeitura()
{
    if (rs_) {
        try {
            fb::Status st;
            rs_.Encerra([&](Firebird::IResultSet* r) { r->close(&st); });
        } catch (const Firebird::FbException&) {
            rs_.Solta(); // the transaction's end closes it anyway
        }
    }
    // The connection keeps the statement for the next cursor of the same text.
    if (preparado_ && conexao_ && conexao_->Conectada())
        conexao_->DevolveCursor(sql_, std::move(preparado_));
    preparado_.reset();
}

} // namespace sql
