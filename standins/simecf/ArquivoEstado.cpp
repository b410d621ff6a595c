/*
 * Keeps the simulated printer's state in a JSON file, with the finished documents moved to an
 * append-only journal beside it. A Sessao takes an exclusive lock, loads the state and joins the
 * journal's documents to those in the state file; Grava splits them again. The journal is extended
 * and synced before the state that counts its documents and bytes is replaced, so after a crash
 * the old state still matches the part of the journal it counts. A cache shared by the whole
 * process spares reading that part again.
 */
#include "standins/simecf/ArquivoEstado.h"

#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace simecf {
namespace {

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void FalhaSistema(const QString& oque, const QString& caminho)
{
    throw ErroEstado(
        QStringLiteral("%1 %2: %3").arg(oque, caminho, QString::fromLocal8Bit(std::strerror(errno))).toStdString());
}

QString CaminhoDiario(const QString& caminho)
{
    return caminho + QStringLiteral(".documentos.jsonl");
}

const QString kChaveDiario = QStringLiteral("diario");

Sessao::Diario DiarioDe(const QJsonObject& raiz)
{
    const QJsonValue valor = raiz.value(kChaveDiario);
    // A state without this field has no journal yet, and all its documents are in the state file.
    if (valor.isUndefined())
        return {};
    const QJsonObject d = valor.toObject();
    const QJsonValue id = d.value(QStringLiteral("id"));
    const QJsonValue documentos = d.value(QStringLiteral("documentos"));
    const QJsonValue bytes = d.value(QStringLiteral("bytes"));
    const QJsonValue versao = d.value(QStringLiteral("versao"));
    if (!valor.isObject() || !id.isString() || !documentos.isDouble() || !bytes.isDouble() || !versao.isDouble()
        || documentos.toInt() < 0 || bytes.toDouble() < 0)
        throw ErroEstado("campo estado.diario: inválido");
    return {id.toString(), documentos.toInt(), qint64(bytes.toDouble()), versao.toInt()};
}

QJsonObject DiarioParaJson(const Sessao::Diario& d)
{
    return {{QStringLiteral("id"), d.id},
            {QStringLiteral("documentos"), d.documentos},
            {QStringLiteral("bytes"), d.bytes},
            {QStringLiteral("versao"), d.versao}};
}

// The journal's documents as this process last read or wrote them: a call reads only the
// lines appended since, so its cost does not grow with the documents before it.
struct DiarioLido {
    QString caminho;
    Sessao::Diario diario;
    QList<Documento> documentos;
};

// The file lock keeps out sessions on the same path only; two threads with different state files
// could still meet at this single cache.
std::mutex g_travaLido;
DiarioLido g_lido;

void GuardaLido(const QString& caminho, const Sessao::Diario& diario, const QList<Documento>& documentos)
{
    std::lock_guard trava(g_travaLido);
    g_lido = {caminho, diario, documentos};
}

// The cache serves only for the same path and journal id, and only when it reaches no further than
// the state counts. With 900 bytes held and 1200 counted, just the last 300 are read. Bytes past
// the count are ignored, since no saved state vouches for them.
QList<Documento> LeDiario(const QString& caminho, const Sessao::Diario& diario)
{
    if (diario.documentos == 0)
        return {};
    QList<Documento> documentos;
    qint64 desde = 0;
    {
        std::lock_guard trava(g_travaLido);
        if (g_lido.caminho == caminho && g_lido.diario.id == diario.id && g_lido.diario.bytes <= diario.bytes) {
            documentos = g_lido.documentos;
            desde = g_lido.diario.bytes;
        }
    }
    QFile f(CaminhoDiario(caminho));
    if (f.size() < diario.bytes) // what this process holds is no excuse for a journal cut short
        throw ErroEstado(
            QStringLiteral("o diário %1 não tem os documentos que o estado conta").arg(f.fileName()).toStdString());
    if (desde < diario.bytes) {
        if (!f.open(QIODevice::ReadOnly) || !f.seek(desde))
            throw ErroEstado(
                QStringLiteral("não foi possível ler %1: %2").arg(f.fileName(), f.errorString()).toStdString());
        const QByteArray novos = f.read(diario.bytes - desde);
        // The counted bytes must end at a line's end; otherwise the last document would be read in
        // half.
        if (novos.size() != diario.bytes - desde || !novos.endsWith('\n'))
            throw ErroEstado(QStringLiteral("o diário %1 está incompleto").arg(f.fileName()).toStdString());
        for (const QByteArray& linha : novos.split('\n'))
            if (!linha.isEmpty())
                documentos.append(DocumentoDeLinha(linha, diario.versao < kVersaoEstado));
    }
    // Checks the cached and the new documents together, so a wrong cache or a lost line cannot
    // pass unnoticed.
    if (documentos.size() != diario.documentos)
        throw ErroEstado(QStringLiteral("o diário de %1 tem %2 documentos, o estado conta %3")
                             .arg(caminho)
                             .arg(documentos.size())
                             .arg(diario.documentos)
                             .toStdString());
    GuardaLido(caminho, diario, documentos);
    return documentos;
}

// Cuts what a crashed call left past `desde`, appends the documents and syncs them: the
// state that counts them is renamed into place only after.
qint64 AnexaDiario(const QString& caminho, qint64 desde, const QList<Documento>& documentos)
{
    QByteArray dados;
    for (const Documento& d : documentos)
        dados += DocumentoParaLinha(d) + '\n';
    const QString nome = CaminhoDiario(caminho);
    const int fd = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        FalhaSistema(QStringLiteral("não foi possível abrir o diário"), nome);
    // Closing the file may change errno, so the value is saved and put back for the message.
    const auto falha = [&](const char* oque) {
        const int erro = errno;
        ::close(fd);
        errno = erro;
        FalhaSistema(QString::fromUtf8(oque), nome);
    };
    if (::ftruncate(fd, desde) != 0)
        falha("não foi possível cortar o diário");
    for (qint64 escritos = 0; escritos < dados.size();) {
        // Each write names its own offset, so one that was cut short resumes exactly where it
        // stopped.
        const ssize_t n = ::pwrite(fd, dados.constData() + escritos, size_t(dados.size() - escritos), desde + escritos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            falha("não foi possível gravar o diário");
        escritos += n;
    }
    if (::fsync(fd) != 0)
        falha("não foi possível gravar o diário");
    ::close(fd);
    return desde + dados.size();
}

} // namespace

QString CaminhoEstado()
{
    const QString definido = qEnvironmentVariable(kVariavelEstado);
    return definido.isEmpty() ? plataforma::CaminhoBase(QStringLiteral("simecf.json")) : definido;
}

// The lock is on a file of its own because saving replaces the state file: a lock on the replaced
// file would not keep out a process that opens the new one.
Sessao::Sessao(const QString& caminho) : caminho_(caminho)
{
    const QByteArray trava = QFile::encodeName(caminho + QStringLiteral(".lock"));
    trava_ = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (trava_ < 0)
        FalhaSistema(QStringLiteral("não foi possível criar a trava"), caminho);
    while (::flock(trava_, LOCK_EX) != 0)
        if (errno != EINTR)
            FalhaSistema(QStringLiteral("não foi possível travar"), caminho);
    try {
        QFile f(caminho);
        if (!f.exists()) {
            // With gravado_ left empty, the first Grava differs from it and writes the file even
            // if nothing was altered.
            estado_ = EstadoInicial();
            return;
        }
        if (!f.open(QIODevice::ReadOnly))
            throw ErroEstado(QStringLiteral("não foi possível ler %1: %2").arg(caminho, f.errorString()).toStdString());
        gravado_ = f.readAll();
        try {
            const QJsonObject raiz = ObjetoDeJson(gravado_);
            estado_ = EstadoDeObjeto(raiz);
            diario_ = DiarioDe(raiz);
            noDiario_ = LeDiario(caminho, diario_);
        } catch (const ErroEstado& e) {
            throw ErroEstado(
                QStringLiteral("estado ilegível em %1: %2").arg(caminho, QString::fromUtf8(e.what())).toStdString());
        }
        estado_.documentos = noDiario_ + estado_.documentos;
    } catch (...) {
        ::close(trava_);
        // The destructor does not run for a constructor that throws, so the lock has to be
        // released here.
        throw;
    }
}

Sessao::~Sessao()
{
    ::close(trava_); // closing the descriptor releases the lock
}

// Works on copies of the journal data and takes them over only once the state file is replaced, so
// a failed save leaves this session describing what is on disk.
void Sessao::Grava()
{
    const QList<Documento>& todos = estado_.documentos;
    Diario diario = diario_;
    QList<Documento> noDiario = noDiario_;
    // The journal can only be extended while its documents are still, unchanged and in order, the
    // first ones of the state.
    const bool continua =
        todos.size() >= noDiario.size() && std::equal(noDiario.cbegin(), noDiario.cend(), todos.cbegin());
    if (!continua) {
        // A document the journal holds was changed or taken away (a test's rewrite): this
        // state keeps them all, under a journal name of its own, and the next write starts
        // the new journal; cutting the old one now would strand the state still on disk.
        diario = {QUuid::createUuid().toString(QUuid::WithoutBraces), 0, 0, kVersaoEstado};
        noDiario.clear();
    } else if (const qsizetype fechados = todos.size() - 1 - diario.documentos; fechados > 0) {
        if (diario.id.isEmpty()) // the first journal of this state (a new printer, or the older format)
            diario = {QUuid::createUuid().toString(QUuid::WithoutBraces), 0, 0, kVersaoEstado};
        // The newest document always stays in the state file, where it can still change without
        // touching the journal. With 5 documents and 3 in the journal, 5 - 1 - 3 = 1 moves over,
        // the fourth, and the fifth stays.
        const QList<Documento> novos = todos.mid(diario.documentos, fechados);
        diario.bytes = AnexaDiario(caminho_, diario.bytes, novos);
        diario.documentos += int(fechados);
        noDiario = todos.mid(0, diario.documentos);
    }
    Estado cauda = estado_;
    cauda.documentos = todos.mid(diario.documentos);
    QJsonObject raiz = EstadoParaObjeto(cauda);
    if (!diario.id.isEmpty())
        raiz.insert(kChaveDiario, DiarioParaJson(diario));
    const QByteArray dados = QJsonDocument(raiz).toJson(QJsonDocument::Indented);
    // An extended journal changes the counts inside the state, so this cannot skip a save that the
    // journal needs.
    if (dados == gravado_)
        return; // nothing changed: nothing to make durable
    try {
        plataforma::GravaArquivoAtomico(caminho_, dados);
    } catch (const plataforma::ErroGravacao& e) {
        throw ErroEstado(e.what());
    }
    gravado_ = dados;
    diario_ = diario;
    noDiario_ = noDiario;
    // The cache follows only a completed save, so it does not run ahead of the state on disk.
    GuardaLido(caminho_, diario_, noDiario_);
}

Estado LeEstado(const QString& caminho)
{
    // The lock lasts only for the reading, so the copy returned may be out of date at once;
    // changes belong in AlteraEstado.
    Sessao s(caminho);
    return s.estado();
}

// One lock covers reading, changing and saving, so changes by two processes cannot overwrite each
// other. An exception from alteracao skips the save and leaves the file as it was. The callback
// must not open the same path again: the second lock would wait for the first for ever.
void AlteraEstado(const std::function<void(Estado&)>& alteracao, const QString& caminho)
{
    Sessao s(caminho);
    alteracao(s.estado());
    s.Grava();
}

} // namespace simecf
