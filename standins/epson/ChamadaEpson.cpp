/*
 * Runs the fiscal library's calls on the simulated printer and turns their outcome into a result
 * code, a remembered printer error and replies in the caller's buffers. Executa wraps the caller's
 * action in a ComandoEpson and hands it to simecf::ExecutaComando, which drives it through the
 * overridden steps. The action queues its replies in a Chamada, and they are copied out in a
 * separate last step, so a refused command writes nothing. The last error and the lost-answer mark
 * live in one static Sessao, which the status functions read after the call.
 */
#include "standins/epson/ChamadaEpson.h"

#include "platform/CodePage.h"
#include "standins/epson/PortaEpson.h"
#include "standins/simecf/ChamadaEcf.h"

#include <QtCore/QJsonArray>
#include <cstring>
#include <optional>
#include <utility>

#ifndef EPSON_BIBLIOTECA
// Defined only when the build has not set it, so another library can use this source under its own
// name.
#define EPSON_BIBLIOTECA "InterfaceEpson"
#endif

namespace epson {
namespace {

using simecf::Motivo;

// The two marks are independent: ultimoErro outlives later queries, falhaComunicacao is rewritten
// by each Executa.
struct Sessao {
    int ultimoErro = kSemErro;
    bool falhaComunicacao = false;
};

Sessao& SessaoAtual()
{
    static Sessao sessao;
    return sessao;
}

// A code chosen by the function itself wins over the general reason. Without one the reason is
// mapped, and reasons with no code of their own end as a parameter error.
int ErroDe(const simecf::Recusa& r)
{
    if (r.codigoProprio)
        return *r.codigoProprio;
    switch (r.motivo) {
    case Motivo::Sequencia:
        return kErroSequencia;
    case Motivo::Aliquota:
        return kErroAliquota;
    case Motivo::FormaDesconhecida:
        return kErroForma;
    case Motivo::SemPapel:
        return kErroSemPapel;
    case Motivo::MemoriaLotada:
        return kErroMemoriaLotada;
    case Motivo::CancelamentoNegado:
        return kErroCancelamento;
    case Motivo::ReducaoPendente:
        return kErroReducaoPendente;
    case Motivo::DiaEncerrado:
        return kErroDiaEncerrado;
    case Motivo::PagamentoInsuficiente:
        return kErroPagamento;
    case Motivo::Parametro:
    case Motivo::ChaveInexistente:
    case Motivo::Arquivo:
        break;
    }
    return kErroParametro;
}

} // namespace

// Conclui and Entrega use the Chamada that Executa creates, so Executa must have run before either
// of them.
class ComandoEpson : public simecf::Comando {
public:
    ComandoEpson(const std::function<void(Chamada&)>& acao, bool consulta) : acao_(acao), consulta_(consulta) {}

