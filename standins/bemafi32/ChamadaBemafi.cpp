/*
 * Runs each exported call as one command of the simulated printer. The caller's action works on a
 * Chamada and only queues its replies; Conclui then turns the outcome into a result code and
 * status bytes, and Entrega copies what was queued into the caller's memory. Nothing reaches a
 * reply buffer before the outcome is known, and a refusal empties the queue first. The parsers at
 * the end turn argument texts into numbers, cents and dates, and throw the parameter refusal that
 * Conclui translates.
 */
#include "standins/bemafi32/ChamadaBemafi.h"

#include "platform/CodePage.h"
#include "standins/bemafi32/PerfilBemafi.h"
#include "standins/simecf/ChamadaEcf.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>
#include <cstring>

#ifndef BEMAFI_BIBLIOTECA
// A build for another maker can define its own name, which Executa passes on with each call.
#define BEMAFI_BIBLIOTECA "BEMAFI32"
#endif

namespace bemafi {
namespace {

using simecf::Motivo;
using simecf::Recusa;

struct Codigo {
    int codigo, st1, st2;
};

Codigo CodigoBemafi(Motivo m)
{
    switch (m) {
    case Motivo::Parametro:
        return {-2, 1, 0};
    case Motivo::Aliquota:
        return {-3, 0, 16};
    case Motivo::ChaveInexistente:
        return {-4, 0, 0};
    case Motivo::MemoriaLotada:
        return {-1, 0, 64};
    case Motivo::CancelamentoNegado:
        return {-1, 0, 4};
    case Motivo::SemPapel:
        return {-1, 128, 1};
    case Motivo::Arquivo:
        return {-1, 0, 0}; // the printer refused nothing
    default:
        return {-1, 0, 1};
    }
}

// The status bytes are the printer's whatever code the maker gives the refusal.
Codigo CodigoDe(Motivo m)
{
    Codigo k = CodigoBemafi(m);
    if (const auto proprio = PerfilAtual().codigoRecusa)
        k.codigo = proprio(m).value_or(k.codigo);
    return k;
}

// Lays the forced status over the computed one. A forced ack replaces the value, 0 meaning none is
// forced, while ST1 and ST2 bits are only added: a computed ST1 of 2 with a forced 64 gives 66.
simecf::Status Final(const simecf::Estado& e, simecf::Status s)
{
    if (e.forcaStatus.ack != 0)
        s.ack = e.forcaStatus.ack;
    s.st1 |= e.forcaStatus.st1;
    s.st2 |= e.forcaStatus.st2;
    return s;
}

// A maker whose library has no reply file always answers in the buffers.
bool ModoArquivo(const simecf::Estado& e)
{
    return PerfilAtual().arquivoRetorno && e.modoArquivoRetorno;
}

// It never returns, so the parsers can end on it without a value.
[[noreturn]] void ParametroInvalido(const char* nome, const char* s)
{
    throw Recusa(Motivo::Parametro, QStringLiteral("%1 inválido: \"%2\"").arg(QLatin1String(nome), Texto(s)));
}

} // namespace

void Chamada::Responde(char* buffer, const QString& valor)
{
    // Measured after the conversion, because these are the bytes Entrega copies.
    const QByteArray bytes = plataforma::ParaCp1252Substituindo(valor);
    // The caller passes its buffer filled with as many blanks as the reply takes; a shorter
    // one would be overrun by the real library, so it is refused here instead.
    if (!buffer || std::strlen(buffer) < size_t(bytes.size()))
        throw Recusa(Motivo::Parametro,
                     QStringLiteral("buffer menor que a resposta de %1 caracteres").arg(bytes.size()));
    // No terminator is queued: a 6-byte reply in a buffer of 20 blanks leaves the other 14 blanks
    // and the caller's own terminator in place.
    escritas_.append({buffer, bytes, nullptr, 0});
}

void Chamada::Responde(int* destino, int valor)
{
    if (!destino)
        throw Recusa(Motivo::Parametro, QStringLiteral("ponteiro nulo"));
    escritas_.append({nullptr, {}, destino, valor});
}

// Reads the reply an earlier call left in the state, as Prepara stores a new one only after the
// action has run.
void Chamada::RespondeDoArquivo(char* buffer)
{
    if (!buffer)
        throw Recusa(Motivo::Parametro, QStringLiteral("ponteiro nulo"));
    QByteArray bytes = plataforma::ParaCp1252Substituindo(estado.ultimaResposta).left(qsizetype(std::strlen(buffer)));
    // A reply shorter than the blanks is terminated over the next blank, so 4 bytes into 10 blanks
    // writes 5. One that fills them relies on the terminator the caller already has there.
    if (bytes.size() < qsizetype(std::strlen(buffer)))
        bytes.append('\0');
    escritas_.append({buffer, bytes, nullptr, 0, true});
}

// Keeps only the pointers, since the status does not exist yet. With doUltimoComando, Conclui
// restores the status from before this call, so asking for it does not replace it.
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
            w.valor = simecf::SemDigitos(w.valor);
        if (w.buffer && !w.sempre)
            partes.append(plataforma::DeCp1252(w.valor));
    }
    // A failed call, or one that queued no ordinary text reply, leaves the earlier reply readable.
    // Replies "12" and "34" are kept as "12,34" unless RespostaArquivo supplied its own text.
    if (ModoArquivo(e) && codigo == 1 && (arquivo_ || !partes.isEmpty()))
        e.ultimaResposta = arquivo_.value_or(partes.join(u','));
}

