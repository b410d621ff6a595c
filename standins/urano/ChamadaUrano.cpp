/*
 * Runs each library function as a command through simecf::ExecutaComando. Executa turns the C
 * arguments into JSON and hands over a ComandoUrano, whose action works on a Chamada made from the
 * printer state and the session. Text for the caller is collected by Chamada::Responde and reaches
 * the buffers only in Entrega. Recusa throws to refuse a call, and CodigoDe translates refusals
 * into this library's result codes. The remaining functions parse arguments or lay out text.
 */
#include "standins/urano/ChamadaUrano.h"

#include "platform/CodePage.h"
#include "standins/simecf/ChamadaEcf.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <cstring>

#ifndef URANO_BIBLIOTECA
#define URANO_BIBLIOTECA "Dll1efc3"
#endif
#ifndef URANO_COLUNAS
#define URANO_COLUNAS 48
#endif

namespace urano {
namespace {

using simecf::Motivo;

Sessao& SessaoAtual()
{
    // Created at first use and kept until the process ends, so a session carries over from one
    // library call to the next.
    static Sessao sessao;
    return sessao;
}

// The functions that need a sale: refused with "no sale" when no coupon is open.
const QSet<QString> kDaVenda{QStringLiteral("VendaItem"),        QStringLiteral("DescontoItem"),
                             QStringLiteral("CancelaItem"),      QStringLiteral("AcrescimoSubtotal"),
                             QStringLiteral("DescontoSubtotal"), QStringLiteral("CancelaVenda")};

// Judges by the state before the call. With neither a CDC nor an RG document open, a Pagamento out
// of sequence gives kSemVenda if there was no coupon and no non-fiscal session, and kSequencia
// otherwise. A code carried by the refusal itself comes before all of this.
int CodigoDe(const QString& funcao, const simecf::Estado& antes, const Sessao& sessao, const simecf::Recusa& r)
{
    if (r.codigoProprio)
        return *r.codigoProprio;
    switch (r.motivo) {
    case Motivo::Sequencia:
        if (antes.docAberto == QLatin1String("CDC"))
            return kEmVinculado;
        if (antes.docAberto == QLatin1String("RG"))
            return kEmRelatorio;
        if ((kDaVenda.contains(funcao) || funcao == QLatin1String("Pagamento")) && !antes.cupom && !sessao.naoFiscal)
            return kSemVenda;
        return kSequencia;
    case Motivo::Aliquota:
        return kAliquota;
    case Motivo::FormaDesconhecida:
        return funcao == QLatin1String("Pagamento") ? kFormaPagamento : kTotalizador;
    case Motivo::SemPapel:
        return kFimPapel;
    case Motivo::MemoriaLotada:
        return kMemoriaLotada;
    case Motivo::CancelamentoNegado:
        return kCancelamentoNegado;
    case Motivo::ReducaoPendente:
        return kReducaoPendente;
    case Motivo::DiaEncerrado:
        return funcao == QLatin1String("Relatorio_XZ") ? kReducaoFeita : kDiaFechado;
    case Motivo::PagamentoInsuficiente:
        return kPagamentoInsuficiente;
    case Motivo::Parametro:
    case Motivo::ChaveInexistente:
    case Motivo::Arquivo:
        break;
    }
    return kParametro;
}

// Whether the call printed: the journal took a document or a line.
bool Imprimiu(const simecf::Estado& antes, const simecf::Estado& depois)
{
    // A new document shows in the list's size, a line added to the open one only in the last
    // document's line count. Past this test both lists have the same size, so one isEmpty check
    // covers both last() calls.
    if (antes.documentos.size() != depois.documentos.size())
        return true;
    return !depois.documentos.isEmpty()
           && antes.documentos.last().linhas.size() != depois.documentos.last().linhas.size();
}

} // namespace

// Executa has to run before Conclui or Entrega, since both dereference the chamada_ it creates.
// The action is held by reference and must outlive the command.
class ComandoUrano : public simecf::Comando {
public:
    ComandoUrano(const QString& funcao, const std::function<void(Chamada&)>& acao) : funcao_(funcao), acao_(acao) {}

