/*
 * Runs each ECF32M call as a command of simecf::ExecutaComando and turns its outcome into a return
 * code plus a text reply that the caller fetches afterwards. Executa discards the previous reply,
 * the command runs the given action, Conclui chooses the code and prepares the reply, and Entrega
 * publishes it. ObtemRetorno then copies that reply into the caller's buffer. The session and the
 * last reply live in one static object that both kinds of command share, and FechaSessao clears
 * them together.
 */
#include "standins/ecf32m/ChamadaEcf32m.h"

#include "platform/CodePage.h"
#include "standins/simecf/ChamadaEcf.h"

#include <QtCore/QJsonArray>
#include <QtCore/QSet>
#include <cstring>

namespace ecf32m {
namespace {

using simecf::Motivo;

// Whole size of the reply as delivered: one length byte, at most 254 characters of text and the
// closing zero.
constexpr int kTamanhoRetorno = 256;

// What must survive from one library call to the next.
struct Biblioteca {
    Sessao sessao;
    std::optional<QByteArray> resposta; // none: lost on its way back
};

Biblioteca& Memoria()
{
    static Biblioteca memoria;
    return memoria;
}

// Functions that act on an open fiscal coupon. The lookup is case-sensitive, so the names must
// match exactly what is passed to Executa; a name left out gets the general codes at the end of
// CodigoSequencia.
const QSet<QString> kDoCupom{QStringLiteral("VendaItem"),         QStringLiteral("CancelamentoItem"),
                             QStringLiteral("TotalizarCupom"),    QStringLiteral("TotalizarCupomParcial"),
                             QStringLiteral("Pagamento"),         QStringLiteral("FechaCupomFiscal"),
                             QStringLiteral("CancelaCupomFiscal")};
const QSet<QString> kNaoFiscais{QStringLiteral("OperRegNaoVinculado"), QStringLiteral("ImprimeLinhaNaoFiscal"),
                                QStringLiteral("EncerraCupomNaoFiscal"), QStringLiteral("CancelaCupomNaoFiscal"),
                                QStringLiteral("ImprimeNaoFiscal")};

bool NaoFiscalAberto(const simecf::Estado& e, const Sessao& s)
{
    // Either sign is enough: a document open in the printer's state, or one held only by the
    // session.
    return !e.docAberto.isEmpty() || s.naoFiscal.has_value();
}

// A refusal out of sequence, told apart by what is open and the coupon's phase.
int CodigoSequencia(const QString& funcao, const simecf::Estado& antes, const Sessao& sessao)
{
    const bool cupom = antes.cupom && antes.cupom->tipo == QLatin1String("cupom");
    if (kDoCupom.contains(funcao)) {
        // Decided before looking at what is open, so a cancellation out of sequence gives the same
        // code with or without a coupon.
        if (funcao == QLatin1String("CancelaCupomFiscal"))
            return kCancelamentoNegado;
        if (!cupom)
            return NaoFiscalAberto(antes, sessao) ? kEmNaoFiscal : kSemCupom;
        const QString& fase = antes.cupom->fase;
        // While items are still being sold the missing step is totalling; in any other phase a
        // refused payment counts as one too many, and a refused closing as payment still due.
        if (funcao == QLatin1String("Pagamento"))
            return fase == QLatin1String("itens") ? kTotalizar : kPagamentoExcedido;
        if (funcao == QLatin1String("FechaCupomFiscal"))
            return fase == QLatin1String("itens") ? kTotalizar : kPagamentoIncompleto;
        return kJaTotalizado;
    }
    if (cupom)
        return kEmCupom;
    // The order matters: an open coupon was already answered above. A non-fiscal function gets
    // kSemNaoFiscal with or without an open document, while other functions get kEmNaoFiscal only
    // if one is open.
    if (NaoFiscalAberto(antes, sessao))
        return kNaoFiscais.contains(funcao) ? kSemNaoFiscal : kEmNaoFiscal;
    if (kNaoFiscais.contains(funcao))
        return kSemNaoFiscal;
    return kDesabilitado;
}

int CodigoDe(const QString& funcao, const simecf::Estado& antes, const Sessao& sessao, const simecf::Recusa& r)
{
    // A code carried by the refusal itself wins over the mapping by reason.
    if (r.codigoProprio)
        return *r.codigoProprio;
    switch (r.motivo) {
    case Motivo::Sequencia:
        return CodigoSequencia(funcao, antes, sessao);
    case Motivo::Aliquota:
        return kAliquota;
    case Motivo::FormaDesconhecida:
        return kRegistrador;
    case Motivo::SemPapel:
        return kSemPapel;
    case Motivo::MemoriaLotada:
        return kMemoriaLotada;
    case Motivo::CancelamentoNegado:
        return funcao == QLatin1String("CancelamentoItem") ? kItemInexistente : kCancelamentoNegado;
    case Motivo::ReducaoPendente:
        return kReducaoPendente;
    case Motivo::DiaEncerrado:
        return kReducaoFeita;
    case Motivo::PagamentoInsuficiente:
        return kPagamentoIncompleto;
    // Listed without a default branch, so compilers that warn about unhandled enum values will
    // point out a new reason; these share the syntax code.
    case Motivo::Parametro:
    case Motivo::ChaveInexistente:
    case Motivo::Arquivo:
        break;
    }
    return kSintaxe;
}

// Whether the call printed: the journal took a document or a line.
bool Imprimiu(const simecf::Estado& antes, const simecf::Estado& depois)
{
    if (antes.documentos.size() != depois.documentos.size())
        return true;
    // With equal counts, a non-empty list after the call means the earlier one was non-empty too,
    // so both last() calls are valid.
    return !depois.documentos.isEmpty()
           && antes.documentos.last().linhas.size() != depois.documentos.last().linhas.size();
}

// Every reply starts with these 4 characters; the code or the value follows.
QByteArray Resposta(const QString& corpo)
{
    return plataforma::ParaCp1252Substituindo(QStringLiteral("ECF:") + corpo);
}

QByteArray RespostaCodigo(int codigo)
{
    // Padded to two digits, so code 5 becomes "ECF:05".
    return Resposta(QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')));
}

// One call's work, from the action to its reply. It keeps the action by reference, so the function
// object must outlive the command, as it does within Executa.
class ComandoEcf32m : public simecf::Comando {
public:
    ComandoEcf32m(const QString& funcao, const std::function<void(Chamada&)>& acao, bool exigePorta)
        : funcao_(funcao), acao_(acao), exigePorta_(exigePorta)
    {
    }

    int CodigoDesligada() const override { return kSemRetorno; }
    int CodigoSemResposta() const override { return kSemRetorno; }
    int RecusaInjetada(simecf::Estado&, int codigo) override
    {
        // An injected -1 stands for a refusal with no particular code and becomes the syntax
        // error; other codes pass unchanged. The reply is stored too, so ObtemRetorno agrees with
        // the returned code.
        const int c = codigo == -1 ? kSintaxe : codigo;
        Memoria().resposta = RespostaCodigo(c);
        return c;
    }
    void Executa(simecf::Estado& e) override
    {
        // Built before anything can throw, because Conclui dereferences chamada_ even when the
        // port check or the action refuses.
        chamada_.emplace(e, Memoria().sessao);
        if (exigePorta_ && !chamada_->sessao.aberta)
            Recusa(kSerial, QStringLiteral("porta não aberta"));
        acao_(*chamada_);
    }
    int Conclui(simecf::Estado& e, const simecf::Estado& antes, const simecf::Recusa* recusa, bool semDigitos) override
    {
        Chamada& c = *chamada_;
        // A refusal is judged by the state and session from before the call. The session changes
        // are not written back, and clearing buffer keeps Entrega from touching the caller's
        // memory.
        if (recusa) {
            codigo_ = CodigoDe(funcao_, antes, Memoria().sessao, *recusa);
            resposta_ = RespostaCodigo(codigo_);
            c.buffer = nullptr;
            return codigo_;
        }
        Memoria().sessao = c.sessao;
        // Low paper shows only in the reply text, and only if the call printed and has no value to
        // answer; the returned code stays kFeito.
        const bool pouco = e.papel == QLatin1String("pouco") && Imprimiu(antes, e);
        codigo_ = kFeito;
        resposta_ = c.valor.isEmpty() ? RespostaCodigo(pouco ? kFeitoPoucoPapel : kFeito) : Resposta(c.valor);
        if (semDigitos) {
            resposta_ = simecf::SemDigitos(resposta_);
            c.conteudo = simecf::SemDigitos(c.conteudo);
        }
        return codigo_;
    }
    void Entrega(const simecf::Estado&) override
    {
        // The reply becomes visible only here. If delivery is not reached, the reset made by
        // Executa still holds and ObtemRetorno answers kSemRetorno. The copy is exactly conteudo's
        // size with no zero added, so the caller's buffer must have that room.
        Memoria().resposta = resposta_;
        if (chamada_->buffer)
            std::memcpy(chamada_->buffer, chamada_->conteudo.constData(), size_t(chamada_->conteudo.size()));
    }

private:
    QString funcao_;
    const std::function<void(Chamada&)>& acao_;
    bool exigePorta_;
    std::optional<Chamada> chamada_;
    int codigo_ = kFeito;
    QByteArray resposta_;
};

// ObtemRetorno: its injected refusals are its own results (-97 busy, -95 no reply, 0 the
// buffer left untouched), and it changes nothing on the printer.
class ComandoRetorno : public simecf::Comando {
public:
    explicit ComandoRetorno(char* buffer) : buffer_(buffer) {}

    int CodigoDesligada() const override { return kSemRetorno; }
    int CodigoSemResposta() const override { return kSemRetorno; }
    int RecusaInjetada(simecf::Estado&, int codigo) override { return codigo == -1 ? kSemRetorno : codigo; }
    void Executa(simecf::Estado&) override {}
    int Conclui(simecf::Estado&, const simecf::Estado&, const simecf::Recusa*, bool) override
    {
        // Fetching does not consume the reply: repeated calls give the same text until the next
        // Executa or FechaSessao.
        return Memoria().resposta ? kFeito : kSemRetorno;
    }
    void Entrega(const simecf::Estado&) override
    {
        const std::optional<QByteArray>& r = Memoria().resposta;
        if (!r || !buffer_)
            return;
        // The cut to 254 keeps the total within 256 bytes. "ECF:00" is delivered as a byte of
        // value 6, the six characters and a zero, 8 bytes in all.
        const QByteArray texto = r->left(kTamanhoRetorno - 2);
        buffer_[0] = char(uchar(texto.size()));
        std::memcpy(buffer_ + 1, texto.constData(), size_t(texto.size()));
        buffer_[texto.size() + 1] = '\0';
    }

private:
    char* buffer_;
};

QJsonArray Json(std::initializer_list<Argumento> argumentos)
{
    QJsonArray args;
    // A null argument is recorded as JSON null, which keeps it distinct from an empty string.
    for (const Argumento& a : argumentos)
        args.append(a.nulo ? QJsonValue() : QJsonValue(a.valor));
    return args;
}

} // namespace

QString Argumento::Texto(const char* s)
{
    return ecf32m::Texto(s);
}

// Needs at least one document in the journal. The added line is also what makes Imprimiu see that
// the call printed.
void Chamada::Linha(const QString& linha)
{
    estado.documentos.last().linhas.append(linha);
}

int Executa(const char* funcao, std::initializer_list<Argumento> argumentos, const std::function<void(Chamada&)>& acao,
            bool exigePorta)
{
    // Cleared before running, so a call whose answer is lost cannot leave the previous call's
    // reply to be fetched as its own.
    Memoria().resposta.reset();
    ComandoEcf32m comando(QLatin1String(funcao), acao, exigePorta);
    return simecf::ExecutaComando("ECF32M", QLatin1String(funcao), Json(argumentos), comando);
}

int ObtemRetorno(char* buffer)
{
    ComandoRetorno comando(buffer);
    return simecf::ExecutaComando("ECF32M", QStringLiteral("ObtemRetorno"), QJsonArray{QJsonValue()}, comando);
}

void FechaSessao()
{
    Memoria() = {};
}

QString Texto(const char* s)
{
    return simecf::TextoArgumento(s);
}

// Always throws, so the statements after a call to it do not run.
void Recusa(int codigo, const QString& texto)
{
    throw simecf::Recusa(codigo, texto);
}

qint64 Digitos(const char* s, int codigo)
{
    return simecf::DigitosOuRecusa(s, codigo);
}

QDate Data(const char* s)
{
    return simecf::DataOuRecusa(s, kSintaxe);
}

} // namespace ecf32m
