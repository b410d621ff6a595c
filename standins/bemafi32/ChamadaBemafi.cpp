#include "standins/bemafi32/ChamadaBemafi.h"

#include "platform/CodePage.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/FalhasEcf.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <cstdio>
#include <cstring>

namespace bemafi {
namespace {

constexpr qint64 kRetencaoMaximaMs = 120000;

using simecf::Motivo;
using simecf::Recusa;

struct Codigo {
    int codigo, st1, st2;
};

Codigo CodigoDe(Motivo m)
{
    switch (m) {
    case Motivo::Parametro: return {-2, 1, 0};
    case Motivo::Aliquota: return {-3, 0, 16};
    case Motivo::MemoriaLotada: return {-1, 0, 64};
    case Motivo::CancelamentoNegado: return {-1, 0, 4};
    case Motivo::SemPapel: return {-1, 128, 1};
    default: return {-1, 0, 1};
    }
}

// A reply whose digits come back as letters, for the "non-numeric reply" fault.
QByteArray SemDigitos(QByteArray v)
{
    for (char& c : v)
        if (c >= '0' && c <= '9')
            c = char('A' + (c - '0'));
    return v;
}

simecf::Status Final(const simecf::Estado& e, simecf::Status s)
{
    if (e.forcaStatus.ack != 0)
        s.ack = e.forcaStatus.ack;
    s.st1 |= e.forcaStatus.st1;
    s.st2 |= e.forcaStatus.st2;
    return s;
}

[[noreturn]] void ParametroInvalido(const char* nome, const char* s)
{
    throw Recusa(Motivo::Parametro, QStringLiteral("%1 inválido: \"%2\"").arg(QLatin1String(nome), Texto(s)));
}

} // namespace

void Chamada::Responde(char* buffer, const QString& valor)
{
    const QByteArray bytes = plataforma::ParaCp1252Substituindo(valor);
    // The caller passes its buffer filled with as many blanks as the reply takes; a shorter
    // one would be overrun by the real library, so it is refused here instead.
    if (!buffer || std::strlen(buffer) < size_t(bytes.size()))
        throw Recusa(Motivo::Parametro, QStringLiteral("buffer menor que a resposta de %1 caracteres").arg(bytes.size()));
    escritas_.append({buffer, bytes, nullptr, 0});
}

void Chamada::Responde(int* destino, int valor)
{
    if (!destino)
        throw Recusa(Motivo::Parametro, QStringLiteral("ponteiro nulo"));
    escritas_.append({nullptr, {}, destino, valor});
}

void Chamada::RespondeDoArquivo(char* buffer)
{
    if (!buffer)
        throw Recusa(Motivo::Parametro, QStringLiteral("ponteiro nulo"));
    QByteArray bytes = plataforma::ParaCp1252Substituindo(estado.ultimaResposta).left(qsizetype(std::strlen(buffer)));
    if (bytes.size() < qsizetype(std::strlen(buffer)))
        bytes.append('\0');
    escritas_.append({buffer, bytes, nullptr, 0, true});
}

void Chamada::RespondeStatus(int* ack, int* st1, int* st2, bool doUltimoComando)
{
    if (!ack || !st1 || !st2)
        throw Recusa(Motivo::Parametro, QStringLiteral("ponteiro nulo"));
    status_[0] = ack, status_[1] = st1, status_[2] = st2;
    statusAnterior_ = doUltimoComando;
}

// The reply buffers as the call leaves them: digits turned to letters under the "non-numeric"
// fault, and, in reply-file mode, the reply kept for LeArquivoRetorno.
void Chamada::Prepara(simecf::Estado& e, bool semDigitos, int codigo)
{
    QStringList partes;
    for (Escrita& w : escritas_) {
        if (semDigitos)
            w.valor = SemDigitos(w.valor);
        if (w.buffer && !w.sempre)
            partes.append(plataforma::DeCp1252(w.valor));
    }
    if (e.modoArquivoRetorno && codigo == 1 && (arquivo_ || !partes.isEmpty()))
        e.ultimaResposta = arquivo_.value_or(partes.join(u','));
}

void Chamada::Entrega(const simecf::Estado& e) const
{
    for (const Escrita& w : escritas_) {
        if (w.inteiro)
            *w.inteiro = w.numero;
        else if (!e.modoArquivoRetorno || w.sempre)
            std::memcpy(w.buffer, w.valor.constData(), size_t(w.valor.size()));
    }
    if (status_[0]) {
        *status_[0] = e.ultimoStatus.ack;
        *status_[1] = e.ultimoStatus.st1;
        *status_[2] = e.ultimoStatus.st2;
    }
}

namespace {

// Power off, busy and the faults that keep the command from running; their code, if one applies.
std::optional<int> Impedimento(simecf::Sessao& sessao, const std::optional<simecf::Falha>& falha)
{
    simecf::Estado& e = sessao.estado();
    const QString efeito = falha ? falha->efeito : QString();
    if (efeito == QLatin1String("desliga")) {
        e.desligada = true;
        sessao.Grava();
        return -6;
    }
    if (efeito == QLatin1String("recusa")) {
        e.ultimoStatus = Final(e, {6, simecf::ImpressoraSimulada(e).St1(), falha->codigo == -1 ? 1 : 0});
        sessao.Grava();
        return falha->codigo;
    }
    if (efeito == QLatin1String("semResposta")) {
        sessao.Grava();
        return 0;
    }
    return std::nullopt;
}

} // namespace

int Aplica(simecf::Sessao& sessao, const char* funcao, const std::function<void(Chamada&)>& acao, Retencao& retencao)
{
    simecf::Estado& e = sessao.estado();
    if (e.desligada)
        return -6;
    if (e.ocupado > 0) {
        --e.ocupado;
        sessao.Grava();
        return 0;
    }
    const std::optional<simecf::Falha> falha = simecf::ConsomeFalha(e, QLatin1String(funcao));
    const QString efeito = falha ? falha->efeito : QString();
    if (efeito == QLatin1String("segura")) {
        sessao.Grava();
        retencao = Retencao::Antes;
        return 0;
    }
    if (efeito == QLatin1String("seguraDepois"))
        retencao = Retencao::Depois;
    if (const std::optional<int> codigo = Impedimento(sessao, falha))
        return *codigo;
    const simecf::Estado antes = e;
    const qsizetype linhasAntes = antes.Papel().size();
    Chamada c(e);
    int codigo = 1;
    simecf::Status status{6, 0, 0};
    try {
        acao(c);
        status.st1 = c.ecf.St1();
    } catch (const Recusa& r) {
        e = antes;
        const Codigo k = CodigoDe(r.motivo);
        codigo = k.codigo;
        status = {6, c.ecf.St1() | k.st1, k.st2};
        c.escritas_.clear();
        c.arquivo_.reset();
    }
    e.ultimoStatus = c.statusAnterior_ ? antes.ultimoStatus : Final(e, status);
    c.Prepara(e, falha && falha->efeito == QLatin1String("naoNumerico"), codigo);
    sessao.Grava();
    simecf::AnexaPapel(sessao.caminho(), e.Papel().mid(linhasAntes));
    if (falha && falha->efeito == QLatin1String("respostaPerdida"))
        return 0;
    c.Entrega(e);
    return codigo;
}

namespace {

int AplicaEmSessao(const char* funcao, const std::function<void(Chamada&)>& acao, Retencao& retencao)
{
    simecf::Sessao sessao;
    return Aplica(sessao, funcao, acao, retencao);
}

// A held command waits, with the state unlocked, until the test creates "<state>.libera"
// (or kills the caller); "<state>.segura" names the command while it waits. The wait is
// bounded so that a forgotten hold slows a run down instead of hanging it.
void AguardaLiberacao(const char* funcao)
{
    const QString base = simecf::CaminhoEstado();
    const QString segura = base + QStringLiteral(".segura");
    const QString libera = base + QStringLiteral(".libera");
    QSaveFile marca(segura);
    if (marca.open(QIODevice::WriteOnly)) {
        marca.write(funcao);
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

int Executa(const char* funcao, Argumentos argumentos, const std::function<void(Chamada&)>& acao)
{
    int codigo = 0;
    try {
        Retencao retencao = Retencao::Nenhuma;
        codigo = AplicaEmSessao(funcao, acao, retencao);
        if (retencao != Retencao::Nenhuma)
            AguardaLiberacao(funcao);
        if (retencao == Retencao::Antes)
            codigo = AplicaEmSessao(funcao, acao, retencao);
    } catch (const simecf::ErroEstado& erro) {
        std::fprintf(stderr, "BEMAFI32 (simulador): %s: %s\n", funcao, erro.what());
    }
    QJsonArray args;
    for (const Argumento& a : argumentos)
        args.append(a.valor);
    simecf::RegistraChamada(simecf::CaminhoEstado(), QLatin1String(funcao), args, codigo);
    return codigo;
}

QString Texto(const char* s)
{
    return s ? plataforma::DeCp1252(QByteArray(s)) : QString();
}

qint64 Inteiro(const char* s, const char* nome)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,15}$"));
    const QString t = Texto(s).trimmed();
    if (!digitos.match(t).hasMatch())
        ParametroInvalido(nome, s);
    return t.toLongLong();
}

std::optional<qint64> ValorOpcional(const char* s, const char* nome)
{
    static const QRegularExpression valor(QStringLiteral("^(\\d{1,13})(?:[,.](\\d{1,2}))?$"));
    const QString t = Texto(s).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch m = valor.match(t);
    if (!m.hasMatch())
        ParametroInvalido(nome, s);
    return m.captured(1).toLongLong() * 100 + m.captured(2).leftJustified(2, u'0').toLongLong();
}

qint64 Valor(const char* s, const char* nome)
{
    const std::optional<qint64> v = ValorOpcional(s, nome);
    if (!v)
        ParametroInvalido(nome, s);
    return *v;
}

QDate Data(const char* s, const char* nome)
{
    const QString t = Texto(s).trimmed();
    const QString formatos[] = {QStringLiteral("dd/MM/yyyy"), QStringLiteral("ddMMyyyy")};
    for (const QString& f : formatos)
        if (QDate d = QDate::fromString(t, f); d.isValid() && t.size() == f.size())
            return d;
    const QString curtos[] = {QStringLiteral("dd/MM/yy"), QStringLiteral("ddMMyy")};
    for (const QString& f : curtos)
        if (QDate d = QDate::fromString(t, f); d.isValid() && t.size() == f.size())
            return d.addYears(100); // two-digit years are this century's
    ParametroInvalido(nome, s);
}

QString Digitos(qint64 n, int largura)
{
    return QString::number(n).rightJustified(largura, u'0', true);
}

} // namespace bemafi
