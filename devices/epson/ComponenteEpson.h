#pragma once
// The Epson connection the Epson driver holds: both maker libraries, the port, the decoding
// of a failed call into the printer's own message, and the status queries read by position.
//
// Loading opens InterfaceEpson.dll and EpsonFiscalProtocol.dll before judging either, so a
// till missing both names the first; the port is "COM" and its whole number (the kit's
// NumeroPortaCom), opened at 38400 and closed when the component goes.
//
// A failed call asks the printer why (the status query's characters 17-20, then that code's
// text) and shows the text through MostraMensagem, so it reaches the operator even while the
// driver's own messages are off. When the status query fails too the line is down, the
// command's outcome is unknown and nothing is shown: the driver settles it by reading the
// printer's counters.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <memory>
#include <optional>

class TFuncoesInterfaceEpson;
class TFuncoesProtocoloEpson;
class TZuvImp;

class TComponenteEpson {
public:
    explicit TComponenteEpson(TZuvImp& driver);
    ~TComponenteEpson();
    TComponenteEpson(const TComponenteEpson&) = delete;
    TComponenteEpson& operator=(const TComponenteEpson&) = delete;

    // Raises ErroCarregaDll with the text the sale screen shows.
    void Carrega();

    TFuncoesInterfaceEpson& Interface() { return *interface_; }

    // What a call's code says: done (0); refused, with the printer's message shown (or the
    // missing function already reported); or unknown, the status query failing too.
    enum class Desfecho { Feito, Recusado, Incerto };
    Desfecho Decodifica(std::optional<int> codigo);
    // True for code 0; otherwise the printer's message (when it can be read) and False.
    bool TrataRetorno(std::optional<int> codigo) { return Decodifica(codigo) == Desfecho::Feito; }
    // A query's reply of `tamanho` characters under the return-code check; none on failure.
    std::optional<QString> Consulta(std::optional<int> (*chama)(TFuncoesInterfaceEpson&, char*), int tamanho);

    QString NumeroSerie();    // characters 1-20, trimmed; empty on failure
    QString VersaoFirmware(); // characters 101-108, trimmed; empty on failure
    // The printer's clock; none when the query fails or the reply is not a date and time.
    std::optional<QDateTime> Relogio(bool& consultou);
    // A failed query answers False, silently: nothing is known to be open.
    bool CupomAberto();
    // A failed query answers True: a Z the till cannot rule out is treated as pending.
    bool ReducaoPendente();
    // The owner-substitution count through the message layer, which takes the port for the
    // exchange; the fiscal port is opened again whatever happened. Empty when the exchange
    // gave nothing usable.
    QString SubstituicoesProprietario();

private:
    bool AbrePortaFiscal();

    TZuvImp& driver_;
    std::unique_ptr<TFuncoesInterfaceEpson> interface_;
    std::unique_ptr<TFuncoesProtocoloEpson> protocolo_;
    int porta_ = 0;
};
