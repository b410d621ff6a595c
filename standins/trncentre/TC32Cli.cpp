// libTC32_CLI.so for tests: Process answers from the scenario (CenarioTrnCentre.h).
//
// Scenario: {"registro": path, "respostas": [reply...]}. A reply is picked by the request's
// 000-000 ("tipo"), 011-000 ("processamento") and the index of this call among the earlier
// calls with the same pair ("chamada"); a key left out matches anything, and the first
// reply that matches is taken. A reply is {"resultado": the function's result (0),
// "campos": [[code, value], ...], "tamanho": a length to write in place of the true one,
// "bruto": the whole text to write instead}. Every call is logged with its parsed fields
// in order; a request whose LLLL does not count its text is logged with "erro" and answered
// with result code 96. The reply never goes past character 3071 of the buffer, and a NUL
// always ends it.
#include "CenarioTrnCentre.h"
#include "services/TC32.h"

#include <QtCore/QJsonArray>
#include <QtCore/QString>

#include <cstring>
#include <mutex>

#define TC32_API extern "C" __attribute__((visibility("default")))

namespace {

std::mutex trava;

QString Texto(const char* t)
{
    return t ? QString::fromLatin1(t) : QString();
}

// "code = value;" pieces; values keep their blanks.
QJsonArray Campos(const QString& texto)
{
    QJsonArray campos;
    for (const QString& peca : texto.split(u';', Qt::SkipEmptyParts)) {
        const int sep = peca.indexOf(QStringLiteral(" = "));
        campos.append(sep < 0 ? QJsonArray{peca, QJsonValue()} : QJsonArray{peca.left(sep), peca.mid(sep + 3)});
    }
    return campos;
}

QString Valor(const QJsonArray& campos, const QString& codigo)
{
    for (const QJsonValue& c : campos) {
        if (c.toArray().at(0).toString() == codigo)
            return c.toArray().at(1).toString();
    }
    return {};
}

bool Casa(const QJsonObject& resposta, const char* chave, const QJsonValue& valor)
{
    return !resposta.contains(QLatin1String(chave)) || resposta.value(QLatin1String(chave)) == valor;
}

QJsonObject Escolhe(const QJsonObject& cenario, const QString& tipo, const QString& processamento, int chamada)
{
    for (const QJsonValue& v : cenario.value(QStringLiteral("respostas")).toArray()) {
        const QJsonObject r = v.toObject();
        if (Casa(r, "tipo", tipo) && Casa(r, "processamento", processamento) && Casa(r, "chamada", chamada))
            return r;
    }
    return QJsonObject{{QStringLiteral("campos"),
                        QJsonArray{QJsonArray{QStringLiteral("009-000"), QStringLiteral("96")},
                                   QJsonArray{QStringLiteral("030-000"), QStringLiteral("Sem resposta no roteiro para ")
                                                                             + tipo + u'/' + processamento}}}};
}

QString TextoResposta(const QJsonObject& resposta)
{
    if (resposta.contains(QStringLiteral("bruto")))
        return resposta.value(QStringLiteral("bruto")).toString();
    QString campos;
    for (const QJsonValue& c : resposta.value(QStringLiteral("campos")).toArray())
        campos += c.toArray().at(0).toString() + u'=' + c.toArray().at(1).toString() + u';';
    const int tamanho = resposta.value(QStringLiteral("tamanho")).toInt(int(campos.size()));
    return QStringLiteral("%1").arg(tamanho, 4, 10, QLatin1Char('0')) + campos;
}

void Escreve(char* buffer, const QString& texto)
{
    const QByteArray bytes = texto.toLatin1().left(kTamanhoMensagemTC32 - 1);
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
}

} // namespace

TC32_API int Process(char* buffer, const char* operadora, const char* verificacao)
{
    std::lock_guard<std::mutex> guarda(trava);
    const QJsonObject cenario = trncentre::LeCenario();
    const QString requisicao = Texto(buffer).left(kTamanhoMensagemTC32);
    const QString corpo = requisicao.mid(4);
    const QJsonArray campos = Campos(corpo);
    const QString tipo = Valor(campos, QStringLiteral("000-000"));
    const QString processamento = Valor(campos, QStringLiteral("011-000"));
    const QString chave = tipo + u'/' + processamento;
    const int chamada = trncentre::ContaRegistros(cenario, QStringLiteral("chave"), chave);
    QJsonObject linha{{QStringLiteral("funcao"), QStringLiteral("Process")},
                      {QStringLiteral("chave"), chave},
                      {QStringLiteral("chamada"), chamada},
                      {QStringLiteral("operadora"), Texto(operadora)},
                      {QStringLiteral("verificacao"), Texto(verificacao)},
                      {QStringLiteral("tamanho"), requisicao.left(4)},
                      {QStringLiteral("campos"), campos}};
    bool ok = false;
    if (requisicao.left(4).toInt(&ok) != corpo.size() || !ok) {
        linha.insert(QStringLiteral("erro"), QStringLiteral("tamanho"));
        trncentre::Registra(cenario, linha);
        Escreve(buffer, QStringLiteral("0011009-000=96;"));
        return 0;
    }
    trncentre::Registra(cenario, linha);
    const QJsonObject resposta = Escolhe(cenario, tipo, processamento, chamada);
    if (resposta.contains(QStringLiteral("campos")) || resposta.contains(QStringLiteral("bruto")))
        Escreve(buffer, TextoResposta(resposta));
    return resposta.value(QStringLiteral("resultado")).toInt(0);
}
