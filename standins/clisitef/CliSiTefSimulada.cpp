// The SiTef client library for tests: each call follows the scenario named by
// VORPANE_CLISITEF_CENARIO, or else CliSiTef.json beside the library (a JSON file read
// again at every Configura and Inicia) and is
// appended, with its arguments, as one JSON line to the scenario's "registro" file.
//
// Scenario: {"configura": 0, "inicia": 10000, "registro": path, "arquivoPendente": path,
//  "modalidades": {"0": {"passos": [step...], "voltar": [step...], "final": 0}}}
// A step is {"resultado", "comando", "tipo", "min", "max", "buffer"}; once the steps are
// spent the call answers "final". A call with the continue flag 1 switches to "voltar".
// An answer the previous step asked for (commands 20, 21, 30, 31, 34) arrives in the next
// call's buffer: it is logged, and one outside the step's minimum and maximum lengths (a
// maximum of 0 sets none) makes the library ask the same step again. "pendente" in each line says whether
// "arquivoPendente" existed at that call.
#include "services/CliSiTef.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <cstring>
#include <dlfcn.h>
#include <mutex>

#define CLISITEF_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kContinua = 10000;

struct Dialogo {
    QJsonArray passos;
    QJsonArray voltar;
    int final = 0;
    int proximo = 0;
    bool voltou = false;
    QJsonObject pergunta; // the step whose answer comes in the next call's buffer
};

std::mutex trava;
QJsonObject cenario;
Dialogo dialogo;

// A till run by hand has no scenario in its environment: a demo folder keeps it beside the
// library, as CliSiTef.json.
QString CaminhoCenario()
{
    const QByteArray nomeado = qgetenv("VORPANE_CLISITEF_CENARIO");
    if (!nomeado.isEmpty())
        return QString::fromLocal8Bit(nomeado);
    Dl_info biblioteca{};
    if (dladdr(reinterpret_cast<void*>(&CaminhoCenario), &biblioteca) == 0 || !biblioteca.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(biblioteca.dli_fname)).absolutePath() + QStringLiteral("/CliSiTef.json");
}

