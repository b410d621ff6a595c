#include "platform/WinIniFile.h"

#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"
#include "platform/IniLines.h"
#include "platform/TrocaNoLugar.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <algorithm>
#include <atomic>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace plataforma {
namespace {

// Identity of the file on disk: another program may change it, and every read must see what
// is there now, as the profile functions did.
struct Assinatura {
    bool existe = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t tamanho = 0;
    timespec mtime{};
    bool operator==(const Assinatura& o) const
    {
        return existe == o.existe && dev == o.dev && ino == o.ino && tamanho == o.tamanho
               && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Assinatura LeAssinatura(const QByteArray& caminho)
{
    struct stat st {};
    if (::stat(caminho.constData(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// The file's modification time one nanosecond earlier; false when it cannot be set.
bool AntecipaHora(const QByteArray& caminho)
{
    struct stat st {};
    if (::stat(caminho.constData(), &st) != 0)
        return false;
    timespec horas[2] = {{0, UTIME_OMIT}, st.st_mtim};
    if (horas[1].tv_nsec > 0) {
        --horas[1].tv_nsec;
    } else {
        --horas[1].tv_sec;
        horas[1].tv_nsec = 999'999'999;
    }
    return ::utimensat(AT_FDCWD, caminho.constData(), horas, 0) == 0;
}

QString RetiraAspas(QString v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

std::optional<qint64> Digitos(QStringView s, int base)
{
    if (s.isEmpty())
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : s) {
        const int d = c.unicode() < 128 ? QChar(c).digitValue() : -1;
        const int h = base == 16 && d < 0 ? QStringLiteral("abcdef").indexOf(c.toLower()) : -1;
        const int valor = d >= 0 ? d : (h >= 0 ? 10 + h : -1);
        if (valor < 0 || valor >= base)
            return std::nullopt;
        n = n * base + valor;
        if (n > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    return n;
}

// Integer text as the settings files have always held it: optional sign, decimal, or
// hexadecimal after "$" or "0x" (a full 32-bit hexadecimal wraps to negative).
std::optional<int> LeInteiro(QStringView s)
{
    bool negativo = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negativo = s.front() == u'-';
        s = s.sliced(1);
    }
    const bool hexa = s.startsWith(u'$') || s.startsWith(u"0x", Qt::CaseInsensitive);
    const std::optional<qint64> n = hexa ? Digitos(s.sliced(s.front() == u'$' ? 1 : 2), 16) : Digitos(s, 10);
    if (!n || (!hexa && *n > qint64(INT_MAX) + (negativo ? 1 : 0)))
        return std::nullopt;
    const qint64 v = hexa ? qint64(qint32(quint32(*n))) : *n;
    return int(negativo ? -v : v);
}

QByteArray NomeCp(const QString& nome)
{
    return ini::Apara(ParaCp1252Substituindo(nome)).toByteArray();
}

// A name or value with a byte that ends a line would split the entry into other lines.
bool QuebraLinha(const QString& texto)
{
    return texto.contains(u'\r') || texto.contains(u'\n') || texto.contains(QChar(0));
}

// What the process knows of one file, shared by every WinIniFile of it: the till opens one
// for each key it reads, and a settings file of years of sections read and parsed whole at
// each of them made an item cost seconds.
struct Lido {
    QMutex mutex;
    Assinatura assinatura;
    bool legivel = true;
    // Changed within the file system's timestamp tick of its reading: a second change in the
    // same tick, of the same size, would not show in the signature, so it is read again.
    bool recente = true;
    // A change a cut interrupted in an earlier run is finished before the first read.
    bool recuperado = false;
    std::shared_ptr<ini::Modelo> modelo;
};

std::atomic<quint64> releituras{0};

std::shared_ptr<Lido> LidoDe(const QString& caminho)
{
    static QMutex trava;
    static QHash<QString, std::shared_ptr<Lido>> arquivos;
    const QString chave = QFileInfo(caminho).absoluteFilePath();
    QMutexLocker travado(&trava);
    std::shared_ptr<Lido>& lido = arquivos[chave];
    if (!lido)
        lido = std::make_shared<Lido>();
    return lido;
}

// Timestamps follow a coarse clock; a change this close to the reading may share its tick.
bool Recente(const Assinatura& arquivo, const timespec& leitura)
{
    constexpr qint64 kMargemNs = 20'000'000;
    const qint64 diferenca = (qint64(leitura.tv_sec) - arquivo.mtime.tv_sec) * 1'000'000'000LL
                             + (qint64(leitura.tv_nsec) - arquivo.mtime.tv_nsec);
    return arquivo.existe && diferenca < kMargemNs;
}

} // namespace

struct WinIniFile::Dados {
    QString caminho;
    QByteArray caminhoLocal;
    std::shared_ptr<Lido> lido;

    const ini::Modelo& Atualiza() const
    {
        if (!lido->recuperado) {
            RecuperaTroca(caminho);
            lido->recuperado = true;
        }
        const Assinatura atual = LeAssinatura(caminhoLocal);
        if (lido->modelo && !lido->recente && atual == lido->assinatura)
            return *lido->modelo;
        timespec agora{};
        ::clock_gettime(CLOCK_REALTIME, &agora);
        QByteArray bytes("");
        bool legivel = true;
        QFile f(caminho);
        if (atual.existe) {
            legivel = f.open(QIODevice::ReadOnly);
            if (legivel)
                bytes = f.readAll();
        }
        lido->recente = Recente(atual, agora);
        // Reading the bytes is cheap; building the model of a large file is not.
        if (lido->modelo && atual == lido->assinatura && legivel == lido->legivel && bytes == lido->modelo->Bytes())
            return *lido->modelo;
        releituras.fetch_add(1, std::memory_order_relaxed);
        lido->assinatura = atual;
        lido->legivel = legivel;
        lido->modelo = std::make_shared<ini::Modelo>(std::move(bytes));
        return *lido->modelo;
    }

    // Value of the first entry of that name, as raw 1252 bytes.
    const ini::Entrada* Valor(const QString& secao, const QString& chave) const
    {
        return Atualiza().Valor(NomeCp(secao), NomeCp(chave));
    }

    [[noreturn]] void Recusa(qsizetype linha, const QString& motivo) const
    {
        throw ErroIni(QStringLiteral("O arquivo \"%1\" não foi alterado: linha %2, %3")
                          .arg(caminho)
                          .arg(linha)
                          .arg(motivo)
                          .toStdString());
    }

    // A value of the stored value's length (the grand total after each item) replaces it where
    // it stands: the write then costs the same in a file of years of sections as in the demo's.
    // False when the general rewrite must decide.
    bool GravaNoLugar(const QByteArray& s, const QByteArray& k, QByteArrayView v)
    {
        ini::Modelo& modelo = *lido->modelo;
        const ini::Entrada* e = modelo.Valor(s, k);
        // Blanks at either end would be trimmed away on reading: the rewrite refuses those.
        if (!e || e->valor.size() != v.size() || v.isEmpty() || ini::Apara(v).size() != v.size() || modelo.Defeituoso()
            || lido->modelo.use_count() != 1 || !modelo.Bytes().isDetached())
            return false;
        if (e->valor == v)
            return true;
        try {
            if (!TrocaNoLugar(caminho, e->valor.data() - modelo.Bytes().constData(), e->valor, v))
                return false;
        } catch (const ErroGravacao& erro) {
            throw ErroIni(erro.what());
        }
        const bool trocado = modelo.TrocaValor(*e, v);
        Q_ASSERT(trocado); // the bytes were checked to be this model's own
        Q_UNUSED(trocado);
        // What was written is not read back (the file may be large). A change another program
        // makes after it must still show, even within the file system's timestamp tick: the
        // file's time is set just before the write's own, which no later write can give it.
        lido->recente = !AntecipaHora(caminhoLocal);
        lido->assinatura = LeAssinatura(caminhoLocal);
        return true;
    }

    // Written only when the new bytes read back, under the same line model, as the value
    // asked for with every other entry as it was.
    void Grava(const QByteArray& s, const QByteArray& k, std::optional<QByteArrayView> v)
    {
        if (!lido->legivel)
            throw ErroIni(
                QStringLiteral("Não foi possível ler \"%1\"; o arquivo não foi alterado").arg(caminho).toStdString());
        if (v && GravaNoLugar(s, k, *v))
            return;
        const std::shared_ptr<const ini::Modelo> antes = lido->modelo;
        const QByteArray novo = v ? ini::GravaValor(*antes, s, k, *v) : ini::ApagaChave(*antes, s, k);
        if (novo == antes->Bytes())
            return;
        if (const auto defeito = antes->Defeituoso())
            Recusa(defeito->linha, defeito->motivo);
        auto depois = std::make_shared<ini::Modelo>(novo);
        if (const auto linha = ini::DivergenciaLeitura(*antes, *depois, s, k, v))
            Recusa(*linha,
                   QStringLiteral("a gravação de [%1] %2 não seria lida de volta").arg(DeCp1252(s), DeCp1252(k)));
        try {
            // The till's own settings hold the database password and the grand total, its TEF
            // settings the supervisor's password: owner-only even when a copy came in open.
            GravaArquivoPrivado(caminho, novo);
        } catch (const ErroGravacao& e) {
            throw ErroIni(e.what());
        }
        // What was written is what a read would find: it is not read back from disk, unless
        // another program changes it (the signature then differs, or the bytes within the
        // timestamp tick of the write).
        lido->modelo = std::move(depois);
        lido->assinatura = LeAssinatura(caminhoLocal);
        lido->recente = true;
        lido->legivel = true;
    }
};

WinIniFile::WinIniFile(const QString& caminho) : d(std::make_unique<Dados>())
{
    d->caminho = caminho;
    d->caminhoLocal = QFile::encodeName(caminho);
    d->lido = LidoDe(caminho);
}

WinIniFile::~WinIniFile() = default;

quint64 WinIniFile::Releituras()
{
    return releituras.load(std::memory_order_relaxed);
}

const QString& WinIniFile::Caminho() const
{
    return d->caminho;
}

QString WinIniFile::ReadString(const QString& secao, const QString& chave, const QString& padrao) const
{
    QMutexLocker trava(&d->lido->mutex);
    const ini::Entrada* e = d->Valor(secao, chave);
    return e ? RetiraAspas(DeCp1252(e->valor.toByteArray())) : padrao;
}

int WinIniFile::ReadInteger(const QString& secao, const QString& chave, int padrao) const
{
    return LeInteiro(ReadString(secao, chave)).value_or(padrao);
}

bool WinIniFile::SectionExists(const QString& secao) const
{
    // A section without entries does not exist, as the settings files have always been read.
    return !ReadSection(secao).isEmpty();
}

bool WinIniFile::ValueExists(const QString& secao, const QString& chave) const
{
    QMutexLocker trava(&d->lido->mutex);
    return d->Valor(secao, chave) != nullptr;
}

QStringList WinIniFile::ReadSection(const QString& secao) const
{
    QMutexLocker trava(&d->lido->mutex);
    const ini::Modelo& modelo = d->Atualiza();
    const ini::Secao* s = modelo.Acha(NomeCp(secao));
    QStringList lista;
    if (!s)
        return lista;
    QList<QByteArrayView> vistas;
    for (const ini::Entrada& e : modelo.Entradas(*s)) {
        // Repeated keys are listed once, as first written; sections hold few keys.
        if (std::none_of(vistas.cbegin(), vistas.cend(),
                         [&](QByteArrayView v) { return ini::MesmoNome(v, e.chave); })) {
            vistas.append(e.chave);
            lista.append(DeCp1252(e.chave.toByteArray()));
        }
    }
    return lista;
}

QStringList WinIniFile::ReadSections() const
{
    QMutexLocker trava(&d->lido->mutex);
    QStringList lista;
    for (const ini::Secao& s : d->Atualiza().Secoes()) {
        if (!s.repetida && s.linha >= 0 && !s.nome.isEmpty()) // entries above the first header have no section
            lista.append(DeCp1252(s.nome.toByteArray()));
    }
    return lista;
}

void WinIniFile::WriteString(const QString& secao, const QString& chave, const QString& valor)
{
    if (secao.contains(u']') || chave.contains(u'=') || QuebraLinha(secao + chave + valor))
        throw ErroIni(
            QStringLiteral("Nome ou valor inválido para \"%1\": [%2] %3").arg(d->caminho, secao, chave).toStdString());
    const QByteArray s = NomeCp(secao), k = NomeCp(chave);
    QByteArray v;
    try {
        v = ParaCp1252(valor);
    } catch (const ErroCodePage& e) {
        throw ErroIni(QStringLiteral("[%1] %2: %3").arg(secao, chave, QString::fromStdString(e.what())).toStdString());
    }
    QMutexLocker trava(&d->lido->mutex);
    d->Atualiza();
    d->Grava(s, k, QByteArrayView(v));
}

void WinIniFile::WriteInteger(const QString& secao, const QString& chave, int valor)
{
    WriteString(secao, chave, QString::number(valor));
}

void WinIniFile::DeleteKey(const QString& secao, const QString& chave)
{
    QMutexLocker trava(&d->lido->mutex);
    d->Atualiza();
    d->Grava(NomeCp(secao), NomeCp(chave), std::nullopt);
}

} // namespace plataforma
