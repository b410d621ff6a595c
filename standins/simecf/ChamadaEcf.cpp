#include "standins/simecf/ChamadaEcf.h"

#include "platform/CodePage.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/FalhasEcf.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QRegularExpression>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <cstdio>
#include <optional>

namespace simecf {
namespace {

constexpr qint64 kRetencaoMaximaMs = 120000;

// A command held by the "segura" fault (before it runs) or "seguraDepois" (after it ran,
// before its answer).
enum class Retencao { Nenhuma, Antes, Depois };

bool Efeito(const std::optional<Falha>& falha, const char* efeito)
{
    return falha && falha->efeito == QLatin1String(efeito);
}

// Power off, busy and the faults that keep the command from running; their code, if one applies.
std::optional<int> Impedimento(Sessao& sessao, const std::optional<Falha>& falha, Comando& comando)
{
    Estado& e = sessao.estado();
    if (Efeito(falha, "desliga")) {
        e.desligada = true;
        sessao.Grava();
        return comando.CodigoDesligada();
    }
    if (Efeito(falha, "recusa")) {
        const int codigo = comando.RecusaInjetada(e, falha->codigo);
        sessao.Grava();
        return codigo;
    }
    if (Efeito(falha, "semResposta")) {
        sessao.Grava();
        return comando.CodigoSemResposta();
    }
    return std::nullopt;
}

// What a command printed: documents only grow at the end and only the last one takes
// lines, so the roll need not be rebuilt from the whole journal at every call.
QStringList LinhasNovas(const QList<Documento>& antes, const QList<Documento>& depois)
{
    QStringList novas;
    if (!antes.isEmpty() && antes.size() <= depois.size())
        novas = depois.at(antes.size() - 1).linhas.mid(antes.last().linhas.size());
    for (qsizetype i = antes.size(); i < depois.size(); ++i)
        novas += depois.at(i).linhas;
    return novas;
}

// `liberado`: the second run of a command held before it ran. Its fault rule already fired
// for this call, so no rule counts it again; a rule that holds several calls would otherwise
// spend two of them on one call and answer the released command as not executed.
int Aplica(const QString& funcao, Comando& comando, Retencao& retencao, bool liberado)
{
    Sessao sessao;
    Estado& e = sessao.estado();
    if (e.desligada)
        return comando.CodigoDesligada();
    if (e.ocupado > 0) {
        --e.ocupado;
        sessao.Grava();
        return comando.CodigoSemResposta();
    }
    // A held command took its time when it first arrived.
    if (!liberado && e.relogio.fixo.isValid())
        e.relogio.fixo = e.relogio.fixo.addSecs(e.relogio.segundosPorComando);
    const std::optional<Falha> falha = liberado ? std::nullopt : ConsomeFalha(e, funcao);
    if (Efeito(falha, "segura")) {
        sessao.Grava();
        retencao = Retencao::Antes;
        return comando.CodigoSemResposta();
    }
    if (Efeito(falha, "seguraDepois"))
        retencao = Retencao::Depois;
    if (const std::optional<int> codigo = Impedimento(sessao, falha, comando))
        return *codigo;
    const Estado antes = e;
    std::optional<Recusa> recusa;
    try {
        comando.Executa(e);
    } catch (const Recusa& r) {
        e = antes;
        recusa = r;
    }
    const int codigo = comando.Conclui(e, antes, recusa ? &*recusa : nullptr, Efeito(falha, "naoNumerico"));
    sessao.Grava();
    AnexaPapel(sessao.caminho(), LinhasNovas(antes.documentos, e.documentos));
    if (Efeito(falha, "respostaPerdida"))
        return comando.CodigoSemResposta();
    comando.Entrega(e);
    return codigo;
}

// A held command waits, with the state unlocked, until the test creates "<state>.libera"
// (or kills the caller); "<state>.segura" names the command while it waits. The wait is
// bounded so that a forgotten hold slows a run down instead of hanging it.
void AguardaLiberacao(const QString& funcao)
{
    const QString base = CaminhoEstado();
    const QString segura = base + QStringLiteral(".segura");
    const QString libera = base + QStringLiteral(".libera");
    QSaveFile marca(segura);
    if (marca.open(QIODevice::WriteOnly)) {
        marca.write(funcao.toUtf8());
        marca.commit();
    }
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(libera) && espera.elapsed() < kRetencaoMaximaMs)
        QThread::msleep(10);
    QFile::remove(libera);
    QFile::remove(segura);
}

} // namespace

QByteArray SemDigitos(QByteArray resposta)
{
    for (char& c : resposta)
        if (c >= '0' && c <= '9')
            c = char('A' + (c - '0'));
    return resposta;
}

QString TextoArgumento(const char* s)
{
    return s ? plataforma::DeCp1252(QByteArray(s)) : QString();
}

std::optional<qint64> DigitosArgumento(const char* s)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,15}$"));
    const QString t = TextoArgumento(s).trimmed();
    return digitos.match(t).hasMatch() ? std::optional<qint64>(t.toLongLong()) : std::nullopt;
}

std::optional<QDate> DataArgumento(const char* s)
{
    const QString t = TextoArgumento(s).trimmed();
    const QDate d = QDate::fromString(t, QStringLiteral("ddMMyy"));
    if (t.size() != 6 || !d.isValid())
        return std::nullopt;
    return d.addYears(100); // two-digit years are this century's
}

qint64 DigitosOuRecusa(const char* s, int codigo)
{
    const std::optional<qint64> n = DigitosArgumento(s);
    if (!n)
        throw Recusa(codigo, QStringLiteral("número inválido: \"%1\"").arg(TextoArgumento(s).trimmed()));
    return *n;
}

QDate DataOuRecusa(const char* s, int codigo)
{
    const std::optional<QDate> d = DataArgumento(s);
    if (!d)
        throw Recusa(codigo, QStringLiteral("data inválida: \"%1\"").arg(TextoArgumento(s).trimmed()));
    return *d;
}

int ExecutaComando(const char* biblioteca, const QString& funcao, const QJsonArray& argumentos, Comando& comando)
{
    int codigo = comando.CodigoSemResposta();
    try {
        Retencao retencao = Retencao::Nenhuma;
        codigo = Aplica(funcao, comando, retencao, false);
        if (retencao != Retencao::Nenhuma)
            AguardaLiberacao(funcao);
        if (retencao == Retencao::Antes)
            codigo = Aplica(funcao, comando, retencao, true);
    } catch (const ErroEstado& erro) {
        std::fprintf(stderr, "%s (simulador): %s: %s\n", biblioteca, qPrintable(funcao), erro.what());
    }
    RegistraChamada(CaminhoEstado(), funcao, argumentos, codigo);
    return codigo;
}

} // namespace simecf
