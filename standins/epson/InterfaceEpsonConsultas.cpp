// The InterfaceEpson stand-in's port, log switch, status and queries.
#include "standins/epson/InterfaceEpson.h"

#include "standins/epson/ChamadaEpson.h"
#include "standins/epson/PortaEpson.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QJsonArray>

namespace {

using epson::Chamada;
using epson::Executa;

constexpr int kVelocidade = 38400;

// Keeps the last digitos digits, so an oversized counter loses its leading digits and the fields
// after it do not shift.
QString Numero(qint64 valor, int digitos)
{
    return QStringLiteral("%1").arg(valor, digitos, 10, QLatin1Char('0')).right(digitos);
}

QString Zeros(int n)
{
    return QString(n, u'0');
}

// An invalid date becomes eight zeros, since an empty text would pull the later fields to the
// left.
QString Data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : Zeros(8);
}

// The other functions answer only on a port the fiscal library holds.
bool PortaAberta()
{
    return epson::DonoDaPorta() == epson::DonoPorta::Fiscal;
}

// Shared path of the queries that take no input: resposta builds the whole reply from the state,
// and Responde hands it to the caller's buffer.
int Consulta(const char* funcao, char* buffer, const std::function<QString(Chamada&)>& resposta)
{
    return epson::ExecutaNaPorta(
        funcao, {nullptr}, [&](Chamada& c) { c.Responde(buffer, resposta(c)); }, true);
}

} // namespace

// Opening and closing the port are the computer's side alone: they reach the log but never
// the printer, so a busy or switched-off printer does not keep a port from changing hands.
EPSON_API EPSON_Serial_Abrir_Porta(int velocidade, int porta)
{
    int codigo = epson::kFeito;
    // Opening again while the fiscal library already holds the port succeeds; only a hold by the
    // message layer is turned down.
    if (velocidade != kVelocidade || porta < 1)
        codigo = epson::kParametroInvalido;
    else if (epson::DonoDaPorta() == epson::DonoPorta::Protocolo)
        codigo = epson::kFalhaComunicacao;
    else
        epson::DefineDonoDaPorta(epson::DonoPorta::Fiscal);
    return epson::RegistraSemImpressora("EPSON_Serial_Abrir_Porta", {velocidade, porta}, codigo);
}

EPSON_API EPSON_Serial_Fechar_Porta()
{
    // Only the fiscal library's own hold is released, so this call cannot take the port from the
    // message layer.
    if (!PortaAberta())
        return epson::RegistraSemImpressora("EPSON_Serial_Fechar_Porta", {}, epson::kFalhaComunicacao);
    epson::DefineDonoDaPorta(epson::DonoPorta::Nenhum);
    return epson::RegistraSemImpressora("EPSON_Serial_Fechar_Porta", {}, epson::kFeito);
}

EPSON_API EPSON_Sys_Log(const char* caminho, int nivel)
{
    const QByteArray n = QByteArray::number(nivel);
    return Executa("EPSON_Sys_Log", {caminho, n.constData()}, [&](Chamada&) {
        if (epson::Texto(caminho).trimmed().isEmpty())
            epson::Recusa(epson::kErroParametro, QStringLiteral("caminho vazio"));
    });
}

// Right after a call that lost its answer the line is still down: the status cannot be read.
EPSON_API EPSON_Obter_Estado_Impressora(char* estado)
{
    if (epson::ConsomeFalhaComunicacao())
        return epson::kFalhaComunicacao;
    // Read before the query starts and captured by value, so the reply carries the code as it
    // stood before this call.
    const int erro = epson::UltimoErro();
    return Consulta("EPSON_Obter_Estado_Impressora", estado, [erro](Chamada& c) {
        // An open drawer and low paper give 1200; after a payment error the reply is eight zeros,
        // 1200, 0000 and 010A. toUpper is needed because arg writes hexadecimal letters in lower
        // case.
        int bits = 0;
        if (c.estado.gavetaAberta)
            bits |= 0x1000;
        if (c.estado.papel == QLatin1String("fim"))
            bits |= 0x0100;
        else if (c.estado.papel == QLatin1String("pouco"))
            bits |= 0x0200;
        return Zeros(8) + QStringLiteral("%1").arg(bits, 4, 16, QLatin1Char('0')).toUpper() + Zeros(4)
               + QStringLiteral("%1").arg(erro, 4, 16, QLatin1Char('0')).toUpper();
    });
}

