/*
 * Runs one SQL statement with named parameters and keeps the rows it returns in memory. Values set
 * by name are checked against the parsed statement, then laid out by position for the engine.
 * Abre, AbrePrimeira and Executa go through Roda, which picks the access and hands Passo to the
 * connection; Passo prepares, sends and reads the rows, blobs included, while the transaction
 * still runs. The connection may call Passo more than once per run, so it starts from an empty
 * result. AbreCursor instead hands the statement to a search cursor and leaves the rows held here
 * alone.
 */
#include "data/firebird/Consulta.h"

#include <QtCore/QScopedValueRollback>

#include "data/firebird/CursorPesquisa.h"
#include "data/firebird/Fb.h"
#include "data/firebird/MensagemEntrada.h"
#include "data/firebird/Preparado.h"
#include "data/firebird/Transacao.h"
#include "platform/CodePage.h"

#include <ibase.h>

#include <cstring>

namespace sql {
namespace {

// A blob id is read through the transaction that fetched it, so this runs while that transaction
// is still active.
QByteArray LeBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id)
{
    fb::Status st;
    fb::Dono<Firebird::IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    QByteArray r;
    char buf[fb::kSegmento];
    for (;;) {
        unsigned n = 0;
        const int res = blob->getSegment(&st, sizeof buf, buf, &n);
        // RESULT_SEGMENT means the segment is longer than the buffer and the next call brings more
        // of it, so it counts as data; any other result ends the loop.
        if (res != Firebird::IStatus::RESULT_OK && res != Firebird::IStatus::RESULT_SEGMENT)
            break;
        r.append(buf, n);
    }
    blob.Encerra([&](Firebird::IBlob* b) { b->close(&st); });
    return r;
}

} // namespace

Consulta::Consulta(Conexao& conexao, const QString& sql, Modo modo)
    : conexao_(conexao), sql_(sql), bruto_(modo == Modo::Bruto)
{
    // A raw statement is not parsed: its colons stay as written, posicional_ stays empty and
    // Define refuses every name.
    if (bruto_)
        return;
    // The parse of a statement already prepared is copied, so this object does not depend on the
    // connection's cache staying filled.
    const SqlPosicional* pronto = conexao.PosicionalPreparado(sql);
    posicional_ = pronto ? *pronto : ConverteParametrosNomeados(sql);
}

Consulta::~Consulta() = default;

// Each name once, in order of first use: names A, B, A give A, B.
QStringList Consulta::NomesParametros() const
{
    QStringList r;
    for (const QString& n : posicional_.nomes)
        if (!r.contains(n))
            r << n;
    return r;
}

void Consulta::Define(const QString& nome, Valor v)
{
    // Names match in any letter case because the key is upper case. Setting a name again replaces
    // its value.
    const QString chave = nome.toUpper();
    if (!posicional_.posicoes.contains(chave))
        throw ErroBanco(QStringLiteral("Parâmetro desconhecido: %1").arg(nome));
    valores_.insert(chave, std::move(v));
}

// The conversion happens here, so the caller learns which parameter was refused.
void Consulta::DefineTextoComo(const QString& nome, const QString& valor, Valor::Tipo tipo, bool secreto)
{
    // A secret keeps no readable text, only the converted bytes, and its conversion error below
    // leaves out the converter's own message.
    Valor v{.tipo = tipo, .texto = secreto ? QString() : valor, .secreto = secreto};
    try {
        v.bytes = plataforma::ParaCp1252(valor);
    } catch (const plataforma::ErroCodePage& e) {
        const QString motivo = secreto ? QStringLiteral("caractere fora do código 1252") : QString::fromUtf8(e.what());
        throw ErroBanco(QStringLiteral("Parâmetro %1: %2").arg(nome, motivo));
    }
    Define(nome, std::move(v));
}