    int CodigoDesligada() const override { return kDesligada; }
    int CodigoSemResposta() const override { return kSemResposta; }
    // An injected -1 becomes kSequencia; other codes go out as given.
    int RecusaInjetada(simecf::Estado&, int codigo) override { return codigo == -1 ? kSequencia : codigo; }
    void Executa(simecf::Estado& e) override
    {
        chamada_.emplace(e, SessaoAtual());
        acao_(*chamada_);
    }
    int Conclui(simecf::Estado& e, const simecf::Estado& antes, const simecf::Recusa* recusa, bool semDigitos) override
    {
        Chamada& c = *chamada_;
        if (recusa) {
            // A refused call returns before the session is written back, and dropping its answers
            // keeps Entrega from touching the caller's buffers.
            c.respostas_.clear();
            return CodigoDe(funcao_, antes, SessaoAtual(), *recusa);
        }
        SessaoAtual() = c.sessao;
        if (semDigitos)
            for (auto& r : c.respostas_)
                r.second = simecf::SemDigitos(r.second);
        // A code set by the action wins over the low-paper notice, which needs both paper at
        // "pouco" and a call that printed.
        if (c.codigo)
            return *c.codigo;
        return e.papel == QLatin1String("pouco") && Imprimiu(antes, e) ? kFeitoPoucoPapel : kFeito;
    }
    void Entrega(const simecf::Estado&) override
    {
        // Copies no NUL: a 5-byte answer in a buffer of 20 blanks leaves 15 blanks and the
        // caller's own terminator.
        for (const auto& [buffer, valor] : chamada_->respostas_)
            std::memcpy(buffer, valor.constData(), size_t(valor.size()));
    }

private:
    QString funcao_;
    const std::function<void(Chamada&)>& acao_;
    std::optional<Chamada> chamada_;
};

// The buffer must arrive NUL-terminated and already filled, because the length of its text is
// taken as the room available.
void Chamada::Responde(char* buffer, const QString& valor)
{
    const QByteArray bytes = plataforma::ParaCp1252Substituindo(valor);
    // The real library writes into the caller's blanks; a shorter buffer would be overrun.
    if (!buffer || std::strlen(buffer) < size_t(bytes.size()))
        Recusa(kParametro, QStringLiteral("buffer menor que a resposta de %1 caracteres").arg(bytes.size()));
    respostas_.append({buffer, bytes});
}

void Chamada::Linha(const QString& linha)
{
    // Needs a document in the journal, as last() requires a list that is not empty.
    estado.documentos.last().linhas.append(linha);
}

int Executa(const char* funcao, std::initializer_list<const char*> argumentos,
            const std::function<void(Chamada&)>& acao)
{
    QJsonArray args;
    // A null pointer is passed on as JSON null, which keeps it distinct from an empty text.
    for (const char* a : argumentos)
        args.append(a ? QJsonValue(Texto(a)) : QJsonValue());
    ComandoUrano comando(QLatin1String(funcao), acao);
    return simecf::ExecutaComando(URANO_BIBLIOTECA, QLatin1String(funcao), args, comando);
}

QString EmColunas(const QString& texto)
{
    QStringList linhas;
    // Cuts by character count, not at words: with 48 columns, 100 characters become lines of 48,
    // 48 and 4.
    for (qsizetype i = 0; i < texto.size(); i += URANO_COLUNAS)
        linhas << texto.mid(i, URANO_COLUNAS);
    return linhas.isEmpty() ? texto : linhas.join(QStringLiteral("\r\n"));
}

QString Texto(const char* s)
{
    return simecf::TextoArgumento(s);
}

void Recusa(int codigo, const QString& texto)
{
    throw simecf::Recusa(codigo, texto);
}

qint64 Digitos(const char* s, int codigo)
{
    return simecf::DigitosOuRecusa(s, codigo);
}

qint64 Milesimos(const char* s)
{
    static const QRegularExpression quantidade(QStringLiteral("^(\\d{1,9})(?:[,.](\\d{1,3}))?$"));
    const QString t = Texto(s).trimmed();
    const QRegularExpressionMatch m = quantidade.match(t);
    if (!m.hasMatch())
        Recusa(kParametro, QStringLiteral("quantidade inválida: \"%1\"").arg(t));
    // The decimals are padded on the right to three digits: "1,5" gives 1000 + 500 = 1500, and "2"
    // gives 2000. The pattern refuses signs, a fourth decimal and more than nine whole digits, so
    // the result fits in a qint64.
    return m.captured(1).toLongLong() * 1000 + m.captured(2).leftJustified(3, u'0').toLongLong();
}

QDate Data(const char* s, int codigo)
{
    return simecf::DataOuRecusa(s, codigo);
}

} // namespace urano
