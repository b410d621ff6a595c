/*
 * Opens the serial port, collects bytes until the line falls silent and cuts the weight out of the
 * reply by position. LePeso sets up the port and polls; each poll is an Aguarda, which gathers
 * bytes with RecebeDados and lets TomaResposta close the reply. They share recebendo_ for bytes
 * still arriving, leitura_ for the cut text and recebido_, which marks a reply as taken and makes
 * further waits return at once.
 */
#include "devices/perifericos/classRS232.h"

#include "core/config/Mensagem.h"
#include "platform/BaseFolder.h"
#include "platform/PortaSerial.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtSerialPort/QSerialPort>

#include <cmath>

namespace {

constexpr int kPassoMs = 10; // how long one wait for bytes blocks before the events run

// One row of a table that turns a number from the INI into the serial port's setting.
template <class T> struct Par {
    int chave;
    T valor;
};

// A key's value by the table; any other value takes the first row (0: one stop bit, no
// parity, no flow control).
template <class T, size_t N> T Mapeia(const Par<T> (&tabela)[N], int chave)
{
    for (const Par<T>& p : tabela)
        if (p.chave == chave)
            return p.valor;
    // The row order matters: the first row is the fallback, so an unknown DATABITS gives 8 bits.
    return tabela[0].valor;
}

const Par<QSerialPort::DataBits> kDataBits[] = {
    {8, QSerialPort::Data8}, {7, QSerialPort::Data7}, {6, QSerialPort::Data6}, {5, QSerialPort::Data5}};
const Par<QSerialPort::StopBits> kStopBits[] = {
    {0, QSerialPort::OneStop}, {1, QSerialPort::OneAndHalfStop}, {2, QSerialPort::TwoStop}};
const Par<QSerialPort::Parity> kParidade[] = {{0, QSerialPort::NoParity},
                                              {1, QSerialPort::OddParity},
                                              {2, QSerialPort::EvenParity},
                                              {3, QSerialPort::MarkParity},
                                              {4, QSerialPort::SpaceParity}};
const Par<QSerialPort::FlowControl> kFluxo[] = {
    {0, QSerialPort::NoFlowControl}, {1, QSerialPort::HardwareControl}, {2, QSerialPort::SoftwareControl}};

} // namespace

double TBalancaRS232::LePeso()
{
    // Read from the file at every reading: the scale may be set up while the till runs.
    const plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
    const QString s = QStringLiteral("BALANCA");
    const QString nomePorta =
        QStringLiteral("COM") + ini.ReadString(s, QStringLiteral("PORTABALANCA"), QStringLiteral("0"));
    inicio_ = ini.ReadInteger(s, QStringLiteral("INICIO"), 5);
    tamanho_ = ini.ReadInteger(s, QStringLiteral("TAMANHO"), 2);
    decimais_ = ini.ReadInteger(s, QStringLiteral("DECIMAIS"), 2);

    QSerialPort porta;
    porta.setPortName(plataforma::CaminhoPortaSerial(nomePorta));
    if (!porta.open(QIODevice::ReadWrite)) {
        MostraMensagem(QStringLiteral("Não foi possível abrir a porta %1 da balança.").arg(nomePorta), mtAlerta);
        return 0.0;
    }
    porta.setBaudRate(ini.ReadInteger(s, QStringLiteral("BAUDRATE"), 9600));
    porta.setDataBits(Mapeia(kDataBits, ini.ReadInteger(s, QStringLiteral("DATABITS"), 8)));
    porta.setStopBits(Mapeia(kStopBits, ini.ReadInteger(s, QStringLiteral("BITSTOP"), 0)));
    porta.setParity(Mapeia(kParidade, ini.ReadInteger(s, QStringLiteral("PARIDADE"), 0)));
    porta.setFlowControl(Mapeia(kFluxo, ini.ReadInteger(s, QStringLiteral("FLOWCONTROL"), 0)));

    // "0" stands for no reply yet: it parses as an integer, so a silent poll gives weight 0 and
    // the loop goes on. The other resets keep a reply of the previous reading from being taken for
    // this one.
    leitura_ = QStringLiteral("0");
    recebido_ = false;
    recebendo_.clear();
    ultimaResposta_.clear();
    double peso = 0.0;
    // One wait ahead of the polls: with the default times a silent scale costs 250 + 20 × 250 =
    // 5250 ms.
    Aguarda(porta, tempos_.intervaloMs);
    for (int i = 0; i < tempos_.polls; ++i) {
        Aguarda(porta, tempos_.intervaloMs);
        bool inteiro = false;
        const qlonglong valor = leitura_.toLongLong(&inteiro);
        if (!inteiro) {
            // Noise or a frame cut in two: the next reply is taken instead.
            peso = 0.0;
            // Without this reset Aguarda would return at once, and the remaining polls would pass
            // without reading a byte.
            recebido_ = false;
            leitura_ = QStringLiteral("0");
            Aguarda(porta, tempos_.intervaloMs);
            continue;
        }
        // With DECIMAIS 2, "125" gives 1.25.
        peso = double(valor) / std::pow(10.0, decimais_);
        // A zero ends the polling only when a reply brought it; a zero from silence keeps waiting.
        if (peso != 0.0 || recebido_)
            break;
    }
    porta.close();
    return peso;
}

// When ms runs out in the middle of a reply, its bytes stay in recebendo_ and the next call
// carries on from them. A reply may therefore span several polls.
bool TBalancaRS232::Aguarda(QSerialPort& porta, int ms)
{
    QDeadlineTimer prazo(ms);
    while (!recebido_ && !prazo.hasExpired()) {
        QCoreApplication::processEvents();
        // The last step is cut to the time left, so a wait of 25 ms blocks for 10, 10 and at most
        // 5.
        const int passo = int(std::min<qint64>(kPassoMs, prazo.remainingTime()));
        if (porta.bytesAvailable() > 0 || porta.waitForReadyRead(passo))
            RecebeDados(porta);
        // Tested after the bytes are read, so new ones restart the silence first. The timer is
        // running whenever recebendo_ holds something, because RecebeDados fills the one and
        // starts the other together.
        if (!recebendo_.isEmpty() && desdeUltimoByte_.elapsed() >= tempos_.caractereMs)
            TomaResposta();
    }
    return recebido_;
}

void TBalancaRS232::RecebeDados(QSerialPort& porta)
{
    const QByteArray bytes = porta.readAll();
    // An empty read must not restart the silence, or the reply would end later than it should.
    if (bytes.isEmpty() || recebido_)
        return;
    recebendo_ += bytes;
    desdeUltimoByte_.start();
}

void TBalancaRS232::TomaResposta()
{
    // Must be set before RetornaLeitura, which builds its text from it; clearing recebendo_ lets
    // the next reply start empty.
    ultimaResposta_ = recebendo_;
    recebendo_.clear();
    QString texto;
    RetornaLeitura(texto);
    // INICIO counts from 1 and mid from 0. With INICIO 5 and TAMANHO 2, "ABCD12E" gives "12". A
    // reply too short gives an empty text, which LePeso discards as not an integer.
    leitura_ = texto.mid(inicio_ - 1, tamanho_);
    recebido_ = true;
}

void TBalancaRS232::RetornaLeitura(QString& leitura)
{
    // Latin-1 gives one character per byte, and each control character is replaced by a single
    // ".", so the positions in the text stay those of the raw reply.
    leitura = QString::fromLatin1(ultimaResposta_);
    for (QChar& c : leitura)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u'.';
}
