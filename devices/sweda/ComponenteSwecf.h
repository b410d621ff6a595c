#pragma once
// The SWECF transport the Sweda drivers hold: the library, the port, one command exchange
// with its re-send rules, the reply of the last command, and the fiscal-memory reading by
// reduction range (".15", then ".41S" line by line when it goes to the computer).
//
// Replies: ".+" or ".]" done; ".-P555" done with little paper; ".-" and a four-digit number
// with the printer's text up to "}" a refusal; ".-P006", ".-P111", ".-P550", ".-P551",
// ".-P002", an empty reply or one not starting with "." a transport failure.
//
// Re-send rules: a refusal in the printer's words proves the command was not executed, so
// it is sent once more. A transport failure does not tell: a query (".27G", ".271", ".273",
// ".28", ".22", ".43") is simply asked again, within the bounds below; any other command is
// never sent again, and its driver settles it by queries against what it knew before.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TFuncoesSwecf;
class TZuvImp;

struct TLimitesSwecf {
    int consultas = 5;           // sends of one query while transport failures go on
    int tempoConsultaMs = 30000; // total time of those sends
    int linhasLeitura = 100000;  // lines of one reading sent to the computer
};

class TComponenteSwecf {
public:
    explicit TComponenteSwecf(TZuvImp& driver);
    ~TComponenteSwecf();
    TComponenteSwecf(const TComponenteSwecf&) = delete;
    TComponenteSwecf& operator=(const TComponenteSwecf&) = delete;

    // Loads SWECF.DLL, binds its ordinals and opens the port of [IMPRESSORA] PORTA; raises
    // ErroCarregaDll with the text the sale screen shows.
    void Carrega();

    // The driver's reply handling, run on UltimaResposta when a command asks for it.
    void DefineTratamento(std::function<bool()> trata) { trata_ = std::move(trata); }

    // One command (from its period on; the ESC and the "}" are added) under the re-send
    // rules; its reply is left in UltimaResposta. With `trata`, the answer is the reply
    // handling's; without, True whatever came back (the caller reads the reply itself).
    bool EnviaComando(const QString& comando, bool trata = true);
    const QString& UltimaResposta() const { return ultimaResposta_; }
    // How many frames went to the library since loading (tests and the step log read it).
    int Enviados() const { return enviados_; }

    static bool Sucesso(const QString& resposta);            // ".+", ".]" or ".-P555"
    static bool RecusaDaImpressora(const QString& resposta); // a refusal in the printer's words
    static bool Consulta(const QString& comando);

    // The fiscal-memory reading from reduction `inicial` to `final` (cut or zero-filled to 4
    // digits). Printed: an empty list. To the computer: its lines, a line already held in
    // the text dropped, ended by the end reply or by the bound; a refused ".15" still gives
    // the text of its reply.
    QStringList LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final, bool paraArquivo);

    TLimitesSwecf limites;

private:
    QString Troca(const QString& comando);
    void Envia(const QString& comando);

    TZuvImp& driver_;
    std::unique_ptr<TFuncoesSwecf> swecf_;
    std::function<bool()> trata_;
    QString ultimaResposta_;
    int enviados_ = 0;
};