void Consulta::DefineTexto(const QString& nome, const QString& valor)
{
    DefineTextoComo(nome, valor, Valor::Tipo::Texto, false);
}

void Consulta::DefineSegredo(const QString& nome, const QString& valor)
{
    DefineTextoComo(nome, valor, Valor::Tipo::Texto, true);
}

void Consulta::DefineBlobTexto(const QString& nome, const QString& valor)
{
    DefineTextoComo(nome, valor, Valor::Tipo::BlobTexto, false);
}

void Consulta::DefineBlobBinario(const QString& nome, const QByteArray& valor)
{
    Define(nome, Valor{.tipo = Valor::Tipo::BlobBinario, .bytes = valor});
}

void Consulta::DefineData(const QString& nome, const QDate& valor)
{
    if (!valor.isValid())
        return DefineNulo(nome);
    // UTC keeps the day and 00:00 as given, with no look into the local time zone
    Define(nome, Valor{.tipo = Valor::Tipo::Data, .dataHora = QDateTime(valor, QTime(0, 0), Qt::UTC)});
}

void Consulta::DefineDataHora(const QString& nome, const QDateTime& valor)
{
    if (!valor.isValid())
        return DefineNulo(nome);
    Define(nome, Valor{.tipo = Valor::Tipo::DataHora, .dataHora = valor});
}

void Consulta::DefineDouble(const QString& nome, double valor)
{
    Define(nome, Valor{.tipo = Valor::Tipo::Double, .real = valor});
}

void Consulta::DefineInteiro(const QString& nome, qint64 valor)
{
    Define(nome, Valor{.tipo = Valor::Tipo::Inteiro, .inteiro = valor});
}

void Consulta::DefineNulo(const QString& nome)
{
    Define(nome, Valor{.tipo = Valor::Tipo::Nulo});
}