void Chamada::Entrega(const simecf::Estado& e) const
{
    // Integers are written in both modes; in reply-file mode a text buffer is filled only when
    // marked sempre.
    for (const Escrita& w : escritas_) {
        if (w.inteiro)
            *w.inteiro = w.numero;
        else if (!ModoArquivo(e) || w.sempre)
            std::memcpy(w.buffer, w.valor.constData(), size_t(w.valor.size()));
    }
    // RespondeStatus sets all three pointers or none, so testing the first is enough. Conclui does
    // not clear them on a refusal, unlike the queued replies.
    if (status_[0]) {
        *status_[0] = e.ultimoStatus.ack;
        *status_[1] = e.ultimoStatus.st1;
        *status_[2] = e.ultimoStatus.st2;
    }
}

// One call as BEMAFI32 answers it.
class ComandoBemafi : public simecf::Comando {
public:
    explicit ComandoBemafi(const std::function<void(Chamada&)>& acao) : acao_(acao) {}

    int CodigoDesligada() const override { return PerfilAtual().codigoDesligada; }
    // Passes the given code through and sets the ST2 bit for -1 alone; with -4, ST2 is 0 before
    // the forced bits are added.
    int RecusaInjetada(simecf::Estado& e, int codigo) override
    {
        e.ultimoStatus = Final(e, {6, simecf::ImpressoraSimulada(e).St1(), codigo == -1 ? 1 : 0});
        return codigo;
    }
    void Executa(simecf::Estado& e) override
    {
        // Created before the action runs, so it still exists for Conclui when the action throws.
        chamada_.emplace(e);
        acao_(*chamada_);
    }
    int Conclui(simecf::Estado& e, const simecf::Estado& antes, const Recusa* recusa, bool semDigitos) override
    {
        Chamada& c = *chamada_;
        int codigo = 1;
        simecf::Status status{6, c.ecf.St1(), 0};
        if (recusa) {
            const Codigo k = CodigoDe(recusa->motivo);
            codigo = k.codigo;
            // The refusal's bits join the printer's own: an St1() of 64 with a Parametro refusal
            // gives 65.
            status = {6, status.st1 | k.st1, k.st2};
            c.escritas_.clear();
            c.arquivo_.reset();
        }
        e.ultimoStatus = c.statusAnterior_ ? antes.ultimoStatus : Final(e, status);
        c.Prepara(e, semDigitos, codigo);
        return codigo;
    }
    void Entrega(const simecf::Estado& e) override { chamada_->Entrega(e); }

private:
    // A reference, so the function must outlive the command; in Executa both last until
    // ExecutaComando returns.
    const std::function<void(Chamada&)>& acao_;
    std::optional<Chamada> chamada_;
};

int Executa(const char* funcao, Argumentos argumentos, const std::function<void(Chamada&)>& acao)
{
    QJsonArray args;
    for (const Argumento& a : argumentos)
        args.append(a.valor);
    ComandoBemafi comando(acao);
    return simecf::ExecutaComando(BEMAFI_BIBLIOTECA, QLatin1String(funcao), args, comando);
}

QString Texto(const char* s)
{
    return s ? plataforma::DeCp1252(QByteArray(s)) : QString();
}

int Consulta(const char* funcao, char* buffer, const std::function<QString(Chamada&)>& valor)
{
    // The value is computed inside the action, so a refusal it throws comes before anything is
    // queued.
    return Executa(funcao, {buffer}, [&](Chamada& c) { c.Responde(buffer, valor(c)); });
}

qint64 Inteiro(const char* s, const char* nome)
{
    // Fifteen digits always fit a qint64. A sign, an empty text or a null pointer does not match
    // and is refused.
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
    // The decimals are padded on the right: "1,5" gives 100 + 50 = 150 cents, and "150" gives
    // 15000.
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
    // The length must match the format too, so an 8-character text can fit ddMMyyyy here or
    // dd/MM/yy below.
    for (const QString& f : formatos)
        if (QDate d = QDate::fromString(t, f); d.isValid() && t.size() == f.size())
            return d;
    const QString curtos[] = {QStringLiteral("dd/MM/yy"), QStringLiteral("ddMMyy")};
    // Qt reads a two-digit year as 19yy, so "31/12/25" parses as 1925 and becomes 2025.
    for (const QString& f : curtos)
        if (QDate d = QDate::fromString(t, f); d.isValid() && t.size() == f.size())
            return d.addYears(100); // two-digit years are this century's
    ParametroInvalido(nome, s);
}

} // namespace bemafi
