/*
 * Fits a plain function that answers a code into the steps of Comando. ExecutaPeriferico wraps the
 * function, Executa runs it and keeps its code, Conclui drops or garbles the queued replies, and
 * Entrega copies what is left to the caller. Until then the replies wait in ChamadaPeriferico, so
 * a refused or lost answer leaves the caller's memory untouched.
 */
#include "standins/simecf/ChamadaPeriferico.h"

#include "standins/simecf/ImpressoraSimulada.h"

#include <cstring>
#include <optional>

namespace simecf {
namespace {

// The call layer keeps a refusal as its base class: the code travels beside it.
class RecusaComCodigo : public Recusa {
public:
    RecusaComCodigo(int c, const QString& texto) : Recusa(Motivo::Parametro, texto), codigo(c) {}
    int codigo;
};

} // namespace

class ComandoPeriferico : public Comando {
public:
    ComandoPeriferico(const CodigosPeriferico& codigos, const std::function<int(ChamadaPeriferico&)>& acao)
        : codigos_(codigos), acao_(acao)
    {
    }

    int CodigoDesligada() const override { return codigos_.desligada; }
    int CodigoSemResposta() const override { return codigos_.semResposta; }
    int RecusaInjetada(Estado&, int codigo) override { return codigo == -1 ? codigos_.recusa : codigo; }
    void Executa(Estado& e) override
    {
        chamada_.emplace(e);
        try {
            resultado_ = acao_(*chamada_);
        } catch (const RecusaComCodigo& r) {
            // Saved before the rethrow, since Aplica copies the exception as a plain Recusa and
            // the code would be cut off; Conclui answers it later.
            resultado_ = r.codigo;
            throw;
        }
    }
    int Conclui(Estado&, const Estado&, const Recusa* recusa, bool semDigitos) override
    {
        if (recusa) {
            chamada_->textos_.clear();
            chamada_->inteiros_.clear();
        } else if (semDigitos) {
            for (auto& t : chamada_->textos_)
                t.second = SemDigitos(t.second);
        }
        return resultado_;
    }
    void Entrega(const Estado&) override
    {
        // The extra byte is the ending zero that QByteArray keeps after its data, so the buffer
        // needs room for tamanho + 1 bytes.
        for (const auto& [buffer, valor] : chamada_->textos_)
            std::memcpy(buffer, valor.constData(), size_t(valor.size()) + 1);
        for (const auto& [destino, valor] : chamada_->inteiros_)
            *destino = valor;
    }

private:
    // Held by reference: both outlive this object, which exists for one ExecutaPeriferico call.
    const CodigosPeriferico& codigos_;
    const std::function<int(ChamadaPeriferico&)>& acao_;
    std::optional<ChamadaPeriferico> chamada_;
    int resultado_ = 0;
};

void ChamadaPeriferico::Responde(char* buffer, int tamanho, const QByteArray& valor)
{
    // A null buffer refuses the whole call, while a null integer destination below is just
    // skipped.
    if (!buffer)
        RecusaPeriferico(-1, QStringLiteral("buffer nulo"));
    textos_.append({buffer, valor.left(tamanho)});
}

void ChamadaPeriferico::Responde(int* destino, int valor)
{
    if (destino)
        inteiros_.append({destino, valor});
}

void RecusaPeriferico(int codigo, const QString& texto)
{
    throw RecusaComCodigo(codigo, texto);
}

int ExecutaPeriferico(const char* biblioteca, const char* funcao, const QJsonArray& argumentos,
                      const CodigosPeriferico& codigos, const std::function<int(ChamadaPeriferico&)>& acao)
{
    ComandoPeriferico comando(codigos, acao);
    return ExecutaComando(biblioteca, QLatin1String(funcao), argumentos, comando);
}

} // namespace simecf