void Consulta::DefineVariante(const QString& nome, const QVariant& v)
{
    // An invalid date inside a valid variant passes this test but still becomes null in DefineData
    // or DefineDataHora.
    if (!v.isValid() || v.isNull()) {
        DefineNulo(nome);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        DefineDouble(nome, v.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
        DefineInteiro(nome, v.toLongLong());
        return;
    case QMetaType::QDate:
        DefineData(nome, v.toDate());
        return;
    case QMetaType::QDateTime:
        DefineDataHora(nome, v.toDateTime());
        return;
    case QMetaType::QByteArray:
        DefineBlobBinario(nome, v.toByteArray());
        return;
    // Types not listed go as their text, unsigned integers included: 7u is sent as "7".
    default:
        DefineTexto(nome, v.toString());
    }
}

// One pointer per occurrence, so names A, B, A give three, the first and third to the same value.
// VerificaParametros must have passed first, since a name without a value is not checked here. The
// pointers lead into valores_ and hold only while it is unchanged.
std::vector<const Valor*> Consulta::ValoresPosicionais() const
{
    std::vector<const Valor*> r;
    for (const QString& n : posicional_.nomes)
        r.push_back(&*valores_.constFind(n));
    return r;
}

QString Consulta::ParametrosParaLog() const
{
    QStringList partes;
    for (const QString& n : NomesParametros()) {
        auto v = valores_.constFind(n);
        partes << n + u'=' + (v == valores_.constEnd() ? QStringLiteral("(sem valor)") : v->ParaLog());
    }
    return partes.join(QStringLiteral(", "));
}

void Consulta::Abre()
{
    soPrimeira_ = false;
    Roda();
}

void Consulta::AbreAposPendentes()
{
    // The flag is put back even when Abre throws, so a later Abre is an ordinary read again.
    const QScopedValueRollback guarda(aposPendentes_, true);
    Abre();
}

void Consulta::AbrePrimeira()
{
    soPrimeira_ = true;
    Roda();
}

// Returns the engine's count of affected records, or 0 for a statement that opened a cursor, whose
// rows are kept as with Abre.
int Consulta::Executa()
{
    soPrimeira_ = false;
    Roda();
    return afetadas_;
}

void Consulta::Fecha()
{
    linhas_.clear();
    atual_ = 0;
}

void Consulta::VerificaParametros() const
{
    if (valores_.size() == posicional_.posicoes.size())
        return; // every value set is one of the statement's names
    QStringList faltam;
    for (const QString& n : NomesParametros())
        if (!valores_.contains(n))
            faltam << n;
    if (!faltam.isEmpty()) {
        ErroBanco erro(QStringLiteral("Parâmetro sem valor: %1").arg(faltam.join(QStringLiteral(", "))));
        erro.defineSql(sql_, ParametrosParaLog());
        throw erro;
    }
}

void Consulta::Roda()
{
    Fecha();
    VerificaParametros();
    if (conexao_.Observada())
        conexao_.Observa(sql_, ParametrosParaLog());
    // Only the first six characters after leading blanks decide: "  Select a" gives "Select", a
    // read. A statement that opens with a comment counts as a write and runs in a writing
    // transaction.
    const QString inicio = sql_.trimmed().left(6);
    const bool leitura = inicio.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
                         || inicio.startsWith(QLatin1String("with"), Qt::CaseInsensitive);
    const Conexao::Acesso acesso = !leitura         ? Conexao::Acesso::Escrita
                                   : aposPendentes_ ? Conexao::Acesso::LeituraAposPendentes
                                                    : Conexao::Acesso::Leitura;
    // The observer above hears of a run once, even when the connection repeats this step after a
    // conflict, a lost attachment or a refused write in a read-only transaction.
    conexao_.Executa([this](Firebird::ITransaction* tra) { Passo(tra); }, acesso);
}

void Consulta::Passo(Firebird::ITransaction* tra)
{
    // Rows left by an attempt that failed midway would otherwise be joined by those of the repeat.
    Fecha();
    try {
        // Asked for on every attempt, because a repeat may come on a new attachment.
        preparado_ = conexao_.Prepara(sql_, bruto_, tra);
        Preparado& p = *preparado_;
        MensagemEntrada entrada(conexao_.att(), tra, p.entrada, ValoresPosicionais());
        fb::Status st;
        if (p.cursor) {
            fb::Dono<Firebird::IResultSet> rs(
                p.stmt->openCursor(&st, tra, entrada.metadados(), entrada.dados(), p.saida.get(), 0));
            LeCursor(tra, rs.get());
            rs.Encerra([&](Firebird::IResultSet* r) { r->close(&st); });
            afetadas_ = 0;
            return;
        }
        QByteArray saida(int(p.tamanhoSaida), '\0');
        p.stmt->execute(&st, tra, entrada.metadados(), entrada.dados(), p.saida.get(), saida.data());
        // A statement can return columns without a cursor, as "insert ... returning" does; its
        // single output message becomes the only row.
        if (!p.colunas.empty())
            linhas_.push_back(LeLinha(conexao_.att(), tra, p, saida));
        afetadas_ = int(p.stmt->getAffectedRecords(&st));
    } catch (const Firebird::FbException& e) {
        // The connection's re-run and reattach logic catches ErroBanco, so an engine exception
        // must be converted here to reach it. The statement and its masked values go along for the
        // log.
        ErroBanco erro = conexao_.Falha(e);
        erro.defineSql(sql_, ParametrosParaLog());
        throw erro;
    } catch (const plataforma::ErroCodePage& e) {
        ErroBanco erro(QString::fromUtf8(e.what()));
        erro.defineSql(sql_, ParametrosParaLog());
        throw erro;
    }
}

void Consulta::LeCursor(Firebird::ITransaction* tra, Firebird::IResultSet* rs)
{
    fb::Status st;
    QByteArray buf(int(preparado_->tamanhoSaida), '\0');
    while (rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK) {
        linhas_.push_back(LeLinha(conexao_.att(), tra, *preparado_, buf));
        // AbrePrimeira stops here; the caller closes the cursor with the remaining rows unfetched.
        if (soPrimeira_)
            return;
    }
}

Consulta::Linha Consulta::LeLinha(Firebird::IAttachment* att, Firebird::ITransaction* tra, const Preparado& p,
                                  QByteArray dados)
{
    Linha l;
    // The row gets bytes of its own, apart from the buffer that the next fetch fills.
    dados.detach();
    l.dados = std::move(dados);
    const auto& colunas = p.colunas;
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (colunas[i].tipo != SQL_BLOB)
            continue;
        // blobs runs parallel to the columns and is sized only when a blob column exists: with
        // three columns and a blob in the last, it has three entries and only blobs[2] is filled.
        // A null blob leaves its entry empty.
        l.blobs.resize(colunas.size());
        const Campo c(colunas[i], reinterpret_cast<const unsigned char*>(l.dados.constData()), nullptr);
        if (!c.Nulo()) {
            ISC_QUAD id;
            // Copied byte by byte because the column's offset in the message need not suit a
            // direct read as ISC_QUAD.
            std::memcpy(&id, l.dados.constData() + colunas[i].deslocamento, sizeof id);
            l.blobs[i] = LeBlob(att, tra, id);
        }
    }
    return l;
}

