/*
 * Runs the commands of two libraries, DLLG2 and elgin, on one simulated printer. ExecutaDllg2 and
 * ExecutaElgin wrap the caller's action in a ComandoElgin and hand it to simecf::ExecutaComando.
 * Its hooks run the action, turn the outcome into the code of the library in use and copy the
 * queued answers into the caller's buffers. DLLG2 also keeps a memory between calls, changed by an
 * action only when the command succeeds. A marker file tells the elgin side that DLLG2 holds the
 * port.
 */
#include "standins/elgin/ChamadaElgin.h"

#include "platform/CodePage.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/ChamadaEcf.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <cstring>

namespace elgin {
namespace {

using simecf::Motivo;

int CodigoDllg2(const simecf::Recusa& r)
{
    switch (r.motivo) {
    case Motivo::Sequencia:
        return kSequencia;
    case Motivo::Parametro:
        return kParametroValor;
    case Motivo::Aliquota:
        return kAliquota;
    case Motivo::FormaDesconhecida:
        return kMeioPagamento;
    case Motivo::SemPapel:
        return kSemPapel;
    case Motivo::MemoriaLotada:
        return kMemoriaLotada;
    case Motivo::CancelamentoNegado:
        return kCancelamentoNegado;
    case Motivo::ReducaoPendente:
        return kFaltaReducaoZ;
    case Motivo::DiaEncerrado:
        return kDiaFechado;
    case Motivo::PagamentoInsuficiente:
        return kPagamentoInsuficiente;
    // Neither reason has a code of its own on this side, so both end as a bad parameter value.
    case Motivo::ChaveInexistente:
    case Motivo::Arquivo:
        break;
    }
    return kParametroValor;
}

int CodigoElgin(const simecf::Recusa& r)
{
    switch (r.motivo) {
    case Motivo::Parametro:
    case Motivo::ChaveInexistente:
        return kElginParametro;
    case Motivo::Arquivo:
        return kElginArquivo;
    case Motivo::Sequencia:
    case Motivo::Aliquota:
    case Motivo::FormaDesconhecida:
    case Motivo::SemPapel:
    case Motivo::MemoriaLotada:
    case Motivo::CancelamentoNegado:
    case Motivo::ReducaoPendente:
    case Motivo::DiaEncerrado:
    case Motivo::PagamentoInsuficiente:
        break;
    }
    return kElginExecucao;
}

} // namespace

// One memory per process, built on first use; callers get a reference, so what they assign stays.
Memoria& MemoriaDllg2()
{
    static Memoria memoria;
    return memoria;
}

class ComandoElgin : public simecf::Comando {
public:
    ComandoElgin(bool dllg2, std::function<void(Chamada&)> acao) : dllg2_(dllg2), acao_(std::move(acao)) {}

    int CodigoDesligada() const override { return dllg2_ ? kForaDeLinha : kElginDesligada; }
    int CodigoSemResposta() const override { return dllg2_ ? kTempoEsgotado : kElginComunicacao; }
    int RecusaInjetada(simecf::Estado&, int codigo) override
    {
        // Only -1 on the DLLG2 side is translated, to kEstado; an injected code otherwise goes out
        // unchanged.
        if (codigo != -1 || !dllg2_)
            return codigo;
        return kEstado;
    }
    void Executa(simecf::Estado& e) override
    {
        // Conclui and Entrega dereference chamada_, so they need this to have run first.
        chamada_.emplace(e, MemoriaDllg2());
        acao_(*chamada_);
    }
    int Conclui(simecf::Estado&, const simecf::Estado&, const simecf::Recusa* recusa, bool semDigitos) override
    {
        Chamada& c = *chamada_;
        if (recusa) {
            // A refused call must deliver nothing, not even answers queued before the refusal.
            c.respostas_.clear();
            c.retornos.clear();
            if (recusa->codigoProprio)
                return *recusa->codigoProprio;
            return dllg2_ ? CodigoDllg2(*recusa) : CodigoElgin(*recusa);
        }
        // The action works on c.memoria, which replaces the kept memory only once the call has
        // succeeded.
        if (dllg2_)
            MemoriaDllg2() = c.memoria;
        if (semDigitos) {
            for (auto& r : c.respostas_)
                r.second = simecf::SemDigitos(r.second);
            for (QString& r : c.retornos)
                r = QString::fromLatin1(simecf::SemDigitos(r.toLatin1()));
        }
        return dllg2_ ? kFeito : kElginFeito;
    }
    void Entrega(const simecf::Estado&) override
    {
        // Copies no ending zero: what lies after the answer in the caller's buffer stays. Responde
        // has already checked the room.
        for (const auto& [buffer, valor] : chamada_->respostas_)
            std::memcpy(buffer, valor.constData(), size_t(valor.size()));
        entregue_ = true;
    }