void LeCenario()
{
    QFile f(CaminhoCenario());
    cenario = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

QString Texto(const char* t)
{
    return t ? QString::fromLatin1(t) : QString();
}

void Registra(QJsonObject linha)
{
    const QString pendente = cenario.value(QStringLiteral("arquivoPendente")).toString();
    if (!pendente.isEmpty())
        linha.insert(QStringLiteral("pendente"), QFile::exists(pendente));
    QFile f(cenario.value(QStringLiteral("registro")).toString());
    if (f.open(QIODevice::Append))
        f.write(QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n');
}

bool PedeResposta(int comando)
{
    return comando == 20 || comando == 21 || comando == 30 || comando == 31 || comando == 34;
}

// Never past the buffer's last byte, which always ends the text.
void Copia(char* buffer, int tamanho, const QByteArray& texto)
{
    if (!buffer || tamanho <= 0)
        return;
    const int n = qMin(int(texto.size()), tamanho - 1);
    std::memcpy(buffer, texto.constData(), size_t(n));
    buffer[n] = '\0';
}

} // namespace

CLISITEF_API int ConfiguraIntSiTefInterativo(const char* endereco, const char* loja, const char* terminal,
                                             int reservado)
{
    const std::lock_guard guarda(trava);
    LeCenario();
    Registra({{"funcao", "ConfiguraIntSiTefInterativo"},
              {"endereco", Texto(endereco)},
              {"loja", Texto(loja)},
              {"terminal", Texto(terminal)},
              {"reservado", reservado}});
    return cenario.value(QStringLiteral("configura")).toInt(0);
}

// A dialogue still open is dropped: the till leaves a cancelled one untold.
CLISITEF_API int IniciaFuncaoSiTefInterativo(int modalidade, const char* valor, const char* cupom, const char* data,
                                             const char* hora, const char* operador, const char* restricoes)
{
    const std::lock_guard guarda(trava);
    LeCenario();
    Registra({{"funcao", "IniciaFuncaoSiTefInterativo"},
              {"modalidade", modalidade},
              {"valor", Texto(valor)},
              {"cupom", Texto(cupom)},
              {"data", Texto(data)},
              {"hora", Texto(hora)},
              {"operador", Texto(operador)},
              {"restricoes", Texto(restricoes)}});
    const QJsonObject m =
        cenario.value(QStringLiteral("modalidades")).toObject().value(QString::number(modalidade)).toObject();
    dialogo = Dialogo{m.value(QStringLiteral("passos")).toArray(), m.value(QStringLiteral("voltar")).toArray(),
                      m.value(QStringLiteral("final")).toInt(0)};
    return cenario.value(QStringLiteral("inicia")).toInt(kContinua);
}

CLISITEF_API int ContinuaFuncaoSiTefInterativo(int* comando, int* tipoCampo, int* minimo, int* maximo, char* buffer,
                                               int tamanho, int continua)
{
    const std::lock_guard guarda(trava);
    QJsonObject linha{{"funcao", "ContinuaFuncaoSiTefInterativo"}, {"tamanho", tamanho}, {"continua", continua}};
    bool repete = false;
    if (!dialogo.pergunta.isEmpty() && buffer && tamanho > 0) {
        const QByteArray resposta(buffer, int(qstrnlen(buffer, size_t(tamanho))));
        const int n = int(resposta.size());
        const int maximo = dialogo.pergunta.value(QStringLiteral("max")).toInt(0);
        const bool cabe = n >= dialogo.pergunta.value(QStringLiteral("min")).toInt(0) && (maximo <= 0 || n <= maximo);
        linha.insert(QStringLiteral("resposta"), QString::fromLatin1(resposta));
        linha.insert(QStringLiteral("dentroDosLimites"), cabe);
        repete = !cabe && continua == 0;
    }
    Registra(linha);
    if (continua == 1 && !dialogo.voltou && !dialogo.voltar.isEmpty()) {
        dialogo.passos = dialogo.voltar;
        dialogo.proximo = 0;
        dialogo.voltou = true;
    } else if (repete) {
        --dialogo.proximo;
    }
    if (dialogo.proximo >= dialogo.passos.size()) {
        dialogo.pergunta = {};
        Copia(buffer, tamanho, {});
        return dialogo.final;
    }
    const QJsonObject passo = dialogo.passos.at(dialogo.proximo++).toObject();
    const int c = passo.value(QStringLiteral("comando")).toInt(0);
    if (comando)
        *comando = c;
    if (tipoCampo)
        *tipoCampo = passo.value(QStringLiteral("tipo")).toInt(0);
    if (minimo)
        *minimo = passo.value(QStringLiteral("min")).toInt(0);
    if (maximo)
        *maximo = passo.value(QStringLiteral("max")).toInt(0);
    Copia(buffer, tamanho, passo.value(QStringLiteral("buffer")).toString().toLatin1());
    dialogo.pergunta = PedeResposta(c) ? passo : QJsonObject();
    return passo.value(QStringLiteral("resultado")).toInt(kContinua);
}

CLISITEF_API int FinalizaTransacaoSiTefInterativo(int confirma, const char* cupom, const char* data, const char* hora)
{
    const std::lock_guard guarda(trava);
    Registra({{"funcao", "FinalizaTransacaoSiTefInterativo"},
              {"confirma", confirma},
              {"cupom", Texto(cupom)},
              {"data", Texto(data)},
              {"hora", Texto(hora)}});
    return 0;
}

#ifndef CLISITEF_SEM_PINPAD
CLISITEF_API int EscreveMensagemPermanentePinPad(const char* mensagem)
{
    const std::lock_guard guarda(trava);
    Registra({{"funcao", "EscreveMensagemPermanentePinPad"}, {"mensagem", Texto(mensagem)}});
    return 0;
}
#endif
