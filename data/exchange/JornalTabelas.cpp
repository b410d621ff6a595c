/*
 * Keeps the undo journal in step with the table writes, both in the file and in memory. Abre comes
 * first; Liga then empties what is left and starts noting. For each write, Antes records the entry
 * and Depois marks it done through ultima_, so the two calls must come in pairs, with no other
 * write between them.
 */
#include "data/exchange/JornalTabelas.h"

#include "data/dbf/ErroTabela.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

const QString TJornalTabelas::kArquivo = QStringLiteral("JornalTabelas.dat");

QString NomeJournal(const QString& tabela)
{
    return QStringLiteral("KBM_") + tabela.toUpper();
}

QList<TLinhaJornal> TColTabelas::Busca(const QString& nomeJournal) const
{
    QList<TLinhaJornal> achadas;
    for (const TLinhaJornal& l : linhas_) {
        // Both sides go through NomeJournal, so the case of the table's name doesn't matter.
        if (NomeJournal(l._Tab_Orig) == nomeJournal)
            achadas.append(l);
    }
    return achadas;
}

void TJornalTabelas::Abre(const QString& caminho)
{
    arquivo_ = std::make_unique<dbf::ArquivoJornal>(caminho);
}

void TJornalTabelas::Separa(const QString& novo)
{
    const QString caminho = arquivo_->caminho();
    // The file is closed before it is renamed, since Windows refuses to rename a file held open
    // without delete sharing.
    arquivo_.reset();
    if (!QDir().rename(caminho, novo))
        throw dbf::ErroTabela(QStringLiteral("Não consegui separar o jornal %1 em %2").arg(caminho, novo));
    dbf::SincronizaPasta(QFileInfo(caminho).absolutePath());
    Abre(caminho);
}

void TJornalTabelas::Liga()
{
    // Emptying must come before the switch, or old entries would mix with the new transaction's.
    Esvazia();
    recusa_.clear();
    ligado_ = true;
}

void TJornalTabelas::Esvazia()
{
    if (!arquivo_->Vazio())
        arquivo_->Esvazia();
    colecao_.EsvaziaTodas();
    escritas_.clear();
}

void TJornalTabelas::Prepara(const QString& descricao)
{
    dbf::EntradaJornal e;
    e.tipo = dbf::EntradaJornal::Preparada;
    e.descricao = descricao;
    arquivo_->Grava(e, true);
}

void TJornalTabelas::Antes(const QString& tabela, char operacao, quint32 registro, const QByteArray& antes,
                           const QByteArray& depois)
{
    if (!ligado_)
        return;
    // Raised before the entry is noted, so a refused write leaves no trace in the journal.
    if (!recusa_.isEmpty())
        throw dbf::ErroTabela(recusa_);
    RegistraOperacaoTabela(tabela, operacao, registro, antes, depois);
}

// Synced before the write it covers: a write is never on the disk without its entry.
void TJornalTabelas::RegistraOperacaoTabela(const QString& tabela, char operacao, quint32 registro,
                                            const QByteArray& antes, const QByteArray& depois)
{
    dbf::EntradaJornal e;
    e.tipo = operacao;
    e.tabela = tabela;
    e.registro = registro;
    e.antes = antes;
    e.depois = depois;
    ultima_ = arquivo_->Grava(e, true);
    escritas_.insert(tabela);
    // An insertion has no earlier record, so the new one takes its place.
    colecao_.Adiciona(
        {tabela, QChar::fromLatin1(operacao), registro, operacao == 'I' ? depois : antes, depois, ultima_});
}

// Not synced: the next entry's sync carries it, and a kill loses nothing written to the
// file. Only a power cut can lose it, and the undo then looks at the record itself.
void TJornalTabelas::Depois(const QString& tabela, char, quint32 registro)
{
    if (!ligado_)
        return;
    dbf::EntradaJornal e;
    e.tipo = dbf::EntradaJornal::Feito;
    e.alvo = ultima_;
    e.tabela = tabela;
    e.registro = registro;
    arquivo_->Grava(e, false);
}
