// The four entries of the SWECF stand-in. The maker's library is known only by ordinal;
// SWECF_n is its ordinal n: 1 opens the port, 2 closes it, 3 sends a command, 4 reads the
// reply of the last one. The reply waits in this process between the send and the read,
// as it would in the real library's buffer.
#include "standins/swecf/ComandoSwecf.h"
#include "standins/swecf/QuadroSwecf.h"

#include "platform/CodePage.h"

#include <QtCore/QJsonArray>
#include <cstring>

#define SWECF_API extern "C" __attribute__((visibility("default"))) int

namespace {

swecf::Sessao& SessaoAtual()
{
    static swecf::Sessao sessao;
    return sessao;
}

int Envia(const QString& nome, const swecf::Quadro& quadro, const QJsonArray& argumentos)
{
    swecf::Sessao& sessao = SessaoAtual();
    swecf::ComandoSwecf comando(quadro, sessao);
    const int codigo = simecf::ExecutaComando("SWECF", nome, argumentos, comando);
    sessao.resposta = comando.Resposta();
    return codigo;
}

} // namespace

SWECF_API SWECF_1(int porta, int velocidade, int a, int b)
{
    return Envia(QStringLiteral("AbrePorta"), {QStringLiteral("AbrePorta"), {}, {}},
                 QJsonArray{porta, velocidade, a, b});
}

SWECF_API SWECF_2()
{
    return Envia(QStringLiteral("FechaPorta"), {QStringLiteral("FechaPorta"), {}, {}}, {});
}

SWECF_API SWECF_3(const char* comando)
{
    const QByteArray enviado = comando ? QByteArray(comando) : QByteArray();
    const swecf::Quadro quadro = swecf::LeQuadro(enviado);
    return Envia(quadro.codigo, quadro, QJsonArray{plataforma::DeCp1252(enviado)});
}

// At most min(tamanho, 512) characters and a NUL: the caller's buffer holds one more byte
// than the size it passes.
SWECF_API SWECF_4(char* buffer, int tamanho)
{
    if (!buffer || tamanho <= 0)
        return 0;
    swecf::Sessao& sessao = SessaoAtual();
    const qsizetype n = std::min<qsizetype>({sessao.resposta.size(), qsizetype(tamanho), swecf::kTamanhoMaximo});
    std::memcpy(buffer, sessao.resposta.constData(), size_t(n));
    buffer[n] = '\0';
    // Read once: a second read without a command finds nothing and times out.
    sessao.resposta = ".-P006}";
    return 1;
}