std::unique_ptr<CursorPesquisa> Consulta::AbreCursor()
{
    return AbreCursor(nullptr);
}

// Does not pass through Roda or Passo, so the cursor's rows are not seen by CampoPorNome. An error
// is caught by reference, given the statement and masked values, and rethrown as the same object.
std::unique_ptr<CursorPesquisa> Consulta::AbreCursor(std::unique_ptr<Transacao> transacao)
{
    VerificaParametros();
    if (conexao_.Observada())
        conexao_.Observa(sql_, ParametrosParaLog());
    try {
        return std::make_unique<CursorPesquisa>(conexao_, sql_, ValoresPosicionais(), std::move(transacao));
    } catch (ErroBanco& erro) {
        erro.defineSql(sql_, ParametrosParaLog());
        throw;
    }
}

// False for every name until a run has prepared the statement; Fecha drops the rows but keeps the
// columns known.
bool Consulta::temCampo(QAnyStringView nome) const
{
    return preparado_ && preparado_->IndiceColuna(nome) >= 0;
}

QStringList Consulta::Campos() const
{
    QStringList r;
    if (preparado_)
        for (const Coluna& c : preparado_->colunas)
            r << c.nome;
    return r;
}

Campo Consulta::CampoPorNome(QAnyStringView nome) const
{
    const int i = preparado_ ? preparado_->IndiceColuna(nome) : -1;
    if (i < 0)
        throw ErroBanco(QStringLiteral("Campo não encontrado: %1").arg(nome.toString()));
    return CampoDaLinha(i, nome);
}

Campo Consulta::CampoNaPosicao(int posicao) const
{
    if (!preparado_ || posicao < 0 || size_t(posicao) >= preparado_->colunas.size())
        throw ErroBanco(QStringLiteral("Campo não encontrado: posição %1").arg(posicao));
    return CampoDaLinha(posicao, preparado_->colunas[size_t(posicao)].nome);
}

// Raises when no row is current, as after Fecha or past the last row. The pointers given to Campo
// lead into linhas_, which Fecha and the next run clear.
Campo Consulta::CampoDaLinha(int i, QAnyStringView nome) const
{
    if (Eof())
        throw ErroBanco(QStringLiteral("Campo %1: não há linha corrente").arg(nome.toString()));
    const Linha& l = linhas_[atual_];
    return Campo(preparado_->colunas[size_t(i)], reinterpret_cast<const unsigned char*>(l.dados.constData()),
                 l.blobs.empty() ? nullptr : &l.blobs[size_t(i)]);
}

} // namespace sql
