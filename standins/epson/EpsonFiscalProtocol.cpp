/*
 * Simulates a raw message exchange with the printer: open the port, queue fields, send, then read
 * the reply field by field. Port ownership is shared with the fiscal library through DonoDaPorta,
 * while the queued fields, the last reply and its error live in one process-wide Sessao.
 * SendSerialMessage takes the printer's state from LeEstado and turns it into reply fields, which
 * stay readable until the next send or successful open. Fields have to be added after
 * OpenSerialPort, since opening starts a fresh session.
 */
#include "standins/epson/EpsonFiscalProtocol.h"

#include "standins/epson/PortaEpson.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QJsonArray>
#include <QtCore/QStringList>
#include <cstring>

namespace {

// These numbers are this library's own and clash with CodigosEpson.h: 1 here means already open,
// there kFalhaComunicacao.
constexpr int kFeito = 0;
constexpr int kJaAberta = 1;
constexpr int kEmUso = 2;
constexpr int kFechada = 3;
constexpr int kPortaInexistente = 4;
constexpr int kVelocidadeInvalida = 5;
constexpr int kSemResposta = 6;
constexpr int kCampoInexistente = 7;
constexpr int kCamposResposta = 18;
constexpr int kCampoSubstituicoes = 17;

struct Sessao {
    QStringList enviados;
    QList<QByteArray> campos; // the last answer's fields, field 1 first
    bool respondida = false;
    int erro = 0;
};

Sessao& SessaoAtual()
{
    static Sessao sessao;
    return sessao;
}

bool Aberta()
{
    return epson::DonoDaPorta() == epson::DonoPorta::Protocolo;
}

// The identification the printer answers to a message with no field.
QList<QByteArray> Identificacao(const simecf::Estado& e)
{
    QList<QByteArray> campos;
    for (int i = 1; i <= kCamposResposta; ++i)
        campos << QByteArray();
    // Callers number fields from 1 and the list counts from 0, so field 17 lands at index 16.
    // Fields left empty still exist and copy as length 0.
    campos[0] = e.identidade.serie.toLatin1();
    campos[1] = e.identidade.firmware.toLatin1();
    campos[2] = e.identidade.numeroEcf.toLatin1();
    campos[kCampoSubstituicoes - 1] = QByteArray::number(e.identidade.substituicoes);
    return campos;
}

// Cuts the value to the space given and adds no terminating zero: 8 characters into a space of 5
// copy 5 and set tamanho to 5. On kCampoInexistente neither buffer nor tamanho is touched.
int Copia(int campo, char* buffer, int espaco, int* tamanho)
{
    const Sessao& s = SessaoAtual();
    if (!buffer || campo < 1 || campo > s.campos.size())
        return kCampoInexistente;
    const QByteArray& valor = s.campos.at(campo - 1);
    const int n = int(qMin<qsizetype>(valor.size(), qMax(espaco, 0)));
    std::memcpy(buffer, valor.constData(), size_t(n));
    if (tamanho)
        *tamanho = n;
    return kFeito;
}

} // namespace

EPSON_API OpenSerialPort(int porta, int velocidade)
{
    const QJsonArray args{porta, velocidade};
    // Arguments are checked before ownership, so a bad speed answers 5 even while the port is in
    // use.
    if (porta < 1 || porta > 256)
        return epson::RegistraSemImpressora("OpenSerialPort", args, kPortaInexistente);
    if (velocidade != 38400 && velocidade != 19200 && velocidade != 9600)
        return epson::RegistraSemImpressora("OpenSerialPort", args, kVelocidadeInvalida);
    switch (epson::DonoDaPorta()) {
    case epson::DonoPorta::Fiscal:
        return epson::RegistraSemImpressora("OpenSerialPort", args, kEmUso);
    case epson::DonoPorta::Protocolo:
        return epson::RegistraSemImpressora("OpenSerialPort", args, kJaAberta);
    case epson::DonoPorta::Nenhum:
        break;
    }
    epson::DefineDonoDaPorta(epson::DonoPorta::Protocolo);
    SessaoAtual() = {};
    return epson::RegistraSemImpressora("OpenSerialPort", args, kFeito);
}

EPSON_API CloseSerialPort()
{
    if (!Aberta())
        return epson::RegistraSemImpressora("CloseSerialPort", {}, kFechada);
    epson::DefineDonoDaPorta(epson::DonoPorta::Nenhum);
    return epson::RegistraSemImpressora("CloseSerialPort", {}, kFeito);
}

EPSON_API PurgeMessage()
{
    SessaoAtual().enviados.clear();
    return epson::RegistraSemImpressora("PurgeMessage", {}, kFeito);
}

EPSON_API AddMessageFieldEx(const char* campo)
{
    SessaoAtual().enviados << QString::fromLatin1(campo ? campo : "");
    return epson::RegistraSemImpressora("AddMessageFieldEx", {QString::fromLatin1(campo ? campo : "")}, kFeito);
}

EPSON_API SendSerialMessage()
{
    Sessao& s = SessaoAtual();
    const QJsonArray args{QJsonArray::fromStringList(s.enviados)};
    // The old reply goes first, so after a failed send GetFieldCounter answers 0 and no earlier
    // field can be mistaken for a new one.
    s.campos.clear();
    s.respondida = false;
    s.erro = 0;
    if (!Aberta())
        return epson::RegistraSemImpressora("SendSerialMessage", args, kFechada);
    simecf::Estado e;
    try {
        e = simecf::LeEstado();
    } catch (const std::exception&) {
        s.erro = kSemResposta;
        return epson::RegistraSemImpressora("SendSerialMessage", args, kSemResposta);
    }
    // With ocupado at 2, two sends fail and lower it to 1 and then 0; the third is answered if the
    // printer is on.
    if (e.desligada || e.ocupado > 0) {
        // A busy printer stays busy for as many exchanges as it was set for, whichever library asks.
        if (e.ocupado > 0)
            simecf::AlteraEstado([](simecf::Estado& x) { x.ocupado = qMax(0, x.ocupado - 1); });
        s.erro = kSemResposta;
        return epson::RegistraSemImpressora("SendSerialMessage", args, kSemResposta);
    }
    s.campos = Identificacao(e);
    s.respondida = true;
    return epson::RegistraSemImpressora("SendSerialMessage", args, kFeito);
}

EPSON_API GetCommunicationState()
{
    return SessaoAtual().respondida ? 1 : 0;
}

EPSON_API GetLastCommError()
{
    return SessaoAtual().erro;
}

EPSON_API GetFieldCounter()
{
    return int(SessaoAtual().campos.size());
}

// The caller's blanks bound the copy: a reply longer than the buffer is cut, never overrun.
EPSON_API GetMessageField(char* buffer, int* tamanho, int campo)
{
    return Copia(campo, buffer, buffer ? int(std::strlen(buffer)) : 0, tamanho);
}

// Here tamanho is the capacity going in; the length copied is not reported.
EPSON_API GetMessageFieldEx(int campo, char* buffer, int tamanho)
{
    return Copia(campo, buffer, tamanho, nullptr);
}
