#include "platform/WinIniFile.h"

#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"
#include "platform/IniLines.h"

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <climits>
#include <optional>
#include <sys/stat.h>

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace plataforma {
namespace {

struct NomeSemCaixa {
    bool operator()(const char* a, const char* b) const
    {
        for (; *a && *b; ++a, ++b) {
            const int d = int(ini::Minuscula(uchar(*a))) - int(ini::Minuscula(uchar(*b)));
            if (d != 0)
                return d < 0;
        }
        return *b != 0;
    }
};

using Leitor = CSimpleIniTempl<char, NomeSemCaixa, SI_ConvertA<char>>;
using Nomes = Leitor::TNamesDepend;

// Identity of the file on disk: another program (or another WinIniFile) may change it, and
// every read must see what is there now, as the profile functions did.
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

// Integer text as the original's conversion accepts it: optional sign, decimal, or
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
    return ParaCp1252Substituindo(nome.trimmed());
}

} // namespace

struct WinIniFile::Dados {
    QString caminho;
    QByteArray caminhoLocal;
    mutable QMutex mutex;
    mutable Assinatura assinatura;
    mutable bool legivel = true;
    mutable QByteArray bytes;
    mutable Leitor leitor{false, true, false};

    void Atualiza() const
    {
        const Assinatura atual = LeAssinatura(caminhoLocal);
        if (atual == assinatura && !bytes.isNull())
            return;
        assinatura = atual;
        bytes = QByteArray("");
        legivel = true;
        QFile f(caminho);
        if (atual.existe) {
            legivel = f.open(QIODevice::ReadOnly);
            if (legivel)
                bytes = f.readAll();
        }
        const QByteArray visivel = ini::SemSecoesRepetidas(bytes);
        leitor.Reset();
        leitor.LoadData(visivel.constData(), size_t(visivel.size()));
    }

    // Value of the first entry of that name, as raw 1252 bytes.
    const char* Valor(const QString& secao, const QString& chave) const
    {
        Atualiza();
        Nomes valores;
        leitor.GetAllValues(NomeCp(secao).constData(), NomeCp(chave).constData(), valores);
        if (valores.empty())
            return nullptr;
        valores.sort(Leitor::Entry::LoadOrder());
        return valores.front().pItem;
    }

    void Grava(const QByteArray& novo)
    {
        if (!legivel)
            throw ErroIni(QStringLiteral("Não foi possível ler \"%1\"; o arquivo não foi alterado").arg(caminho).toStdString());
        if (novo == bytes)
            return;
        try {
            GravaArquivoAtomico(caminho, novo);
        } catch (const ErroGravacao& e) {
            throw ErroIni(e.what());
        }
        bytes.clear();
        Atualiza();
    }
};

WinIniFile::WinIniFile(const QString& caminho) : d(std::make_unique<Dados>())
{
    d->caminho = caminho;
    d->caminhoLocal = QFile::encodeName(caminho);
}

WinIniFile::~WinIniFile() = default;

const QString& WinIniFile::Caminho() const
{
    return d->caminho;
}

QString WinIniFile::ReadString(const QString& secao, const QString& chave, const QString& padrao) const
{
    QMutexLocker trava(&d->mutex);
    const char* v = d->Valor(secao, chave);
    return v ? RetiraAspas(DeCp1252(QByteArray(v))) : padrao;
}

int WinIniFile::ReadInteger(const QString& secao, const QString& chave, int padrao) const
{
    return LeInteiro(ReadString(secao, chave)).value_or(padrao);
}

bool WinIniFile::SectionExists(const QString& secao) const
{
    // As the original's ini class: a section without entries does not exist.
    return !ReadSection(secao).isEmpty();
}

bool WinIniFile::ValueExists(const QString& secao, const QString& chave) const
{
    QMutexLocker trava(&d->mutex);
    return d->Valor(secao, chave) != nullptr;
}

QStringList WinIniFile::ReadSection(const QString& secao) const
{
    QMutexLocker trava(&d->mutex);
    d->Atualiza();
    Nomes chaves;
    d->leitor.GetAllKeys(NomeCp(secao).constData(), chaves);
    chaves.sort(Leitor::Entry::LoadOrder());
    QStringList lista;
    for (const auto& e : chaves)
        lista.append(DeCp1252(QByteArray(e.pItem)));
    return lista;
}

QStringList WinIniFile::ReadSections() const
{
    QMutexLocker trava(&d->mutex);
    d->Atualiza();
    Nomes secoes;
    d->leitor.GetAllSections(secoes);
    secoes.sort(Leitor::Entry::LoadOrder());
    QStringList lista;
    for (const auto& e : secoes) {
        if (*e.pItem) // entries above the first header have no section
            lista.append(DeCp1252(QByteArray(e.pItem)));
    }
    return lista;
}

void WinIniFile::WriteString(const QString& secao, const QString& chave, const QString& valor)
{
    // A line break or a separator inside a name would split the entry into other lines.
    const QString tudo = secao + chave + valor;
    if (secao.contains(u']') || chave.contains(u'=') || tudo.contains(u'\r') || tudo.contains(u'\n'))
        throw ErroIni(QStringLiteral("Nome ou valor inválido para \"%1\": [%2] %3").arg(d->caminho, secao, chave).toStdString());
    const QByteArray s = NomeCp(secao), k = NomeCp(chave);
    QByteArray v;
    try {
        v = ParaCp1252(valor);
    } catch (const ErroCodePage& e) {
        throw ErroIni(QStringLiteral("[%1] %2: %3").arg(secao, chave, QString::fromStdString(e.what())).toStdString());
    }
    QMutexLocker trava(&d->mutex);
    d->Atualiza();
    d->Grava(ini::GravaValor(d->bytes, s, k, v));
}

void WinIniFile::WriteInteger(const QString& secao, const QString& chave, int valor)
{
    WriteString(secao, chave, QString::number(valor));
}

void WinIniFile::DeleteKey(const QString& secao, const QString& chave)
{
    QMutexLocker trava(&d->mutex);
    d->Atualiza();
    d->Grava(ini::ApagaChave(d->bytes, NomeCp(secao), NomeCp(chave)));
}

} // namespace plataforma