    bool Entregue() const { return entregue_; }
    QHash<QString, QString> Retornos() const { return chamada_ ? chamada_->retornos : QHash<QString, QString>{}; }

private:
    bool dllg2_;
    std::function<void(Chamada&)> acao_;
    std::optional<Chamada> chamada_;
    bool entregue_ = false;
};

void Chamada::Responde(char* buffer, const QString& valor)
{
    // The length that counts is that of the converted bytes. A 20-byte answer needs at least 20
    // characters before the buffer's zero.
    const QByteArray bytes = plataforma::ParaCp1252Substituindo(valor);
    // The real library writes into the caller's blanks; a shorter buffer would be overrun.
    if (!buffer || std::strlen(buffer) < size_t(bytes.size()))
        Recusa(kElginParametro, QStringLiteral("buffer menor que a resposta de %1 caracteres").arg(bytes.size()));
    respostas_.append({buffer, bytes});
}

void Chamada::Linha(const QString& linha)
{
    estado.documentos.last().linhas.append(linha);
}

int ExecutaDllg2(const QString& comando, const QStringList& argumentos, const std::function<void(Chamada&)>& acao)
{
    ComandoElgin c(true, acao);
    const int codigo = simecf::ExecutaComando("DLLG2", comando, QJsonArray::fromStringList(argumentos), c);
    Memoria& m = MemoriaDllg2();
    m.codigo = codigo;
    // A lost answer brings no return value back: the caller must read the printer again.
    m.retornos = c.Entregue() ? c.Retornos() : QHash<QString, QString>{};
    return codigo;
}

int ExecutaElgin(const char* funcao, const QStringList& argumentos, const std::function<void(Chamada&)>& acao)
{
    // Tested inside the action, so the refusal goes through Conclui like one from the action
    // itself.
    const auto comPorta = [&](Chamada& c) {
        if (PortaComDllg2())
            Recusa(kElginPorta, QStringLiteral("porta em uso pelo DLLG2"));
        acao(c);
    };
    ComandoElgin c(false, comPorta);
    return simecf::ExecutaComando("elgin", QLatin1String(funcao), QJsonArray::fromStringList(argumentos), c);
}

namespace {

QString MarcaPorta()
{
    // The name follows the state file's, so processes sharing that state see the same mark.
    return simecf::CaminhoEstado() + QStringLiteral(".dllg2");
}

} // namespace

bool PortaComDllg2()
{
    return QFile::exists(MarcaPorta());
}

void MarcaPortaDllg2(bool ocupada)
{
    if (!ocupada) {
        QFile::remove(MarcaPorta());
        return;
    }
    // Opening for writing creates the file; only its existence matters, so nothing is written.
    QFile marca(MarcaPorta());
    if (marca.open(QIODevice::WriteOnly))
        marca.close();
}

QString Texto(const char* s)
{
    return simecf::TextoArgumento(s);
}

void Recusa(int codigo, const QString& texto)
{
    throw simecf::Recusa(codigo, texto);
}

} // namespace elgin