EPSON_API EPSON_Obter_Mensagem_Erro(const char* codigo, char* mensagem)
{
    return epson::ExecutaNaPorta(
        "EPSON_Obter_Mensagem_Erro", {codigo, nullptr},
        [&](Chamada& c) {
            bool ok = false;
            const QString texto = epson::Texto(codigo).trimmed();
            const int erro = texto.toInt(&ok, 16);
            // toInt would accept a shorter text, so the size is checked too: 010A passes, 10A is
            // refused.
            if (!ok || texto.size() != 4)
                epson::Recusa(epson::kErroParametro, QStringLiteral("código de erro inválido: ") + texto);
            c.Responde(mensagem, epson::MensagemErro(erro));
        },
        true);
}

EPSON_API EPSON_Obter_Contadores(char* contadores)
{
    return Consulta("EPSON_Obter_Contadores", contadores, [](Chamada& c) {
        const simecf::Estado& e = c.estado;
        // Zeros fill the positions that carry no counter: two at 13-14, six at 31-36 and 36 at
        // 49-84, which brings the reply to 84.
        return Numero(e.coo, 6) + Numero(e.crz, 6) + Zeros(2) + Numero(e.identidade.cro, 4) + Numero(e.gnf, 6)
               + Numero(e.cdc, 6) + Zeros(6) + Numero(e.grg, 6) + Numero(e.ccf, 6) + Zeros(36);
    });
}

EPSON_API EPSON_Obter_Dados_Jornada(char* jornada)
{
    return Consulta("EPSON_Obter_Dados_Jornada", jornada, [](Chamada& c) {
        const simecf::Estado& e = c.estado;
        // A Z is pending once the printer's clock has passed the day of the open movement:
        // movement on the 10th and clock on the 11th give 1 at position 66. With no movement the
        // flag is 0.
        const bool pendente = e.movimento.isValid() && c.ecf.Agora().date() > e.movimento;
        QString z = Zeros(8) + Zeros(6);
        if (!e.memoriaFiscal.isEmpty()) {
            const QDateTime emissao = e.memoriaFiscal.last().emissao;
            z = Data(emissao.date()) + emissao.time().toString(QStringLiteral("HHmmss"));
        }
        return Data(e.movimento) + Zeros(6) + z + Zeros(37) + (pendente ? u'1' : u'0') + u'0';
    });
}

EPSON_API EPSON_Obter_Dados_Impressora(char* dados)
{
    return Consulta("EPSON_Obter_Dados_Impressora", dados, [](Chamada& c) {
        const simecf::Identidade& i = c.estado.identidade;
        // The true arguments cut a long serial or firmware to its width, which keeps the firmware
        // at 101.
        return i.serie.leftJustified(20, u' ', true) + QString(80, u' ') + i.firmware.leftJustified(8, u' ', true);
    });
}

EPSON_API EPSON_Obter_Numero_ECF_Loja(char* numero)
{
    return Consulta("EPSON_Obter_Numero_ECF_Loja", numero, [](Chamada& c) {
        // Pads 1 to 001, but a number longer than three is cut on the right, so 1234 gives 123,
        // unlike Numero.
        return c.estado.identidade.numeroEcf.rightJustified(3, u'0', true) + QStringLiteral("0001");
    });
}

EPSON_API EPSON_Obter_Hora_Relogio(char* hora)
{
    return Consulta("EPSON_Obter_Hora_Relogio", hora,
                    [](Chamada& c) { return c.ecf.Agora().toString(QStringLiteral("ddMMyyyyHHmmss")); });
}

EPSON_API EPSON_Obter_Estado_Cupom(char* estado)
{
    return Consulta("EPSON_Obter_Estado_Cupom", estado, [](Chamada& c) {
        return QString(c.estado.cupom ? QStringLiteral("01") : QStringLiteral("00")) + Zeros(56);
    });
}

EPSON_API EPSON_Obter_GT(char* total)
{
    // Written without a separator: 12.34 is sent as fourteen zeros and 1234.
    return Consulta("EPSON_Obter_GT", total, [](Chamada& c) { return Numero(c.estado.grandeTotal, 18); });
}