    int CodigoDesligada() const override { return kFalhaComunicacao; }
    int CodigoSemResposta() const override { return kFalhaComunicacao; }
    int RecusaInjetada(simecf::Estado&, int codigo) override
    {
        // An injected -1 becomes the sequence error; another number is stored as it is, so it may
        // have no text of its own in MensagemErro.
        SessaoAtual().ultimoErro = codigo == -1 ? kErroSequencia : codigo;
        return kErroImpressora;
    }
    void Executa(simecf::Estado& e) override
    {
        // Created before the action runs, so that it exists for Conclui even when the action
        // throws a refusal halfway.
        chamada_.emplace(e);
        acao_(*chamada_);
    }
    int Conclui(simecf::Estado&, const simecf::Estado&, const simecf::Recusa* recusa, bool semDigitos) override
    {
        Chamada& c = *chamada_;
        if (recusa) {
            // Drops replies queued before the refusal, so Entrega has nothing to copy.
            c.respostas_.clear();
            SessaoAtual().ultimoErro = ErroDe(*recusa);
            return kErroImpressora;
        }
        // A query that succeeds leaves the earlier error readable, but a refused query replaces it
        // through the branch above.
        if (!consulta_)
            SessaoAtual().ultimoErro = kSemErro;
        if (semDigitos)
            for (auto& r : c.respostas_)
                r.second = simecf::SemDigitos(r.second);
        return kFeito;
    }
    void Entrega(const simecf::Estado&) override
    {
        // Copies exactly the reply's bytes and no NUL, so the caller's remaining blanks and its
        // own terminator stay: 6 bytes into 8 blanks leave 2 blanks.
        for (const auto& [buffer, valor] : chamada_->respostas_)
            std::memcpy(buffer, valor.constData(), size_t(valor.size()));
    }

private:
    // A reference, not a copy: the function must outlive this object, as it does in Executa, where
    // the object is a local.
    const std::function<void(Chamada&)>& acao_;
    bool consulta_;
    std::optional<Chamada> chamada_;
};

void Chamada::Responde(char* buffer, const QString& valor)
{
    // Converted before the size check, so bytes are compared with bytes. The room is what strlen
    // finds up to the first NUL: a buffer that was not filled with blanks counts as too short for
    // a non-empty reply.
    const QByteArray bytes = plataforma::ParaCp1252Substituindo(valor);
    // The real library writes into the caller's blanks; a shorter buffer would be overrun.
    if (!buffer || std::strlen(buffer) < size_t(bytes.size()))
        Recusa(kErroParametro, QStringLiteral("buffer menor que a resposta de %1 caracteres").arg(bytes.size()));
    respostas_.append({buffer, bytes});
}

int Executa(const char* funcao, std::initializer_list<const char*> argumentos,
            const std::function<void(Chamada&)>& acao, bool consulta)
{
    QJsonArray args;
    // A null argument is kept as a JSON null, distinct from an empty text.
    for (const char* a : argumentos)
        args.append(a ? QJsonValue(Texto(a)) : QJsonValue());
    ComandoEpson comando(acao, consulta);
    const int codigo = simecf::ExecutaComando(EPSON_BIBLIOTECA, QLatin1String(funcao), args, comando);
    // Set on success too, so the mark speaks of the latest call alone.
    SessaoAtual().falhaComunicacao = codigo == kFalhaComunicacao;
    return codigo;
}

int ExecutaNaPorta(const char* funcao, std::initializer_list<const char*> argumentos,
                   const std::function<void(Chamada&)>& acao, bool consulta)
{
    // Checked before Executa, so a call without the port changes neither the last error nor the
    // lost-answer mark.
    if (DonoDaPorta() != DonoPorta::Fiscal)
        return kFalhaComunicacao;
    return Executa(funcao, argumentos, acao, consulta);
}

qint64 Digitos(const char* s)
{
    const std::optional<qint64> n = simecf::DigitosArgumento(s);
    if (!n)
        Recusa(kErroParametro, QStringLiteral("número inválido: ") + Texto(s));
    return *n;
}

QDate Data(const char* s)
{
    const QDate d = QDate::fromString(Texto(s).trimmed(), QStringLiteral("ddMMyyyy"));
    if (!d.isValid())
        Recusa(kErroParametro, QStringLiteral("data inválida: ") + Texto(s));
    return d;
}

// With two places the digits already are cents, so no scaling is done: "1050" is 10,50.
qint64 Centavos(const char* valor, int casas)
{
    if (casas != 2)
        Recusa(kErroParametro, QStringLiteral("casas decimais do valor inválidas: %1").arg(casas));
    return Digitos(valor);
}

QByteArray Numero(int n)
{
    return QByteArray::number(n);
}

QString Forma(const simecf::Estado& e, const char* codigo)
{
    const qint64 n = Digitos(codigo);
    // Places count from 1 and the list from 0: "03" reads item 2. Zero or a place past the end is
    // a payment form error, while text that is not digits is already refused as a parameter by
    // Digitos.
    if (n < 1 || n > e.formas.size())
        Recusa(kErroForma, QStringLiteral("forma de pagamento inexistente: ") + Texto(codigo));
    return e.formas.at(n - 1);
}

int UltimoErro()
{
    return SessaoAtual().ultimoErro;
}

bool ConsomeFalhaComunicacao()
{
    // Reads and clears in one step: after a lost answer the first call gives true, the next one
    // false.
    return std::exchange(SessaoAtual().falhaComunicacao, false);
}

QString Texto(const char* s)
{
    return s ? plataforma::DeCp1252(QByteArray(s)) : QString();
}

void Recusa(int erro, const QString& texto)
{
    throw simecf::Recusa(erro, texto);
}

QString MensagemErro(int erro)
{
    switch (erro) {
    case kSemErro:
        return QStringLiteral("Sem erro.");
    case kErroSequencia:
        return QStringLiteral("Comando fora de sequência.");
    case kErroParametro:
        return QStringLiteral("Parâmetro inválido.");
    case kErroAliquota:
        return QStringLiteral("Alíquota não programada.");
    case kErroForma:
        return QStringLiteral("Forma de pagamento ou totalizador não programado.");
    case kErroSemPapel:
        return QStringLiteral("Impressora sem papel.");
    case kErroMemoriaLotada:
        return QStringLiteral("Memória fiscal lotada.");
    case kErroCancelamento:
        return QStringLiteral("Cancelamento não permitido.");
    case kErroReducaoPendente:
        return QStringLiteral("Redução Z pendente.");
    case kErroDiaEncerrado:
        return QStringLiteral("Redução Z do dia já emitida.");
    case kErroPagamento:
        return QStringLiteral("Pagamento insuficiente.");
    case kErroDesligada:
        return QStringLiteral("Impressora desligada.");
    }
    return QStringLiteral("Erro desconhecido.");
}

} // namespace epson
