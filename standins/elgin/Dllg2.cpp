// Port, parameter list, registers and return values of the DLLG2 stand-in.
#include "standins/elgin/Dllg2.h"

#include "platform/CodePage.h"
#include "standins/elgin/ChamadaElgin.h"
#include "standins/elgin/ComandosDllg2.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QRegularExpression>
#include <algorithm>
#include <cstring>

using elgin::Chamada;

namespace {

// Writes at most tamanho bytes, the closing zero included: with a size of 5, "ABCDEFG" arrives as
// "ABCD". The cut falls after the conversion to the single-byte code page, so it splits no
// character. Without a buffer or a size nothing is written.
void Copia(char* destino, int tamanho, const QString& texto)
{
    if (!destino || tamanho <= 0)
        return;
    const QByteArray bytes = plataforma::ParaCp1252Substituindo(texto).left(tamanho - 1);
    std::memcpy(destino, bytes.constData(), size_t(bytes.size()));
    destino[bytes.size()] = '\0';
}

} // namespace

DLLG2_API DLLG2_IniciaDriver(const char* porta)
{
    return elgin::ExecutaDllg2(QStringLiteral("IniciaDriver"), {elgin::Texto(porta)}, [&](Chamada& c) {
        // COM1 to COM999, with outer blanks and lower case forgiven by the trim and toUpper below.
        static const QRegularExpression com(QStringLiteral("^COM([1-9]\\d{0,2})$"));
        if (!com.match(elgin::Texto(porta).trimmed().toUpper()).hasMatch())
            elgin::Recusa(elgin::kParametroValor, QStringLiteral("porta inválida: ") + elgin::Texto(porta));
        // What the printer holds (an open non-fiscal document, the last voucher) stays.
        c.memoria.parametros.clear();
        c.memoria.retornos.clear();
        // Marked after the name has passed, so a refused port name does not take the port.
        elgin::MarcaPortaDllg2(true);
    });
}

DLLG2_API DLLG2_EncerraDriver(int)
{
    // The port is freed whatever the printer does: the library closes its own side. Logged
    // all the same, so that the log shows which calls ran with the port free.
    elgin::MarcaPortaDllg2(false);
    simecf::RegistraChamada(simecf::CaminhoEstado(), QStringLiteral("EncerraDriver"), {}, 0);
    elgin::MemoriaDllg2().parametros.clear();
    return 0;
}

DLLG2_API DLLG2_DefineTimeout(int, int)
{
    return 0;
}

DLLG2_API DLLG2_LimpaParams(int)
{
    elgin::MemoriaDllg2().parametros.clear();
    return 0;
}

DLLG2_API DLLG2_AdicionaParam(int, const char* nome, const char* valor, int tipo)
{
    // Nothing is checked on adding: a wrong name or type comes to light when the command runs.
    elgin::MemoriaDllg2().parametros.append({elgin::Texto(nome), elgin::Texto(valor), tipo});
    return 0;
}

DLLG2_API DLLG2_ExecutaComando(int, const char* comando)
{
    const int codigo = elgin::ExecutaNomeado(elgin::Texto(comando).trimmed());
    // Only a timeout or an offline printer gives -1. Other refusals, such as 8020 for an unknown
    // rate, still answer 1, so the caller has to ask DLLG2_ObtemCodErro.
    return codigo == elgin::kTempoEsgotado || codigo == elgin::kForaDeLinha ? -1 : 1;
}

DLLG2_API DLLG2_ObtemCodErro(int)
{
    return elgin::MemoriaDllg2().codigo;
}

DLLG2_API DLLG2_LeRegistrador(int, const char* registrador, char* comando, int tamanho)
{
    elgin::Memoria& m = elgin::MemoriaDllg2();
    // Replaces the whole list and reads nothing yet: the caller runs the command name written to
    // its buffer, then fetches the value with DLLG2_Retorno.
    m.parametros = {{QStringLiteral("NomeRegistrador"), elgin::Texto(registrador).trimmed(), 7}};
    Copia(comando, tamanho, QStringLiteral("LeRegistrador"));
    return 0;
}

DLLG2_API DLLG2_Retorno(int, int, const char* nome, int, char* valor, int tamanho)
{
    const elgin::Memoria& m = elgin::MemoriaDllg2();
    const QString chave = elgin::Texto(nome).trimmed();
    // An unknown name still leaves an empty string in the buffer; the result tells it from an
    // empty value.
    Copia(valor, tamanho, m.retornos.value(chave).left(4000));
    return m.retornos.contains(chave) ? 0 : elgin::kParametroDesconhecido;
}

DLLG2_API DLLG2_ImprimeAutenticacao()
{
    return elgin::ExecutaDllg2(QStringLiteral("ImprimeAutenticacao"), {},
                               [](Chamada& c) { c.ecf.Autentica(QString()); });
}
